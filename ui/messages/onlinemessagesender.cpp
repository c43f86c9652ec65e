/*
 * Binds the application by reference and the parent window to SendMessageOnline, giving the paste
 * its sender; the application must outlive the returned function.
 */
#include "ui/messages/onlinemessagesender.h"

#include "ui/marquee/onlineeditdialogs.h"

CMessagePaste::OnlineSender MakeOnlineMessageSender(CCorvelMarqueeApp& app, QWidget* parent)
{
    return [&app, parent](const CBZMsg& message, bool powerUp) { return SendMessageOnline(app, parent, message, powerUp); };
}
