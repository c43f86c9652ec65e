// The dialogs of the on-line operations against the simulated marquee: their
// refusals, their progress and the outcome each shows.
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "marqueetransferfixture.h"
#include "tags/tagdatabase.h"
#include "ui/marquee/diagnosticsdlg.h"
#include "ui/marquee/ethernetsetupdlg.h"
#include "ui/marquee/execprogressdlg.h"
#include "ui/marquee/execrevisiondlg.h"
#include "ui/marquee/monitortagsdlg.h"
#include "ui/marquee/onlineoperationdlg.h"
#include "ui/marquee/setgroupunitdlg.h"
#include "ui/marquee/uploadplcdriverdlg.h"

namespace {

// Builds an internal tag. characters gives the string width and defaults to 0 for numeric types.
CTagList InternalTag(quint32 index, const QString& name, TAG_DATA_TYPE type, int characters = 0)
{
    CTagList tag;
    tag.index = index;
    tag.name = name;
    tag.tagType = TAG_TYPE_INTERNAL;
    tag.dataType = type;
    tag.numberOfCharacters = characters;
    return tag;
}

// Firmware image written to disk by the upgrade test and read back as revision D.5.
const QByteArray kFirmwareD5 = ":0700000052455620442E3545\n:00000001FF\n";

// Fixture for the on-line operation dialogs. It programs the marquee with known tags, looks up
// named children and can save screenshots.
class OnlineDialogsTest : public MarqueeTransferTest {
protected:
    // The project's tags, written into the marquee so that it knows their widths.
    void ProgramTheMarquee(const RunningSim& sim, int extraTags = 0)
    {
        UseSim(sim);
        OpenProject(kOndrel, 0, 0);
        // SPEED is a 16-bit unsigned tag and BATCH an 8-character string. The monitoring tests
        // read and write both.
        App().Tags().Append(InternalTag(1, QStringLiteral("SPEED"), UNSIGNED_INT_16));
        App().Tags().Append(InternalTag(2, QStringLiteral("BATCH"), ASCII_STRING, 8));
        // Extra tags are named EXTRA000, EXTRA001 and so on, with indices from 10 upward, so the
        // monitor's limit can be reached.
        for (int i = 0; i < extraTags; ++i)
            App().Tags().Append(InternalTag(quint32(10 + i), QStringLiteral("EXTRA%1").arg(i, 3, 10, QLatin1Char('0')), UNSIGNED_INT_8));
        // The No answers the user-flash question during the write; the clear afterwards gives each
        // test an empty Shown().
        m_test.Ui().QueueAnswers({MessageBoxButton::No});
        ASSERT_TRUE(Write().success) << Joined(Shown());
        m_test.Ui().Clear();
    }

    template <typename T>
    static T* Child(const QWidget& parent, const char* name)
    {
        // Unlike a bare findChild, a missing child also fails the current test and names the
        // child.
        T* child = parent.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Where screenshots go when asked for: each dialog, shown on the screen of the run.
    static void Snap(QWidget& dialog, const char* name)
    {
        // Without the environment variable no screenshot is taken and the dialog is never shown.
        const QByteArray folder = qgetenv("VELLIX_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        dialog.show();
        // The 300 ms wait lets the shown dialog paint before grab copies it.
        QTest::qWait(300);
        dialog.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
        dialog.hide();
    }
};

TEST_F(OnlineDialogsTest, MonitorTagsShowsTheValuesAndTheirReadTimeAndWritesFromTheList)
{
    RunningSim sim({});
    // 99 extra tags are programmed so that, with SPEED and BATCH, more than 100 tags exist to add.
    ProgramTheMarquee(sim, 99);
    CMonitorTagsDlg dialog(App());
    auto* start = Child<QPushButton>(dialog, "buttonStart");
    // The start button stays disabled until at least one tag is in the list.
    EXPECT_FALSE(start->isEnabled());
    ASSERT_TRUE(dialog.AddTags({QStringLiteral("SPEED"), QStringLiteral("BATCH")}));
    EXPECT_EQ(dialog.CountText(), QStringLiteral("Total Tags : 2"));
    EXPECT_EQ(Child<QLabel>(dialog, "labelCount")->text(), QStringLiteral("Total Tags : 2"));
    ASSERT_TRUE(dialog.WriteValue(0, QStringLiteral("77")));
    // 99999 is above 65535, the largest value of a 16-bit unsigned tag, so the write is refused
    // with a range message.
    EXPECT_FALSE(dialog.WriteValue(0, QStringLiteral("99999")));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Value is not within range.")});
    m_test.Ui().Clear();

    start->click();
    EXPECT_TRUE(dialog.IsMonitoring());
    EXPECT_EQ(start->text(), QStringLiteral("&End Monitoring"));
    const CMonitoredTagsModel& model = dialog.Model();
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Read Time"));
    // Polling takes place off the calling thread, so the test waits up to 5 s for the value 77
    // written before monitoring began.
    ASSERT_TRUE(QTest::qWaitFor([&model] { return model.index(0, 1).data().toString() == QLatin1String("77"); }, 5000));
    // The read time must look like "hh:mm:ss dd-dd-dd", with the hour's first digit allowed to be
    // a space.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[ 0-9]\\d:\\d\\d:\\d\\d \\d\\d-\\d\\d-\\d\\d$"))
                    .match(model.index(0, 2).data().toString())
                    .hasMatch());
    Snap(dialog, "monitortags");

    // A write while monitoring goes through the worker and shows on a later poll.
    ASSERT_TRUE(dialog.WriteValue(1, QStringLiteral("LOT 9")));
    ASSERT_TRUE(QTest::qWaitFor([&model] { return model.index(1, 1).data().toString() == QLatin1String("LOT 9"); }, 5000));

    // 2 + 98 tags fill the list; the 101st is refused.
    QStringList extras;
    for (int i = 0; i < 99; ++i)
        extras << QStringLiteral("EXTRA%1").arg(i, 3, 10, QLatin1Char('0'));
    EXPECT_FALSE(dialog.AddTags(extras));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Maximum 100 tags can be monitored at a time.")});
    EXPECT_EQ(dialog.CountText(), QStringLiteral("Total Tags : 100"));

    // A second click ends monitoring and restores the button label.
    start->click();
    EXPECT_FALSE(dialog.IsMonitoring());
    EXPECT_EQ(start->text(), QStringLiteral("&Start Monitoring"));
}

TEST_F(OnlineDialogsTest, AFailedPollEndsMonitoringWithItsMessage)
{
    // Command 56 fails with status 16; the failure must reach the user and stop monitoring by
    // itself.
    RunningSim sim({QStringLiteral("--fail-command"), QStringLiteral("56"), QStringLiteral("--status"), QStringLiteral("16")});
    ProgramTheMarquee(sim);
    CMonitorTagsDlg dialog(App());
    ASSERT_TRUE(dialog.AddTags({QStringLiteral("SPEED")}));
    // Toggling starts monitoring just as clicking the start button does.
    dialog.ToggleMonitoring();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Shown().isEmpty(); }, 5000));
    EXPECT_TRUE(Shown().first().startsWith(QStringLiteral("Error C36"))) << Joined(Shown());
    EXPECT_FALSE(dialog.IsMonitoring());
    EXPECT_EQ(Child<QPushButton>(dialog, "buttonStart")->text(), QStringLiteral("&Start Monitoring"));
}

TEST_F(OnlineDialogsTest, DiagnosticsAsksFirstAndTellsTheResult)
{
    // The simulator reports a flash memory fault, so the flash test must fail.
    RunningSim sim({QStringLiteral("--memory-fault"), QStringLiteral("flash")});
    UseSim(sim);
    CDiagnosticsDlg dialog(App());
    Snap(dialog, "diagnostics");
    // With no memory type selected, accept refuses and shows a prompt.
    dialog.accept();
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Select atleast one of the types")});
    dialog.SetSelection(true, true);
    m_test.Ui().Clear();
    m_test.Ui().QueueAnswers({MessageBoxButton::No});
    dialog.accept();
    // Answering No to the confirmation runs no test, leaves no result and shows only the question.
    EXPECT_FALSE(dialog.Result().has_value());
    EXPECT_EQ(Shown().size(), 1);

    m_test.Ui().Clear();
    m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
    dialog.accept();
    ASSERT_TRUE(dialog.Result().has_value());
    // With Yes the test runs, and the flash fault yields FlashFailed and a C25 text.
    EXPECT_EQ(*dialog.Result(), memorytest::Result::FlashFailed);
    EXPECT_EQ(Shown().last(), QStringLiteral("Error C25:  Testing Flash - failed."));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(OnlineDialogsTest, SetGroupAndUnitRefusesZeroZeroAndBroadcastsTheNewAddress)
{
    RunningSim sim({});
    UseSim(sim);
    CSetGroupUnitDlg dialog(App());
    // Both spin boxes start at 1.
    EXPECT_EQ(Child<QSpinBox>(dialog, "spinGroup")->value(), 1);
    EXPECT_EQ(Child<QSpinBox>(dialog, "spinUnit")->value(), 1);
    Snap(dialog, "setgroupunit");
    // Group 0 with unit 0 is refused with an M31 error.
    dialog.SetEntry(0, 0);
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("Error M31")));

    m_test.Ui().Clear();
    dialog.SetEntry(2, 5);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral(
                           "Group and Unit number on the Corvel Marquee have been changed successfully.")});
    // Group 2 and unit 5 are stored in the application as 0x2005.
    EXPECT_EQ(App().GroupAndUnit(), 0x2005);
    CCommInterface comm;
    // The marquee still answers at its new address.
    EXPECT_TRUE(comm.ReadMarqueeInfo().has_value());
}

TEST_F(OnlineDialogsTest, EthernetSetupReadsAndChangesTheAddresses)
{
    RunningSim sim({});
    UseSim(sim);
    App().SetDeviceType(kOndrel);
    CEthernetSetupDlg dialog(App());
    // The empty callback takes the place of the dialog's wait before its second step, so the test
    // does not pause.
    dialog.SetSecondWait([] {});
    auto* radioStatic = Child<QRadioButton>(dialog, "radioStatic");
    auto* ip = Child<QLineEdit>(dialog, "editIp");
    // The address fields are enabled only while Static is chosen.
    EXPECT_FALSE(ip->isEnabled());
    radioStatic->setChecked(true);
    EXPECT_TRUE(ip->isEnabled());
    // The octet 300 is above 255, so Apply refuses the address.
    ip->setText(QStringLiteral("10.1.0.300"));
    EXPECT_FALSE(dialog.Apply());
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Please enter a valid IP address.")});

    m_test.Ui().Clear();
    ip->setText(QStringLiteral("10.1.0.3"));
    Child<QLineEdit>(dialog, "editMask")->setText(QStringLiteral("255.255.255.0"));
    Child<QLineEdit>(dialog, "editGateway")->setText(QStringLiteral("10.1.0.254"));
    ASSERT_TRUE(dialog.Apply()) << Joined(Shown());
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Ethernet settings successfully configured.")});

    // A new dialog reads the settings back from the marquee to show that Apply stored them.
    CEthernetSetupDlg again(App());
    ASSERT_TRUE(again.Read());
    EXPECT_EQ(Child<QLineEdit>(again, "editIp")->text(), QStringLiteral("10.1.0.3"));
    EXPECT_EQ(Child<QLineEdit>(again, "editGateway")->text(), QStringLiteral("10.1.0.254"));
    // Another family reads MAC and mode as well.
    App().SetDeviceType(kCorvel);
    ASSERT_TRUE(again.Read());
    EXPECT_EQ(Child<QLabel>(again, "labelMac")->text(), QStringLiteral("00-50-C2-5A-10-01"));
    EXPECT_EQ(Child<QLabel>(again, "labelMode")->text(), QStringLiteral("Static"));
    Snap(again, "ethernetsetup");
}

TEST_F(OnlineDialogsTest, TheFirmwareIsCheckedThenUpgradedWithItsRevisions)
{
    RunningSim sim({});
    UseSim(sim);
    App().SetDeviceType(kOndrel);
    CExecRevisionDlg choose(App());
    Snap(choose, "execrevision");
    choose.accept();
    // Accepting without a file is refused with this message.
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("The firmware file was not specfied!")});
    EXPECT_NE(choose.result(), QDialog::Accepted);

    // The firmware image is written to a file in the test folder before the dialog is given its
    // path.
    const QString file = m_test.Path(QStringLiteral("DARozired_D5.hex"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(kFirmwareD5);
    out.close();
    m_test.Ui().Clear();
    choose.SetFile(file);
    choose.accept();
    ASSERT_EQ(choose.result(), QDialog::Accepted) << Joined(Shown());

    // The upgrade dialog takes the chosen file and the information the selection dialog read from
    // it.
    CExecProgressDlg upgrade(App(), choose.File(), choose.Info());
    EXPECT_EQ(Child<QLabel>(upgrade, "labelFileRevision")->text(), QStringLiteral("D.5"));
    EXPECT_EQ(Child<QLabel>(upgrade, "labelMarqueeRevision")->text(), QStringLiteral("C.3"));
    EXPECT_EQ(upgrade.StatusText(), QStringLiteral("Press Continue button to load the firmware"));
    Snap(upgrade, "execprogress");
    // Continue writes the firmware. The marquee then reports D.5 in place of C.3, and the cancel
    // button becomes OK.
    ASSERT_TRUE(upgrade.Continue()) << Joined(Shown());
    EXPECT_EQ(upgrade.StatusText(), QStringLiteral("Firmware written to Marquee successfully."));
    EXPECT_EQ(Child<QPushButton>(upgrade, "buttonCancel")->text(), QStringLiteral("OK"));
    CCommInterface comm;
    EXPECT_EQ(comm.ReadMarqueeInfo()->FirmwareVersionText(), QStringLiteral("D.5"));

    // A name outside the rule shows no revision.
    upgrade.SetFile(m_test.Path(QStringLiteral("firmware.hex")));
    EXPECT_EQ(Child<QLabel>(upgrade, "labelFileRevision")->text(), QStringLiteral("Unknown"));
}

TEST_F(OnlineDialogsTest, ThePlcDriverUploadNeedsABoxAndSendsTheDriver)
{
    RunningSim sim({});
    UseSim(sim);
    OpenProject(kOndrel, 0, 0);
    CUploadPlcDriverDlg dialog(App());
    Snap(dialog, "uploadplcdriver");
    // With neither driver box ticked, accept refuses and asks for a selection.
    dialog.SetSelection(false, false);
    dialog.accept();
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Select PLC driver to upload.")});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    m_test.Ui().Clear();
    // Ticking the first box alone is enough to send a driver, which the marquee then reports by
    // its driver id.
    dialog.SetSelection(true, false);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << Joined(Shown());
    EXPECT_TRUE(dialog.StatusText().endsWith(QStringLiteral(" PLC driver  :")));
    CCommInterface comm;
    EXPECT_EQ(comm.ReadMarqueeInfo()->Plc1DriverId(), (std::array<quint8, 2>{0x10, 0x01}));
}

TEST_F(OnlineDialogsTest, TheProgressWindowRunsItsOperationOnceAndClosesItself)
{
    int runs = 0;
    QString statusWhileRunning;
    // The operation lambda moves the bar to 40 and records the status text while it runs. Run must
    // call it exactly once and accept the dialog when it returns true.
    COnlineOperationDlg progress(QStringLiteral("Setting Group and Unit Number on the Marquee..."),
                                 [&](CCommInterface&, CTextProgressCtrl& bar) {
                                     ++runs;
                                     bar.SetPos(40);
                                     statusWhileRunning = progress.StatusText();
                                     // Shown already: a picture without hiding it, which would end the run.
                                     if (const QByteArray folder = qgetenv("VELLIX_SCREENSHOT_DIR"); !folder.isEmpty()) {
                                         QTest::qWait(300);
                                         progress.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/onlineoperation.png"));
                                     }
                                     return true;
                                 });
    EXPECT_TRUE(progress.Run());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(statusWhileRunning, QStringLiteral("Setting Group and Unit Number on the Marquee..."));
    EXPECT_EQ(progress.result(), QDialog::Accepted);
}

}  // namespace
