#pragma once

#include "messages/messagepaste.h"

class CCorvelMarqueeApp;
class QWidget;

// Sends pasted messages to the marquee of the on-line session as the message
// editor does: each in the progress window, the tag database first when it
// changed. A failure is shown and the next message is still sent.
CMessagePaste::OnlineSender MakeOnlineMessageSender(CCorvelMarqueeApp& app, QWidget* parent);
