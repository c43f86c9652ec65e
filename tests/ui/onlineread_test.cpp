// "Edit Marquee Online" from the start-up dialog against the simulated marquee:
// the read into the on-line working set, and its abort.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

#include "marqueetransferfixture.h"
#include "project/projectfilename.h"
#include "ui/project/initialdlg.h"
#include "ui/project/onlineprojectread.h"
#include "ui/project/onlinereaddlg.h"
#include "ui/project/plcdriverselectchilddlg.h"

namespace {

class OnlineReadTest : public MarqueeTransferTest {
protected:
    // The marquee runs a project with two messages and one power-up message.
    void ProgramTheMarquee(const RunningSim& sim)
    {
        UseSim(sim);
        OpenProject(kOndrel, 2, 1);
        m_test.Ui().QueueAnswers({MessageBoxButton::No});
        ASSERT_TRUE(Write().success) << Joined(Shown());
        ASSERT_TRUE(App().CloseProject());
        m_test.Ui().Clear();
    }

    // What the read may leave in the working folder under the on-line name.
    QStringList OnlineFiles()
    {
        return QDir(App().TempFolder()).entryList({QStringLiteral("ONLINEKL.*")}, QDir::Files);
    }
};

TEST_F(OnlineReadTest, TheDialogReadsTheMarqueesProjectAndOpensItOnLine)
{
    RunningSim sim({});
    ProgramTheMarquee(sim);

    CInitialDlg dialog(App());
    dialog.EditOnline();
    EXPECT_EQ(Joined(Shown()), "");
    EXPECT_EQ(dialog.Logic().Action(), EditMode::Online);
    EXPECT_TRUE(QFile::exists(App().OnlineWorkingPath()));
    // The PLC fields show the marquee's PLC.
    EXPECT_EQ(dialog.PlcSelection().Choice().plc1, kModbusRtu);

    dialog.StartDesigning();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const StartDialogResult result = dialog.Result();
    EXPECT_EQ(result.action, EditMode::Online);
    EXPECT_EQ(result.mainPath, App().OnlineWorkingPath());
    ASSERT_TRUE(OpenStartDialogChoice(App(), result, dialog.Logic().FollowUp())) << Joined(Shown());
    EXPECT_EQ(App().GetEditMode(), EditMode::Online);
    EXPECT_EQ(App().Messages().Count(), 2);
    EXPECT_EQ(App().PowerUpMessages().Count(), 1);

    m_test.Ui().QueueAnswers({MessageBoxButton::No});
    ASSERT_TRUE(App().CloseProject());
    EXPECT_TRUE(OnlineFiles().isEmpty());
}

TEST_F(OnlineReadTest, LeavingTheDialogAfterTheReadRemovesTheOnLineSet)
{
    RunningSim sim({});
    ProgramTheMarquee(sim);
    CInitialDlg dialog(App());
    dialog.EditOnline();
    ASSERT_FALSE(OnlineFiles().isEmpty());
    dialog.findChild<QPushButton*>(QStringLiteral("exitButton"))->click();
    EXPECT_FALSE(dialog.Result().action.has_value());
    EXPECT_EQ(OnlineFiles(), QStringList{});
    EXPECT_FALSE(App().IsProjectOpen());
}

TEST_F(OnlineReadTest, TurningToAnOffLineProjectAfterTheReadRemovesTheOnLineSet)
{
    RunningSim sim({});
    ProgramTheMarquee(sim);
    CInitialDlg dialog(App());
    dialog.EditOnline();
    ASSERT_FALSE(OnlineFiles().isEmpty());
    dialog.OpenOrNew();
    EXPECT_EQ(dialog.Logic().Action(), EditMode::Offline);
    EXPECT_EQ(OnlineFiles(), QStringList{});
}

TEST_F(OnlineReadTest, AbortEndsTheReadAndLeavesNoWorkingSet)
{
    RunningSim sim({});
    ProgramTheMarquee(sim);

    COnlineReadDlg window(App());
    // The press comes between two commands, when no transfer runs: it must
    // still stop the read.
    window.Reader().SetStatusSink([&window](const QString& text) {
        if (text == QStringLiteral("Reading tag database..."))
            window.findChild<QPushButton*>(QStringLiteral("button"))->click();
    });
    EXPECT_FALSE(window.Read());
    EXPECT_TRUE(window.Reader().Aborted());
    // The read stopped where it was: the abort is reported once.
    EXPECT_EQ(Shown().size(), 1) << Joined(Shown());
    EXPECT_FALSE(window.Reader().Running());
    EXPECT_FALSE(App().IsProjectOpen());
    EXPECT_EQ(OnlineFiles(), QStringList{});
    EXPECT_EQ(App().PlcDrivers().Identifier(1), (PlcIdentifier{0, 0}));

    // The dialog is left as it was before the read: nothing to start.
    CInitialDlg dialog(App());
    dialog.Logic().ChooseEditOnline();
    dialog.Logic().SetOnlineReadResult(false, {});
    dialog.StartDesigning();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(OnlineReadTest, AMarqueeThatDoesNotAnswerLeavesNothingBehind)
{
    RunningSim sim({});
    UseSim(sim);
    ASSERT_TRUE(sim.Stop());
    COnlineProjectRead read(App(), nullptr);
    EXPECT_FALSE(read.Run());
    EXPECT_FALSE(Shown().isEmpty());
    EXPECT_EQ(OnlineFiles(), QStringList{});
}

}  // namespace
