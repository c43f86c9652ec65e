#pragma once

#include <QString>

class CCorvelMarqueeApp;

// The connection a command names ("localhost", "tcp:HOST:PORT",
// "serial:DEVICE") becomes the application's, for this run only; false when
// the text names none.
bool UseConnection(CCorvelMarqueeApp& app, const QString& connection);

// The address of "--group G --unit U" (1 for the one not given) becomes the
// application's; nothing changes when neither is given. False when the two
// make no address.
bool UseGroupAndUnit(CCorvelMarqueeApp& app, const QString& group, const QString& unit);
