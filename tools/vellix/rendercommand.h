#pragma once

#include <QStringList>

class CCorvelMarqueeApp;

// "vellix messages render FILE.vlx NUMBER [--power-up] [--inactive] --out FILE.png":
// arguments after "render". Returns the exit status.
int RunMessagesRenderCommand(CCorvelMarqueeApp& app, const QStringList& arguments);
