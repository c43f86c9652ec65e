// Reading a marquee's project into a project file of the user's naming, and
// opening it: the progress window, "Save Downloaded Project As" and what a
// cancelled or failed read leaves (nothing).
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "marqueetransferfixture.h"
#include "ui/marquee/readprogressdlg.h"
#include "ui/marquee/readprojectfrommarquee.h"
#include "ui/marquee/savedownloadedprojectdlg.h"

namespace {

// Fixture on the marquee transfer setup. Its helpers program a simulated marquee and name both the
// target file and the temporary files a read may leave.
class ReadProjectFromMarqueeTest : public MarqueeTransferTest {
protected:
    // Gives the simulator a program to read. It opens a project, writes it to the marquee, then
    // closes it, so a successful read must open a project of its own. The 2 and 1 passed here
    // match the message and power-up message counts the read project is later expected to bring
    // back.
    void ProgramTheMarquee(const RunningSim& sim)
    {
        UseSim(sim);
        OpenProject(kOndrel, 2, 1);
        // Write may put a question to the user, and the queued No answers it.
        m_test.Ui().QueueAnswers({MessageBoxButton::No});
        ASSERT_TRUE(Write().success) << Joined(Shown());
        ASSERT_TRUE(App().CloseProject());
        // Clears scripted answers and shown texts so later checks see only what the read itself
        // shows.
        m_test.Ui().Clear();
    }

    QString Target() const { return m_test.Path(QStringLiteral("documents/from marquee.vlx")); }

    QStringList TemporaryFiles()
    {
        // Files in the temp folder whose names start with MARQUEEKL; every read test expects none
        // to be left over.
        return QDir(App().TempFolder()).entryList({QStringLiteral("MARQUEEKL*")}, QDir::Files);
    }
};

TEST_F(ReadProjectFromMarqueeTest, TheReadProjectIsSavedAndOpened)
{
    RunningSim sim({});
    ProgramTheMarquee(sim);

    // The callback returns the file name to save under, here the target path. The read saves the
    // project there and opens it.
    ASSERT_TRUE(ReadProjectFromMarquee(App(), nullptr, [this] { return Target(); })) << Joined(Shown());

    EXPECT_TRUE(QFile::exists(Target()));
    EXPECT_TRUE(App().IsProjectOpen());
    // A project read this way opens in ReadThenOffline mode.
    EXPECT_EQ(App().GetEditMode(), EditMode::ReadThenOffline);
    EXPECT_EQ(App().Messages().Count(), 2);
    EXPECT_EQ(App().PowerUpMessages().Count(), 1);
    EXPECT_EQ(TemporaryFiles(), QStringList{});
    EXPECT_TRUE(Shown().isEmpty()) << Joined(Shown());
}

TEST_F(ReadProjectFromMarqueeTest, CancellingTheNameLeavesNoFileBehind)
{
    RunningSim sim({});
    ProgramTheMarquee(sim);
    // An empty name from the callback counts as cancelling: the call returns false and leaves no
    // file, no open project and no temporary file.
    ASSERT_FALSE(ReadProjectFromMarquee(App(), nullptr, [] { return QString(); }));
    EXPECT_FALSE(QFile::exists(Target()));
    EXPECT_FALSE(App().IsProjectOpen());
    EXPECT_EQ(TemporaryFiles(), QStringList{});
}

TEST_F(ReadProjectFromMarqueeTest, AMarqueeWithoutAProgramIsRefusedBeforeAnythingIsWritten)
{
    RunningSim sim({});
    UseSim(sim);
    // Without ProgramTheMarquee the simulator holds no program. The read is refused with an Error
    // M27 message before the target or any temporary file exists.
    ASSERT_FALSE(ReadProjectFromMarquee(App(), nullptr, [this] { return Target(); }));
    EXPECT_FALSE(QFile::exists(Target()));
    EXPECT_EQ(TemporaryFiles(), QStringList{});
    ASSERT_FALSE(Shown().isEmpty());
    EXPECT_TRUE(Shown().first().startsWith(QStringLiteral("Error M27"))) << Joined(Shown());
}

TEST_F(ReadProjectFromMarqueeTest, TheProgressWindowEndsWithItsResultLine)
{
    RunningSim sim({});
    ProgramTheMarquee(sim);
    // The dialog reads into the temp-folder base name it is given.
    CReadProgressDlg dialog(App(), App().TempFolder() + QStringLiteral("MARQUEEKL"));
    EXPECT_TRUE(dialog.Read());
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("result"))->text(),
              QStringLiteral("Project read from Marquee successfully."));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("status"))->text(), QString());
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("button"));
    EXPECT_EQ(button->text(), QStringLiteral("OK"));
    // Clicking the single OK button accepts the dialog.
    button->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // This read ran outside ReadProjectFromMarquee, so the test itself removes any temporary files
    // it left.
    for (const QString& file : QDir(App().TempFolder()).entryList({QStringLiteral("MARQUEEKL*")}, QDir::Files))
        QFile::remove(App().TempFolder() + file);
}

TEST_F(ReadProjectFromMarqueeTest, TheSaveDialogNamesTheConnectionAndForcesTheExtension)
{
    const QString folder = m_test.Path(QStringLiteral("documents/"));
    for (const char* name : {"Line.VLX", "pack.vlx", "notes.txt"}) {
        QFile file(folder + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Lists the .vlx files in any letter case, lower-cased; notes.txt is left out.
    EXPECT_EQ(DownloadedProjectChoices(folder), (QStringList{QStringLiteral("line.vlx"), QStringLiteral("pack.vlx")}));
    struct Case {
        const char* name;
        const char* path;
    };
    // A missing extension gets .vlx and .KLQ becomes .vlx, but .v2 is kept with .vlx added after
    // it. A blank name or a bare .vlx gives an empty path, meaning no file.
    const Case cases[] = {
        {"line", "line.vlx"}, {"line.vlx", "line.vlx"}, {"line.KLQ", "line.vlx"},
        {"line.v2", "line.v2.vlx"}, {"  ", ""}, {".vlx", ""},
    };
    for (const Case& c : cases) {
        const QString expected = *c.path ? QDir(folder).filePath(QString::fromLatin1(c.path)) : QString();
        EXPECT_EQ(DownloadedProjectPath(folder, QString::fromLatin1(c.name)), expected) << c.name;
    }

    // The connection label shows the current comm mode by name.
    App().SetCommMode(CommMode::LocalHost);
    CSaveDownloadedProjectDlg dialog(App(), folder);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("connection"))->text(), QStringLiteral("LocalHost"));
    // An existing project is replaced only when the user says so.
    dialog.SetName(QStringLiteral("pack"));
    m_test.Ui().QueueAnswers({MessageBoxButton::No});
    // pack.vlx already exists, so accepting asks before replacing it. No leaves ChosenPath empty,
    // and Yes sets it to the existing file.
    dialog.accept();
    EXPECT_TRUE(dialog.ChosenPath().isEmpty());
    m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
    dialog.accept();
    EXPECT_EQ(dialog.ChosenPath(), QDir(folder).filePath(QStringLiteral("pack.vlx")));
}

}  // namespace
