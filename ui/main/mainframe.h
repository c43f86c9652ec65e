#pragma once

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>

#include "ui/main/commandstate.h"

class CKLDProView;
class QAction;
class QMenu;
class QToolBar;
class QToolButton;

// The editor's main window: menus and tool bar built from the command table,
// the status bar, and the message list view.
class CTextFormatTarget;
class CMainFrame final : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);

    CKLDProView& View() const { return *m_view; }
    QToolBar& ToolBar() const { return *m_toolBar; }
    QAction* Action(MainCommand id) const { return m_actions[std::size_t(id)]; }
    QMenu* Menu(CommandMenu menu) const;
    // The actions of the recent project entries of the File menu, newest first.
    QList<QAction*> RecentFileActions() const { return m_recentActions; }

    // Asked before the window closes; false keeps it open.
    void SetCloseHandler(std::function<bool()> handler) { m_closeHandler = std::move(handler); }
    // Runs every command the frame does not carry out itself.
    void SetCommandHandler(std::function<void(MainCommand)> handler) { m_commandHandler = std::move(handler); }
    void SetRecentFileHandler(std::function<void(const QString&)> handler) { m_recentHandler = std::move(handler); }
    // The application state the commands are enabled by; the frame adds its own bars.
    void SetContextProvider(std::function<MainCommandContext()> provider) { m_contextProvider = std::move(provider); }
    // The recent projects, newest first, asked for whenever the File menu opens.
    void SetRecentFileSource(std::function<QStringList()> source);

    // The message text editor the formatting commands go to; nullptr: none has the focus.
    void SetFormatTarget(CTextFormatTarget* target);
    CTextFormatTarget* FormatTarget() const { return m_formatTarget; }

    // Enables, checks and removes the commands as the application state says.
    void UpdateCommands();
    void SetToolBarShown(bool shown);
    void SetStatusBarShown(bool shown);
    bool IsToolBarShown() const;
    bool IsStatusBarShown() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void OnTriggered(MainCommand id);
    void ApplyStates(const std::array<CommandState, kMainCommandCount>& states);
    void RebuildRecentFiles();

    CKLDProView* m_view;
    QToolBar* m_toolBar = nullptr;
    std::array<QAction*, kMainCommandCount> m_actions{};
    std::array<QMenu*, 6> m_menus{};
    QList<QMenu*> m_submenus;
    QToolButton* m_fieldButton = nullptr;
    QAction* m_recentAnchor = nullptr;
    QAction* m_recentSeparator = nullptr;
    QList<QAction*> m_recentActions;
    std::function<QStringList()> m_recentSource;
    std::function<bool()> m_closeHandler;
    std::function<void(MainCommand)> m_commandHandler;
    std::function<void(const QString&)> m_recentHandler;
    std::function<MainCommandContext()> m_contextProvider;
    CTextFormatTarget* m_formatTarget = nullptr;
};
