#pragma once

#include <QtGlobal>
#include <vector>

class CBZMsg;
class CCorvelMarqueeApp;
class QWidget;

// On-line editing from the windows: each change goes to the marquee in the
// progress window, with its messages. Other parts of the editor call these
// after their own change was made (the tag editor, the attributes, a paste).

// The message (and the tag database before it when that changed). A refusal
// is shown as C20 with the list's screen name.
bool SendMessageOnline(CCorvelMarqueeApp& app, QWidget* parent, const CBZMsg& message, bool powerUp);
// Each number is deleted on the marquee; the numbers it deleted.
std::vector<quint16> DeleteMessagesOnline(CCorvelMarqueeApp& app, QWidget* parent,
                                          const std::vector<quint16>& numbers, bool powerUp);
bool SendTagDatabaseOnline(CCorvelMarqueeApp& app, QWidget* parent);
bool SendAttributesOnline(CCorvelMarqueeApp& app, QWidget* parent);
