#pragma once

#include <memory>

#include "app/applicationshell.h"
#include "ui/main/editorhooks.h"

class CCorvelMarqueeApp;
class CHelpWindow;
class CMainCommandHandler;
class CMainFrame;
class CProjectUndo;
class CSplashWnd;

// The editor's windows as the application object sees them.
class CEditorShell final : public CApplicationShell {
public:
    explicit CEditorShell(CCorvelMarqueeApp& app);
    ~CEditorShell() override;

    bool CreateMainWindow(bool showSplash) override;
    void ShowMainWindow(const std::optional<WindowPlacement>& placement) override;
    void SetMainWindowTitle(const QString& title) override;
    void StartupFinished() override;
    std::optional<WindowPlacement> CurrentWindowPlacement() const override;
    std::optional<ListColumnWidths> CurrentColumnWidths() const override;
    void RefreshViews(bool refill) override;
    void ShowHelp(QObject* window, const QString& helpFile, int topic) override;
    void ProjectSaved() override;
    void ProjectEmptied() override;

    CMainFrame* MainFrame() const { return m_frame.get(); }
    CSplashWnd* Splash() const { return m_splash.get(); }
    CHelpWindow* HelpWindow() const { return m_help.get(); }
    CMainCommandHandler* Commands() const { return m_commands.get(); }
    // The dialogs other parts of the editor build, run by the main window's commands.
    EditorHooks& Hooks() { return m_hooks; }
    // The open project's edit history.
    CProjectUndo& Undo() { return *m_undo; }

private:
    void ConnectMessageEditor();
    void OnSplashClosed();
    // Runs the start-up dialog once the splash has closed and start-up is over, whichever comes last.
    void OpenWhenReady();
    bool OnMainWindowClosing();
    void RestoreBars();
    void SaveBars();

    CCorvelMarqueeApp& m_app;
    EditorHooks m_hooks;
    std::unique_ptr<CProjectUndo> m_undo;
    bool m_splashClosed = false;
    bool m_startupFinished = false;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CMainCommandHandler> m_commands;
    std::unique_ptr<CSplashWnd> m_splash;
    std::unique_ptr<CHelpWindow> m_help;
};
