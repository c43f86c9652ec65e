/*
 * Drives CCorvelMarqueeApp through a project's life. Opening a user's ".vlx" unpacks it into a
 * working set in TempFolder, saving packs the set back into the user's file, and closing asks
 * about unsaved changes and removes the set. An old multi-file project, recognised by a picked
 * ".klq", is converted into a ".vlx" beside it with a "~name.001" backup. A refused or failed
 * conversion must leave the old folder untouched. The last tests spoil the tag file inside a
 * user's file to check a refused record and an unreadable file.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <functional>
#include <ostream>
#include <gtest/gtest.h>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "platform/dbutils.h"
#include "project/projectfilename.h"
#include "project/projectfilescopy.h"
#include "testsupport.h"

namespace {

// The fixture starts the application the way the editor does, then clears the recorded messages so
// each test sees only what it causes.
class ProjectLifecycleTest : public ::testing::Test {
protected:
    ProjectLifecycleTest()
    {
        // The editor's start-up, run with no arguments; it gives TempFolder a value, which an
        // application restarted without it lacks.
        App().InitInstance({});
        m_test.Ui().Clear();
    }
    CCorvelMarqueeApp& App() { return m_test.App(); }
    // The user's single file; it does not exist until MakeProject, and opening a missing one
    // creates a new project.
    QString UserFile() const { return m_test.Path(QStringLiteral("documents/plant.vlx")); }

    // A project with a tag, a message and a power-up message, saved and closed.
    void MakeProject()
    {
        ASSERT_TRUE(App().OpenProjectFile(UserFile()));
        CTagList level;
        // The message below uses 1 as its triggerTag, the same value as this index.
        level.index = 1;
        level.name = QStringLiteral("LEVEL");
        level.tagType = TAG_TYPE_INTERNAL;
        level.dataType = UNSIGNED_INT_16;
        level.hasInitialValue = true;
        level.initialValue = {7, 0, 0, 0};
        App().Tags().Append(level);
        CBZMsg message;
        message.number = 12;
        message.triggerTag = 1;
        message.activeText.SetText("HIGH");
        App().Messages().Add(message);
        CBZMsg powerUp;
        powerUp.type = MSG_TYPE_POWER_UP;
        powerUp.activeText.SetText("READY");
        App().PowerUpMessages().Add(powerUp);
        // Marks both databases as changed so SaveProject writes them; AnyModified must then be
        // false.
        App().MessagesModified = App().TagsModified = true;
        ASSERT_TRUE(App().SaveProject());
        EXPECT_FALSE(App().AnyModified());
        ASSERT_TRUE(App().CloseProject());
    }

    // The project of MakeProject as an old multi-file set at oldMain.
    void MakeOldProject(const QString& oldMain)
    {
        // The single-file project is built first, then opened to get a working set to copy from.
        MakeProject();
        ASSERT_TRUE(App().OpenProjectFile(UserFile()));
        QDir().mkpath(QFileInfo(oldMain).path());
        // A PLC driver writes the attribute file of a project's PLC.
        WriteWholeFile(GetProjectFileName(App().CurrentProjectPath(), ProjectFileType::PLC1_ATTRIBUTES), "attributes");
        // A ".klq" destination makes CopyProjectFiles write a multi-file set, not a packed file.
        ASSERT_TRUE(CopyProjectFiles(App().CurrentProjectPath(), oldMain));
        // Closing removes the working set, leaving only the user's file and the old set.
        ASSERT_TRUE(App().CloseProject());
    }

    TestApplication m_test;
};

TEST_F(ProjectLifecycleTest, ANewProjectIsCreatedPackedAndOpensAgain)
{
    MakeProject();
    EXPECT_TRUE(QFile::exists(UserFile()));
    EXPECT_FALSE(App().IsProjectOpen());
    // Closing also empties the in-memory databases.
    EXPECT_EQ(App().Messages().Count(), 0);
    // Closing removed the working set.
    EXPECT_TRUE(QDir(App().TempFolder()).entryList({QStringLiteral("plant.*")}, QDir::Files).isEmpty());

    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    EXPECT_TRUE(App().IsProjectOpen());
    // The working set is named after the user's file: plant.vlx gives plant.klq in TempFolder.
    EXPECT_EQ(App().CurrentProjectPath(), App().TempFolder() + QStringLiteral("plant.klq"));
    // The title shows the product version and the user's file, not the working-set path.
    EXPECT_EQ(App().TitleText(), QStringLiteral("Vellix Editor %1 - [%2]").arg(App().GetProductVersion(), UserFile()));
    ASSERT_EQ(App().Messages().Count(), 1);
    EXPECT_EQ(App().Messages().GetCopyByIndex(0).activeText.Text(), QByteArray("HIGH"));
    ASSERT_EQ(App().PowerUpMessages().Count(), 1);
    ASSERT_NE(App().Tags().FindTagByName(QStringLiteral("LEVEL")), nullptr);
    EXPECT_EQ(App().Tags().FindTagByName(QStringLiteral("LEVEL"))->initialValue[0], 7);
    // On failure, the streamed texts name any unexpected message.
    EXPECT_TRUE(m_test.Ui().Shown().isEmpty()) << qPrintable(m_test.Ui().ShownTexts().join('\n'));
}

// The command-line tool makes its application without the editor's start-up;
// two of them opening projects of the same name must not share the working
// set, as they did when it went into the directory they were started in.
TEST_F(ProjectLifecycleTest, AnApplicationWithoutStartUpUnpacksIntoAFolderOfItsOwn)
{
    MakeProject();
    // Restart gives an application that skipped InitInstance, so TempFolder starts empty.
    CCorvelMarqueeApp& fresh = m_test.Restart();
    ASSERT_TRUE(fresh.TempFolder().isEmpty());
    ASSERT_TRUE(fresh.OpenProjectFile(UserFile()));
    EXPECT_FALSE(fresh.TempFolder().isEmpty());
    // Opening sets up a folder of its own under SystemTempFolder.
    EXPECT_TRUE(fresh.CurrentProjectPath().startsWith(fresh.SystemTempFolder())) << qPrintable(fresh.CurrentProjectPath());
    EXPECT_EQ(fresh.Messages().Count(), 1);
    // Nothing may be unpacked into the current directory.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("plant.klq"))));
}

TEST_F(ProjectLifecycleTest, OpeningAndSavingWithoutChangesKeepsEveryFileByteForByte)
{
    MakeProject();
    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    const QString main = App().CurrentProjectPath();
    const ProjectFileType types[] = {ProjectFileType::TAG_DATABASE, ProjectFileType::MESSAGES,
                                     ProjectFileType::POWER_UP_MESSAGES, ProjectFileType::PROJECT_OPTIONS,
                                     ProjectFileType::NETWORK_GROUPS};
    QList<QByteArray> before{ReadWholeFile(main)};
    for (const ProjectFileType type : types)
        before.append(ReadWholeFile(GetProjectFileName(main, type)));
    ASSERT_TRUE(App().SaveProject());
    QList<QByteArray> after{ReadWholeFile(main)};
    for (const ProjectFileType type : types)
        after.append(ReadWholeFile(GetProjectFileName(main, type)));
    EXPECT_EQ(after, before);
    // Guards against two failed reads comparing equal.
    EXPECT_FALSE(before[0].isEmpty());
}

TEST_F(ProjectLifecycleTest, ClosingAsksToSaveOnlyWhenModified)
{
    MakeProject();
    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    // With nothing modified, closing asks nothing.
    ASSERT_TRUE(App().CloseProject());
    EXPECT_TRUE(m_test.Ui().Shown().isEmpty());

    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    App().Messages().RemoveAll();
    App().MessagesModified = true;
    // Cancel keeps the project open, and CloseProject returns false.
    m_test.Ui().QueueAnswers({MessageBoxButton::Cancel});
    EXPECT_FALSE(App().CloseProject());
    EXPECT_TRUE(App().IsProjectOpen());
    EXPECT_EQ(m_test.Ui().ShownTexts(), QStringList{QStringLiteral("Do you want to save the project before closing?")});

    // No closes without saving, so reopening still shows the one message.
    m_test.Ui().QueueAnswers({MessageBoxButton::No});
    ASSERT_TRUE(App().CloseProject());
    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    EXPECT_EQ(App().Messages().Count(), 1) << "No must not save";

    App().Messages().RemoveAll();
    App().MessagesModified = true;
    // Yes saves before closing, so the emptied message list is what reopens.
    m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
    ASSERT_TRUE(App().CloseProject());
    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    EXPECT_EQ(App().Messages().Count(), 0);
}

TEST_F(ProjectLifecycleTest, OnlineClosingOffersACopyAndNeverAsksToSave)
{
    MakeProject();
    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    // In online mode the set modified flag brings no save question.
    App().SetEditMode(EditMode::Online);
    App().MessagesModified = true;
    m_test.Ui().Clear();
    // Yes to saving as a different project, No to writing to the Marquee first; the queued file
    // name answers the "Copy Project As" request.
    m_test.Ui().QueueAnswers({MessageBoxButton::Yes, MessageBoxButton::No});
    m_test.Ui().QueueFileNames({m_test.Path(QStringLiteral("documents/copy.vlx"))});
    ASSERT_TRUE(App().CloseProject());
    EXPECT_EQ(m_test.Ui().ShownTexts(),
              (QStringList{"Do you want to save project as a different project to harddisk?",
                           "Do you want to write the project to the Marquee before saving it as a different project?",
                           "Copy Project As"}));
    // The copy lands at the queued name.
    EXPECT_TRUE(QFile::exists(m_test.Path(QStringLiteral("documents/copy.vlx"))));
}

TEST_F(ProjectLifecycleTest, AnOldProjectAsksBeforeItIsConverted)
{
    MakeProject();
    // Format version 1 at offset 46 of the main file inside the single file.
    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    QByteArray main = ReadWholeFile(App().CurrentProjectPath());
    main[46] = 1;
    WriteWholeFile(App().CurrentProjectPath(), main);
    // Repacks the edited working set into the user's file, so the next open reads version 1.
    ASSERT_TRUE(CDBUtils(ProjectWorkingSetLayout()).CreateSingleFormatFile(App().CurrentProjectPath(), UserFile()));
    // Cleared so the close asks no question.
    App().MessagesModified = false;
    ASSERT_TRUE(App().CloseProject());

    m_test.Ui().Clear();
    // Cancel to the conversion question refuses the open.
    m_test.Ui().QueueAnswers({MessageBoxButton::Cancel});
    EXPECT_FALSE(App().OpenProjectFile(UserFile()));
    EXPECT_FALSE(App().IsProjectOpen());
    ASSERT_EQ(m_test.Ui().Shown().size(), 1);
    EXPECT_TRUE(m_test.Ui().Shown()[0].text.startsWith(QStringLiteral("This project is created by an older version")));

    m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    ASSERT_TRUE(App().SaveProject());
    // After Yes, the save writes format version 2 at the same offset.
    EXPECT_EQ(ReadWholeFile(App().CurrentProjectPath())[46], 2) << "the next save writes the new format";
}

TEST_F(ProjectLifecycleTest, AnOldMultiFileProjectBecomesASingleFileWithABackup)
{
    const QString oldMain = m_test.Path(QStringLiteral("old/line1.klq"));
    MakeOldProject(oldMain);

    // The start dialog's choice of an existing project, offline, pointing at the old main file.
    StartDialogResult choice;
    choice.action = EditMode::Offline;
    choice.mainPath = oldMain;
    choice.existing = true;
    ASSERT_TRUE(App().OpenProjectFromStartDialog(choice));
    // The single file takes the old main file's folder and base name with ".vlx".
    EXPECT_EQ(App().SingleFilePath(), m_test.Path(QStringLiteral("old/line1.vlx")));
    // The working set is in TempFolder; the listing below shows the old set's files gone from
    // their folder, leaving only the single file and the backup.
    EXPECT_EQ(App().CurrentProjectPath(), App().TempFolder() + QStringLiteral("line1.klq"));
    // The backup stays beside the old project, out of the temporary folder that is emptied at boot.
    EXPECT_EQ(QDir(m_test.Path(QStringLiteral("old"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"line1.vlx", "~line1.001"}));
    // The converted project holds the same data, and the PLC attribute file from MakeOldProject
    // came along.
    EXPECT_EQ(App().Messages().Count(), 1);
    EXPECT_EQ(App().PowerUpMessages().Count(), 1);
    EXPECT_EQ(ReadWholeFile(GetProjectFileName(App().CurrentProjectPath(), ProjectFileType::PLC1_ATTRIBUTES)),
              QByteArray("attributes"));
}

TEST_F(ProjectLifecycleTest, LeavingTheStartDialogOpensNothing)
{
    // A default result, as from leaving the dialog, opens nothing.
    EXPECT_FALSE(App().OpenProjectFromStartDialog(StartDialogResult{}));
    EXPECT_FALSE(App().IsProjectOpen());
}

TEST_F(ProjectLifecycleTest, ADamagedSingleFileIsLeftAlone)
{
    WriteWholeFile(UserFile(), "not a zip archive at all");
    EXPECT_FALSE(App().OpenProjectFile(UserFile()));
    EXPECT_FALSE(App().IsProjectOpen());
    // The failed open must neither rewrite nor remove the user's file.
    EXPECT_EQ(ReadWholeFile(UserFile()), QByteArray("not a zip archive at all"));
    EXPECT_FALSE(m_test.Ui().Shown().isEmpty());
}

// A save asked for on close that fails must not be followed by the removal
// of the working set: it holds the only copy of the edits.
TEST_F(ProjectLifecycleTest, ClosingKeepsTheProjectOpenWhenTheSaveFails)
{
    const QString folder = m_test.Path(QStringLiteral("documents/line"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString userFile = folder + QStringLiteral("/plant.vlx");
    // A new project in a subfolder, packed at once into userFile.
    ASSERT_TRUE(App().OpenProjectFile(userFile));
    App().Messages().RemoveAll();
    App().MessagesModified = true;
    // The folder of the user's file is gone and a file stands in its place.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // A file with the folder's name keeps the save from recreating the folder.
    WriteWholeFile(folder, "in the way");

    m_test.Ui().Clear();
    m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
    // Yes to the save question; the save fails with M19, CloseProject returns false and the
    // explanation follows.
    EXPECT_FALSE(App().CloseProject());
    EXPECT_TRUE(App().IsProjectOpen());
    // Both the modified flag and the working set survive the failed close.
    EXPECT_TRUE(App().MessagesModified);
    EXPECT_TRUE(QFileInfo::exists(App().CurrentProjectPath()));
    EXPECT_EQ(m_test.Ui().ShownTexts(),
              (QStringList{QStringLiteral("Do you want to save the project before closing?"),
                           QStringLiteral("Error M19: Unable to open %1 file.").arg(userFile),
                           QStringLiteral("The project could not be saved, so it stays open with your changes.\n"
                                          "Correct the cause shown before, then save or close again.")}));

    // With the folder back, the same close saves and succeeds.
    QFile::remove(folder);
    ASSERT_TRUE(QDir().mkpath(folder));
    m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
    ASSERT_TRUE(App().CloseProject());
    EXPECT_TRUE(QFileInfo::exists(userFile));
}

// One message no record can hold: the save names it, and neither the user's
// file nor the message file of the working set takes anything of this save.
TEST_F(ProjectLifecycleTest, AMessageWithoutARecordSavesNothingOfTheProject)
{
    MakeProject();
    const QByteArray userFileBefore = ReadWholeFile(UserFile());
    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    const QString messageFile = GetProjectFileName(App().CurrentProjectPath(), ProjectFileType::MESSAGES);
    const QByteArray messageFileBefore = ReadWholeFile(messageFile);
    CBZMsg tooLong;
    tooLong.number = 40;
    // 250 bytes of inactive text, which the error reports as taking 258 bytes against the 255 a
    // record holds.
    tooLong.inactiveText.SetText(QByteArray(250, 'X'));
    // The list accepts the message; only the save refuses it.
    ASSERT_TRUE(App().Messages().Add(tooLong));
    App().MessagesModified = true;

    m_test.Ui().Clear();
    EXPECT_FALSE(App().SaveProject());
    EXPECT_EQ(m_test.Ui().ShownTexts(),
              QStringList{QStringLiteral("Error M02:  Message #40 cannot be saved: its InActive Text takes 258 bytes, "
                                         "more than the 255 bytes a message record holds.\n"
                                         "The message database file was not changed.")});
    // The flag stays set, and neither the working-set message file nor the user's file changes.
    EXPECT_TRUE(App().MessagesModified);
    EXPECT_EQ(ReadWholeFile(messageFile), messageFileBefore);
    EXPECT_EQ(ReadWholeFile(UserFile()), userFileBefore);
}

// Whatever an earlier run left under the new project's name is not the project.
TEST_F(ProjectLifecycleTest, ANewProjectStartsCleanAndAFailedOneLeavesNothing)
{
    // Files left under the name the new project will use, with contents it must not take in.
    const QString leftover = App().TempFolder() + QStringLiteral("plant.klq");
    WriteWholeFile(leftover, QByteArray(64, '\x01'));
    WriteWholeFile(GetProjectFileName(leftover, ProjectFileType::MESSAGES), "leftover messages");
    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    // The new project reuses that name; its leftover main file is overwritten and its leftover
    // messages are not read.
    EXPECT_EQ(App().CurrentProjectPath(), leftover);
    EXPECT_TRUE(QFileInfo::exists(UserFile())) << "a new project is packed at once";
    EXPECT_EQ(App().Messages().Count(), 0);
    EXPECT_NE(ReadWholeFile(leftover), QByteArray(64, '\x01'));
    ASSERT_TRUE(App().CloseProject());

    // The user's folder cannot take the file: nothing of the attempt stays.
    const QString blocked = m_test.Path(QStringLiteral("documents/blocked"));
    // A file where the folder should be, so site.vlx cannot be written.
    WriteWholeFile(blocked, "a file, not a folder");
    m_test.Ui().Clear();
    EXPECT_FALSE(App().OpenProjectFile(blocked + QStringLiteral("/site.vlx")));
    EXPECT_FALSE(App().IsProjectOpen());
    EXPECT_FALSE(m_test.Ui().Shown().isEmpty());
    // No file with "site" in its name may remain in TempFolder, hidden ones included.
    EXPECT_TRUE(QDir(App().TempFolder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("site")).isEmpty())
        << qPrintable(QDir(App().TempFolder()).entryList(QDir::Files).join(' '));
}

// An old multi-file project is told by the ".klq" the user picked, wherever it
// lies, and is converted rather than opened and deleted in place.
TEST_F(ProjectLifecycleTest, AnOldProjectInTheTemporaryFolderIsConvertedNotOpenedInPlace)
{
    // The old set lies in SystemTempFolder itself; opening its ".klq" must still convert it.
    const QString oldMain = App().SystemTempFolder() + QStringLiteral("line1.klq");
    MakeOldProject(oldMain);

    ASSERT_TRUE(App().OpenProjectFile(oldMain));
    // The working set is a fresh one in TempFolder, while the single file goes beside the old set.
    EXPECT_EQ(App().CurrentProjectPath(), App().TempFolder() + QStringLiteral("line1.klq"));
    EXPECT_EQ(App().SingleFilePath(), App().SystemTempFolder() + QStringLiteral("line1.vlx"));
    EXPECT_EQ(App().Messages().Count(), 1);
    ASSERT_TRUE(App().CloseProject());
    // Closing keeps both the converted file and the backup.
    EXPECT_TRUE(QFileInfo::exists(App().SystemTempFolder() + QStringLiteral("line1.vlx")));
    EXPECT_TRUE(QFileInfo::exists(App().SystemTempFolder() + QStringLiteral("~line1.001")));
}

// One refused conversion: name labels the case, arrange prepares the old folder after
// MakeOldProject, answer is queued for the replace question, and lastMessagePart must appear in
// the last message shown.
struct RefusedConversion {
    const char* name;
    std::function<void(const QString& oldFolder)> arrange;
    int answer;  // to the question whether to replace line1.vlx, when it is asked
    const char* lastMessagePart;
};

// Lets gtest print a parameter by its name.
void PrintTo(const RefusedConversion& refused, std::ostream* out) { *out << refused.name; }

class RefusedConversionTest : public ProjectLifecycleTest, public ::testing::WithParamInterface<RefusedConversion> {};

// A conversion that is declined or cannot keep its backup changes nothing:
// the old set, an existing line1.vlx and the folder stay byte for byte.
TEST_P(RefusedConversionTest, LeavesTheOldProjectAndItsFolderAsTheyWere)
{
    const QString oldFolder = m_test.Path(QStringLiteral("old"));
    const QString oldMain = oldFolder + QStringLiteral("/line1.klq");
    MakeOldProject(oldMain);
    GetParam().arrange(oldFolder);
    // Snapshot of every file's bytes and of all entries, folders included, to compare after the
    // refused open.
    QMap<QString, QByteArray> before;
    for (const QString& name : QDir(oldFolder).entryList(QDir::Files | QDir::Hidden))
        before[name] = ReadWholeFile(oldFolder + QLatin1Char('/') + name);
    const QStringList entriesBefore = QDir(oldFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    m_test.Ui().Clear();
    m_test.Ui().QueueAnswers({GetParam().answer});
    StartDialogResult choice;
    choice.action = EditMode::Offline;
    choice.mainPath = oldMain;
    choice.chosenPath = oldMain;
    choice.existing = true;
    // Names the destination single file explicitly: line1.vlx beside the old set.
    choice.singleFilePath = oldFolder + QStringLiteral("/line1.vlx");
    EXPECT_FALSE(App().OpenProjectFromStartDialog(choice));
    EXPECT_FALSE(App().IsProjectOpen());
    ASSERT_FALSE(m_test.Ui().Shown().isEmpty());
    EXPECT_TRUE(m_test.Ui().Shown().last().text.contains(QString::fromLatin1(GetParam().lastMessagePart)))
        << qPrintable(m_test.Ui().ShownTexts().join('\n'));
    EXPECT_EQ(QDir(oldFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entriesBefore);
    for (auto file = before.cbegin(); file != before.cend(); ++file)
        EXPECT_EQ(ReadWholeFile(oldFolder + QLatin1Char('/') + file.key()), file.value()) << qPrintable(file.key());
    // Nothing of the refused project may stay in TempFolder.
    EXPECT_TRUE(QDir(App().TempFolder()).entryList({QStringLiteral("line1.*")}, QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedConversionTest,
    ::testing::Values(
        RefusedConversion{"ReplacingAnExistingSingleFileDeclined",
                          [](const QString& old) { WriteWholeFile(old + QStringLiteral("/line1.vlx"), "the user's other project"); },
                          MessageBoxButton::No, "already exists.\nDo you want to replace it"},
        RefusedConversion{"BackupCannotBeWritten",
                          [](const QString& old) { QDir(old).mkpath(QStringLiteral("~line1.001/in the way")); },
                          MessageBoxButton::Yes, "No backup of the old project"}),
    [](const ::testing::TestParamInfo<RefusedConversion>& info) { return std::string(info.param.name); });

TEST_F(ProjectLifecycleTest, ReplacingAnExistingSingleFileIsAskedAndDoneOnYes)
{
    const QString oldMain = m_test.Path(QStringLiteral("documents/line1.klq"));
    MakeOldProject(oldMain);
    const QString single = m_test.Path(QStringLiteral("documents/line1.vlx"));
    // An unrelated file already holds the single file's name.
    WriteWholeFile(single, "the user's other project");

    m_test.Ui().Clear();
    m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
    // Opening the ".klq" directly also converts; Yes to the one question replaces the file.
    ASSERT_TRUE(App().OpenProjectFile(oldMain));
    EXPECT_EQ(m_test.Ui().ShownTexts(),
              QStringList{QStringLiteral("%1 already exists.\nDo you want to replace it with the converted project?").arg(single)});
    EXPECT_EQ(App().Messages().Count(), 1);
    // The file now holds the converted project.
    EXPECT_NE(ReadWholeFile(single), QByteArray("the user's other project"));
}

// Closing leaves no mode behind: the title of an on-line session goes with it.
TEST_F(ProjectLifecycleTest, ClosingReturnsToOfflineAndTheTitleDropsOnline)
{
    MakeProject();
    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    App().SetEditMode(EditMode::Online);
    EXPECT_TRUE(App().TitleText().endsWith(QStringLiteral("[ONLINE]")));
    // No to the first online close question, the offer of a copy.
    m_test.Ui().QueueAnswers({MessageBoxButton::No});
    ASSERT_TRUE(App().CloseProject());
    EXPECT_EQ(App().GetEditMode(), EditMode::Offline);
    EXPECT_FALSE(App().TitleText().contains(QStringLiteral("ONLINE")));
}

}  // namespace

// A tag database whose file the editor reads, spoilt by hand inside the
// user's single file.
class DamagedTagFileTest : public ProjectLifecycleTest {
protected:
    // Builds one internal UNSIGNED_INT_16 tag with initial value 7.
    static CTagList Internal(std::uint32_t index, const char* name)
    {
        CTagList tag;
        tag.index = index;
        tag.name = QString::fromLatin1(name);
        tag.tagType = TAG_TYPE_INTERNAL;
        tag.dataType = UNSIGNED_INT_16;
        tag.hasInitialValue = true;
        tag.initialValue = {7, 0, 0, 0};
        return tag;
    }

    // LEVEL and SPEED, saved into the user's file; returns the tag file's bytes.
    QByteArray MakeTwoTagProject()
    {
        EXPECT_TRUE(App().OpenProjectFile(UserFile()));
        App().Tags().Append(Internal(1, "LEVEL"));
        App().Tags().Append(Internal(2, "SPEED"));
        App().TagsModified = true;
        EXPECT_TRUE(App().SaveProject());
        // Read before closing, since closing removes the working set.
        const QByteArray tags =
            ReadWholeFile(GetProjectFileName(App().CurrentProjectPath(), ProjectFileType::TAG_DATABASE));
        EXPECT_TRUE(App().CloseProject());
        return tags;
    }

    // Puts tags into the user's file in place of its tag database.
    void ReplaceTagFile(const QByteArray& tags)
    {
        // A scratch folder outside TempFolder keeps this unpacked set apart from the application's
        // own.
        const QString scratch = m_test.Path(QStringLiteral("scratch/plant.klq"));
        QDir().mkpath(QFileInfo(scratch).path());
        // Unpacks the user's file, swaps in the given tag bytes, and packs the result back over
        // the user's file.
        ASSERT_TRUE(CDBUtils(ProjectWorkingSetLayout()).CreateProjectFilesFromSingleFileFormat(UserFile(), scratch));
        WriteWholeFile(GetProjectFileName(scratch, ProjectFileType::TAG_DATABASE), tags);
        ASSERT_TRUE(CDBUtils(ProjectWorkingSetLayout()).CreateSingleFormatFile(scratch, UserFile()));
    }
};

// Header (17 bytes), then LEVEL's record: its data type is byte 10 of it.
constexpr qsizetype kLevelDataTypeOffset = 17 + 10;

TEST_F(DamagedTagFileTest, ARecordTheReaderRefusesCostsOnlyThatTag)
{
    QByteArray tags = MakeTwoTagProject();
    // Checks the layout first: LEVEL's name with its terminating zero sits at 17 + 12 = 29, so
    // byte 17 + 10 = 27 lies in LEVEL's record.
    ASSERT_EQ(tags.mid(17 + 12, 6), QByteArray("LEVEL\0", 6));
    // Writes 13 into LEVEL's data-type byte, a record the reader refuses.
    tags[kLevelDataTypeOffset] = char(13);
    ReplaceTagFile(tags);
    m_test.Ui().Clear();

    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    // Only LEVEL is named, once, and SPEED still loads.
    EXPECT_EQ(m_test.Ui().ShownTexts(), QStringList{MessageText(IDS_ERR_T20_TAG_RECORD_SKIPPED, QStringLiteral("LEVEL"))});
    ASSERT_EQ(App().Tags().Size(), 1);
    EXPECT_EQ(App().Tags().Tags()[0].name, QStringLiteral("SPEED"));
    // The next save keeps what was read, not an empty database.
    App().TagsModified = true;
    ASSERT_TRUE(App().SaveProject());
    ASSERT_TRUE(App().CloseProject());
    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    ASSERT_EQ(App().Tags().Size(), 1);
    EXPECT_EQ(App().Tags().Tags()[0].name, QStringLiteral("SPEED"));
}

TEST_F(DamagedTagFileTest, ATagFileThatCannotBeReadStopsTheOpenAndLeavesNothingBehind)
{
    const QByteArray tags = MakeTwoTagProject();
    // A 10-byte file, shorter than the 17-byte header, and an empty one.
    for (const QByteArray& spoilt : {tags.left(10), QByteArray()}) {
        SCOPED_TRACE(spoilt.size());
        ReplaceTagFile(spoilt);
        const QByteArray userFile = ReadWholeFile(UserFile());
        m_test.Ui().Clear();

        EXPECT_FALSE(App().OpenProjectFile(UserFile()));
        // T10, then T21 naming the tag file by its working-set name.
        EXPECT_EQ(m_test.Ui().ShownTexts(),
                  (QStringList{MessageText(IDS_ERR_T10_UNABLE_TO_OPEN_TAG_DATABASE),
                               MessageText(IDS_ERR_T21_TAG_FILE_UNREADABLE, QStringLiteral("plant.mtd"))}));
        EXPECT_FALSE(App().IsProjectOpen());
        // The failed open leaves the user's file as it was.
        EXPECT_EQ(ReadWholeFile(UserFile()), userFile);
        // The unpacked working set went with the failed open.
        EXPECT_FALSE(QFileInfo::exists(App().TempFolder() + QStringLiteral("plant.klq")));
        EXPECT_FALSE(QFileInfo::exists(App().TempFolder() + QStringLiteral("plant.mtd")));
    }
}
