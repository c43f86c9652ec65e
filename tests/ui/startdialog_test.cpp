// The start-up dialog ("Project Information"), the backup copy dialog and the
// PLC choice, driven without a screen.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "base/messageids.h"
#include "controllogix/clxattributes.h"
#include "base/showmessage.h"
#include "project/projectfilename.h"
#include "project/projectfilescopy.h"
#include "testsupport.h"
#include "ui/project/backupcopy.h"
#include "ui/project/backupdlg.h"
#include "ui/project/initialdlg.h"
#include "ui/project/plcdriverselectchilddlg.h"
#include "ui/project/selectplc.h"
#include "ui/project/startdialoglogic.h"

namespace {

constexpr PlcIdentifier kModbusRtu{0x10, 0x01};
constexpr PlcIdentifier kDf1{0x01, 0x01};
constexpr PlcIdentifier kQZEtherModbus{0x21, 0x01};
constexpr PlcIdentifier kControlLogix{0x01, 0x20};
constexpr std::uint8_t kCorvel = 14;

// Returns an empty array when the file cannot be opened, so a comparison with it also proves that
// a file is present and unchanged.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The constructor installs the built PLC drivers before InitInstance, so the app's catalog finds
// them, and then clears the scripted UI so each test sees only the messages it causes itself.
class StartDialogTest : public ::testing::Test {
protected:
    StartDialogTest()
    {
        InstallBuiltPlcDrivers(m_test.Path(QStringLiteral("program/")));
        App().InitInstance({});
        Ui().Clear();
    }

    CCorvelMarqueeApp& App() { return m_test.App(); }
    CScriptedUserInteraction& Ui() { return m_test.Ui(); }
    // Appends the name directly to ProjectFolder(), so the folder string must already end in a
    // separator for the path to land inside it.
    QString InFolder(const QString& name) { return m_test.App().ProjectFolder() + name; }

    // A saved, closed project in the project folder with the PLCs given.
    void MakeProject(const QString& name, PlcIdentifier plc1 = kModbusRtu, PlcIdentifier plc2 = {0, 0})
    {
        // A fatal assertion inside this void helper only returns from the helper, so the calling
        // test keeps running after a failure here.
        ASSERT_TRUE(App().OpenProjectFile(InFolder(name), plc1, plc2));
        ASSERT_TRUE(App().CloseProject());
        // Clearing drops the messages shown while the project was opened and closed, so the test's
        // own checks on Shown() start empty.
        Ui().Clear();
    }

    // Owns the application and the scripted user interaction; App() and Ui() return references
    // into it, and Restart later replaces the app.
    TestApplication m_test;
};

TEST_F(StartDialogTest, ProjectNameChecksShowTheirMessagesInOrder)
{
    struct Case {
        const char* name;
        bool accepted;
        int message;  // 0: none
        unsigned type;
    };
    // Blank and spaces-only names get the empty-name message rather than the invalid-name one, so
    // emptiness is judged before the characters are. A leading space, a trailing dot, a tab and
    // each of * ? | are refused, while an inner space and a .vlx extension pass.
    const Case cases[] = {
        {"", false, IDS_PROJECT_NAME_EMPTY, MessageBoxType::IconInformation},
        {"   ", false, IDS_PROJECT_NAME_EMPTY, MessageBoxType::IconInformation},
        {" plant", false, IDS_ERR_M28_INVALID_PROJECT_NAME, MessageBoxType::IconInformation},
        {"plant.", false, IDS_ERR_M28_INVALID_PROJECT_NAME, MessageBoxType::IconInformation},
        {"plant\t", false, IDS_ERR_M28_INVALID_PROJECT_NAME, MessageBoxType::IconInformation},
        {"pl*nt", false, IDS_ERR_M28_INVALID_PROJECT_NAME, MessageBoxType::IconInformation},
        {"line?2", false, IDS_ERR_M28_INVALID_PROJECT_NAME, MessageBoxType::IconInformation},
        {"a|b", false, IDS_ERR_M28_INVALID_PROJECT_NAME, MessageBoxType::IconInformation},
        {"my plant", true, 0, 0},
        {"plant.vlx", true, 0, 0},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so Shown() holds only that case's message and the size check of
        // one proves that a single check reported.
        Ui().Clear();
        EXPECT_EQ(CStartDialogLogic::ValidateProjectName(QString::fromLatin1(c.name)), c.accepted) << c.name;
        // An accepted name must show nothing at all, not even a notice.
        if (c.message == 0) {
            EXPECT_TRUE(Ui().Shown().isEmpty()) << c.name;
            continue;
        }
        ASSERT_EQ(Ui().Shown().size(), 1) << c.name;
        EXPECT_EQ(Ui().Shown()[0].text, MessageText(c.message)) << c.name;
        EXPECT_EQ(Ui().Shown()[0].type, c.type) << c.name;
    }

    // The general file name check has messages of its own.
    const Case fileNames[] = {
        {"", false, IDS_ERR_M24_INVALID_FILE_NAME_OR_PATH, MessageBoxType::IconError},
        {"a<b.vlx", false, IDS_ERR_M25_INVALID_FILE_NAME_SYMBOLS, MessageBoxType::IconWarning},
        {".plant", false, IDS_ERR_M25_INVALID_FILE_NAME_SYMBOLS, MessageBoxType::IconInformation},
        {"plant.vlx", true, 0, 0},
    };
    // Here ".plant" gets the same M25 text as "a<b.vlx" but an information icon instead of a
    // warning, which is why the type is checked apart from the text.
    for (const Case& c : fileNames) {
        Ui().Clear();
        EXPECT_EQ(CStartDialogLogic::CheckFileName(QString::fromLatin1(c.name)), c.accepted) << c.name;
        ASSERT_EQ(Ui().Shown().size(), c.message == 0 ? 0 : 1) << c.name;
        if (c.message != 0) {
            EXPECT_EQ(Ui().Shown()[0].text, MessageText(c.message)) << c.name;
            EXPECT_EQ(Ui().Shown()[0].type, c.type) << c.name;
        }
    }
}

TEST_F(StartDialogTest, NewProjectNameIsTheTwelveHourTime)
{
    // Worked cases: hour 0 becomes 12 and hour 13 becomes 01, and each part is padded to two
    // digits, so 13:45:00 gives "014500" and 12:00:01 keeps 12 as "120001".
    EXPECT_EQ(CStartDialogLogic::ProposedName(0, 5, 9), QStringLiteral("120509"));
    EXPECT_EQ(CStartDialogLogic::ProposedName(13, 45, 0), QStringLiteral("014500"));
    EXPECT_EQ(CStartDialogLogic::ProposedName(12, 0, 1), QStringLiteral("120001"));
    // Without arguments the current time is used, so only the six-digit length can be checked.
    EXPECT_EQ(CStartDialogLogic::ProposedName().size(), 6);
}

TEST_F(StartDialogTest, NameListShowsOldAndSingleFileProjectsOfTheFolder)
{
    MakeProject(QStringLiteral("plant.vlx"));
    // The folder may already exist after MakeProject; mkpath succeeds either way, and the extra
    // files need it.
    ASSERT_TRUE(QDir().mkpath(App().ProjectFolder()));
    QFile old(InFolder(QStringLiteral("line.klq")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    QFile other(InFolder(QStringLiteral("notes.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    CStartDialogLogic logic(App());
    // Until ChooseOpenOrNew is called no action is set, and the name list is filled for the
    // open-or-new action.
    logic.Open();
    EXPECT_FALSE(logic.Action().has_value());
    logic.ChooseOpenOrNew();
    EXPECT_EQ(logic.Action(), EditMode::Offline);
    QStringList names = logic.NameList();
    // Sorted before comparing, since the test does not assert the order the folder is listed in;
    // notes.txt must be left out.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("line.klq"), QStringLiteral("plant.vlx")}));

    // The dialog lists them and starts on the project opened last.
    CInitialDlg dialog(App());
    // Before any action is chosen, the name field already holds the project opened last, here the
    // one MakeProject made.
    EXPECT_EQ(dialog.NameText(), QStringLiteral("plant.vlx"));
    dialog.OpenOrNew();
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("projectName"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("projectLocation"))->text(), App().ProjectFolder());
    // Its PLC shows.
    EXPECT_EQ(dialog.PlcSelection().Choice().plc1, kModbusRtu);
}

TEST_F(StartDialogTest, BrowsedFilesAreTakenByTheirExtension)
{
    MakeProject(QStringLiteral("plant.vlx"), kDf1);
    CStartDialogLogic logic(App());
    logic.Open();
    logic.ChooseOpenOrNew();

    // A .klq file that does not exist would be a new old-style project, which is refused; a .txt
    // file is refused as not being a project.
    EXPECT_FALSE(logic.ChooseBrowsedFile(InFolder(QStringLiteral("fresh.klq"))));
    EXPECT_EQ(Ui().ShownTexts(), QStringList{QStringLiteral("Cant create project with extension .klq")});
    Ui().Clear();
    EXPECT_FALSE(logic.ChooseBrowsedFile(InFolder(QStringLiteral("readme.txt"))));
    EXPECT_EQ(Ui().ShownTexts(), QStringList{QStringLiteral("Error M29: Not a valid project file (\"readme.txt\").")});
    // After both refusals no path is taken, so the later successful choice starts from nothing.
    EXPECT_TRUE(logic.ProjectPath().isEmpty());

    Ui().Clear();
    ASSERT_TRUE(logic.ChooseBrowsedFile(InFolder(QStringLiteral("plant.vlx"))));
    EXPECT_TRUE(Ui().Shown().isEmpty());
    // A .vlx that exists is taken as an existing project, and its PLCs are read from it: kDf1 as
    // MakeProject stored it.
    EXPECT_TRUE(logic.Existing());
    ASSERT_TRUE(logic.ExistingPlcs().has_value());
    EXPECT_EQ(logic.ExistingPlcs()->plcs.plc1, kDf1);
    // Looking into the project leaves nothing in the working folder.
    EXPECT_TRUE(QDir(App().TempFolder()).entryList({QStringLiteral("plant.*"), QStringLiteral("preview-*")},
                                                   QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(StartDialogTest, ANotAProjectFileIsRefusedAndTheFieldsStay)
{
    MakeProject(QStringLiteral("plant.vlx"));
    QFile broken(InFolder(QStringLiteral("broken.vlx")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a project at all");
    broken.close();

    CStartDialogLogic logic(App());
    logic.Open();
    logic.ChooseOpenOrNew();
    // A name without an extension is committed as plant.vlx, as the later path check shows.
    ASSERT_TRUE(logic.CommitName(QStringLiteral("plant")));
    // The file has a project extension but not project contents, so it is refused; the path stays
    // on the last committed name and the file's bytes stay as they were.
    EXPECT_FALSE(logic.CommitName(QStringLiteral("broken.vlx")));
    EXPECT_EQ(logic.ProjectPath(), InFolder(QStringLiteral("plant.vlx")));
    EXPECT_EQ(FileBytes(InFolder(QStringLiteral("broken.vlx"))), QByteArray("not a project at all"));
}

TEST_F(StartDialogTest, NewProjectIsAskedForAndNoKeepsTheDialog)
{
    CInitialDlg dialog(App());
    dialog.OpenOrNew();
    dialog.SetNameText(QStringLiteral("line 4"));
    dialog.PlcSelection().SetChoice(PlcChoice{kModbusRtu, {0, 0}, false, {}});

    // Answering No to the confirmation keeps the dialog open with no result action, so a second
    // attempt can follow.
    Ui().QueueAnswers({MessageBoxButton::No});
    dialog.StartDesigning();
    EXPECT_EQ(Ui().ShownTexts(),
              QStringList{QStringLiteral("You are going to create a new project. Do you want to continue?")});
    EXPECT_EQ(Ui().Shown()[0].type, MessageBoxType::YesNo | MessageBoxType::IconQuestion);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.Result().action.has_value());

    Ui().Clear();
    Ui().QueueAnswers({MessageBoxButton::Yes});
    dialog.StartDesigning();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const StartDialogResult result = dialog.Result();
    EXPECT_EQ(result.action, EditMode::Offline);
    EXPECT_FALSE(result.existing);
    // A new project's single file goes in the project folder with .vlx appended to the typed name,
    // while its main file is a .klq of the same name in the temporary folder.
    EXPECT_EQ(result.singleFilePath, InFolder(QStringLiteral("line 4.vlx")));
    EXPECT_EQ(result.mainPath, App().TempFolder() + QStringLiteral("line 4.klq"));
    EXPECT_EQ(result.plc1, kModbusRtu);
    // Nothing is written at the confirmation; the .vlx appears only once OpenStartDialogChoice
    // opens the result.
    EXPECT_FALSE(QFile::exists(result.singleFilePath));

    // The project opens on the PLC chosen.
    ASSERT_TRUE(OpenStartDialogChoice(App(), result, dialog.Logic().FollowUp()));
    EXPECT_EQ(App().PlcDrivers().Identifier(1), kModbusRtu);
    EXPECT_TRUE(QFile::exists(result.singleFilePath));
}

TEST_F(StartDialogTest, ANewOldStyleProjectIsRefused)
{
    CStartDialogLogic logic(App());
    logic.Open();
    logic.ChooseOpenOrNew();
    // An explicit .klq name is refused for a new project, and no file of that name is created.
    EXPECT_FALSE(logic.StartDesigning(QStringLiteral("legacy.klq"), PlcChoice{kModbusRtu, {0, 0}, false, {}}));
    EXPECT_EQ(Ui().ShownTexts(), QStringList{QStringLiteral("Cant create project with extension .klq")});
    EXPECT_FALSE(QFile::exists(InFolder(QStringLiteral("legacy.klq"))));
}

TEST_F(StartDialogTest, WithoutAnActionNothingHappensAndClearOrExitLeaveNone)
{
    CInitialDlg dialog(App());
    dialog.SetNameText(QStringLiteral("plant"));
    // With no action chosen, starting does nothing at all: no message is shown and the dialog is
    // not accepted.
    dialog.StartDesigning();
    EXPECT_TRUE(Ui().Shown().isEmpty());
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    dialog.OpenOrNew();
    EXPECT_EQ(dialog.Logic().Action(), EditMode::Offline);
    // Clearing the setup removes the action and the name and disables the start button, so the
    // dialog is back in its first state.
    dialog.ClearSetup();
    EXPECT_FALSE(dialog.Logic().Action().has_value());
    EXPECT_TRUE(dialog.NameText().isEmpty());
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("startDesigning"))->isEnabled());

    dialog.OpenOrNew();
    dialog.SetNameText(QStringLiteral("plant"));
    dialog.findChild<QPushButton*>(QStringLiteral("exitButton"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.Result().action.has_value());
    // A rejected dialog carries no action, so opening its result fails and leaves no project open.
    EXPECT_FALSE(OpenStartDialogChoice(App(), dialog.Result(), dialog.Logic().FollowUp()));
    EXPECT_FALSE(App().IsProjectOpen());
}

TEST_F(StartDialogTest, TabGoesThroughTheStepsInOrder)
{
    CInitialDlg dialog(App());
    dialog.OpenOrNew();
    QStringList order;
    QWidget* widget = dialog.findChild<QWidget*>(QStringLiteral("openNew"));
    // Walks the focus chain from openNew, capped at 40 steps in case the chain cycles early, and
    // records the first visit to each named widget that accepts tab focus.
    for (int step = 0; step < 40 && widget != nullptr; ++step) {
        if (!widget->objectName().isEmpty() && widget->focusPolicy() & Qt::TabFocus && !order.contains(widget->objectName()))
            order.append(widget->objectName());
        widget = widget->nextInFocusChain();
    }
    const QStringList expected{QStringLiteral("openNew"),       QStringLiteral("editOnline"),
                               QStringLiteral("projectName"),   QStringLiteral("browse"),
                               QStringLiteral("projectLocation"), QStringLiteral("manufacturer1"),
                               QStringLiteral("model1"),        QStringLiteral("manufacturer2"),
                               QStringLiteral("model2"),        QStringLiteral("mapFile"),
                               QStringLiteral("mapFileBrowse"), QStringLiteral("startDesigning"),
                               QStringLiteral("clearSetup"),    QStringLiteral("help"),
                               QStringLiteral("exitButton")};
    // Only the expected names are kept, so extra focusable widgets do not break the check; joining
    // both lists into strings makes a failure print the whole order.
    QStringList reached;
    for (const QString& name : order)
        if (expected.contains(name))
            reached.append(name);
    EXPECT_EQ(reached.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
}

TEST_F(StartDialogTest, TheConnectionPanelJoinsTheTabChainInItsOwnOrder)
{
    // Made as RunStartDialog makes it: inside the dialog, with its own order.
    CInitialDlg dialog(App());
    // The second field is created first, so the panel's chain order comes only from setTabOrder,
    // and the test checks that the dialog keeps that order instead of the order of creation.
    auto* panel = new QWidget(&dialog);
    auto* second = new QLineEdit(panel);
    auto* first = new QLineEdit(panel);
    QWidget::setTabOrder(first, second);
    dialog.SetConnectionPanel(panel);
    auto nextTabStop = [](QWidget* widget) {
        do
            widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus));
        return widget;
    };
    // The panel's fields must sit between the map file browse button and the start button.
    EXPECT_EQ(nextTabStop(dialog.findChild<QWidget*>(QStringLiteral("mapFileBrowse"))), first);
    EXPECT_EQ(nextTabStop(first), second);
    EXPECT_EQ(nextTabStop(second), dialog.findChild<QWidget*>(QStringLiteral("startDesigning")));
}

TEST_F(StartDialogTest, AnOldMultiFileProjectIsChosenAndConvertedWhenOpened)
{
    ASSERT_TRUE(App().OpenProjectFile(InFolder(QStringLiteral("plant.vlx")), kDf1));
    const QString oldMain = InFolder(QStringLiteral("line.klq"));
    // Copies the open project under an old-style main name, giving a multi-file project for the
    // chooser to find.
    ASSERT_TRUE(CopyProjectFiles(App().CurrentProjectPath(), oldMain));
    ASSERT_TRUE(App().CloseProject());
    Ui().Clear();

    CStartDialogLogic logic(App());
    logic.Open();
    logic.ChooseOpenOrNew();
    ASSERT_TRUE(logic.ChooseBrowsedFile(oldMain));
    EXPECT_TRUE(logic.OldMultiFileProject());
    EXPECT_EQ(logic.ExistingPlcs()->plcs.plc1, kDf1);
    // The existing PLCs are passed back unchanged, so no PLC question or device type question
    // arises and nothing is shown.
    ASSERT_TRUE(logic.StartDesigning(QStringLiteral("line.klq"), logic.ExistingPlcs()->plcs));
    EXPECT_TRUE(Ui().Shown().isEmpty());
    // The result keeps the old main file to open and names the .vlx that conversion will produce
    // beside it.
    EXPECT_EQ(logic.Result().mainPath, oldMain);
    EXPECT_EQ(logic.Result().singleFilePath, InFolder(QStringLiteral("line.vlx")));

    // On failure the shown messages are streamed out to explain why opening failed.
    ASSERT_TRUE(OpenStartDialogChoice(App(), logic.Result(), logic.FollowUp())) << Ui().ShownTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFile::exists(InFolder(QStringLiteral("line.vlx"))));
    // After opening, the single file exists and the old main file is gone, and the PLC read from
    // the old project is kept.
    EXPECT_FALSE(QFile::exists(oldMain));
    EXPECT_EQ(App().PlcDrivers().Identifier(1), kDf1);
}

TEST_F(StartDialogTest, APlcChangedForAnExistingProjectFollowsItsOpening)
{
    MakeProject(QStringLiteral("plant.vlx"), kModbusRtu, kDf1);
    CStartDialogLogic logic(App());
    logic.Open();
    logic.ChooseOpenOrNew();
    // PLC 1 changes from kModbusRtu to kDf1 while PLC 2 stays kDf1, so the follow-up records a
    // change for PLC 1 only.
    const PlcChoice changed{kDf1, kDf1, true, {}};
    ASSERT_TRUE(logic.StartDesigning(QStringLiteral("plant"), changed));
    EXPECT_EQ(logic.FollowUp().changePlc1, std::optional<PlcIdentifier>(kDf1));
    EXPECT_FALSE(logic.FollowUp().changePlc2.has_value());
    ASSERT_TRUE(OpenStartDialogChoice(App(), logic.Result(), logic.FollowUp()));
    EXPECT_EQ(App().PlcDrivers().Identifier(1), kDf1);
    EXPECT_EQ(App().PlcDrivers().Identifier(2), kDf1);
    // Applying the PLC change marks the tags as modified.
    EXPECT_TRUE(App().TagsModified);
}

// An old multi-file ControlLogix project whose attribute file maps the given stations.
class EthernetProjectTest : public StartDialogTest {
protected:
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions need a void function, and
    // this one returns the path.
    QString MakeEthernetProject(const QString& stations)
    {
        const QString oldMain = InFolder(QStringLiteral("cell.klq"));
        EXPECT_TRUE(App().OpenProjectFile(InFolder(QStringLiteral("plant.vlx")), kControlLogix));
        EXPECT_TRUE(CopyProjectFiles(App().CurrentProjectPath(), oldMain));
        EXPECT_TRUE(App().CloseProject());
        const std::optional<clx::ClxAttributes> attributes = clx::ClxAttributes::FromText(stations);
        EXPECT_TRUE(attributes.has_value());
        // The parsed station list is written over the PLC 1 attributes file of the copy, replacing
        // whatever the copy produced.
        EXPECT_TRUE(attributes->Write(GetProjectFileName(oldMain, ProjectFileType::PLC1_ATTRIBUTES)));
        Ui().Clear();
        return oldMain;
    }

    // The dialog with the project chosen; the answers given to its questions.
    bool Start(const QString& oldMain, std::initializer_list<int> answers)
    {
        m_logic.Open();
        m_logic.ChooseOpenOrNew();
        EXPECT_TRUE(m_logic.ChooseBrowsedFile(oldMain));
        Ui().Clear();
        Ui().QueueAnswers(answers);
        return m_logic.StartDesigning(QFileInfo(oldMain).fileName(), m_logic.ExistingPlcs()->plcs);
    }

    // Initialised from App() safely, because the base class, and with it m_test and the app's
    // InitInstance, is constructed before any member of the derived class.
    CStartDialogLogic m_logic{App()};
};

TEST_F(EthernetProjectTest, SeveralMappedPlcsAskBeforeTheProjectIsConverted)
{
    const QString oldMain = MakeEthernetProject(QStringLiteral("1=192.168.0.10/0;2=192.168.0.11/0"));
    const QString atr = GetProjectFileName(oldMain, ProjectFileType::PLC1_ATTRIBUTES);
    const QByteArray before = FileBytes(atr);
    const QString question = MessageText(IDS_WARN_ETHERNET_TO_SERIAL_DUPLICATE_TAGS);

    // Cancel opens nothing and changes nothing.
    EXPECT_FALSE(Start(oldMain, {MessageBoxButton::Cancel}));
    EXPECT_EQ(Ui().ShownTexts(), QStringList{question});
    EXPECT_EQ(Ui().Shown()[0].type, MessageBoxType::YesNoCancel | MessageBoxType::IconWarning);
    EXPECT_EQ(FileBytes(atr), before);
    EXPECT_TRUE(QFile::exists(oldMain));
    // No marks the PLC's tags to become internal once the project is open.
    ASSERT_TRUE(Start(oldMain, {MessageBoxButton::No}));
    // Index 0 of makeTagsInternal is PLC 1, the only PLC this project has.
    EXPECT_TRUE(m_logic.FollowUp().makeTagsInternal[0]);
    // Yes keeps them.
    ASSERT_TRUE(Start(oldMain, {MessageBoxButton::Yes}));
    EXPECT_FALSE(m_logic.FollowUp().makeTagsInternal[0]);
}

TEST_F(EthernetProjectTest, AnOndrelMarqueeTakesNoMoreThanFourPlcs)
{
    ASSERT_TRUE(App().IsOndrelMarquee());
    const QString oldMain = MakeEthernetProject(
        QStringLiteral("1=10.0.0.1/0;2=10.0.0.2/0;3=10.0.0.3/0;4=10.0.0.4/0;5=10.0.0.5/0"));
    // With five stations mapped, the question is asked and answered Yes, and the project is then
    // refused with the four-PLC limit message; the old project stays.
    EXPECT_FALSE(Start(oldMain, {MessageBoxButton::Yes}));
    EXPECT_EQ(Ui().ShownTexts(),
              (QStringList{MessageText(IDS_WARN_ETHERNET_TO_SERIAL_DUPLICATE_TAGS), MessageText(IDS_ONDREL_MAX_4_PLCS)}));
    EXPECT_TRUE(QFile::exists(oldMain));

    // One PLC mapped asks nothing.
    const QString single = MakeEthernetProject(QStringLiteral("1=10.0.0.1/0"));
    EXPECT_TRUE(Start(single, {}));
    EXPECT_TRUE(Ui().Shown().isEmpty());
}

TEST_F(StartDialogTest, CommandLineProjectIsOfferedFirst)
{
    MakeProject(QStringLiteral("plant.vlx"));
    const QString elsewhere = m_test.Path(QStringLiteral("elsewhere/"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::copy(InFolder(QStringLiteral("plant.vlx")), elsewhere + QStringLiteral("other.vlx")));
    // Restart replaces the app, so the drivers are installed again before InitInstance, as the
    // fixture does for the first app.
    CCorvelMarqueeApp& app = m_test.Restart();
    InstallBuiltPlcDrivers(m_test.Path(QStringLiteral("program/")));
    ASSERT_TRUE(app.InitInstance({elsewhere + QStringLiteral("other.vlx")}));
    CStartDialogLogic logic(app);
    // The file given on the command line is offered as the name, and its own directory becomes the
    // folder, rather than the project folder.
    EXPECT_EQ(logic.Open(), QStringLiteral("other.vlx"));
    // Both paths are made absolute before comparing, so a trailing separator or relative form does
    // not matter.
    EXPECT_EQ(QDir(logic.Folder()).absolutePath(), QDir(elsewhere).absolutePath());
}

TEST_F(StartDialogTest, DeviceTypeQuestionsComeInOrderAndRefusalKeepsEverything)
{
    MakeProject(QStringLiteral("plant.vlx"), kModbusRtu, kDf1);
    const QString project = InFolder(QStringLiteral("plant.vlx"));
    const QByteArray before = FileBytes(project);
    const std::uint8_t deviceType = App().DeviceType();
    ASSERT_NE(deviceType, kCorvel);

    CStartDialogLogic logic(App());
    logic.Open();
    logic.ChooseOpenOrNew();
    const PlcChoice onlyPlc1{kModbusRtu, {0, 0}, false, {}};
    // Picking a new device type only records it; the app's type must change only once the backup
    // succeeds, as the later checks show.
    ASSERT_TRUE(logic.SelectDeviceType(kCorvel, onlyPlc1));
    int backups = 0;
    bool backupSucceeds = false;
    // The runner captures backupSucceeds by reference, so setting it to true later changes what
    // the same runner returns.
    logic.SetBackupRunner([&](const QString& file) {
        EXPECT_EQ(file, project);
        ++backups;
        return backupSucceeds;
    });
    // The device question takes the change-to message as its argument.
    const QString deviceQuestion =
        MessageText(IDS_ASK_DEVICE_TYPE_CHANGED_BACKUP, MessageText(IDS_DEVICE_CHANGE_TO_CORVEL));
    const QString plc2Question = MessageText(IDS_ASK_DESELECT_SECOND_PLC);

    // No to the second PLC question: nothing else is asked.
    Ui().QueueAnswers({MessageBoxButton::No});
    EXPECT_FALSE(logic.StartDesigning(QStringLiteral("plant"), onlyPlc1));
    EXPECT_EQ(Ui().ShownTexts(), QStringList{plc2Question});
    // No to the device type question.
    Ui().Clear();
    // Yes to the PLC question and No to the device question: both are shown, and no backup is
    // tried.
    Ui().QueueAnswers({MessageBoxButton::Yes, MessageBoxButton::No});
    EXPECT_FALSE(logic.StartDesigning(QStringLiteral("plant"), onlyPlc1));
    EXPECT_EQ(Ui().ShownTexts(), (QStringList{plc2Question, deviceQuestion}));
    EXPECT_EQ(backups, 0);
    // Yes, but the backup is not made.
    Ui().Clear();
    Ui().QueueAnswers({MessageBoxButton::Yes, MessageBoxButton::Yes});
    // Agreeing to both but failing the backup leaves the device type, the project's bytes and the
    // app's closed state as they were.
    EXPECT_FALSE(logic.StartDesigning(QStringLiteral("plant"), onlyPlc1));
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(App().DeviceType(), deviceType);
    EXPECT_EQ(FileBytes(project), before);
    EXPECT_FALSE(App().IsProjectOpen());

    // With the backup the type changes and the result names the project.
    Ui().Clear();
    backupSucceeds = true;
    Ui().QueueAnswers({MessageBoxButton::Yes, MessageBoxButton::Yes});
    // With the backup made the device type changes, and the follow-up both drops the second PLC
    // and marks the tags modified.
    ASSERT_TRUE(logic.StartDesigning(QStringLiteral("plant"), onlyPlc1));
    EXPECT_EQ(App().DeviceType(), kCorvel);
    EXPECT_TRUE(logic.FollowUp().deselectSecondPlc);
    EXPECT_TRUE(logic.FollowUp().tagsModified);
    EXPECT_TRUE(logic.Result().existing);
    EXPECT_EQ(logic.Result().singleFilePath, project);
}

TEST_F(StartDialogTest, UnchangedDeviceTypeAsksNothing)
{
    MakeProject(QStringLiteral("plant.vlx"));
    CStartDialogLogic logic(App());
    logic.Open();
    logic.ChooseOpenOrNew();
    int backups = 0;
    // The runner always returns true, so a count still at zero afterwards proves it was never
    // called, not that it failed.
    logic.SetBackupRunner([&](const QString&) { return ++backups > 0; });
    ASSERT_TRUE(logic.StartDesigning(QStringLiteral("plant.vlx"), PlcChoice{kModbusRtu, {0, 0}, false, {}}));
    EXPECT_TRUE(Ui().Shown().isEmpty());
    EXPECT_EQ(backups, 0);

    // The project opens and is remembered for the next start.
    ASSERT_TRUE(OpenStartDialogChoice(App(), logic.Result(), logic.FollowUp()));
    EXPECT_EQ(App().PlcDrivers().Identifier(1), kModbusRtu);
    // Opening stores the project as LastProject in the settings, which the next start offers
    // first.
    EXPECT_EQ(QFileInfo(App().Settings().ReadString(QString(), QStringLiteral("LastProject"), QString())).fileName(),
              QStringLiteral("plant.vlx"));
}

TEST_F(StartDialogTest, BackupCopyProposesCopiesAndRefuses)
{
    MakeProject(QStringLiteral("plant.vlx"));
    const QString project = InFolder(QStringLiteral("plant.vlx"));
    CBackUpDlg dialog(project, QStringLiteral("Vellix Editor"));
    // The proposed copy appends _Backup to the project's base name and lives in the project's
    // folder.
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("name"))->text(), QStringLiteral("plant_Backup.vlx"));
    EXPECT_EQ(QDir(dialog.findChild<QLineEdit*>(QStringLiteral("folder"))->text()).absolutePath(),
              QDir(App().ProjectFolder()).absolutePath());

    // Browsing: a wrong extension and the project itself are refused and asked again.
    QStringList answers{InFolder(QStringLiteral("copy.txt")), InFolder(QStringLiteral("PLANT.VLX")),
                        InFolder(QStringLiteral("copy.vlx"))};
    // The asker hands out the queued paths one per call and then an empty string, so browsing
    // would end rather than loop.
    dialog.SetNameAsker([&answers] { return answers.isEmpty() ? QString() : answers.takeFirst(); });
    Ui().Clear();
    dialog.findChild<QPushButton*>(QStringLiteral("browse"))->click();
    // copy.txt is refused for its extension and PLANT.VLX as the project itself, so that
    // comparison ignores letter case; copy.vlx is then taken.
    EXPECT_EQ(Ui().ShownTexts(), (QStringList{MessageText(IDS_BACKUP_INVALID_EXTENSION),
                                              MessageText(IDS_BACKUP_NAME_SAME_AS_ORIGINAL)}));
    EXPECT_EQ(dialog.Copy().BackupPath(), InFolder(QStringLiteral("copy.vlx")));

    Ui().Clear();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Ui().ShownTexts(),
              QStringList{MessageText(IDS_BACKUP_SAVED, project, InFolder(QStringLiteral("copy.vlx")))});
    // Accepting copies the project byte for byte and reports both paths.
    EXPECT_EQ(FileBytes(InFolder(QStringLiteral("copy.vlx"))), FileBytes(project));

    // A source that cannot be read: the failure, and the dialog stays.
    CBackupCopy missing(InFolder(QStringLiteral("gone.vlx")));
    Ui().Clear();
    // Committing a copy of a missing source fails with a message naming it, and no backup file is
    // left behind.
    EXPECT_FALSE(missing.Commit([] { return QString(); }));
    EXPECT_EQ(Ui().ShownTexts(), QStringList{MessageText(IDS_BACKUP_FAILED, InFolder(QStringLiteral("gone.vlx")))});
    EXPECT_FALSE(QFile::exists(missing.BackupPath()));
}

TEST_F(StartDialogTest, PlcListsAreGroupedByManufacturer)
{
    const std::vector<PLC_DLL_LIST>& installed = App().PlcCatalog().Drivers();
    ASSERT_GE(installed.size(), 3u);
    CPLCDriverSelectChildDlg selection(App().PlcCatalog());
    QComboBox& manufacturers = selection.ManufacturerList(1);
    std::size_t listed = 0;
    for (int row = 0; row < manufacturers.count(); ++row) {
        // Selecting a manufacturer refills the model list; each model must be an installed driver
        // whose manufacturer groups under this entry.
        manufacturers.setCurrentIndex(row);
        const QComboBox& models = selection.ModelList(1);
        ASSERT_GT(models.count(), 0) << manufacturers.itemText(row).toStdString();
        for (int model = 0; model < models.count(); ++model) {
            const auto found = std::ranges::find_if(installed, [&](const PLC_DLL_LIST& d) { return d.name == models.itemText(model); });
            ASSERT_NE(found, installed.end());
            EXPECT_EQ(ManufacturerGroup(found->manufacturer), manufacturers.itemText(row));
        }
        listed += std::size_t(models.count());
    }
    // The models listed across all manufacturers add up to the number of installed drivers.
    EXPECT_EQ(listed, installed.size());
    EXPECT_EQ(manufacturers.findText(QStringLiteral("Allen-Bradley")) >= 0, true);

    // A choice shows and reads back; PLC 2 counts only when ticked.
    selection.SetChoice(PlcChoice{kDf1, kModbusRtu, true, {}});
    EXPECT_EQ(selection.Choice().plc1, kDf1);
    EXPECT_EQ(selection.Choice().plc2, kModbusRtu);
    selection.SetChoice(PlcChoice{kModbusRtu, {0, 0}, false, {}});
    // With the second PLC unticked, SecondOrNone gives {0, 0} whatever plc2 holds.
    EXPECT_EQ(selection.Choice().SecondOrNone(), (PlcIdentifier{0, 0}));
}

TEST_F(StartDialogTest, SelectPlcConvertsTheTagsAndNamesRefusedOnesOnce)
{
    ASSERT_TRUE(App().OpenProjectFile(InFolder(QStringLiteral("plant.vlx")), kModbusRtu));
    // Builds a PLC tag whose address and map data come from validating the address with PLC 1's
    // driver; the address must be valid, or valid-> would read an empty optional.
    auto plcTag = [this](std::uint32_t index, const char* name, const char* address, std::uint8_t io) {
        CTagList tag;
        tag.index = index;
        tag.name = QString::fromLatin1(name);
        tag.tagType = TAG_TYPE_PLC;
        tag.dataType = UNSIGNED_INT_16;
        tag.ioType = io;
        const std::optional<ValidatedAddress> valid = App().PlcDrivers().Validate(1, QString::fromLatin1(address));
        EXPECT_TRUE(valid.has_value());
        tag.address = valid->address;
        tag.mapData = valid->mapData;
        return tag;
    };
    App().Tags().Append(plcTag(1, "LEVEL", "40001", IO_READ_WRITE));
    App().Tags().Append(plcTag(2, "SETPOINT", "30003", IO_WRITE_ONLY));
    App().Tags().Append(plcTag(3, "TARGET", "30004", IO_WRITE_ONLY));
    Ui().Clear();

    CSelectPLC dialog(App());
    EXPECT_EQ(dialog.Selection().Choice().plc1, kModbusRtu);
    // Declined: the project keeps its PLC and the dialog stays.
    dialog.Selection().SetChoice(PlcChoice{kQZEtherModbus, {0, 0}, false, {}});
    Ui().QueueAnswers({MessageBoxButton::No});
    // Answering No leaves the project on its PLC and resets the selection to it, and the dialog is
    // not accepted.
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(App().PlcDrivers().Identifier(1), kModbusRtu);
    EXPECT_EQ(dialog.Selection().Choice().plc1, kModbusRtu);

    Ui().Clear();
    dialog.Selection().SetChoice(PlcChoice{kQZEtherModbus, {0, 0}, false, {}});
    Ui().QueueAnswers({MessageBoxButton::Yes});
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(App().PlcDrivers().Identifier(1), kQZEtherModbus);
    // Filtered to T07 so other messages do not matter; the two write-only tags are named together
    // in one message, not one message each.
    EXPECT_EQ(Ui().ShownTexts().filter(QStringLiteral("Error T07")),
              QStringList{QStringLiteral("Error T07:  IO Type is not valid for SETPOINT, TARGET. \n Unable to convert")});
    // A refused tag becomes internal, while the read-write tag stays a PLC tag.
    EXPECT_EQ(App().Tags().FindTagByName(QStringLiteral("SETPOINT"))->tagType, TAG_TYPE_INTERNAL);
    EXPECT_EQ(App().Tags().FindTagByName(QStringLiteral("LEVEL"))->tagType, TAG_TYPE_PLC);
    EXPECT_TRUE(App().TagsModified);
}

TEST_F(StartDialogTest, SelectPlcDropsTheSecondPlcOnlyAfterTheQuestion)
{
    ASSERT_TRUE(App().OpenProjectFile(InFolder(QStringLiteral("plant.vlx")), kModbusRtu, kDf1));
    Ui().Clear();
    // Starts from the open project's own choice, so only the second PLC tick differs.
    PlcChoice without = CurrentPlcChoice(App());
    ASSERT_TRUE(without.secondPlc);
    without.secondPlc = false;
    Ui().QueueAnswers({MessageBoxButton::No});
    // Answering No keeps the second PLC and reports the choice as not applied.
    EXPECT_FALSE(ApplyPlcChoice(App(), without));
    EXPECT_EQ(App().PlcDrivers().Identifier(2), kDf1);
    Ui().QueueAnswers({MessageBoxButton::Yes});
    EXPECT_TRUE(ApplyPlcChoice(App(), without));
    EXPECT_EQ(App().PlcDrivers().Identifier(2), (PlcIdentifier{0, 0}));
    // The UI is not cleared between the attempts, so the question appears once for each of them.
    EXPECT_EQ(Ui().ShownTexts(), (QStringList{MessageText(IDS_ASK_DESELECT_SECOND_PLC),
                                              MessageText(IDS_ASK_DESELECT_SECOND_PLC)}));
}

}  // namespace
