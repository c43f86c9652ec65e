#pragma once

#include <QString>

class CCommInterface;
class CCorvelMarqueeApp;

// vellix marquee write FILE.vlx: writes the project into the connected
// marquee, step texts on stderr, a final line on stdout; 0 when written.
int RunMarqueeWrite(CCorvelMarqueeApp& app, CCommInterface& comm, const QString& projectFile);
