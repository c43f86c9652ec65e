#pragma once

#include "messages/messagepaste.h"

class CCorvelMarqueeApp;

// Sends pasted messages to the marquee of the on-line session, over one
// connection for the whole paste. Each failure is shown by the command layer
// and the next message is still sent.
CMessagePaste::OnlineSender MakeOnlineMessageSender(CCorvelMarqueeApp& app);
