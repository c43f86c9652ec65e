#pragma once

#include <QStringList>

// "vellix messages ...": arguments after "messages". Returns the exit status.
int RunMessagesCommand(const QStringList& arguments);
