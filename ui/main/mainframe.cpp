/*
 * Builds the main window from the command table: one QAction per command, the menu bar menus and
 * their popups, a tool bar and a status bar, each laid out in table order. A triggered action goes
 * to OnTriggered, which handles the tool bar, status bar and Exit itself, passes any other command
 * to the command handler callback, and then re-evaluates every command. UpdateCommands asks the
 * context provider for the application state, adds the bars' visibility, runs EvaluateCommands and
 * writes the resulting visibility, enabling and checks onto the actions, the popups and the field
 * button. The File menu's recent-file entries are rebuilt from a source callback each time it
 * opens, and closing the window asks a handler that can refuse it.
 */
#include "ui/main/mainframe.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "ui/main/kldproview.h"

namespace {

// Ties each CommandMenu to its title. A menu that is not in the menu bar is a free QMenu owned by
// the frame.
struct MenuTitle {
    CommandMenu menu;
    const char* title;
    bool inMenuBar;
};

// The format menu pops up over the message text; the lists bring their own.
constexpr MenuTitle kMenuTitles[] = {
    {CommandMenu::File, "&File", true},          {CommandMenu::Edit, "&Edit", true},
    {CommandMenu::Marquee, "&Marquee", true},    {CommandMenu::Setup, "&Setup", true},
    {CommandMenu::Help, "&Help", true},          {CommandMenu::Format, "Format", false},
};

// Tool bar groups, left to right.
constexpr CommandMenu kToolBarGroups[] = {CommandMenu::File, CommandMenu::Edit, CommandMenu::Marquee, CommandMenu::Setup,
                                          CommandMenu::Format, CommandMenu::Help};

// "Copy Project &As..." reads "Copy Project As" in a tip.
QString PlainCaption(const char* caption)
{
    // Drops every mnemonic '&'. For example, "&About Marquee..." becomes "About Marquee".
    QString text = QString::fromLatin1(caption).remove(QLatin1Char('&'));
    // Only a trailing three-dot ellipsis is cut, so "<HH:MM>" and "Red" pass through unchanged.
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text;
}

}  // namespace

// The view is created here with the frame as its parent, and becomes the central widget only after
// the menus and bars exist.
CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent), m_view(new CKLDProView(this))
{
    // Registers the compiled-in icon resources before any ":/icons" path below is loaded.
    Q_INIT_RESOURCE(mainicons);
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/vellix.svg")));
    setMinimumSize(300, 300);
    // Order matters: the actions must exist before the menus and tool bar look them up by id, and
    // the tool bar creates the field button that UpdateCommands relies on.
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    setCentralWidget(m_view);
    // Sets the initial states. Until a context provider is set, UpdateCommands works from a
    // default-constructed context.
    UpdateCommands();
}

void CMainFrame::CreateActions()
{
    for (const MainCommandRow& row : MainCommandTable()) {
        auto* action = new QAction(CommandIcon(row), QString::fromLatin1(row.caption), this);
        if (row.shortcut)
            action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(row.shortcut)));
        action->setCheckable(row.checkable);
        action->setStatusTip(PlainCaption(row.caption));
        // Only the primary shortcut is named in the tip. For example, Redo's tip is "Redo
        // (Ctrl+Shift+Z)" in the platform's own key notation, and a row without a shortcut shows
        // just its plain caption.
        action->setToolTip(action->shortcut().isEmpty() ? PlainCaption(row.caption)
                                                        : QStringLiteral("%1 (%2)").arg(
                                                              PlainCaption(row.caption),
                                                              action->shortcut().toString(QKeySequence::NativeText)));
        // Texts such as "<HH:MM>" and "P-Series CSV..." are shown as they are.
        action->setIconVisibleInMenu(row.menu != CommandMenu::Format);
        const MainCommand id = row.id;
        // The id is captured by value, so each action reports its own command. Passing the frame
        // as context ends the connection when the frame is destroyed.
        connect(action, &QAction::triggered, this, [this, id] { OnTriggered(id); });
        // Stored by command id, which is how Action(id) finds it later.
        m_actions[std::size_t(id)] = action;
    }
}

QMenu* CMainFrame::Menu(CommandMenu menu) const
{
    // Valid only once CreateMenus has filled the slot for that menu.
    return m_menus[std::size_t(menu)];
}

void CMainFrame::CreateMenus()
{
    for (const MenuTitle& title : kMenuTitles) {
        // The Format menu is not added to the menu bar. It is created with the frame as its
        // parent, so it still has an owner.
        QMenu* menu = title.inMenuBar ? menuBar()->addMenu(QString::fromLatin1(title.title))
                                      : new QMenu(QString::fromLatin1(title.title), this);
        menu->setObjectName(PlainCaption(title.title));
        // The enabling is evaluated whenever a menu is about to be shown.
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
        m_menus[std::size_t(title.menu)] = menu;
    }
    // Remembers the popup the previous row went into, so consecutive rows naming the same popup
    // share it.
    QMenu* currentSubmenu = nullptr;
    for (const MainCommandRow& row : MainCommandTable()) {
        QMenu* menu = Menu(row.menu);
        // The separator placed before Exit is kept as the anchor that the recent files are
        // inserted above; Exit's own separatorBefore flag is not read here.
        if (row.id == MainCommand::Exit) {
            m_recentAnchor = menu->addSeparator();
            menu->addAction(Action(row.id));
            continue;
        }
        if (!row.submenu) {
            // A row outside any popup ends the current run.
            currentSubmenu = nullptr;
            if (row.separatorBefore)
                menu->addSeparator();
            menu->addAction(Action(row.id));
            continue;
        }
        // A new popup opens when there is none yet or the title changes. For example, the Export
        // Tags Excel row opens "Export Tags", the next row joins it, and Import Tags Excel then
        // opens another popup. Only the row that opens a popup has its separatorBefore flag read.
        if (!currentSubmenu || currentSubmenu->title() != QLatin1String(row.submenu)) {
            if (row.separatorBefore)
                menu->addSeparator();
            currentSubmenu = menu->addMenu(QString::fromLatin1(row.submenu));
            currentSubmenu->setObjectName(QString::fromLatin1(row.submenu));
            // Kept so ApplyStates can hide or grey each popup according to its items.
            m_submenus.append(currentSubmenu);
        }
        currentSubmenu->addAction(Action(row.id));
    }
    // Connected after the UpdateCommands connection, so on opening File the states are refreshed
    // first and the recent list is rebuilt second.
    connect(Menu(CommandMenu::File), &QMenu::aboutToShow, this, &CMainFrame::RebuildRecentFiles);
}

void CMainFrame::CreateToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Standard"));
    m_toolBar->setObjectName(QStringLiteral("standardToolBar"));
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(true);
    m_toolBar->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    bool first = true;
    // The groups are not in table order: Format comes before Help, so the Help button ends the
    // bar.
    for (CommandMenu group : kToolBarGroups) {
        bool groupStarted = false;
        for (const MainCommandRow& row : MainCommandTable()) {
            if (row.menu != group || !row.onToolBar)
                continue;
            // A separator goes before the first button of each group, except the bar's very first
            // button, and before any button whose row asks for one; both conditions together still
            // give only one separator. For example: Open Save | Transfer Print | Undo Redo.
            if (!first && (!groupStarted || row.separatorBefore))
                m_toolBar->addSeparator();
            m_toolBar->addAction(Action(row.id));
            first = false;
            groupStarted = true;
        }
        // The field button is appended after the Format group's last button, before the Help group
        // begins.
        if (group != CommandMenu::Format)
            continue;
        // The six date and time fields share one button.
        auto* fields = new QToolButton(m_toolBar);
        fields->setObjectName(QStringLiteral("fieldButton"));
        fields->setIcon(QIcon(QStringLiteral(":/icons/field.svg")));
        fields->setToolTip(QStringLiteral("Date and Time Fields"));
        fields->setAccessibleName(fields->toolTip());
        fields->setPopupMode(QToolButton::InstantPopup);
        auto* fieldMenu = new QMenu(fields);
        for (MainCommand id : {MainCommand::FieldHour, MainCommand::FieldHourMinute, MainCommand::FieldHourMinuteSecond,
                               MainCommand::FieldDay, MainCommand::FieldDayMonth, MainCommand::FieldDayMonthYear})
            fieldMenu->addAction(Action(id));
        fields->setMenu(fieldMenu);
        m_toolBar->addWidget(fields);
        // Kept so ApplyStates can grey the button, since the button itself is not an action.
        m_fieldButton = fields;
    }
}

void CMainFrame::CreateStatusBar()
{
    // The message pane says "Ready" whenever no command tip is shown over it.
    auto* ready = new QLabel(QStringLiteral("Ready"), this);
    ready->setObjectName(QStringLiteral("messagePane"));
    ready->setContentsMargins(4, 0, 4, 0);
    statusBar()->addWidget(ready, 1);
    // The indicators are added greyed out at the right-hand side of the status bar; nothing here
    // turns them on.
    for (const char* pane : {"CAP", "NUM", "SCRL"}) {
        auto* indicator = new QLabel(QString::fromLatin1(pane), this);
        indicator->setObjectName(QString::fromLatin1(pane));
        indicator->setEnabled(false);
        indicator->setContentsMargins(4, 0, 4, 0);
        statusBar()->addPermanentWidget(indicator);
    }
}

void CMainFrame::OnTriggered(MainCommand id)
{
    switch (id) {
    case MainCommand::ToolBar:
        // The check marks of these two commands come from the visibility that UpdateCommands reads
        // afterwards.
        SetToolBarShown(!IsToolBarShown());
        break;
    case MainCommand::StatusBar:
        SetStatusBarShown(!IsStatusBarShown());
        break;
    case MainCommand::Exit:
        // Goes through closeEvent, so the close handler can still refuse Exit.
        close();
        break;
    default:
        // Without a handler, every other command does nothing.
        if (m_commandHandler)
            m_commandHandler(id);
        break;
    }
    // Every command can change the project or the editor state, so all commands are re-evaluated
    // after each one.
    UpdateCommands();
}

void CMainFrame::SetToolBarShown(bool shown)
{
    m_toolBar->setVisible(shown);
}

void CMainFrame::SetStatusBarShown(bool shown)
{
    statusBar()->setVisible(shown);
}

bool CMainFrame::IsToolBarShown() const
{
    // isHidden reports the bar's own flag, whereas isVisible would read false while the window
    // itself is not yet shown, for example during construction.
    return !m_toolBar->isHidden();
}

bool CMainFrame::IsStatusBarShown() const
{
    return !statusBar()->isHidden();
}

// The target may be null when no message text editor has the focus. The refresh then enables the
// format commands according to the new target.
void CMainFrame::SetFormatTarget(CTextFormatTarget* target)
{
    m_formatTarget = target;
    UpdateCommands();
}

void CMainFrame::UpdateCommands()
{
    MainCommandContext context = m_contextProvider ? m_contextProvider() : MainCommandContext{};
    // Only the frame knows the bars' visibility, so these values overwrite whatever the provider
    // returned.
    context.toolBarVisible = IsToolBarShown();
    context.statusBarVisible = IsStatusBarShown();
    ApplyStates(EvaluateCommands(context));
    // Undo and Redo name the step they take.
    Action(MainCommand::Undo)->setText(context.undoText.isEmpty() ? QStringLiteral("&Undo") : context.undoText);
    Action(MainCommand::Redo)->setText(context.redoText.isEmpty() ? QStringLiteral("&Redo") : context.redoText);
}

void CMainFrame::ApplyStates(const std::array<CommandState, kMainCommandCount>& states)
{
    for (const MainCommandRow& row : MainCommandTable()) {
        const CommandState& state = states[std::size_t(row.id)];
        QAction* action = Action(row.id);
        // A command that is not present is hidden everywhere its action was added: the menu, the
        // tool bar and the field popup.
        action->setVisible(state.present);
        action->setEnabled(state.enabled);
        // Only checkable rows take a check state.
        if (row.checkable)
            action->setChecked(state.checked);
    }
    // A popup whose every item is gone goes with them; one with nothing to offer is greyed.
    for (QMenu* submenu : m_submenus) {
        const QList<QAction*> items = submenu->actions();
        // A popup is shown if any of its items is visible, and enabled if any visible item is
        // enabled. For example, on an extended sign both FLASH rows are hidden, so the FLASH popup
        // is hidden too.
        submenu->menuAction()->setVisible(
            std::any_of(items.begin(), items.end(), [](const QAction* item) { return item->isVisible(); }));
        submenu->menuAction()->setEnabled(std::any_of(items.begin(), items.end(), [](const QAction* item) {
            return item->isVisible() && item->isEnabled();
        }));
    }
    // Follows FieldHour alone, since all six field rows share the BlinkAndField rule in the table.
    m_fieldButton->setEnabled(states[std::size_t(MainCommand::FieldHour)].enabled);
}

void CMainFrame::SetRecentFileSource(std::function<QStringList()> source)
{
    m_recentSource = std::move(source);
    // Rebuilt at once, so the list is correct before File is first opened.
    RebuildRecentFiles();
}

void CMainFrame::RebuildRecentFiles()
{
    QMenu* file = Menu(CommandMenu::File);
    // The old entries are taken out of the menu, and their deletion is deferred to the event loop.
    for (QAction* action : m_recentActions) {
        file->removeAction(action);
        action->deleteLater();
    }
    m_recentActions.clear();
    const QStringList files = m_recentSource ? m_recentSource() : QStringList();
    // The separator is created once and placed just above the Exit anchor. It is hidden while the
    // list is empty, so no extra separator shows.
    if (!m_recentSeparator) {
        m_recentSeparator = new QAction(this);
        m_recentSeparator->setSeparator(true);
        file->insertAction(m_recentAnchor, m_recentSeparator);
    }
    m_recentSeparator->setVisible(!files.isEmpty());
    for (qsizetype index = 0; index < files.size(); ++index) {
        const QString path = files[index];
        // An '&' in a path is shown, not taken as the mnemonic.
        const QString shown = QDir::toNativeSeparators(path).replace(QLatin1Char('&'), QLatin1String("&&"));
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(index + 1).arg(shown), this);
        action->setStatusTip(QStringLiteral("Open %1").arg(QDir::toNativeSeparators(path)));
        // The path is captured by value, so each entry opens its own file even after the list
        // changes. The refresh afterwards reflects the project state the open leaves behind.
        connect(action, &QAction::triggered, this, [this, path] {
            if (m_recentHandler)
                m_recentHandler(path);
            UpdateCommands();
        });
        // Each entry goes directly above the anchor, so the entries keep their list order below
        // the recent separator.
        file->insertAction(m_recentAnchor, action);
        m_recentActions.append(action);
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A handler that returns false keeps the window open; with no handler set, the close always
    // goes ahead.
    if (m_closeHandler && !m_closeHandler()) {
        event->ignore();
        return;
    }
    event->accept();
}
