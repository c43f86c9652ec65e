#pragma once

#include <QStringList>

class CCorvelMarqueeApp;

// "vellix messages export FILE.vlx OUT.csv|OUT.xlsx [--power-up]": arguments after "export".
int RunMessagesExportCommand(CCorvelMarqueeApp& app, const QStringList& arguments);
// "vellix messages import FILE.vlx IN.csv|IN.xlsx|IN.ods [--power-up] [--start N]
// [--overwrite ask|always|never]": arguments after "import". Saves the project;
// 1 when no message reached it.
int RunMessagesImportCommand(CCorvelMarqueeApp& app, const QStringList& arguments);
