#pragma once

#include <QString>

#include "ui/main/commandstate.h"
#include "ui/main/editorhooks.h"

class CCorvelMarqueeApp;
class CMainFrame;
class CProjectUndo;

// Carries out the main window's commands on the application object and
// tells the frame the state its commands are enabled by.
class CMainCommandHandler final {
public:
    CMainCommandHandler(CCorvelMarqueeApp& app, CMainFrame& frame, const EditorHooks& hooks);

    MainCommandContext Context() const;
    void Run(MainCommand id);
    // Closes the open project (asking to save), then runs the start-up dialog
    // and opens what it chose; nothing without a start-up dialog.
    void OpenFromStartDialog();
    // Opens a project of the recent file list; one that is gone leaves the list.
    void OpenRecentFile(const QString& path);

    bool ShowPlcHelp() const;
    // The open project's edit history Undo and Redo work on; none: they stay disabled.
    void SetUndo(CProjectUndo* undo) { m_undo = undo; }

private:
    void ToggleTagNameAsAddress();
    void ToggleShowPlcHelp();

    CCorvelMarqueeApp& m_app;
    CMainFrame& m_frame;
    const EditorHooks& m_hooks;
    CProjectUndo* m_undo = nullptr;
};

// The family of a PLC driver as far as the special tag imports care.
PlcImportFamily PlcImportFamilyOf(PlcIdentifier plc);
