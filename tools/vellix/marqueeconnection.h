#pragma once

#include <QString>

class CCorvelMarqueeApp;

// The connection a command names ("localhost", "tcp:HOST:PORT",
// "serial:DEVICE") becomes the application's, for this run only; false when
// the text names none.
bool UseConnection(CCorvelMarqueeApp& app, const QString& connection);
