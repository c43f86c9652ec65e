#pragma once

#include <QStringList>

class CCorvelMarqueeApp;

// "vellix project print FILE.vlx --pdf OUT.pdf [--messages [FROM-TO]]
// [--power-up [FROM-TO]] [--tags name|address]": arguments after "print".
// Without a section named, all three print. Returns the exit status.
int RunProjectPrintCommand(CCorvelMarqueeApp& app, const QStringList& arguments);
