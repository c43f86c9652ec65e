/*
 * Routes message boxes to the running application's user interaction. Before the application
 * object exists, they go to a console fallback that prints the text to stderr and returns the box
 * type's default button.
 */
#include "app/showmessage.h"

#include <cstdio>

#include "app/corvelmarqueeapp.h"

namespace {
// Used only before the application object exists: print, answer with the default.
class CConsoleFallback final : public CUserInteraction {
public:
    int ShowMessageBox(const QString& text, unsigned type) override
    {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return DefaultButtonFor(type);
    }
};
}  // namespace

CUserInteraction& CurrentUserInteraction()
{
    if (CCorvelMarqueeApp* app = CCorvelMarqueeApp::Instance())
        return app->UserInteraction();
    // One fallback object is made on first need and reused for the rest of the process.
    static CConsoleFallback fallback;
    return fallback;
}

int ShowMessageText(const QString& text, unsigned type)
{
    return CurrentUserInteraction().ShowMessageBox(text, type);
}
