#pragma once

#include <QStringList>

class CCorvelMarqueeApp;

// vellix marquee info|clock [--set now]|reboot|clear|ram-to-flash|flash-to-ram|write|read
//     --connection localhost|tcp:HOST:PORT|serial:DEVICE [--group G --unit U];
// globalFlags (--yes, --no) are handed on to the processes of a fleet write.
int RunMarqueeCommand(CCorvelMarqueeApp& app, const QStringList& arguments, const QStringList& globalFlags);
