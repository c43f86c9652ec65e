#pragma once

#include <functional>
#include <map>

#include "app/corvelmarqueeapp.h"
#include "ui/main/maincommands.h"

// Dialogs of other parts of the editor that the main window runs. Each is
// filled by the part that builds it; a command whose hook is empty stays
// disabled (Open Project then does nothing).
struct EditorHooks {
    // The start-up dialog and the opening of what it chose; true when a project is open.
    std::function<bool()> openProject;
    // "Select PLC..." for the open project.
    std::function<void()> selectPlc;
    // "COM Configuration...": the connection selection.
    std::function<void()> comConfiguration;
    // Whether the marquee of the on-line session reported a non-zero flash value.
    std::function<bool()> marqueeHasFlash;
    // Commands whose whole work is a dialog of another part: registered by
    // that part, enabled by the command's own rule once registered.
    std::map<MainCommand, std::function<void()>> commands;
};
