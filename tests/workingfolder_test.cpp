/*
 * Tests the per-process working folders that hold an unpacked project set. Each CWorkingFolder
 * owns a distinct folder under a temp parent and removes it when destroyed. FindOrphans reports
 * folders whose lock names a dead process or that have no lock at all. The record file
 * project.txt, built by BuildWorkingSetRecord and read by ParseWorkingSetRecord, ties a folder to
 * its main file and to the user's single-file project. OrphanRecoveryTest drives the app through
 * opening, saving and closing, then copies a live set into a fake crashed folder before
 * OfferOrphanRecovery runs.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include "app/workingfolder.h"
#include "platform/dbutils.h"
#include "project/projectfilename.h"
#include "testsupport.h"

namespace {

// The number of a process that has ended, as a crashed owner leaves it.
qint64 DeadProcessId()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    // The number is read before waitForFinished because QProcess reports 0 once no process is
    // running, and a process that has already ended is what a stale lock needs.
    process.waitForStarted();
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

// A working folder as a process leaves it when it dies with a project open:
// the set, its record and a lock whose owner is gone.
QString MakeOrphan(const QString& parent, const QString& name, const QString& singleFilePath,
                   const QString& mainName = QStringLiteral("plant.klq"))
{
    // The path ends in a slash, as CWorkingFolder::Path() does below, so file names are appended
    // directly and the returned value compares equal to OrphanedWorkingSet::folder.
    const QString folder = parent + QStringLiteral("/vellix-work-") + name + QLatin1Char('/');
    QDir().mkpath(folder);
    // The single file is unpacked only when it exists; otherwise the folder holds just its record.
    if (QFileInfo::exists(singleFilePath))
        CDBUtils(ProjectWorkingSetLayout()).CreateProjectFilesFromSingleFileFormat(singleFilePath, folder + mainName);
    // The record is written raw, not percent-encoded, so a main name such as "../plant.klq"
    // reaches the parser unchanged.
    WriteWholeFile(folder + QStringLiteral("project.txt"),
                   "main=" + mainName.toUtf8() + "\nproject=" + singleFilePath.toUtf8() + "\n");
    // The lock lies beside the folder, named after it with ".lock", and holds the dead process's
    // number, a program name and this machine's host name, one per line.
    WriteWholeFile(parent + QStringLiteral("/vellix-work-") + name + QStringLiteral(".lock"),
                   QByteArray::number(DeadProcessId()) + "\nvellix-editor\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    return folder;
}

TEST(WorkingSetRecord, IsTwoLinesOfPercentEncodedText)
{
    // Spaces, slashes and non-ASCII characters are percent-encoded, the last as UTF-8 bytes: ä
    // becomes %C3%A4, and parsing gives back an equal record.
    const WorkingSetRecord record{QStringLiteral("plant 1.klq"), QStringLiteral("/home/a b/Ställ.vlx")};
    const QByteArray expected = "main=plant%201.klq\nproject=%2Fhome%2Fa%20b%2FSt%C3%A4ll.vlx\n";
    EXPECT_EQ(BuildWorkingSetRecord(record), expected);
    EXPECT_EQ(ParseWorkingSetRecord(expected), record);
}

TEST(WorkingSetRecord, TakesNoMainFileOutsideItsFolder)
{
    // Refused in turn: no text, a missing key, an empty main name, a name that climbs out with
    // "..", plain or percent-encoded, a name starting with a dot, and a name with a subfolder.
    const char* refused[] = {"", "main=plant.klq\n", "project=/p.vlx\n", "main=\nproject=/p.vlx\n",
                             "main=../plant.klq\nproject=/p.vlx\n", "main=%2E%2E%2Fplant.klq\nproject=/p.vlx\n",
                             "main=.hidden\nproject=/p.vlx\n", "main=a/b.klq\nproject=/p.vlx\n"};
    for (const char* bytes : refused)
        EXPECT_FALSE(ParseWorkingSetRecord(bytes)) << bytes;
}

class WorkingFolderTest : public ::testing::Test {
protected:
    // Temp() is the parent under which every folder and lock of these tests is made; each test
    // gets a fresh TestApplication.
    QString Temp() const { return m_test.Path(QStringLiteral("temp")); }
    TestApplication m_test;
};

TEST_F(WorkingFolderTest, EachOwnerHasItsOwnLockedFolderThatGoesWithIt)
{
    QString firstPath;
    {
        const CWorkingFolder first(Temp());
        const CWorkingFolder second(Temp());
        ASSERT_TRUE(first.IsValid());
        ASSERT_TRUE(second.IsValid());
        EXPECT_NE(first.Path(), second.Path());
        EXPECT_TRUE(QFileInfo(first.Path()).isDir());
        // Folders in use are nobody's orphans.
        EXPECT_TRUE(CWorkingFolder::FindOrphans(Temp()).isEmpty());
        // RemoveOrphan refuses a folder whose owner is still alive.
        EXPECT_FALSE(CWorkingFolder::RemoveOrphan(first.Path()));
        firstPath = first.Path();
        // A file left inside must not stop the folder's removal when first goes out of scope.
        WriteWholeFile(firstPath + QStringLiteral("plant.klq"), "main");
    }
    EXPECT_FALSE(QFileInfo::exists(firstPath));
    // Neither folder nor its lock file remains; Hidden also catches dot-named entries.
    EXPECT_TRUE(QDir(Temp()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(WorkingFolderTest, FoldersWithoutALiveOwnerAreOrphansWithWhatTheyHeld)
{
    const QString vlx = m_test.Path(QStringLiteral("documents/plant.vlx"));
    WriteWholeFile(vlx, "user file");
    const CWorkingFolder alive(Temp());
    ASSERT_TRUE(alive.RecordProject(alive.Path() + QStringLiteral("plant.klq"), vlx));
    WriteWholeFile(alive.Path() + QStringLiteral("plant.klq"), "main");

    // A folder with a record and a lock naming a dead process.
    const QString crashed = MakeOrphan(Temp(), QStringLiteral("crashed"), vlx);
    WriteWholeFile(crashed + QStringLiteral("plant.klq"), "main");
    // A lock made before its folder; a folder without one has no owner at all.
    const QString unlocked = Temp() + QStringLiteral("/vellix-work-unlocked/");
    QDir().mkpath(unlocked);
    // Unrecorded sets and records pointing out of the folder offer nothing.
    const QString escaping = MakeOrphan(Temp(), QStringLiteral("escaping"), vlx, QStringLiteral("../plant.klq"));
    // A folder without the vellix-work- prefix is not counted, and RemoveOrphan refuses it below.
    QDir().mkpath(Temp() + QStringLiteral("/not-ours"));

    const QList<OrphanedWorkingSet> orphans = CWorkingFolder::FindOrphans(Temp());
    // alive has a live owner and not-ours is skipped, leaving three; the expected order follows
    // the folder names: crashed, escaping, unlocked.
    ASSERT_EQ(orphans.size(), 3);
    EXPECT_EQ(orphans[0].folder, crashed);
    EXPECT_EQ(orphans[0].mainPath, crashed + QStringLiteral("plant.klq"));
    EXPECT_EQ(orphans[0].singleFilePath, vlx);
    ASSERT_TRUE(orphans[0].lastSaved.has_value());
    // lastSaved is taken from the user's single file, not from the working folder.
    EXPECT_EQ(*orphans[0].lastSaved, QFileInfo(vlx).lastModified());
    EXPECT_EQ(orphans[1].folder, escaping);
    // Its record names a main file outside the folder, so it offers no main path, like unlocked,
    // which has no record.
    EXPECT_TRUE(orphans[1].mainPath.isEmpty());
    EXPECT_EQ(orphans[2].folder, unlocked);
    EXPECT_TRUE(orphans[2].mainPath.isEmpty());

    EXPECT_TRUE(CWorkingFolder::RemoveOrphan(crashed));
    EXPECT_FALSE(QFileInfo::exists(crashed));
    EXPECT_FALSE(CWorkingFolder::RemoveOrphan(Temp() + QStringLiteral("/not-ours")));
    EXPECT_TRUE(QFileInfo::exists(Temp() + QStringLiteral("/not-ours")));
}

// The editor, a second editor and the tool each unpack into their own folder,
// so closing one project never removes another process's open set.
TEST_F(WorkingFolderTest, TwoApplicationsOpenTheSameProjectWithoutTouchingEachOther)
{
    CCorvelMarqueeApp& first = m_test.App();
    first.InitInstance({});
    const QString vlx = m_test.Path(QStringLiteral("documents/plant.vlx"));
    ASSERT_TRUE(first.OpenProjectFile(vlx));
    // first closes and reopens before second starts, so it holds a freshly unpacked set.
    ASSERT_TRUE(first.CloseProject());
    ASSERT_TRUE(first.OpenProjectFile(vlx));

    CCorvelMarqueeApp second(m_test.Environment(), m_test.Ui());
    second.InitInstance({});
    ASSERT_TRUE(second.OpenProjectFile(vlx));
    EXPECT_NE(first.CurrentProjectPath(), second.CurrentProjectPath());
    ASSERT_TRUE(second.CloseProject());
    // second closing its own set leaves first's set and its tag database in place.
    EXPECT_TRUE(QFileInfo::exists(first.CurrentProjectPath()));
    EXPECT_TRUE(QFileInfo::exists(GetProjectFileName(first.CurrentProjectPath(), ProjectFileType::TAG_DATABASE)));
}

class OrphanRecoveryTest : public ::testing::Test {
protected:
    OrphanRecoveryTest()
    {
        // Builds what a crash leaves: the user's file saved with message 1, and the working set
        // also holding message 2, copied into a folder with a record but no lock.
        App().InitInstance({});
        // The user's file holds one message; the crashed editor's set two.
        EXPECT_TRUE(App().OpenProjectFile(UserFile()));
        CBZMsg message;
        message.number = 1;
        message.activeText.SetText("SAVED");
        App().Messages().Add(message);
        EXPECT_TRUE(App().SaveProject());
        message.number = 2;
        message.activeText.SetText("NOT SAVED YET");
        App().Messages().Add(message);
        // Writes the messages into the working set only, so the set is one message ahead of the
        // user's file.
        App().Messages().Save(App().CurrentProjectPath(), false, App().Tags(), App().IsNetworkAddressing());
        const QString crashedSet = App().CurrentProjectPath();
        m_orphan = m_test.Path(QStringLiteral("temp/vellix-work-crashed/"));
        QDir().mkpath(m_orphan);
        for (const QString& file : WorkingSetFiles(crashedSet))
            QFile::copy(file, m_orphan + QFileInfo(file).fileName());
        // Cleared so that closing does not take message 2 as unsaved work of this app.
        App().MessagesModified = false;
        EXPECT_TRUE(App().CloseProject());
        WriteWholeFile(m_orphan + QStringLiteral("project.txt"), "main=plant.klq\nproject=" + UserFile().toUtf8() + "\n");
        // Forgets the dialogs shown so far, so each test sees only those from OfferOrphanRecovery.
        m_test.Ui().Clear();
    }

    CCorvelMarqueeApp& App() { return m_test.App(); }
    QString UserFile() const { return m_test.Path(QStringLiteral("documents/plant.vlx")); }

    TestApplication m_test;
    QString m_orphan;
};

TEST_F(OrphanRecoveryTest, RecoverOpensTheUnsavedWorkAsAModifiedProject)
{
    const QByteArray saved = ReadWholeFile(UserFile());
    // Yes accepts recovery.
    m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
    App().OfferOrphanRecovery();
    // The date in the question is shown to the minute.
    const QString lastSaved = QFileInfo(UserFile()).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    EXPECT_EQ(m_test.Ui().ShownTexts(),
              QStringList{QStringLiteral("The editor stopped while the project\n%1\nwas open. It was last saved on %2.\n"
                                         "Do you want to recover the changes it held?")
                              .arg(UserFile(), lastSaved)});
    ASSERT_TRUE(App().IsProjectOpen());
    EXPECT_EQ(App().SingleFilePath(), UserFile());
    // The recovered set is unpacked into a working folder of this app, and the orphan folder goes.
    EXPECT_TRUE(App().CurrentProjectPath().startsWith(App().TempFolder()));
    EXPECT_EQ(App().Messages().Count(), 2);
    EXPECT_TRUE(App().MessagesModified) << "the recovered work is not in the user's file yet";
    // The user's file keeps its bytes until SaveProject.
    EXPECT_EQ(ReadWholeFile(UserFile()), saved);
    EXPECT_FALSE(QFileInfo::exists(m_orphan));

    ASSERT_TRUE(App().SaveProject());
    ASSERT_TRUE(App().CloseProject());
    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    // Message 2 now survives a save, close and reopen.
    EXPECT_EQ(App().Messages().Count(), 2);
}

TEST_F(OrphanRecoveryTest, DiscardRemovesTheOrphanAndLaterKeepsIt)
{
    // Cancel leaves the orphan for a later offer, its files still there.
    m_test.Ui().QueueAnswers({MessageBoxButton::Cancel});
    App().OfferOrphanRecovery();
    EXPECT_FALSE(App().IsProjectOpen());
    EXPECT_TRUE(QFileInfo::exists(m_orphan + QStringLiteral("plant.mad")));

    // No discards it; one dialog per offer makes two.
    m_test.Ui().QueueAnswers({MessageBoxButton::No});
    App().OfferOrphanRecovery();
    EXPECT_FALSE(App().IsProjectOpen());
    EXPECT_FALSE(QFileInfo::exists(m_orphan));
    EXPECT_EQ(m_test.Ui().Shown().size(), 2);
}

TEST_F(OrphanRecoveryTest, AProjectNeverSavedSaysSo)
{
    // Without the user's file there is no last-saved time, so the question says the project was
    // never saved.
    QFile::remove(UserFile());
    m_test.Ui().QueueAnswers({MessageBoxButton::Cancel});
    App().OfferOrphanRecovery();
    ASSERT_EQ(m_test.Ui().Shown().size(), 1);
    EXPECT_TRUE(m_test.Ui().Shown()[0].text.contains(QStringLiteral("was open. It was never saved.\n")));
}

}  // namespace
