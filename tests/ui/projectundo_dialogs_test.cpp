// The project-wide dialogs as steps of undo: each OK undone brings the
// project back to the files it had, redone to what the OK made, and on-line
// the marquee follows or the history ends.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "marqueetransferfixture.h"
#include "project/attributesedit.h"
#include "project/projectfilename.h"
#include "testsupport.h"
#include "ui/main/editordialogs.h"
#include "ui/main/editorshell.h"
#include "ui/main/mainframe.h"
#include "ui/main/undo/projectundo.h"
#include "ui/main/undo/tagnameasaddresscommand.h"
#include "ui/project/addeditipdlg.h"
#include "ui/project/attributesonlinewrite.h"
#include "ui/project/marqueecomgroupdlg.h"
#include "ui/project/plcchoice.h"
#include "ui/project/plcdriverselectchilddlg.h"
#include "ui/project/projectattributessheet.h"
#include "ui/project/rangespinbox.h"
#include "ui/project/selectplc.h"
#include "ui/project/systemtagcontrol.h"
#include "ui/tags/tagdatabasedialog.h"
#include "ui/tags/tagdefaultdatatypedlg.h"
#include "ui/tags/tagimportexportcommands.h"

namespace {

// PLC identifiers compared with PlcDrivers().Identifier(n); kNoPlc is what slot 2 reports when no
// second PLC is set, as the PLC test checks after its undo.
constexpr PlcIdentifier kControlLogix{0x01, 0x20};
constexpr PlcIdentifier kDf1{0x01, 0x01};
constexpr PlcIdentifier kNoPlc{0, 0};

// Builds an internal 16-bit unsigned tag with the given index and name; callers overwrite type,
// data type or address as they need.
CTagList InternalTag(std::uint32_t index, const QString& name)
{
    CTagList tag;
    tag.index = index;
    tag.name = name;
    tag.dataType = UNSIGNED_INT_16;
    tag.tagType = TAG_TYPE_INTERNAL;
    return tag;
}

// Each file of the working set by name, as bytes ("<missing>" for none).
using FileSet = std::map<QString, QByteArray>;

// Fixture: opens plant.vlx off-line as a project with kControlLogix as first PLC, adds PLC and
// internal tags, saves, and keeps the saved files as the baseline every test compares against at
// the end.
class ProjectUndoDialogsTest : public ::testing::Test {
protected:
    ProjectUndoDialogsTest() : m_shell(m_test.App())
    {
        // Drivers are installed before InitInstance so that Validate below and the PLC change
        // tests can load them.
        InstallBuiltPlcDrivers(m_test.Path(QStringLiteral("program")));
        App().SetShell(&m_shell);
        EXPECT_TRUE(App().InitInstance({QStringLiteral("--nosplash")}));
        ProcessEventsFor(20);
        // After the start, whose own dialog the test does not answer.
        InstallEditorDialogs(m_shell, App());
        // The start-dialog result is filled by hand: off-line, main file plant.klq in the app's
        // temp folder, content from the single file plant.vlx.
        StartDialogResult choice;
        choice.action = EditMode::Offline;
        choice.mainPath = App().TempFolder() + QStringLiteral("plant.klq");
        choice.singleFilePath = m_test.Path(QStringLiteral("documents/plant.vlx"));
        choice.plc1 = kControlLogix;
        EXPECT_TRUE(App().OpenProjectFromStartDialog(choice));
        // Tags of every kind the dialogs touch: PLC tags the PLC change converts.
        for (const char* address : {"1>LEVEL", "1>SPEED"}) {
            // Validate checks the address against PLC 1's driver; only a valid address is turned
            // into a tag, using the driver's own address and map data.
            const std::optional<ValidatedAddress> valid = App().PlcDrivers().Validate(1, QString::fromLatin1(address));
            EXPECT_TRUE(valid.has_value()) << address;
            if (!valid)
                continue;
            // The tag takes index Size()+1 and the name after the two-character prefix: on an
            // empty database "1>LEVEL" becomes LEVEL at 1 and "1>SPEED" SPEED at 2.
            CTagList tag = InternalTag(std::uint32_t(App().Tags().Size() + 1), QString::fromLatin1(address).mid(2));
            tag.tagType = TAG_TYPE_PLC;
            tag.address = valid->address;
            tag.mapData = valid->mapData;
            App().Tags().Append(tag);
        }
        // ALIVE at index 3 is the discrete tag the attributes test later names as the watchdog.
        CTagList alive = InternalTag(3, QStringLiteral("ALIVE"));
        alive.dataType = DISCRETE;
        App().Tags().Append(alive);
        // Saving here, then snapshotting, makes the state with these tags the one the history must
        // come back to; Ui().Clear() drops messages from the set-up.
        EXPECT_TRUE(App().SaveProject());
        m_saved = WorkingFiles();
        m_test.Ui().Clear();
    }
    ~ProjectUndoDialogsTest() override { App().SetShell(nullptr); }

    CCorvelMarqueeApp& App() { return m_test.App(); }
    CMainFrame& Frame() { return *m_shell.MainFrame(); }
    CProjectUndo& Undo() { return m_shell.Undo(); }
    // Refreshes the command states first so text and enabled state reflect the current undo and
    // redo steps.
    QAction& Action(MainCommand id)
    {
        Frame().UpdateCommands();
        return *Frame().Action(id);
    }
    QString UndoText() { return Action(MainCommand::Undo).text(); }

    // Keys are extensions: the main file under ".klq", each other file under the suffix after its
    // last dot, with paths derived from the main path by GetProjectFileName. A file that does not
    // exist still gets an entry, so one created or deleted by a step shows as a difference.
    FileSet WorkingFiles()
    {
        const QString main = App().CurrentProjectPath();
        FileSet files{{QStringLiteral(".klq"), FileBytesOrMissing(main)}};
        for (const ProjectFileType type :
             {ProjectFileType::PLC1_ATTRIBUTES, ProjectFileType::TAG_DATABASE, ProjectFileType::POWER_UP_MESSAGES,
              ProjectFileType::MESSAGES, ProjectFileType::PROJECT_OPTIONS, ProjectFileType::PLC2_ATTRIBUTES,
              ProjectFileType::NETWORK_GROUPS}) {
            const QString path = GetProjectFileName(main, type);
            files[path.mid(path.lastIndexOf(u'.'))] = FileBytesOrMissing(path);
        }
        return files;
    }

    // Undone back to where the project was saved: nothing differs from the
    // files, and saving writes them again byte for byte.
    void ExpectBackAtTheSavedFiles(const char* what)
    {
        // Not modified first, then saved and compared: sizes are compared before bytes so a
        // failure shows which file grew or shrank. at() relies on WorkingFiles always producing
        // the same keys.
        EXPECT_FALSE(App().AnyModified()) << what;
        ASSERT_TRUE(App().SaveProject()) << what;
        const FileSet now = WorkingFiles();
        for (const auto& [extension, bytes] : m_saved) {
            EXPECT_EQ(now.at(extension).size(), bytes.size()) << what << ' ' << extension.toStdString();
            EXPECT_TRUE(now.at(extension) == bytes) << what << ' ' << extension.toStdString();
        }
    }

    // Runs steps on the first modal dialog of type T that opens; the steps close it.
    template <typename T>
    void WhenOpens(std::function<void(T&)> steps)
    {
        // The dialog opens inside the command's modal loop, so a 5 ms timer polls for it there; it
        // stops itself before the steps so they run only once. Assigning a new timer destroys any
        // earlier one, so only the latest WhenOpens is armed.
        m_poll = std::make_unique<QTimer>();
        m_poll->setInterval(5);
        QObject::connect(m_poll.get(), &QTimer::timeout, m_poll.get(), [this, steps] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            m_poll->stop();
            steps(*dialog);
        });
        m_poll->start();
    }

    TestApplication m_test;
    CEditorShell m_shell;
    FileSet m_saved;
    // Owned here so the polling timer outlives the WhenOpens call that started it.
    std::unique_ptr<QTimer> m_poll;
};

TEST_F(ProjectUndoDialogsTest, ProjectAttributesOkIsOneStep)
{
    // Attributes and tags are copied before the OK; one undo must restore both, since naming a
    // system tag changes the tags too.
    const CProjectAttributes attributes = App().Attributes();
    const CTagDatabase tags = App().Tags();
    WhenOpens<CProjectAttributesSheet>([](CProjectAttributesSheet& sheet) {
        // Blink-off time 7 and watchdog tag 3 (ALIVE) are the two edits of the single OK.
        sheet.FieldBox(AttributeField::BLINK_OFF_TIME)->setValue(7);
        sheet.TagControl(AttributeTag::WATCHDOG)->SelectTag(3);
        sheet.accept();
    });
    Action(MainCommand::ProjectAttributes).trigger();
    ASSERT_EQ(App().Attributes().BlinkOffTime(), 7);
    ASSERT_EQ(App().Attributes().TagReference(AttributeTag::WATCHDOG), 3);
    const CProjectAttributes changedAttributes = App().Attributes();
    const CTagDatabase changedTags = App().Tags();
    ASSERT_FALSE(changedTags == tags) << "naming a system tag uses it";
    EXPECT_EQ(UndoText(), QStringLiteral("&Undo Project Attributes"));

    // One undo brings back attributes and tags together; the redo text shows the step moved to the
    // redo side.
    Action(MainCommand::Undo).trigger();
    EXPECT_TRUE(App().Attributes() == attributes);
    EXPECT_TRUE(App().Tags() == tags);
    EXPECT_EQ(Action(MainCommand::Redo).text(), QStringLiteral("&Redo Project Attributes"));

    Action(MainCommand::Redo).trigger();
    EXPECT_TRUE(App().Attributes() == changedAttributes);
    EXPECT_TRUE(App().Tags() == changedTags);
    // After redo the project again differs from its files, so both flags are set.
    EXPECT_TRUE(App().AttributesModified);
    EXPECT_TRUE(App().TagsModified);

    // The last undo returns to the fixture's save, so saving must rewrite the same bytes.
    Action(MainCommand::Undo).trigger();
    ExpectBackAtTheSavedFiles("attributes");
}

// The attributes step holds the tags only when the OK changed them: a tag
// edit the history does not hold stays when the attributes are undone.
TEST_F(ProjectUndoDialogsTest, ProjectAttributesWithoutTagChangesLeaveTheTagsAlone)
{
    const CProjectAttributes attributes = App().Attributes();
    // The edit is committed directly, without the sheet, so the step is pushed by
    // CommitProjectAttributes onto the shell's history.
    CAttributesEdit edit(App().Attributes(), App().Tags());
    edit.Attributes().SetBlinkOnTime(4);
    ASSERT_TRUE(CommitProjectAttributes(App(), edit, &Frame(), &Undo()));
    // Checks the commit really changed the blink-on time, or the undo below would prove nothing.
    ASSERT_NE(attributes.BlinkOnTime(), 4);
    // This append bypasses the history; since the attributes step held no tags, undoing it must
    // leave tag 50.
    App().Tags().Append(InternalTag(50, QStringLiteral("LATER")));
    Action(MainCommand::Undo).trigger();
    EXPECT_TRUE(App().Attributes() == attributes);
    EXPECT_NE(App().Tags().FindTagByIndex(50), nullptr);
}

TEST_F(ProjectUndoDialogsTest, MarqueeDatabaseOkIsOneStep)
{
    const CMarqueeGroups groups = App().Groups();
    // SetDialogRunner replaces running the entry dialog: the runner fills name, by-group and unit,
    // accepts at once and reports whether it was accepted, so AddMarquee adds one group without a
    // modal loop.
    WhenOpens<CMarqueeComGroupDlg>([](CMarqueeComGroupDlg& dialog) {
        dialog.SetDialogRunner([](QDialog& entry) {
            entry.findChild<QLineEdit*>(QStringLiteral("nameEdit"))->setText(QStringLiteral("Dock"));
            entry.findChild<QRadioButton*>(QStringLiteral("byGroupRadio"))->setChecked(true);
            entry.findChild<QLineEdit*>(QStringLiteral("unitEdit"))->setText(QStringLiteral("7"));
            entry.accept();
            return entry.result() == QDialog::Accepted;
        });
        dialog.AddMarquee();
        dialog.accept();
    });
    Action(MainCommand::MarqueeDatabase).trigger();
    ASSERT_EQ(App().Groups().Count(), groups.Count() + 1);
    const CMarqueeGroups changed = App().Groups();
    EXPECT_EQ(UndoText(), QStringLiteral("&Undo Marquee Database"));

    // The group database compares equal to its copy after undo and to the changed copy after redo.
    Action(MainCommand::Undo).trigger();
    EXPECT_EQ(App().Groups(), groups);
    Action(MainCommand::Redo).trigger();
    EXPECT_EQ(App().Groups(), changed);
    EXPECT_TRUE(App().AttributesModified);
    Action(MainCommand::Undo).trigger();
    ExpectBackAtTheSavedFiles("marquee database");
}

TEST_F(ProjectUndoDialogsTest, DefaultDataTypesAreOneStepAndComeBackAsTheFileHadThem)
{
    // A word outside the known types reads as UNSIGNED_INT_16 but is kept.
    App().Options().SetDefaultTagDataType(99);
    ASSERT_TRUE(App().SaveProject());
    m_saved = WorkingFiles();
    WhenOpens<CTagDefaultDatatypeDlg>([](CTagDefaultDatatypeDlg& dialog) {
        // One OK sets both defaults: first SIGNED_INT_32, second FLOATING_PT_32.
        dialog.SetDefaults(SIGNED_INT_32, FLOATING_PT_32);
        dialog.accept();
    });
    Action(MainCommand::DefaultTagDatatype).trigger();
    ASSERT_EQ(App().Options().DefaultTagDataType(), SIGNED_INT_32);
    EXPECT_EQ(UndoText(), QStringLiteral("&Undo Default Data Types"));

    Action(MainCommand::Undo).trigger();
    // Undo must restore the raw word 99, not the UNSIGNED_INT_16 it reads as; DISCRETE is the
    // second default the project had before the OK.
    EXPECT_EQ(App().Options().DefaultTagDataTypeWord(), 99u);
    EXPECT_EQ(App().Options().SecondDefaultTagDataType(), DISCRETE);
    Action(MainCommand::Redo).trigger();
    EXPECT_EQ(App().Options().DefaultTagDataType(), SIGNED_INT_32);
    EXPECT_EQ(App().Options().SecondDefaultTagDataType(), FLOATING_PT_32);
    EXPECT_TRUE(App().AttributesModified);
    Action(MainCommand::Undo).trigger();
    ExpectBackAtTheSavedFiles("default data types");
}

// The tag editor's own default data types come back as the file had them too.
TEST_F(ProjectUndoDialogsTest, TagDatabaseDefaultsComeBackAsTheFileHadThem)
{
    // Same baseline as the previous test, here reached through the tag database dialog's button
    // instead of the main command.
    App().Options().SetDefaultTagDataType(99);
    ASSERT_TRUE(App().SaveProject());
    m_saved = WorkingFiles();
    {
        // The block scope destroys the tag dialog after its OK, before the checks below.
        CTagDatabaseDialog dialog(App(), &Frame());
        dialog.SetUndo(&Undo());
        WhenOpens<CTagDefaultDatatypeDlg>([](CTagDefaultDatatypeDlg& defaults) {
            defaults.SetDefaults(SIGNED_INT_8, DISCRETE);
            defaults.accept();
        });
        // Clicking the button opens the defaults dialog modally; the polling timer answers it and
        // the click returns once it closes.
        dialog.findChild<QPushButton*>(QStringLiteral("defaultTypeButton"))->click();
        dialog.accept();
    }
    ASSERT_EQ(App().Options().DefaultTagDataType(), SIGNED_INT_8);
    Action(MainCommand::Undo).trigger();
    EXPECT_EQ(App().Options().DefaultTagDataTypeWord(), 99u);
    ExpectBackAtTheSavedFiles("tag database defaults");
}

// A dialog of the main window that made a step is not also counted as an
// edit outside the history; one that made none is.
TEST_F(ProjectUndoDialogsTest, OnlyDialogsWithoutAStepCountAsUntrackedEdits)
{
    // A defaults OK pushes a step that sets AttributesModified.
    WhenOpens<CTagDefaultDatatypeDlg>([](CTagDefaultDatatypeDlg& dialog) {
        dialog.SetDefaults(SIGNED_INT_32, DISCRETE);
        dialog.accept();
    });
    Action(MainCommand::DefaultTagDatatype).trigger();
    // A registered dialog that changes the tags and keeps no step.
    m_shell.Hooks().commands[MainCommand::TagCrossReference] = [this] {
        App().Tags().Append(InternalTag(60, QStringLiteral("UNTRACKED")));
        App().TagsModified = true;
    };
    Action(MainCommand::TagCrossReference).trigger();
    ASSERT_TRUE(App().TagsModified);
    // This undo takes back only the defaults step; the untracked tag edit and the state it left
    // stay.
    Action(MainCommand::Undo).trigger();
    EXPECT_TRUE(App().TagsModified) << "the files do not hold the untracked tag";
    EXPECT_TRUE(App().AttributesModified) << "nor is this the saved state";
}

// A change of both PLCs with its tag conversion, undone: the drivers, their
// attribute files and the tags are what they were.
TEST_F(ProjectUndoDialogsTest, SelectPlcIsOneStepWithTheDriversAndTheirFiles)
{
    const CTagDatabase tags = App().Tags();
    // Paths of both PLC attribute files, derived from the main path; the first must exist before
    // the change so its bytes can be compared afterwards.
    const QString atr = GetProjectFileName(App().CurrentProjectPath(), ProjectFileType::PLC1_ATTRIBUTES);
    const QString ats = GetProjectFileName(App().CurrentProjectPath(), ProjectFileType::PLC2_ATTRIBUTES);
    ASSERT_NE(FileBytesOrMissing(atr), QByteArray("<missing>"));
    WhenOpens<CSelectPLC>([this](CSelectPLC& dialog) {
        // Both PLCs change at once; the queued Yes answers the question the accept asks, so the
        // change and the tag conversion go ahead.
        dialog.Selection().SetChoice(PlcChoice{kModbusRtu, kDf1, true, {}});
        m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
        dialog.accept();
    });
    Action(MainCommand::SelectPlc).trigger();
    ASSERT_EQ(App().PlcDrivers().Identifier(1), kModbusRtu);
    ASSERT_EQ(App().PlcDrivers().Identifier(2), kDf1);
    ASSERT_FALSE(App().Tags() == tags) << "the ControlLogix addresses do not pass on Modbus";
    const CTagDatabase converted = App().Tags();
    // The files as the change wrote them, to check that redo writes the same bytes again.
    const QByteArray modbusAtr = FileBytesOrMissing(atr);
    const QByteArray df1Ats = FileBytesOrMissing(ats);
    ASSERT_NE(modbusAtr, m_saved.at(QStringLiteral(".atr")));
    EXPECT_EQ(UndoText(), QStringLiteral("&Undo Select PLC"));

    // Undo must reload PLC 1's driver and rewrite both attribute files byte for byte, including
    // one that the baseline records as missing.
    Action(MainCommand::Undo).trigger();
    EXPECT_EQ(App().PlcDrivers().Identifier(1), kControlLogix);
    EXPECT_EQ(App().PlcDrivers().Identifier(2), kNoPlc);
    EXPECT_TRUE(App().PlcDrivers().IsDriverLoaded(1));
    EXPECT_TRUE(App().Tags() == tags);
    EXPECT_EQ(FileBytesOrMissing(atr), m_saved.at(QStringLiteral(".atr")));
    EXPECT_EQ(FileBytesOrMissing(ats), m_saved.at(QStringLiteral(".ats")));
    EXPECT_FALSE(App().AnyModified());

    // Redo repeats the change with the converted tags and the files the change wrote.
    Action(MainCommand::Redo).trigger();
    EXPECT_EQ(App().PlcDrivers().Identifier(1), kModbusRtu);
    EXPECT_EQ(App().PlcDrivers().Identifier(2), kDf1);
    EXPECT_TRUE(App().Tags() == converted);
    EXPECT_EQ(FileBytesOrMissing(atr), modbusAtr);
    EXPECT_EQ(FileBytesOrMissing(ats), df1Ats);
    EXPECT_TRUE(App().TagsModified);

    Action(MainCommand::Undo).trigger();
    ExpectBackAtTheSavedFiles("select PLC");
}

// Declined at the question, or cancelled: no step, nothing changed.
TEST_F(ProjectUndoDialogsTest, ARefusedOrCancelledPlcChangeMakesNoStep)
{
    const CTagDatabase tags = App().Tags();
    WhenOpens<CSelectPLC>([this](CSelectPLC& dialog) {
        // With the question answered No, accept leaves the dialog open, which the check inside the
        // steps confirms; reject then closes it.
        dialog.Selection().SetChoice(PlcChoice{kModbusRtu, kNoPlc, false, {}});
        m_test.Ui().QueueAnswers({MessageBoxButton::No});
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << "the dialog stays";
        dialog.reject();
    });
    Action(MainCommand::SelectPlc).trigger();
    // The question must have been shown, and neither answer nor cancel may leave a step or a
    // change.
    EXPECT_FALSE(m_test.Ui().ShownTexts().isEmpty()) << "the question was asked";
    EXPECT_EQ(App().PlcDrivers().Identifier(1), kControlLogix);
    EXPECT_TRUE(App().Tags() == tags);
    EXPECT_FALSE(Undo().CanUndo());
    EXPECT_FALSE(App().AnyModified());

    // Second round: cancelled without asking anything.
    WhenOpens<CSelectPLC>([](CSelectPLC& dialog) {
        dialog.Selection().SetChoice(PlcChoice{kModbusRtu, kNoPlc, false, {}});
        dialog.reject();
    });
    Action(MainCommand::SelectPlc).trigger();
    EXPECT_FALSE(Undo().CanUndo());
    EXPECT_EQ(App().PlcDrivers().Identifier(1), kControlLogix);
    ExpectBackAtTheSavedFiles("refused PLC change");
}

class ProjectUndoImportTest : public ProjectUndoDialogsTest {
protected:
    ProjectUndoImportTest()
    {
        // The callbacks replace every prompt of an import: the file is m_file, the column mapping
        // comes from the CSV header, and the report is dropped, so ImportTags runs without
        // dialogs.
        m_commands.askOpenFileName = [this](const QString&, const QString&) { return m_file; };
        m_commands.askMapping = [](const QString&, const TagTable& table) -> std::optional<TagImportMapping> {
            return TagImportMapping::FromHeader(table.Header());
        };
        m_commands.showReport = [](const QString&, const QString&) {};
    }
    // Writes in.csv with the header the mapping reads followed by the given rows, and makes it the
    // file askOpenFileName returns.
    void WriteCsv(const QByteArray& rows)
    {
        m_file = m_test.Path(QStringLiteral("in.csv"));
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("TAG NAME,TAG DATATYPE,ADDRESS/EXP,# OF CHARACTERS,INITIAL VALUE,RETENTIVE FLAG,PLC /INT/EXP,WRITE TAG\n" +
                   rows);
    }

    // Base-class members are built before this one, so m_test and m_shell exist when the commands
    // take the app and the shell's history.
    CTagImportExportCommands m_commands{m_test.App(), nullptr, &m_shell.Undo()};
    QString m_file;
};

// An import after a Tag Database OK: undoing the OK first takes the import
// back, so neither is lost behind the other's back.
TEST_F(ProjectUndoImportTest, AnImportAfterATagDatabaseOkIsUndoneFirst)
{
    // Order matters: the tag database OK is pushed first, the import second, so the import sits on
    // top.
    const CTagDatabase saved = App().Tags();
    {
        CTagDatabaseDialog dialog(App(), &Frame());
        dialog.SetUndo(&Undo());
        dialog.Copy().Append(InternalTag(40, QStringLiteral("FROM_EDITOR")));
        dialog.accept();
    }
    WriteCsv("\"FROM_FILE\",UNSIGNED_INT_16,, ,,,INT,\n");
    m_commands.ImportTags(CTagImportExportCommands::Format::Csv);
    ASSERT_NE(App().Tags().FindTagByName(QStringLiteral("FROM_FILE")), nullptr);
    ASSERT_NE(App().Tags().FindTagByName(QStringLiteral("FROM_EDITOR")), nullptr);
    EXPECT_EQ(UndoText(), QStringLiteral("&Undo Import Tags"));

    // The first undo removes only the imported tag; the project still differs from its files
    // because the OK remains.
    Action(MainCommand::Undo).trigger();
    EXPECT_EQ(App().Tags().FindTagByName(QStringLiteral("FROM_FILE")), nullptr);
    EXPECT_NE(App().Tags().FindTagByName(QStringLiteral("FROM_EDITOR")), nullptr) << "the OK stays";
    EXPECT_TRUE(App().TagsModified);
    EXPECT_EQ(UndoText(), QStringLiteral("&Undo Tag Database"));

    Action(MainCommand::Undo).trigger();
    EXPECT_TRUE(App().Tags() == saved);
    // Two redos replay the OK then the import, so both tags are back.
    Action(MainCommand::Redo).trigger();
    Action(MainCommand::Redo).trigger();
    EXPECT_NE(App().Tags().FindTagByName(QStringLiteral("FROM_FILE")), nullptr);
    EXPECT_NE(App().Tags().FindTagByName(QStringLiteral("FROM_EDITOR")), nullptr);
    EXPECT_TRUE(App().TagsModified);

    // Two undos unwind both steps to the fixture's save.
    Action(MainCommand::Undo).trigger();
    Action(MainCommand::Undo).trigger();
    ExpectBackAtTheSavedFiles("import after tag database");
}

TEST_F(ProjectUndoImportTest, ControlLogixImportIsOneStepAndNothingImportedIsNone)
{
    // A file of which nothing passes makes no step.
    WriteCsv("\"Bad Name!\",NOT_A_TYPE,, ,,,INT,\n");
    m_commands.ImportTags(CTagImportExportCommands::Format::Csv);
    EXPECT_FALSE(Undo().CanUndo());

    const CTagDatabase saved = App().Tags();
    const QString file = m_test.Path(QStringLiteral("export.csv"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // A three-tag-line-free export: a remark line, a version line, the column header, and one
        // tag row, Fill_Level, which becomes the single imported tag.
        out.write("remark,\"CSV-Import-Export\"\r\n0.3\r\n"
                  "TYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER,ATTRIBUTES\r\n"
                  "TAG,MainProgram,Fill_Level,,REAL,,\r\n");
    }
    // Answers the file prompt with the export above and the first identifier the command offers.
    m_commands.askControlLogixFile = [&](const std::vector<std::int32_t>& ids) -> std::optional<std::pair<QString, int>> {
        return std::pair{file, ids.front()};
    };
    m_commands.ImportControlLogixTags();
    ASSERT_EQ(App().Tags().Size(), saved.Size() + 1);
    EXPECT_EQ(UndoText(), QStringLiteral("&Undo Import Tags"));
    Action(MainCommand::Undo).trigger();
    EXPECT_TRUE(App().Tags() == saved);
    ExpectBackAtTheSavedFiles("ControlLogix import");
}

// On-line the attributes' undo and redo go to the marquee; one it does not
// take ends the history.
class OnlineProjectUndoTest : public MarqueeTransferTest {
protected:
    // Reads the attributes back from the marquee through a fresh comm interface into a temporary
    // file; "<unread>" is returned on any failure so the comparison fails visibly.
    QByteArray MarqueeAttributes()
    {
        QTemporaryDir dir;
        CCommInterface comm;
        if (!comm.ReadProjectAttributes(dir.filePath(QStringLiteral("read.klq"))))
            return "<unread>";
        QFile read(dir.filePath(QStringLiteral("read.klq")));
        if (!read.open(QIODevice::ReadOnly))
            return "<unread>";
        // The marquee keeps its checksum in the last word.
        return read.readAll().chopped(2);
    }
    // The record the current attributes would be written as, without its last word, to compare
    // with what the marquee holds.
    QByteArray Record() { return App().Attributes().BuildRecord(App().IsExtendedDevice()).chopped(2); }
};

TEST_F(OnlineProjectUndoTest, AttributesUndoAndRedoGoToTheMarquee)
{
    // A running simulator stands in for the marquee; the project is switched on-line so each
    // commit and each undo or redo writes to it.
    RunningSim sim({});
    UseSim(sim);
    OpenProject(kCorvel, 1, 0);
    App().SetEditMode(EditMode::Online);
    // A history of its own, not the shell's, so this test drives Undo and Redo directly.
    CProjectUndo undo(App());
    const QByteArray before = Record();

    CAttributesEdit edit(App().Attributes(), App().Tags());
    edit.Attributes().SetBlinkOnTime(9);
    // The added tag's index is made the watchdog, so the step holds both attributes and tags; undo
    // must remove the tag again.
    const std::uint32_t added = edit.AddInternalTag(QStringLiteral("WATCHDOG_BIT"), DISCRETE);
    edit.SetSystemTag(AttributeTag::WATCHDOG, std::uint16_t(added));
    ASSERT_TRUE(CommitProjectAttributes(App(), edit, nullptr, &undo)) << Joined(Shown());
    const QByteArray after = Record();
    ASSERT_NE(after, before);
    EXPECT_EQ(MarqueeAttributes().toHex(' ').toStdString(), after.toHex(' ').toStdString());

    undo.Undo();
    // An accepted undo shows nothing.
    EXPECT_EQ(Joined(Shown()), "");
    EXPECT_EQ(Record(), before);
    EXPECT_EQ(App().Tags().FindTagByIndex(added), nullptr);
    EXPECT_EQ(MarqueeAttributes().toHex(' ').toStdString(), before.toHex(' ').toStdString());
    EXPECT_EQ(FileBytesOrMissing(App().CurrentProjectPath()).chopped(2), before) << "saved into the main file too";

    // Redo writes the changed record back to the marquee, and the step stays in the history.
    undo.Redo();
    EXPECT_EQ(MarqueeAttributes().toHex(' ').toStdString(), after.toHex(' ').toStdString());
    EXPECT_TRUE(undo.CanUndo());

    // The marquee goes away: the undo is not taken and the history ends.
    App().SetEthernetPort(1);
    // Messages are cleared so the check below sees only what the failed undo shows.
    m_test.Ui().Clear();
    undo.Undo();
    // The undo is refused with a note naming the step, and both directions of the history are
    // cleared.
    EXPECT_TRUE(Shown().contains(MessageText(IDS_UNDO_MARQUEE_DIFFERS, QStringLiteral("Project Attributes"))))
        << Joined(Shown());
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_FALSE(undo.CanRedo());
}

TEST_F(OnlineProjectUndoTest, ATagDatabaseUndoTheMarqueeRefusesEndsTheHistory)
{
    OpenProject(kCorvel, 0, 0);
    // This tag is added before going on-line so it is part of the state the step starts from.
    App().Tags().Append(InternalTag(6, QStringLiteral("LEVEL")));
    App().SetEditMode(EditMode::Online);
    // No marquee listens on this port.
    App().SetCommMode(CommMode::Ethernet);
    App().SetEthernetAddress({127, 0, 0, 1});
    App().SetEthernetPort(1);
    CProjectUndo undo(App());
    {
        // The tag database OK pushes its step onto this history; only the undo then meets the
        // missing marquee.
        CTagDatabaseDialog dialog(App());
        dialog.SetUndo(&undo);
        dialog.Copy().Append(InternalTag(7, QStringLiteral("PUMP")));
        dialog.accept();
    }
    ASSERT_TRUE(undo.CanUndo());
    m_test.Ui().Clear();
    undo.Undo();
    // The refusal names the Tag Database step and clears the history.
    EXPECT_TRUE(Shown().contains(MessageText(IDS_UNDO_MARQUEE_DIFFERS, QStringLiteral("Tag Database"))))
        << Joined(Shown());
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_FALSE(undo.CanRedo());
}

TEST_F(OnlineProjectUndoTest, APlcChangeOnLineEndsTheHistoryWithANote)
{
    OpenProject(kCorvel, 0, 0);
    App().SetEditMode(EditMode::Online);
    CProjectUndo undo(App());
    // An earlier step, so the check below shows the PLC change clears the history rather than just
    // pushing nothing.
    undo.Push(std::make_unique<CTagNameAsAddressCommand>(App()));
    ASSERT_TRUE(undo.CanUndo());

    CSelectPLC dialog(App());
    dialog.SetUndo(&undo);
    dialog.Selection().SetChoice(PlcChoice{kDf1, kNoPlc, false, {}});
    // On-line the change itself is accepted; it only ends the history, with exactly one note
    // naming Select PLC.
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << Joined(Shown());
    EXPECT_EQ(App().PlcDrivers().Identifier(1), kDf1);
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_EQ(Shown(), QStringList{MessageText(IDS_UNDO_NOT_ON_MARQUEE, QStringLiteral("Select PLC"))});
}

}  // namespace
