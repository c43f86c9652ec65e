#pragma once

#include <QStringList>

class CCorvelMarqueeApp;

// vellix plc list | plc check DRIVER ADDRESS... [--atr FILE]
int RunPlcCommand(CCorvelMarqueeApp& app, const QStringList& arguments);
