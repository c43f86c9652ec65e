#pragma once

#include <QStringList>

class CCorvelMarqueeApp;

// vellix marquee info|clock [--set now]|reboot|clear|ram-to-flash|flash-to-ram
//     --connection localhost|tcp:HOST:PORT|serial:DEVICE [--group G --unit U]
int RunMarqueeCommand(CCorvelMarqueeApp& app, const QStringList& arguments);
