#include "base/showmessage.h"

#include <cstdio>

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

// Set by the application object for its lifetime; tools and tests without one use the fallback.
CUserInteraction* g_currentUserInteraction = nullptr;
}  // namespace

void SetCurrentUserInteraction(CUserInteraction* userInteraction)
{
    g_currentUserInteraction = userInteraction;
}

CUserInteraction& CurrentUserInteraction()
{
    if (g_currentUserInteraction != nullptr)
        return *g_currentUserInteraction;
    static CConsoleFallback fallback;
    return fallback;
}

int ShowMessageText(const QString& text, unsigned type)
{
    return CurrentUserInteraction().ShowMessageBox(text, type);
}
