// The on-line operations against the simulated marquee, through the core and
// through "vellix marquee": tag values, memory test, group and unit,
// Ethernet set-up, firmware upgrade and PLC driver upload.
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "comm/ethernetsetup.h"
#include "comm/firmwareupgrade.h"
#include "comm/groupunitchange.h"
#include "comm/memorytest.h"
#include "comm/plcdriverupload.h"
#include "comm/tagmonitorpoller.h"
#include "comm/tagvaluewrite.h"
#include "marqueetransferfixture.h"
#include "tags/tagdatabase.h"

namespace {

// Builds an internal tag with the given index, name and data type; the character count is passed
// only for string tags, such as the 8-character BATCH tag below.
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

// Intel HEX with one data record that holds "REV D.5", then the end record.
const QByteArray kFirmwareD5 = ":0700000052455620442E3545\n:00000001FF\n";

// Fixture for the on-line tests: each test starts a simulated marquee, points the application at
// it with UseSim, and then drives it through the core classes or through the command-line tool
// built by Tool.
class OnlineSimTest : public MarqueeTransferTest {
protected:
    // A project with a word, a signed byte and a string tag, saved, and written into the marquee.
    void ProgramTheMarquee(const RunningSim& sim)
    {
        // The sim must be selected before OpenProject and Write, because the write goes over that
        // connection.
        UseSim(sim);
        OpenProject(kOndrel, 1, 0);
        App().Tags().Append(InternalTag(1, QStringLiteral("SPEED"), UNSIGNED_INT_16));
        App().Tags().Append(InternalTag(2, QStringLiteral("OFFSET"), SIGNED_INT_8));
        App().Tags().Append(InternalTag(3, QStringLiteral("BATCH"), ASCII_STRING, 8));
        // Both flags are raised so that the write and the save treat the three new tags as unsaved
        // changes.
        App().TagsModified = App().MessagesModified = true;
        // Queues a No answer for a question the write may ask, so that the write runs without a
        // user.
        m_test.Ui().QueueAnswers({MessageBoxButton::No});
        ASSERT_TRUE(Write().success) << Joined(Shown());
        ASSERT_TRUE(App().SaveProject());
        // Clears what the write showed, so that later checks of Shown() see only messages from the
        // test itself.
        m_test.Ui().Clear();
    }

    // The tool reaches the sim over TCP on the local host at the port the sim reports; a sim on
    // another port gives another connection string.
    QString Connection(const RunningSim& sim) const { return QStringLiteral("tcp:127.0.0.1:%1").arg(sim.Port()); }

    ToolResult Tool(const RunningSim& sim, QStringList arguments)
    {
        // The subcommand and its arguments sit between the fixed leading options and the trailing
        // connection option, so every tool run in these tests targets the given sim.
        return RunTool(QStringList{QStringLiteral("--yes"), QStringLiteral("marquee")} + arguments +
                       QStringList{QStringLiteral("--connection"), Connection(sim)});
    }

    // Writes the bytes into a file in the test's folder and returns the path, which the firmware
    // commands then read.
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        // The path is taken from the test's own folder.
        const QString path = m_test.Path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

// Values are written through the core and then polled back; the values come back in the order of
// the tags vector, which is why index 0 is SPEED, index 1 is OFFSET and index 2 is BATCH.
TEST_F(OnlineSimTest, AWrittenValueComesBackFromTheMonitorThroughTheCore)
{
    RunningSim sim({});
    ProgramTheMarquee(sim);
    CCommInterface comm;
    // MonitoredTag::Of dereferences the lookup result, so these tags must exist; ProgramTheMarquee
    // has just added them.
    const MonitoredTag speed = MonitoredTag::Of(*App().Tags().FindTagByName(QStringLiteral("SPEED")));
    const MonitoredTag offset = MonitoredTag::Of(*App().Tags().FindTagByName(QStringLiteral("OFFSET")));
    const MonitoredTag batch = MonitoredTag::Of(*App().Tags().FindTagByName(QStringLiteral("BATCH")));
    ASSERT_TRUE(WriteTagValueText(comm, speed, QStringLiteral("1234")));
    ASSERT_TRUE(WriteTagValueText(comm, offset, QStringLiteral("-5")));
    ASSERT_TRUE(WriteTagValueText(comm, batch, QStringLiteral("LOT 42")));
    CTagMonitorPoller poller(comm);
    std::vector<MonitoredValue> values;
    const std::vector<MonitoredTag> tags{speed, offset, batch};
    // Polling needs the project that ProgramTheMarquee wrote into the marquee.
    ASSERT_TRUE(poller.Poll(tags, true, values));
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(speed.ValueText(values[0].value), QStringLiteral("1234"));
    EXPECT_EQ(offset.ValueText(values[1].value), QStringLiteral("-5"));
    EXPECT_EQ(batch.ValueText(values[2].value), QStringLiteral("LOT 42"));
    // Registration is ended before the last check, so that any message raised by the ending also
    // has to be absent from Shown().
    ASSERT_TRUE(poller.EndRegistration());
    EXPECT_TRUE(Shown().isEmpty()) << Joined(Shown());
}

TEST_F(OnlineSimTest, AValueSetWithSetTagComesBackFromMonitor)
{
    RunningSim sim({});
    ProgramTheMarquee(sim);
    // The project is closed after taking its file name, so each tool run loads the saved file
    // rather than the open one.
    const QString project = ProjectFile();
    ASSERT_TRUE(App().CloseProject());
    const ToolResult set =
        Tool(sim, {QStringLiteral("set-tag"), QStringLiteral("--project"), project, QStringLiteral("SPEED"), QStringLiteral("4321")});
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    EXPECT_EQ(set.out, QStringLiteral("done\n"));
    ASSERT_EQ(Tool(sim, {QStringLiteral("set-tag"), QStringLiteral("--project"), project, QStringLiteral("BATCH"),
                         QStringLiteral("A-7")})
                  .exitCode,
              0);

    // With --count 2 the monitor prints two lines, each with a time stamp, a tab, then the values
    // in the order the tags were named.
    const ToolResult monitor = Tool(sim, {QStringLiteral("monitor"), QStringLiteral("--project"), project,
                                          QStringLiteral("SPEED"), QStringLiteral("BATCH"), QStringLiteral("--count"),
                                          QStringLiteral("2"), QStringLiteral("--interval"), QStringLiteral("10")});
    ASSERT_EQ(monitor.exitCode, 0) << monitor.err.toStdString();
    // The trailing newline is trimmed so that splitting yields exactly the two sample lines.
    const QStringList lines = monitor.out.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << monitor.out.toStdString();
    for (const QString& line : lines)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[ 0-9]\\d:\\d\\d:\\d\\d \\d\\d-\\d\\d-\\d\\d\\t4321\\tA-7$"))
                        .match(line)
                        .hasMatch())
            << line.toStdString();

    // A value the tag cannot hold, and a tag the project lacks, are refused before anything is sent.
    const ToolResult tooBig =
        Tool(sim, {QStringLiteral("set-tag"), QStringLiteral("--project"), project, QStringLiteral("OFFSET"), QStringLiteral("300")});
    // Exit code 2 marks input refused before contact; OFFSET is a signed 8-bit tag, so 300 lies
    // outside -128 to 127.
    EXPECT_EQ(tooBig.exitCode, 2);
    EXPECT_TRUE(tooBig.err.contains(QStringLiteral("Value is not within range."))) << tooBig.err.toStdString();
    const ToolResult tooLong = Tool(sim, {QStringLiteral("set-tag"), QStringLiteral("--project"), project,
                                          QStringLiteral("BATCH"), QStringLiteral("123456789")});
    // "123456789" has nine characters, one more than the 8 that BATCH holds, and the message
    // reports that 8.
    EXPECT_EQ(tooLong.exitCode, 2);
    EXPECT_TRUE(tooLong.err.contains(QStringLiteral("Length of string exceeded.\nAvailable length is 8.")));
    // A tag name missing from the project is refused with the same input-error code 2.
    EXPECT_EQ(Tool(sim, {QStringLiteral("monitor"), QStringLiteral("--project"), project, QStringLiteral("NOSUCH")}).exitCode, 2);

    // A marquee that refuses the value request ends monitoring with the failure.
    RunningSim refusing({QStringLiteral("--fail-command"), QStringLiteral("56"), QStringLiteral("--status"), QStringLiteral("16")});
    // This sim fails the value request, so the tool returns 1, the code for a marquee failure, and
    // prints no sample.
    const ToolResult failed =
        Tool(refusing, {QStringLiteral("monitor"), QStringLiteral("--project"), project, QStringLiteral("SPEED")});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.out, QString());
    EXPECT_TRUE(failed.err.contains(QStringLiteral("Error C36"))) << failed.err.toStdString();
}

TEST_F(OnlineSimTest, TheHundredAndFirstMonitoredTagIsRefusedOnTheCommandLine)
{
    RunningSim sim({});
    // No marquee write is needed: the monitor limit is checked from the project before anything is
    // sent.
    UseSim(sim);
    OpenProject(kOndrel, 0, 0);
    QStringList arguments{QStringLiteral("monitor"), QStringLiteral("--project"), ProjectFile(), QStringLiteral("--count"),
                          QStringLiteral("1")};
    // Adds 101 byte tags named T1 to T101, and names each of them on the command line.
    for (quint32 index = 1; index <= 101; ++index) {
        App().Tags().Append(InternalTag(index, QStringLiteral("T%1").arg(index), UNSIGNED_INT_8));
        arguments << QStringLiteral("T%1").arg(index);
    }
    App().TagsModified = true;
    ASSERT_TRUE(App().SaveProject());
    ASSERT_TRUE(App().CloseProject());
    const ToolResult refused = Tool(sim, arguments);
    // 101 named tags exceed the limit of 100 and are refused with the input-error code.
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Maximum 100 tags can be monitored at a time."))) << refused.err.toStdString();
    // Dropping T101 leaves exactly 100 tags, which is the largest count accepted.
    arguments.removeLast();
    const ToolResult hundred = Tool(sim, arguments);
    EXPECT_EQ(hundred.exitCode, 0) << hundred.err.toStdString();
    // With --count 1 there is one line: the time stamp plus 100 values gives 101 tab-separated
    // fields.
    EXPECT_EQ(hundred.out.trimmed().split(QLatin1Char('\t')).size(), 101);
}

TEST_F(OnlineSimTest, TestKindThreeCoversBothMemories)
{
    // Only the flash of this sim is set to fail.
    RunningSim sim({QStringLiteral("--memory-fault"), QStringLiteral("flash")});
    UseSim(sim);
    CCommInterface comm;
    // Kind 1 passes despite the flash fault, so it does not test flash; kind 3 reports the flash
    // failure.
    EXPECT_EQ(memorytest::Run(comm, 1), memorytest::Result::Passed);
    EXPECT_EQ(memorytest::Run(comm, 3), memorytest::Result::FlashFailed);

    // Asking for both --ram and --flash runs kind 3, as the "kind 3" output line shows, and the
    // failure gives exit code 1.
    const ToolResult both = Tool(sim, {QStringLiteral("memtest"), QStringLiteral("--ram"), QStringLiteral("--flash")});
    EXPECT_EQ(both.exitCode, 1);
    EXPECT_EQ(both.out, QStringLiteral("kind 3: failed\n"));
    EXPECT_TRUE(both.err.contains(QStringLiteral("Error C25:  Testing Flash - failed."))) << both.err.toStdString();
    const ToolResult ram = Tool(sim, {QStringLiteral("memtest"), QStringLiteral("--ram")});
    EXPECT_EQ(ram.exitCode, 0);
    EXPECT_TRUE(ram.err.contains(QStringLiteral("MemoryTest - passed.")));
    // Giving neither memory type is an input error with exit code 2.
    const ToolResult none = Tool(sim, {QStringLiteral("memtest")});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(none.err.contains(QStringLiteral("Select atleast one of the types")));
}

TEST_F(OnlineSimTest, GroupZeroUnitZeroIsRefusedAndTheNewAddressIsBroadcast)
{
    RunningSim sim({});
    UseSim(sim);
    // Unit 0 is refused with code 2 before any command reaches the marquee.
    const ToolResult refused = Tool(sim, {QStringLiteral("group-unit"), QStringLiteral("0"), QStringLiteral("0")});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Error M31: Unit Number must not be zero.")));

    // The marquee answers group 1 unit 1; the broadcast reaches it all the same.
    App().SetGroupAndUnit(groupunitchange::AddressOf(7, 9));
    CCommInterface comm;
    ASSERT_TRUE(groupunitchange::Apply(App(), comm, 3, 12));
    // The new address is stored in the application as group 3 in the high byte and unit 12 (0x0C)
    // in the low byte, giving 0x300C.
    EXPECT_EQ(App().GroupAndUnit(), 0x300C);
    // A read at the new address succeeds, so the marquee took group 3 unit 12.
    EXPECT_TRUE(comm.ReadMarqueeInfo().has_value()) << Joined(Shown());

    // Through the tool, addressed to a unit that is not the marquee's.
    const ToolResult moved = RunTool({QStringLiteral("marquee"), QStringLiteral("group-unit"), QStringLiteral("2"),
                                      QStringLiteral("5"), QStringLiteral("--connection"), Connection(sim),
                                      QStringLiteral("--group"), QStringLiteral("9"), QStringLiteral("--unit"),
                                      QStringLiteral("9")});
    ASSERT_EQ(moved.exitCode, 0) << moved.err.toStdString();
    EXPECT_TRUE(moved.err.contains(
        QStringLiteral("Group and Unit number on the Corvel Marquee have been changed successfully.")));
    // 0x2005 is group 2 unit 5, where the tool just moved the marquee.
    App().SetGroupAndUnit(0x2005);
    EXPECT_TRUE(comm.ReadMarqueeInfo().has_value());
    // The old address 0x300C no longer reaches the marquee, so this read fails.
    App().SetGroupAndUnit(0x300C);
    // Earlier messages are cleared before the failing read.
    m_test.Ui().Clear();
    EXPECT_FALSE(comm.ReadMarqueeInfo().has_value());
}

TEST_F(OnlineSimTest, StaticEthernetSettingsAreSetAndReadBack)
{
    RunningSim sim({});
    UseSim(sim);
    CCommInterface comm;
    CEthernetSetup setup(App(), comm);
    int seconds = 0;
    // The one-second wait is replaced by a counter, so the test neither sleeps nor loses the count
    // of waits.
    setup.SetSecondWait([&seconds] { ++seconds; });
    // false selects static mode; the arguments are the IP address, subnet mask and gateway, in
    // that order.
    ASSERT_TRUE(setup.Change(false, {10, 1, 0, 3}, {255, 255, 255, 0}, {10, 1, 0, 254}));
    // A static change waits 15 seconds in all.
    EXPECT_EQ(seconds, 15);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Ethernet settings successfully configured.")});

    // Without mode options the ethernet command only reads the settings back; they show the static
    // values just set.
    const ToolResult read = Tool(sim, {QStringLiteral("ethernet")});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    EXPECT_EQ(read.out, QStringLiteral("MAC Address:\t00-50-C2-5A-10-01\nMode:\tStatic\nIP Address:\t10.1.0.3\n"
                                       "Subnet Mask:\t255.255.255.0\nGateway:\t10.1.0.254\n"));
    const ToolResult zero =
        Tool(sim, {QStringLiteral("ethernet"), QStringLiteral("--static"), QStringLiteral("0.0.0.0"),
                   QStringLiteral("255.0.0.0"), QStringLiteral("10.0.0.1")});
    EXPECT_EQ(zero.exitCode, 2);
    EXPECT_TRUE(zero.err.contains(QStringLiteral("Please enter a valid IP address.")));
}

TEST_F(OnlineSimTest, AQuorraFirmwareUpgradeSendsNeitherSixtyTwoNorSixtyThree)
{
    // Execute boot or its end would fail the upgrade on this marquee.
    for (const char* refused : {"62", "63"}) {
        SCOPED_TRACE(refused);
        // Type 210 is the Quorra V2, the same type that panel_test names "Quorra Smart Marquee
        // V2".
        RunningSim sim({QStringLiteral("--type"), QStringLiteral("210"), QStringLiteral("--fail-command"),
                        QString::fromLatin1(refused), QStringLiteral("--status"), QStringLiteral("16")});
        UseSim(sim);
        // The device type is set to match the sim's, so the upgrade takes the Quorra path.
        App().SetDeviceType(kQuorraV2);
        m_test.Ui().Clear();
        // The file holds firmware revision D.5, while the sim reports C.3 before the upgrade.
        const QString file = WriteFile(QStringLiteral("QUORRA_D5.hex"), kFirmwareD5);
        CCommInterface comm;
        CFirmwareUpgrade upgrade(App(), comm);
        int seconds = 0;
        // Counts the one-second waits instead of sleeping; the Quorra upgrade waits 50 of them.
        upgrade.SetSecondWait([&seconds] { ++seconds; });
        // Check must run before Run; it reads the marquee's current revision.
        ASSERT_TRUE(upgrade.Check(file)) << Joined(Shown());
        EXPECT_EQ(upgrade.MarqueeRevisionText(), QStringLiteral("C.3"));
        ASSERT_TRUE(upgrade.Run(file)) << Joined(Shown());
        EXPECT_EQ(seconds, 50);
        EXPECT_EQ(Shown(), QStringList{QStringLiteral("Please power cycle the controller for new firmware to take effect.")});
        // After Run the marquee itself reports D.5.
        EXPECT_EQ(comm.ReadMarqueeInfo()->FirmwareVersionText(), QStringLiteral("D.5"));

        const ToolResult tool = Tool(sim, {QStringLiteral("firmware"), file, QStringLiteral("--finalize-seconds"),
                                           QStringLiteral("0")});
        ASSERT_EQ(tool.exitCode, 0) << tool.err.toStdString();
        // The same sim is reused in this loop pass, so the marquee already reports D.5 when the
        // tool runs.
        EXPECT_TRUE(tool.out.contains(QStringLiteral("File Revision\tD.5\nMarquee Revision\tD.5\n")));
        EXPECT_TRUE(tool.err.contains(QStringLiteral("Please power cycle the controller")));
    }
}

TEST_F(OnlineSimTest, AnOndrelFirmwareUpgradeGoesThroughExecuteBoot)
{
    // The default sim is the Ondrel model, which goes through execute boot during the upgrade.
    RunningSim sim({});
    UseSim(sim);
    const QString file = WriteFile(QStringLiteral("DARozired_D5.hex"), kFirmwareD5);
    const ToolResult upgraded = Tool(sim, {QStringLiteral("firmware"), file});
    ASSERT_EQ(upgraded.exitCode, 0) << upgraded.err.toStdString();
    // The revision lines show the file's D.5 next to the marquee's C.3 before the write.
    EXPECT_EQ(upgraded.out, QStringLiteral("File Revision\tD.5\nMarquee Revision\tC.3\n"
                                           "Firmware written to Marquee successfully.\n"));
    const ToolResult info = Tool(sim, {QStringLiteral("info")});
    // The info command confirms the new executive revision after the upgrade.
    EXPECT_TRUE(info.out.contains(QStringLiteral("Exec Software\tD.5"))) << info.out.toStdString();

    // Execute boot refused: nothing is written.
    RunningSim refusing({QStringLiteral("--fail-command"), QStringLiteral("62"), QStringLiteral("--status"), QStringLiteral("16")});
    // A marquee that fails execute boot makes the tool exit with 1 and the C54 error.
    const ToolResult failed = Tool(refusing, {QStringLiteral("firmware"), file});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("Error C54: Error in Execute Boot!"))) << failed.err.toStdString();

    // A project of another model is refused before anything is sent.
    OpenProject(kCorvel, 0, 0);
    ASSERT_TRUE(App().SaveProject());
    ASSERT_TRUE(App().CloseProject());
    const ToolResult other = Tool(sim, {QStringLiteral("firmware"), file, QStringLiteral("--project"), ProjectFile()});
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_TRUE(other.err.contains(QStringLiteral("Device connected is not a"))) << other.err.toStdString();
}

TEST_F(OnlineSimTest, ThePlcDriverIsUploadedAlone)
{
    RunningSim sim({});
    UseSim(sim);
    OpenProject(kOndrel, 0, 0);
    CCommInterface comm;
    // Progress texts go to the status sink instead of the user interface, so the test can check
    // their order.
    CPlcDriverUpload upload(App(), comm);
    QStringList status;
    upload.SetStatusSink([&status](const QString& text) { status << text; });
    // With neither driver chosen, Run fails and asks for a selection.
    EXPECT_FALSE(upload.Run(false, false));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Select PLC driver to upload.")});
    // The first argument chooses the first PLC driver.
    ASSERT_TRUE(upload.Run(true, false)) << Joined(Shown());
    EXPECT_EQ(status.first(), QStringLiteral("Getting Marquee information..."));
    EXPECT_TRUE(status.last().startsWith(QStringLiteral("Writing "))) << status.last().toStdString();
    EXPECT_TRUE(status.last().endsWith(QStringLiteral(" PLC driver  :")));
    // 0x10 0x01 is the serial driver of the Ondrel project.
    EXPECT_EQ(comm.ReadMarqueeInfo()->Plc1DriverId(), (std::array<quint8, 2>{0x10, 0x01}));

    ASSERT_TRUE(App().SaveProject());
    ASSERT_TRUE(App().CloseProject());
    // The marquee memory is cleared, so the driver identity read afterwards can only come from the
    // tool's upload.
    ASSERT_TRUE(comm.ClearMemory());
    // The tool takes the saved project file, so the project was saved and closed first.
    const ToolResult tool = Tool(sim, {QStringLiteral("upload-driver"), ProjectFile()});
    ASSERT_EQ(tool.exitCode, 0) << tool.err.toStdString();
    EXPECT_EQ(comm.ReadMarqueeInfo()->Plc1DriverId(), (std::array<quint8, 2>{0x10, 0x01}));
}

}  // namespace
