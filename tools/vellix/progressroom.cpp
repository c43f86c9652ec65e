/*
 * While alive, has the console user interaction clear the progress line before it shows a box; any
 * other user interaction is left alone, since the cast then gives null.
 */
#include "progressroom.h"

#include "app/corvelmarqueeapp.h"
#include "consoleprogress.h"
#include "consoleuserinteraction.h"

CProgressRoom::CProgressRoom(CCorvelMarqueeApp& app, CConsoleProgress& progress)
    : m_console(dynamic_cast<CConsoleUserInteraction*>(&app.UserInteraction()))
{
    if (m_console)
        m_console->SetBeforeShowing([&progress] { progress.ClearLine(); });
}

CProgressRoom::~CProgressRoom()
{
    // The hook holds a reference to progress, so it is removed here; the room must end before
    // progress does.
    if (m_console)
        m_console->SetBeforeShowing({});
}
