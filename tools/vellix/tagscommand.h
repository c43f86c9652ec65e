#pragma once

#include <QStringList>

// "vellix tags ...": arguments after "tags". Returns the exit status.
int RunTagsCommand(const QStringList& arguments);
