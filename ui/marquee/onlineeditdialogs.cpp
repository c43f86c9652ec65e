/*
 * Each function runs one COnlineEdit step inside RunCommOperation. The step builds a COnlineEdit
 * on the connection that the operation supplies and routes its status texts to the progress window
 * through the status sink. Of the four, only SendMessageOnline reports a failure to the user
 * itself; the others leave that to their callers.
 */
#include "ui/marquee/onlineeditdialogs.h"

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/onlineedit.h"
#include "messages/bzmsg.h"
#include "ui/marquee/commprogdlg.h"

bool SendMessageOnline(CCorvelMarqueeApp& app, QWidget* parent, const CBZMsg& message, bool powerUp)
{
    const bool sent = RunCommOperation(parent, COnlineEdit::SendingMessageText(powerUp),
                                       [&](CCommInterface& comm, const CCommInterface::StatusSink& status) {
                                           COnlineEdit edit(app, comm);
                                           edit.SetStatusSink(status);
                                           return edit.SendMessage(message, powerUp);
                                       });
    // A failed send shows the error with the list's screen name and the message's number.
    if (!sent)
        ShowMessage(IDS_ERR_C20_UNABLE_TO_DELETE_MESSAGE, MessageBoxType::IconError, COnlineEdit::ScreenName(powerUp),
                    int(message.number));
    return sent;
}

std::vector<quint16> DeleteMessagesOnline(CCorvelMarqueeApp& app, QWidget* parent,
                                          const std::vector<quint16>& numbers, bool powerUp)
{
    std::vector<quint16> deleted;
    RunCommOperation(parent, COnlineEdit::DeletingText(powerUp),
                     [&](CCommInterface& comm, const CCommInterface::StatusSink& status) {
                         COnlineEdit edit(app, comm);
                         edit.SetStatusSink(status);
                         // deleted is captured by reference, so it keeps what was deleted even
                         // when the operation reports failure. Asked for 3 with 2 deleted, the
                         // operation returns false and the caller still gets those 2.
                         deleted = edit.DeleteMessages(numbers, powerUp);
                         return deleted.size() == numbers.size();
                     });
    // RunCommOperation's own result is dropped; the caller compares the returned list with the
    // numbers it asked for.
    return deleted;
}

bool SendTagDatabaseOnline(CCorvelMarqueeApp& app, QWidget* parent)
{
    return RunCommOperation(parent, COnlineEdit::WritingTagDatabaseText(),
                            [&](CCommInterface& comm, const CCommInterface::StatusSink& status) {
                                COnlineEdit edit(app, comm);
                                edit.SetStatusSink(status);
                                return edit.SendTagDatabase();
                            });
}

bool SendAttributesOnline(CCorvelMarqueeApp& app, QWidget* parent)
{
    return RunCommOperation(parent, COnlineEdit::WritingAttributesText(),
                            [&](CCommInterface& comm, const CCommInterface::StatusSink& status) {
                                COnlineEdit edit(app, comm);
                                edit.SetStatusSink(status);
                                return edit.SendAttributes();
                            });
}
