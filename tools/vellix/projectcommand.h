#pragma once

#include <QStringList>

// "vellix project ...": arguments after "project". Returns the exit status.
int RunProjectCommand(const QStringList& arguments);
