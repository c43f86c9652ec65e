#pragma once

#include <QStringList>

class CCorvelMarqueeApp;

// "vellix tags ...": arguments after "tags". Returns the exit status.
int RunTagsCommand(CCorvelMarqueeApp& app, const QStringList& arguments);
