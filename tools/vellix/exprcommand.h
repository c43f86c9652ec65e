#pragma once

#include <QStringList>

class CCorvelMarqueeApp;

// "vellix expr ...": arguments after "expr". Returns the exit status.
int RunExprCommand(CCorvelMarqueeApp& app, const QStringList& arguments);
