/*
 * Runs the message editor sheet as a modal dialog and wires it to the application. Every apply,
 * and every undo or redo of one, refreshes the views. Moving to another message selects it in the
 * main window's matching list, and Preview shows the collected message. The result is whether any
 * apply happened.
 */
#include "ui/messages/runmessageeditor.h"

#include "app/corvelmarqueeapp.h"
#include "ui/main/kldproview.h"
#include "ui/main/mainframe.h"
#include "ui/messages/dlgmsgpreview.h"
#include "ui/messages/kldpromsglistctrl.h"
#include "ui/messages/sheetalarmdetails.h"

namespace {

// The row of the main window's list that shows message number.
void SelectInList(CKLDProMsgListCtrl& list, const CBZMsgList& messages, int number)
{
    // Walks the list in order and selects the row at the message's position; a number not in the
    // list selects nothing.
    int row = 0;
    for (const CBZMsg& message : messages.Messages()) {
        if (message.number == number) {
            list.selectRow(row);
            return;
        }
        ++row;
    }
}

}  // namespace

bool RunMessageEditor(CCorvelMarqueeApp& app, QWidget* parent, std::optional<int> number, bool powerUp,
                      CProjectUndo* undo)
{
    CSheetAlarmDetails sheet(app, powerUp, parent);
    sheet.SetUndo(undo, [&app] { app.RefreshViews(true); });
    CMainFrame* frame = parent ? qobject_cast<CMainFrame*>(parent->window()) : nullptr;
    sheet.SetMainFrame(frame);
    sheet.SetAppliedHandler([&app] { app.RefreshViews(true); });
    if (frame)
        sheet.SetMoveHandler([frame, &app, powerUp](int moved) {
            SelectInList(powerUp ? frame->View().PowerUpList() : frame->View().MessageList(),
                         powerUp ? app.PowerUpMessages() : app.Messages(), moved);
        });
    sheet.SetPreviewHandler([&app, &sheet](const CBZMsg& message, bool) { ShowMessagePreview(app, &sheet, message); });
    sheet.OpenFor(number);
    sheet.exec();
    return sheet.AppliedAny();
}
