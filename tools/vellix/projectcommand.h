#pragma once

#include <QStringList>

class CCorvelMarqueeApp;

// "vellix project ...": arguments after "project". Returns the exit status.
int RunProjectCommand(CCorvelMarqueeApp& app, const QStringList& arguments);
