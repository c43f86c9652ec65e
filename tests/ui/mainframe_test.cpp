/*
 * Drives the main window through its actions as a user would and checks the menus, tool bar,
 * status bar, the project open, save and close cycle, the questions on close and exit, recent
 * files, options, help and saved bar settings. The fixture installs the built PLC drivers into a
 * scratch program folder, attaches an editor shell and starts the application without a splash. It
 * lets queued events run and then clears the scripted interaction, so each test sees only its own
 * messages. Projects open by setting the shell's openProject hook to answer with a
 * StartDialogResult and triggering Open Project. The scripted interaction gives queued answers and
 * file names and records every text it shows.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "testsupport.h"
#include "ui/main/editorshell.h"
#include "ui/main/helpwindow.h"
#include "ui/main/kldproview.h"
#include "ui/main/maincommandhandler.h"
#include "ui/main/mainframe.h"
#include "ui/tags/plchelpdlg.h"

namespace {

// PLC identifier given as PLC 1 in new projects; reopened projects must read it back from the
// file.
constexpr PlcIdentifier kControlLogix{0x01, 0x20};
// Device type set to turn the sign into the plain kind in the device-type test.
constexpr std::uint8_t kCorvelMarquee = 14;

// Gives a submenu's title in place of its action text and skips separators. Hidden actions are
// kept, unlike in VisibleTexts.
QStringList Texts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions) {
        if (action->isSeparator())
            continue;
        texts.append(action->menu() ? action->menu()->title() : action->text());
    }
    return texts;
}

// The texts of a menu and of its popups as a person sees them: present items only.
QStringList VisibleTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        texts.append(action->menu() ? action->menu()->title() : action->text());
        // Each nesting level adds two leading spaces, so "RAM to FLASH..." under "FLASH" reads "
        // RAM to FLASH...".
        if (action->menu())
            for (const QString& inner : VisibleTexts(*action->menu()))
                texts.append(QStringLiteral("  ") + inner);
    }
    return texts;
}

class MainFrameTest : public ::testing::Test {
protected:
    MainFrameTest() : m_shell(m_test.App())
    {
        // Drivers go into the program folder before the application starts.
        InstallBuiltPlcDrivers(m_test.Path(QStringLiteral("program")));
        App().SetShell(&m_shell);
        EXPECT_TRUE(App().InitInstance({QStringLiteral("--nosplash")}));
        // Lets work queued by InitInstance run before the test begins. Clear() then drops whatever
        // that work showed.
        ProcessEventsFor(50);
        m_test.Ui().Clear();
    }
    // Detaches the shell before m_shell, declared after m_test, is destroyed.
    ~MainFrameTest() override { App().SetShell(nullptr); }

    CCorvelMarqueeApp& App() { return m_test.App(); }
    CScriptedUserInteraction& Ui() { return m_test.Ui(); }
    CMainFrame& Frame() { return *m_shell.MainFrame(); }
    QAction& Action(MainCommand id) { return *Frame().Action(id); }
    QString UserFile() const { return m_test.Path(QStringLiteral("documents/plant.vlx")); }

    // What the start-up dialog answers for a new project on a ControlLogix.
    StartDialogResult NewProject()
    {
        // Offline editing with the working main file in the temp folder, the single-file project
        // at UserFile, and PLC 1 set.
        StartDialogResult choice;
        choice.action = EditMode::Offline;
        choice.mainPath = App().TempFolder() + QStringLiteral("plant.klq");
        choice.singleFilePath = UserFile();
        choice.plc1 = kControlLogix;
        return choice;
    }

    StartDialogResult ExistingProject()
    {
        StartDialogResult choice = NewProject();
        choice.existing = true;
        // Same paths, but marked existing and with PLC 1 cleared, so the PLC seen after reopening
        // must come from the saved file.
        choice.plc1 = {0, 0};
        return choice;
    }

    // Opens through the frame's "Open Project..." with the dialog answering choice.
    void OpenThroughFrame(const StartDialogResult& choice)
    {
        // Captures choice by value, since the argument may be a temporary that is gone when the
        // hook runs.
        m_shell.Hooks().openProject = [this, choice] { return App().OpenProjectFromStartDialog(choice); };
        Action(MainCommand::OpenProject).trigger();
    }

    // A saved project holding one message, open and modified by a second one.
    void OpenModifiedProject()
    {
        // Message 12 is saved to disk and 13 exists only in memory: the file holds one message and
        // the open project two. The close-question cases rely on these counts.
        OpenThroughFrame(NewProject());
        ASSERT_TRUE(App().IsProjectOpen());
        AddMessage(12, "HIGH");
        Action(MainCommand::SaveProject).trigger();
        ASSERT_FALSE(App().AnyModified());
        AddMessage(13, "LOW");
        App().MessagesModified = true;
        // Drops the texts of opening and saving so only the later question is recorded.
        Ui().Clear();
    }

    void AddMessage(std::uint16_t number, const char* text)
    {
        CBZMsg message;
        message.number = number;
        message.activeText.SetText(text);
        App().Messages().Add(message);
        App().MessagesModified = true;
    }

    TestApplication m_test;
    CEditorShell m_shell;
};

// Menu item order, shortcuts, status bar indicators and tool bar icons as a fresh window shows
// them with no project.
TEST_F(MainFrameTest, MenusOfferTheCommandsInTheirOrder)
{
    EXPECT_EQ(Texts(Frame().menuBar()->actions()), (QStringList{"&File", "&Edit", "&Marquee", "&Setup", "&Help"}));
    EXPECT_EQ(Texts(Frame().Menu(CommandMenu::File)->actions()),
              (QStringList{"Open Project...", "&Close Project", "&Save Project", "Copy Project &As...",
                           "&Transfer to Marquee...", "&Print...", "E&xit"}));
    EXPECT_EQ(Texts(Frame().Menu(CommandMenu::Edit)->actions()),
              (QStringList{"&Undo", "&Redo", "&Toolbar", "&Status Bar", "&Default Tag Datatype...", "Tag Name As &Address",
                           "Show PLC Help"}));
    EXPECT_EQ(Texts(Frame().Menu(CommandMenu::Help)->actions()), (QStringList{"&Help Topics...", "&About Marquee..."}));
    // F1 belongs to Help Topics.
    EXPECT_EQ(Action(MainCommand::HelpTopics).shortcut(), QKeySequence(Qt::Key_F1));
    // The lock-key indicators are found by object name.
    EXPECT_TRUE(Frame().statusBar()->findChild<QLabel*>(QStringLiteral("CAP")));
    EXPECT_TRUE(Frame().statusBar()->findChild<QLabel*>(QStringLiteral("NUM")));
    EXPECT_TRUE(Frame().statusBar()->findChild<QLabel*>(QStringLiteral("SCRL")));
    EXPECT_EQ(Frame().toolBarArea(&Frame().ToolBar()), Qt::TopToolBarArea);
    // Nothing to insert the date and time fields into yet.
    const QWidget* fields = Frame().ToolBar().findChild<QWidget*>(QStringLiteral("fieldButton"));
    ASSERT_NE(fields, nullptr);
    EXPECT_FALSE(fields->isEnabled());
    for (const QAction* action : Frame().ToolBar().actions()) {
        if (!action->isSeparator() && !action->text().isEmpty()) {
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
        }
    }
}

// This build's sign is an Ondrel marquee: the FLASH items, "Time/Date..." and
// "Diagnostics..." are gone from the menu and the tool bar; a plain sign has them.
TEST_F(MainFrameTest, ExtendedSignsLoseTheFlashClockAndDiagnosticsCommands)
{
    // The fixture's device type is the extended kind.
    ASSERT_TRUE(App().IsExtendedDevice());
    const QStringList extended = VisibleTexts(*Frame().Menu(CommandMenu::Marquee));
    for (const char* gone : {"FLASH", "  RAM to FLASH...", "  FLASH to RAM...", "Time/Date...", "Diagnostics..."})
        EXPECT_FALSE(extended.contains(QLatin1String(gone))) << gone;
    EXPECT_TRUE(extended.contains(QStringLiteral("Ethernet Setup...")));
    for (MainCommand id : {MainCommand::TimeDate, MainCommand::Diagnostics}) {
        // Time/Date and Diagnostics stay on the tool bar but are hidden, both as actions and as
        // their button widgets.
        ASSERT_TRUE(Frame().ToolBar().actions().contains(Frame().Action(id)));
        EXPECT_FALSE(Frame().Action(id)->isVisible());
        EXPECT_TRUE(Frame().ToolBar().widgetForAction(Frame().Action(id))->isHidden());
    }

    App().SetDeviceType(kCorvelMarquee);
    // A changed device type shows up in the commands only after UpdateCommands.
    Frame().UpdateCommands();
    const QStringList plain = VisibleTexts(*Frame().Menu(CommandMenu::Marquee));
    for (const char* present : {"FLASH", "  RAM to FLASH...", "  FLASH to RAM...", "Time/Date...", "Diagnostics..."})
        EXPECT_TRUE(plain.contains(QLatin1String(present))) << present;
    // (Whether its button fits on the bar depends on the screen.)
    for (MainCommand id : {MainCommand::TimeDate, MainCommand::Diagnostics})
        EXPECT_TRUE(Frame().Action(id)->isVisible());
}

// New project through the start-up dialog, a message, Save, Close, open
// again: the lists come back as they were.
TEST_F(MainFrameTest, AProjectMadeSavedClosedAndOpenedAgainThroughTheFrame)
{
    // Save is off while no project is open.
    EXPECT_FALSE(Action(MainCommand::SaveProject).isEnabled());
    OpenThroughFrame(NewProject());
    ASSERT_TRUE(App().IsProjectOpen());
    EXPECT_TRUE(Action(MainCommand::SaveProject).isEnabled());
    EXPECT_EQ(Frame().windowTitle(), App().TitleText());
    // An open project adds " - [path of the single file]" to the title.
    EXPECT_TRUE(Frame().windowTitle().endsWith(QStringLiteral(" - [") + UserFile() + QLatin1Char(']')));
    // The PLC 1 identifier reaches the command context as its import family.
    EXPECT_EQ(m_shell.Commands()->Context().plc1Family, PlcImportFamily::ControlLogix);

    AddMessage(12, "HIGH");
    // The power-up message must also be written and read back; AddMessage already marked the
    // project modified.
    CBZMsg powerUp;
    powerUp.type = MSG_TYPE_POWER_UP;
    powerUp.activeText.SetText("READY");
    App().PowerUpMessages().Add(powerUp);
    Action(MainCommand::SaveProject).trigger();
    EXPECT_FALSE(App().AnyModified());
    // Kept to show later that reopening leaves the file's bytes as they are.
    const QByteArray saved = ReadWholeFile(UserFile());
    EXPECT_FALSE(saved.isEmpty());

    Action(MainCommand::CloseProject).trigger();
    // Nothing changed after saving, so closing asks nothing.
    EXPECT_TRUE(Ui().ShownTexts().isEmpty()) << "a saved project closes without a question";
    EXPECT_FALSE(App().IsProjectOpen());
    EXPECT_EQ(App().Messages().Count(), 0);
    EXPECT_FALSE(Action(MainCommand::CloseProject).isEnabled());
    // With no project open, the title carries no bracketed path.
    EXPECT_FALSE(Frame().windowTitle().contains(QLatin1Char('[')));

    OpenThroughFrame(ExistingProject());
    ASSERT_TRUE(App().IsProjectOpen());
    ASSERT_EQ(App().Messages().Count(), 1);
    EXPECT_EQ(App().Messages().GetCopyByNumber(12).activeText.Text(), QByteArray("HIGH"));
    EXPECT_EQ(App().PowerUpMessages().Count(), 1);
    EXPECT_EQ(App().PlcDrivers().Identifier(1), kControlLogix);
    // The totals label is searched among all labels of the view.
    bool totalsShown = false;
    for (const QLabel* label : Frame().View().findChildren<QLabel*>())
        totalsShown = totalsShown || label->text() == QStringLiteral("Total Messages: 1");
    EXPECT_TRUE(totalsShown);
    EXPECT_EQ(ReadWholeFile(UserFile()), saved) << "opening does not write the project";
}

// The save question before closing: Yes saves, No drops the edits, Cancel
// leaves the project open and every file as it was.
TEST_F(MainFrameTest, TheSaveQuestionBeforeClosingHasThreeAnswers)
{
    // Per answer: whether the project stays open, and how many messages the file holds when
    // reopened. Only Yes saves message 13, giving 2.
    struct Case {
        int answer;
        bool staysOpen;
        int messagesAfterReopen;
    };
    const Case cases[] = {
        {MessageBoxButton::Cancel, true, 1},
        {MessageBoxButton::No, false, 1},
        {MessageBoxButton::Yes, false, 2},
    };
    for (const Case& test : cases) {
        // Marks each failure with the answer being tried.
        SCOPED_TRACE(test.answer);
        OpenModifiedProject();
        const QByteArray before = ReadWholeFile(UserFile());
        const QString working = App().CurrentProjectPath();
        // The working copy's path and bytes are read before closing; with Cancel they must stay
        // unchanged.
        const QByteArray workingBefore = ReadWholeFile(working);

        Ui().QueueAnswers({test.answer});
        Action(MainCommand::CloseProject).trigger();
        EXPECT_EQ(Ui().ShownTexts(), QStringList{MessageText(IDS_ASK_SAVE_PROJECT_BEFORE_CLOSING)});
        EXPECT_EQ(Ui().Shown().value(0).type, MessageBoxType::YesNoCancel);
        EXPECT_EQ(App().IsProjectOpen(), test.staysOpen);
        // Cancel writes nothing and keeps both edits. Closing again with No lets the loop's reopen
        // below proceed.
        if (test.staysOpen) {
            EXPECT_EQ(ReadWholeFile(UserFile()), before);
            EXPECT_EQ(ReadWholeFile(working), workingBefore);
            EXPECT_EQ(App().Messages().Count(), 2);
            EXPECT_TRUE(App().MessagesModified);
            Ui().QueueAnswers({MessageBoxButton::No});
            Action(MainCommand::CloseProject).trigger();
            ASSERT_FALSE(App().IsProjectOpen());
        } else if (test.answer == MessageBoxButton::No) {
            EXPECT_EQ(ReadWholeFile(UserFile()), before);
        }
        OpenThroughFrame(ExistingProject());
        ASSERT_TRUE(App().IsProjectOpen());
        EXPECT_EQ(App().Messages().Count(), test.messagesAfterReopen);
        Action(MainCommand::CloseProject).trigger();
        // Closes the reopened project and removes the file, so the next case starts from a new
        // project.
        QFile::remove(UserFile());
    }
}

TEST_F(MainFrameTest, ExitRefusedByCancelKeepsTheWindowAndTheProject)
{
    OpenModifiedProject();
    ASSERT_TRUE(Frame().isVisible());
    // Cancel to the save question stops the exit. No then closes the project unsaved and hides the
    // window.
    Ui().QueueAnswers({MessageBoxButton::Cancel});
    Action(MainCommand::Exit).trigger();
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_TRUE(App().IsProjectOpen());

    Ui().QueueAnswers({MessageBoxButton::No});
    Action(MainCommand::Exit).trigger();
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_FALSE(App().IsProjectOpen());
}

// A save that cannot be written keeps the project and the window: the edits
// exist only in the working set.
TEST_F(MainFrameTest, ExitWhoseSaveFailsKeepsTheWindowAndTheEdits)
{
    OpenModifiedProject();
    // Where the project file was, a folder now stands: it cannot be written.
    ASSERT_TRUE(QFile::remove(UserFile()));
    ASSERT_TRUE(QDir().mkpath(UserFile()));
    // Yes tries to save onto the folder, which fails, so the exit stops. The question comes first
    // and the not-saved notice last; other texts may come between them.
    Ui().QueueAnswers({MessageBoxButton::Yes});
    Action(MainCommand::Exit).trigger();
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_TRUE(App().IsProjectOpen());
    EXPECT_TRUE(App().MessagesModified);
    EXPECT_EQ(App().Messages().Count(), 2);
    // The working copy still holds the edits.
    EXPECT_TRUE(QFileInfo(App().CurrentProjectPath()).isFile());
    EXPECT_EQ(Ui().ShownTexts().value(0), MessageText(IDS_ASK_SAVE_PROJECT_BEFORE_CLOSING));
    EXPECT_EQ(Ui().ShownTexts().last(), MessageText(IDS_PROJECT_NOT_SAVED_STAYS_OPEN));
    EXPECT_TRUE(QFileInfo(UserFile()).isDir());
    EXPECT_EQ(Frame().windowTitle(), App().TitleText());
}

TEST_F(MainFrameTest, OnLineClosingOffersTheCopyInsteadOfTheSaveQuestion)
{
    StartDialogResult online = NewProject();
    // Online mode uses the application's online working path as the main file.
    online.action = EditMode::Online;
    online.mainPath = App().OnlineWorkingPath();
    OpenThroughFrame(online);
    ASSERT_TRUE(App().IsProjectOpen());
    EXPECT_TRUE(Frame().windowTitle().endsWith(QStringLiteral(" - [ONLINE]")));
    App().MessagesModified = true;
    Ui().Clear();
    Ui().QueueAnswers({MessageBoxButton::No});
    Action(MainCommand::CloseProject).trigger();
    // Closing an online project asks whether to save it to disk instead of the usual question; No
    // closes it.
    EXPECT_EQ(Ui().ShownTexts(), QStringList{MessageText(IDS_ASK_SAVE_ONLINE_PROJECT_TO_DISK)});
    EXPECT_FALSE(App().IsProjectOpen());
}

TEST_F(MainFrameTest, CopyProjectAsWritesTheCopyAndKeepsTheOpenProject)
{
    OpenModifiedProject();
    const QString copy = m_test.Path(QStringLiteral("documents/copy.vlx"));
    // The queued file name answers the file dialog, whose title is recorded as a shown text.
    Ui().QueueFileNames({copy});
    Action(MainCommand::CopyProjectAs).trigger();
    EXPECT_EQ(Ui().ShownTexts(), QStringList{MessageText(IDS_COPY_PROJECT_AS_TITLE)});
    EXPECT_TRUE(QFile::exists(copy));
    // The open project keeps its own file. Its folder equals the current directory with a trailing
    // slash.
    EXPECT_EQ(App().SingleFilePath(), UserFile());
    EXPECT_EQ(QDir::currentPath() + QLatin1Char('/'), App().ProjectFolder());

    // A dialog left with Cancel copies nothing.
    QFile::remove(copy);
    Action(MainCommand::CopyProjectAs).trigger();
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(App().IsProjectOpen());
}

TEST_F(MainFrameTest, RecentProjectsAreOfferedAndOneThatIsGoneLeavesTheList)
{
    OpenThroughFrame(NewProject());
    Action(MainCommand::CloseProject).trigger();
    // Emitting aboutToShow rebuilds the recent-file items without opening the menu.
    emit Frame().Menu(CommandMenu::File)->aboutToShow();
    QList<QAction*> recent = Frame().RecentFileActions();
    ASSERT_EQ(recent.size(), 1);
    // Items are numbered with a mnemonic and show the path with native separators.
    EXPECT_EQ(recent[0]->text(), QStringLiteral("&1 ") + QDir::toNativeSeparators(UserFile()));
    recent[0]->trigger();
    EXPECT_TRUE(App().IsProjectOpen());
    Action(MainCommand::CloseProject).trigger();

    // Once the file is removed, choosing its item brings the not-found message naming the path. No
    // project opens, no file is created, and the entry leaves both the list and the menu.
    QFile::remove(UserFile());
    Ui().Clear();
    emit Frame().Menu(CommandMenu::File)->aboutToShow();
    Frame().RecentFileActions().value(0)->trigger();
    EXPECT_EQ(Ui().ShownTexts(), QStringList{MessageText(IDS_ERR_M18_FILE_NOT_FOUND, UserFile())});
    EXPECT_FALSE(App().IsProjectOpen());
    EXPECT_FALSE(QFile::exists(UserFile())) << "no empty project is made under the missing name";
    EXPECT_TRUE(App().RecentFiles().Files().isEmpty());
    emit Frame().Menu(CommandMenu::File)->aboutToShow();
    EXPECT_TRUE(Frame().RecentFileActions().isEmpty());
}

TEST_F(MainFrameTest, TagNameAsAddressTogglesTheProjectOptionAndAsksToSaveIt)
{
    OpenThroughFrame(NewProject());
    ASSERT_FALSE(App().AnyModified());
    // The option starts off. Toggling it marks the project modified, and a save plus reopen must
    // bring it back checked. The frame lives on, so the same action is read after reopening.
    QAction& option = Action(MainCommand::TagNameAsAddress);
    EXPECT_FALSE(option.isChecked());
    option.trigger();
    EXPECT_TRUE(App().Options().TagNameAsAddress());
    EXPECT_TRUE(option.isChecked());
    EXPECT_TRUE(App().AnyModified());
    Action(MainCommand::SaveProject).trigger();
    Action(MainCommand::CloseProject).trigger();
    OpenThroughFrame(ExistingProject());
    EXPECT_TRUE(App().Options().TagNameAsAddress());
    EXPECT_TRUE(option.isChecked());
}

// Open Project does nothing until the start-up dialog is there; Select PLC
// and COM Configuration are enabled once their dialogs are.
TEST_F(MainFrameTest, DialogsOfOtherPartsRunThroughTheirHooks)
{
    // The fixture sets no openProject hook, so Open Project does nothing. COM Configuration stays
    // disabled without its hook.
    Action(MainCommand::OpenProject).trigger();
    EXPECT_FALSE(App().IsProjectOpen());
    EXPECT_FALSE(Action(MainCommand::ComConfiguration).isEnabled());

    int selectPlcRuns = 0;
    int comRuns = 0;
    m_shell.Hooks().selectPlc = [&selectPlcRuns] { ++selectPlcRuns; };
    m_shell.Hooks().comConfiguration = [&comRuns] { ++comRuns; };
    // Hooks count only after UpdateCommands recomputes which commands are enabled.
    Frame().UpdateCommands();
    EXPECT_FALSE(Action(MainCommand::SelectPlc).isEnabled()) << "Select PLC needs a project";
    EXPECT_TRUE(Action(MainCommand::ComConfiguration).isEnabled());
    Action(MainCommand::ComConfiguration).trigger();
    EXPECT_EQ(comRuns, 1);

    OpenThroughFrame(NewProject());
    EXPECT_TRUE(Action(MainCommand::SelectPlc).isEnabled());
    Action(MainCommand::SelectPlc).trigger();
    EXPECT_EQ(selectPlcRuns, 1);

    int printRuns = 0;
    EXPECT_FALSE(Action(MainCommand::Print).isEnabled());
    // Any command can be given a hook through commands; here Print becomes enabled once it has
    // one.
    m_shell.Hooks().commands[MainCommand::Print] = [&printRuns] { ++printRuns; };
    Frame().UpdateCommands();
    ASSERT_TRUE(Action(MainCommand::Print).isEnabled());
    Action(MainCommand::Print).trigger();
    EXPECT_EQ(printRuns, 1);
}

// The start-up dialog runs once the main window is up.
TEST_F(MainFrameTest, TheStartUpDialogRunsAfterTheSplash)
{
    // A second application and shell of its own, since the fixture's has already started. The hook
    // returns false, so no project opens.
    TestApplication test;
    CEditorShell shell(test.App());
    test.App().SetShell(&shell);
    int runs = 0;
    shell.Hooks().openProject = [&runs] {
        ++runs;
        return false;
    };
    ASSERT_TRUE(test.App().InitInstance({QStringLiteral("--nosplash")}));
    // The hook runs once the queued start-up work runs, not inside InitInstance.
    ProcessEventsFor(50);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(test.App().IsProjectOpen());
    test.App().SetShell(nullptr);
}

// A question at start-up runs its own event loop, as a message box does: the
// start-up dialog must wait for it instead of opening over it.
class EventLoopInteraction final : public CUserInteraction {
public:
    std::function<void()> whileAsked;
    // Runs queued events twice while the question is up, gives the caller a look at that moment
    // through whileAsked, and answers Cancel.
    int ShowMessageBox(const QString&, unsigned) override
    {
        QApplication::processEvents();
        QApplication::processEvents();
        if (whileAsked)
            whileAsked();
        return MessageBoxButton::Cancel;
    }
};

TEST(MainFrameStartUp, TheStartUpDialogWaitsForTheRecoveryQuestion)
{
    QTemporaryDir dir;
    const AppEnvironment environment = AppEnvironment::InScratchFolder(dir.path());
    // What an editor that died with a project open leaves behind.
    const QString orphan = QDir(environment.tempFolder).filePath(QStringLiteral("vellix-work-crashed/"));
    QDir().mkpath(orphan);
    WriteWholeFile(orphan + QStringLiteral("plant.klq"), QByteArray(64, '\0'));
    WriteWholeFile(orphan + QStringLiteral("project.txt"),
                   "main=plant.klq\nproject=" + QDir(dir.path()).filePath(QStringLiteral("plant.vlx")).toUtf8() + "\n");
    EventLoopInteraction ui;
    CCorvelMarqueeApp app(environment, ui);
    CEditorShell shell(app);
    app.SetShell(&shell);
    int runs = 0;
    int runsWhileAsked = -1;
    // Records how often the hook had run while the question was up; -1 would mean the question was
    // never asked.
    ui.whileAsked = [&] { runsWhileAsked = runs; };
    shell.Hooks().openProject = [&runs] {
        ++runs;
        return false;
    };
    ASSERT_TRUE(app.InitInstance({QStringLiteral("--nosplash")}));
    // 0 means the start-up dialog had not opened during the question; one more round of events
    // then runs it once.
    EXPECT_EQ(runsWhileAsked, 0);
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);
    app.SetShell(nullptr);
}

TEST_F(MainFrameTest, BarsAreShownAndHiddenAndKeptInTheSettings)
{
    // Both bars start checked. Triggering hides them, and the window must close for the settings
    // to be kept.
    QAction& statusBar = Action(MainCommand::StatusBar);
    QAction& toolBar = Action(MainCommand::ToolBar);
    EXPECT_TRUE(statusBar.isChecked());
    EXPECT_TRUE(toolBar.isChecked());
    statusBar.trigger();
    toolBar.trigger();
    EXPECT_TRUE(Frame().statusBar()->isHidden());
    EXPECT_TRUE(Frame().ToolBar().isHidden());
    EXPECT_FALSE(statusBar.isChecked());
    EXPECT_TRUE(Frame().close());
    App().SetShell(nullptr);

    // A fresh application from the same test environment must restore both bars hidden and the
    // tool bar item unchecked.
    CCorvelMarqueeApp& again = m_test.Restart();
    CEditorShell shell(again);
    again.SetShell(&shell);
    ASSERT_TRUE(again.InitInstance({QStringLiteral("--nosplash")}));
    EXPECT_TRUE(shell.MainFrame()->statusBar()->isHidden());
    EXPECT_TRUE(shell.MainFrame()->ToolBar().isHidden());
    EXPECT_FALSE(shell.MainFrame()->Action(MainCommand::ToolBar)->isChecked());
    again.SetShell(nullptr);
}

TEST_F(MainFrameTest, HelpTopicsShowsTheContents)
{
    // A minimal book holding only the contents anchor 10001 is written to the help path.
    WriteWholeFile(App().GetHelpFilePath(), "<html><body><h1 id=\"10001\">Contents</h1></body></html>");
    Action(MainCommand::HelpTopics).trigger();
    ASSERT_NE(m_shell.HelpWindow(), nullptr);
    EXPECT_TRUE(m_shell.HelpWindow()->CurrentSource().endsWith(QStringLiteral("#10001")));
}

// The switch the tag entry dialog reads: on with a project open, the help of
// PLC 1 comes up beside the frame; off, it goes.
TEST_F(MainFrameTest, ShowPlcHelpTogglesTheSwitchAndTheHelpWindow)
{
    Frame().UpdateCommands();
    // With no project there is no PLC 1, so the command is off.
    EXPECT_FALSE(Action(MainCommand::ShowPlcHelp).isEnabled()) << "no PLC, no help";
    OpenThroughFrame(NewProject());
    QAction& help = Action(MainCommand::ShowPlcHelp);
    ASSERT_TRUE(help.isEnabled());
    EXPECT_FALSE(help.isChecked());

    help.trigger();
    EXPECT_TRUE(App().ShowPlcHelp());
    EXPECT_TRUE(help.isChecked());
    // One non-modal help window for PLC 1 is a child of the frame.
    QList<CPLCHelpDlg*> windows = Frame().findChildren<CPLCHelpDlg*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows.front()->isVisible());
    EXPECT_FALSE(windows.front()->isModal());
    EXPECT_EQ(windows.front()->Plc(), 1);

    help.trigger();
    EXPECT_FALSE(App().ShowPlcHelp());
    EXPECT_FALSE(help.isChecked());
    // The window is gone only after events have been processed.
    ProcessEventsFor(50);
    EXPECT_TRUE(Frame().findChildren<CPLCHelpDlg*>().isEmpty());

    // The help of a project that is closed goes with it.
    help.trigger();
    ASSERT_EQ(Frame().findChildren<CPLCHelpDlg*>().size(), 1);
    Action(MainCommand::CloseProject).trigger();
    ProcessEventsFor(50);
    EXPECT_TRUE(Frame().findChildren<CPLCHelpDlg*>().isEmpty());

    // Turned on without a project, only the switch changes.
    App().SetShowPlcHelp(false);
    // Clears the hook and runs the command through a separate handler while no project is open.
    m_shell.Hooks().openProject = {};
    CMainCommandHandler handler(App(), Frame(), m_shell.Hooks());
    handler.Run(MainCommand::ShowPlcHelp);
    EXPECT_TRUE(App().ShowPlcHelp());
    EXPECT_TRUE(Frame().findChildren<CPLCHelpDlg*>().isEmpty());
}

}  // namespace
