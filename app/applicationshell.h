#pragma once

#include <QString>
#include <optional>

#include "app/windowplacement.h"

class QObject;

// What the application object asks of the windows in front of it. The editor
// implements it with widgets; the command-line tool and tests run without one.
class CApplicationShell {
public:
    virtual ~CApplicationShell() = default;

    // Creates the main window (and the splash window when asked); false ends start-up.
    virtual bool CreateMainWindow(bool showSplash) = 0;
    // Shows the main window maximised, then applies placement, or centres it when there is none.
    virtual void ShowMainWindow(const std::optional<WindowPlacement>& placement) = 0;
    virtual void SetMainWindowTitle(const QString& title) = 0;
    // Start-up is over, the offer to recover an orphaned project included:
    // what follows the splash may run now.
    virtual void StartupFinished() = 0;
    // The main window's current placement and column widths, when it has them.
    virtual std::optional<WindowPlacement> CurrentWindowPlacement() const = 0;
    virtual std::optional<ListColumnWidths> CurrentColumnWidths() const = 0;
    // Empties the message lists on screen and, with refill, fills them again
    // from the project's lists; shows the totals.
    virtual void RefreshViews(bool refill) = 0;
    // Shows the help file at the given topic, over window when one is given.
    virtual void ShowHelp(QObject* window, const QString& helpFile, int topic) = 0;
    // The project's files now hold what it shows: the state its edits are undone to.
    virtual void ProjectSaved() {}
    // The project's lists were emptied (closed, or another opening): its edits cannot be undone.
    virtual void ProjectEmptied() {}
};
