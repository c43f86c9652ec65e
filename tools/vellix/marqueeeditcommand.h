#pragma once

#include <QStringList>

class CCorvelMarqueeApp;

// "send-message FILE.vlx NUMBER [--power-up]" and "delete-message NUMBER
// [--power-up]": one message of a marquee changed in place, as on-line editing
// does. arguments start with the verb; the connection is already the app's.
// -1 when the verb is none of these, 2 for bad arguments, 1 when the marquee
// did not take the change, 0 when it did.
int RunMarqueeEditCommand(CCorvelMarqueeApp& app, const QStringList& arguments);
