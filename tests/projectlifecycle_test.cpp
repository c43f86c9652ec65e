#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "app/corvelmarqueeapp.h"
#include "platform/dbutils.h"
#include "project/projectfilename.h"
#include "project/projectfilescopy.h"
#include "testsupport.h"

namespace {

class ProjectLifecycleTest : public ::testing::Test {
protected:
    ProjectLifecycleTest()
    {
        App().InitInstance({});
        m_test.Ui().Clear();
    }
    CCorvelMarqueeApp& App() { return m_test.App(); }
    QString UserFile() const { return m_test.Path(QStringLiteral("documents/plant.vlx")); }

    // A project with a tag, a message and a power-up message, saved and closed.
    void MakeProject()
    {
        ASSERT_TRUE(App().OpenProjectFile(UserFile()));
        CTagList level;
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
        App().MessagesModified = App().TagsModified = true;
        ASSERT_TRUE(App().SaveProject());
        EXPECT_FALSE(App().AnyModified());
        ASSERT_TRUE(App().CloseProject());
    }

    TestApplication m_test;
};

TEST_F(ProjectLifecycleTest, ANewProjectIsCreatedPackedAndOpensAgain)
{
    MakeProject();
    EXPECT_TRUE(QFile::exists(UserFile()));
    EXPECT_FALSE(App().IsProjectOpen());
    EXPECT_EQ(App().Messages().Count(), 0);
    // Closing removed the working set.
    EXPECT_TRUE(QDir(m_test.Path(QStringLiteral("temp"))).entryList({QStringLiteral("plant.*")}, QDir::Files).isEmpty());

    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    EXPECT_TRUE(App().IsProjectOpen());
    EXPECT_EQ(App().CurrentProjectPath(), m_test.Path(QStringLiteral("temp/plant.klq")));
    EXPECT_EQ(App().TitleText(), QStringLiteral("Vellix Editor %1 - [%2]").arg(App().GetProductVersion(), UserFile()));
    ASSERT_EQ(App().Messages().Count(), 1);
    EXPECT_EQ(App().Messages().GetCopyByIndex(0).activeText.Text(), QByteArray("HIGH"));
    ASSERT_EQ(App().PowerUpMessages().Count(), 1);
    ASSERT_NE(App().Tags().FindTagByName(QStringLiteral("LEVEL")), nullptr);
    EXPECT_EQ(App().Tags().FindTagByName(QStringLiteral("LEVEL"))->initialValue[0], 7);
    EXPECT_TRUE(m_test.Ui().Shown().isEmpty()) << qPrintable(m_test.Ui().ShownTexts().join('\n'));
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
    EXPECT_FALSE(before[0].isEmpty());
}

TEST_F(ProjectLifecycleTest, ClosingAsksToSaveOnlyWhenModified)
{
    MakeProject();
    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    ASSERT_TRUE(App().CloseProject());
    EXPECT_TRUE(m_test.Ui().Shown().isEmpty());

    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    App().Messages().RemoveAll();
    App().MessagesModified = true;
    m_test.Ui().QueueAnswers({MessageBoxButton::Cancel});
    EXPECT_FALSE(App().CloseProject());
    EXPECT_TRUE(App().IsProjectOpen());
    EXPECT_EQ(m_test.Ui().ShownTexts(), QStringList{QStringLiteral("Do you want to save the project before closing?")});

    m_test.Ui().QueueAnswers({MessageBoxButton::No});
    ASSERT_TRUE(App().CloseProject());
    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    EXPECT_EQ(App().Messages().Count(), 1) << "No must not save";

    App().Messages().RemoveAll();
    App().MessagesModified = true;
    m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
    ASSERT_TRUE(App().CloseProject());
    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    EXPECT_EQ(App().Messages().Count(), 0);
}

TEST_F(ProjectLifecycleTest, OnlineClosingOffersACopyAndNeverAsksToSave)
{
    MakeProject();
    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    App().SetEditMode(EditMode::Online);
    App().MessagesModified = true;
    m_test.Ui().Clear();
    m_test.Ui().QueueAnswers({MessageBoxButton::Yes, MessageBoxButton::No});
    m_test.Ui().QueueFileNames({m_test.Path(QStringLiteral("documents/copy.vlx"))});
    ASSERT_TRUE(App().CloseProject());
    EXPECT_EQ(m_test.Ui().ShownTexts(),
              (QStringList{"Do you want to save project as a different project to harddisk?",
                           "Do you want to write the project to the Marquee before saving it as a different project?",
                           "Copy Project As"}));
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
    ASSERT_TRUE(CDBUtils::CreateSingleFormatFile(App().CurrentProjectPath(), UserFile()));
    App().MessagesModified = false;
    ASSERT_TRUE(App().CloseProject());

    m_test.Ui().Clear();
    m_test.Ui().QueueAnswers({MessageBoxButton::Cancel});
    EXPECT_FALSE(App().OpenProjectFile(UserFile()));
    EXPECT_FALSE(App().IsProjectOpen());
    ASSERT_EQ(m_test.Ui().Shown().size(), 1);
    EXPECT_TRUE(m_test.Ui().Shown()[0].text.startsWith(QStringLiteral("This project is created by an older version")));

    m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    ASSERT_TRUE(App().SaveProject());
    EXPECT_EQ(ReadWholeFile(App().CurrentProjectPath())[46], 2) << "the next save writes the new format";
}

TEST_F(ProjectLifecycleTest, AnOldMultiFileProjectBecomesASingleFileWithABackup)
{
    MakeProject();
    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    QDir(m_test.Path(QString())).mkpath(QStringLiteral("old"));
    const QString oldMain = m_test.Path(QStringLiteral("old/line1.klq"));
    // A PLC driver writes the attribute file of a project's PLC.
    WriteWholeFile(GetProjectFileName(App().CurrentProjectPath(), ProjectFileType::PLC1_ATTRIBUTES), "attributes");
    ASSERT_TRUE(CopyProjectFiles(App().CurrentProjectPath(), oldMain));
    ASSERT_TRUE(App().CloseProject());

    StartDialogResult choice;
    choice.action = EditMode::Offline;
    choice.mainPath = oldMain;
    choice.existing = true;
    ASSERT_TRUE(App().OpenProjectFromStartDialog(choice));
    EXPECT_EQ(App().SingleFilePath(), m_test.Path(QStringLiteral("old/line1.vlx")));
    EXPECT_EQ(App().CurrentProjectPath(), m_test.Path(QStringLiteral("temp/line1.klq")));
    EXPECT_TRUE(QFile::exists(m_test.Path(QStringLiteral("old/line1.vlx"))));
    EXPECT_TRUE(QFile::exists(m_test.Path(QStringLiteral("temp/~line1.001"))));
    EXPECT_EQ(QDir(m_test.Path(QStringLiteral("old"))).entryList(QDir::Files), QStringList{"line1.vlx"});
    EXPECT_EQ(App().Messages().Count(), 1);
    EXPECT_EQ(App().PowerUpMessages().Count(), 1);
    EXPECT_EQ(ReadWholeFile(GetProjectFileName(App().CurrentProjectPath(), ProjectFileType::PLC1_ATTRIBUTES)),
              QByteArray("attributes"));
}

TEST_F(ProjectLifecycleTest, LeavingTheStartDialogOpensNothing)
{
    EXPECT_FALSE(App().OpenProjectFromStartDialog(StartDialogResult{}));
    EXPECT_FALSE(App().IsProjectOpen());
}

TEST_F(ProjectLifecycleTest, ADamagedSingleFileIsLeftAlone)
{
    WriteWholeFile(UserFile(), "not a zip archive at all");
    EXPECT_FALSE(App().OpenProjectFile(UserFile()));
    EXPECT_FALSE(App().IsProjectOpen());
    EXPECT_EQ(ReadWholeFile(UserFile()), QByteArray("not a zip archive at all"));
    EXPECT_FALSE(m_test.Ui().Shown().isEmpty());
}

}  // namespace
