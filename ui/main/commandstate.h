#pragma once

#include <QString>
#include <array>
#include <bitset>

#include "ui/main/maincommands.h"

// The family of PLC 1 as far as the special tag imports care.
enum class PlcImportFamily { Other, ControlLogix, PSeries };

// Everything the enabling of the main window's commands depends on.
struct MainCommandContext {
    bool projectOpen = false;
    bool online = false;          // edit mode on-line
    bool extendedDevice = false;  // Quorra or Ondrel sign
    bool marqueeHasFlash = false;  // the marquee reported a non-zero flash value
    bool plc1HasHelp = false;
    bool showPlcHelp = false;
    bool tagNameAsAddress = false;
    PlcImportFamily plc1Family = PlcImportFamily::Other;
    // Dialogs that are run through a hook, enabled once the hook is set.
    bool canSelectPlc = false;
    bool canConfigureCom = false;
    // Commands some part has registered a dialog for.
    std::bitset<kMainCommandCount> registered;
    // Switches the message text editor sets.
    bool colourAndSizeAllowed = false;
    bool blinkAndFieldAllowed = false;
    // The project's edit history, and the step Undo and Redo would take ("&Undo Delete 3 Messages").
    bool canUndo = false;
    bool canRedo = false;
    QString undoText;
    QString redoText;
    bool toolBarVisible = true;
    bool statusBarVisible = true;
};

struct CommandState {
    bool present = true;  // in the menu and the tool bar at all
    bool enabled = false;
    bool checked = false;

    bool operator==(const CommandState&) const = default;
};

CommandState EvaluateCommand(const MainCommandRow& row, const MainCommandContext& context);
std::array<CommandState, kMainCommandCount> EvaluateCommands(const MainCommandContext& context);
