// The editor's command layer against the simulated marquee, over TCP and over
// a serial line, with the simulator's faults.
#include <QDir>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "comm/clockrecord.h"
#include "comm/comminterface.h"
#include "comm/marqueeinfo.h"
#include "comm/tagvaluerecords.h"
#include "messages/bzmsg.h"
#include "platform/plcdriverfile.h"
#include "project/marqueegroups.h"
#include "nullmodemcable.h"
#include "simprocess.h"
#include "tags/fixedplcdriverhost.h"
#include "tags/tagdatabase.h"
#include "testsupport.h"

namespace {

// A project-attributes style image: LE16 length, body, checksum (the command
// layer fills the length and checksum).
QByteArray AttributesImage()
{
    // Only bytes 2 through 61 are compared after the round trip, so the first two bytes (length)
    // and the last two (checksum) may be rewritten by the command layer; setting byte 0 to 64
    // gives the low byte of the length as the image's size.
    QByteArray image(64, '\0');
    image[0] = 64;
    image[2] = 1;
    image[46] = 2;
    return image;
}

// Each test gets its own TestApplication through m_test, and every CCommInterface made here takes
// its link and address from that application's settings, so a test must set the mode and address
// before a helper builds its interface.
class CommSimTest : public ::testing::Test {
protected:
    // Points the application at a simulator over TCP.
    void UseTcp(const RunningSim& sim)
    {
        // Loopback and the simulator's own port; the simulator must already be running, since its
        // port is read here.
        App().SetCommMode(CommMode::Ethernet);
        App().SetEthernetAddress({127, 0, 0, 1});
        App().SetEthernetPort(sim.Port());
    }
    // Every command family once, through the link the application is set to.
    void ExerciseCommands()
    {
        CCommInterface comm;

        const std::optional<MarqueeInfo> info = comm.ReadMarqueeInfo();
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->TypeCode(), 209);
        // On a fresh simulator nothing is stored yet, so all user memory is free; the driver
        // upload at the end must make free memory drop below the total.
        EXPECT_EQ(info->FreeMemory(), info->TotalUserMemory());

        // The write sequence begins with a start-of-write and a memory clear, so the listings
        // below see only the messages this helper writes.
        EXPECT_TRUE(comm.StartOfWrite());
        EXPECT_TRUE(comm.ClearMemory());
        ASSERT_TRUE(comm.WriteProjectAttributes(AttributesImage()));
        const QString attributesFile = m_test.Path(QStringLiteral("read.$mq"));
        // The read lands in a file, which is then read back whole for the comparison below.
        ASSERT_TRUE(comm.ReadProjectAttributes(attributesFile));
        // The record comes back with its length and checksum filled in.
        EXPECT_EQ(ReadWholeFile(attributesFile).mid(2, 60), AttributesImage().mid(2, 60));

        // For 4 May 2026 the date text is month, day and two-digit year, so 5, 4 and 2026 give
        // "05/04/26".
        const QByteArray clock = ClockRecord::FromDateTime(QDateTime(QDate(2026, 5, 4), QTime(7, 8, 9)), true).Bytes();
        ASSERT_TRUE(comm.SetClock(clock));
        const std::optional<QByteArray> readClock = comm.ReadClock();
        ASSERT_TRUE(readClock.has_value());
        EXPECT_EQ(ClockRecord::Parse(*readClock)->DateText(), QStringLiteral("05/04/26"));

        CTagDatabase tags;
        CBZMsg message;
        message.number = 12;
        message.activeText.SetText("LINE 3 STOPPED");
        ASSERT_TRUE(comm.WriteMessage(message, false, tags));
        CBZMsg powerUp;
        powerUp.type = MSG_TYPE_POWER_UP;
        powerUp.number = 1;
        powerUp.activeText.SetText("READY");
        ASSERT_TRUE(comm.WriteMessage(powerUp, true, tags));
        // The ordinary listing holds message 12 only, and the power-up listing reports the
        // power-up message written with number 1 as 65001.
        EXPECT_EQ(comm.ListMessages(false), std::optional<std::vector<quint16>>(std::vector<quint16>{12}));
        EXPECT_EQ(comm.ListMessages(true), std::optional<std::vector<quint16>>(std::vector<quint16>{65001}));
        const std::optional<QByteArray> image = comm.ReadMessage(12);
        ASSERT_TRUE(image.has_value());
        EXPECT_TRUE(image->contains("LINE 3 STOPPED"));
        ASSERT_TRUE(comm.DeleteMessage(12));
        // After the delete the listing is an empty vector rather than no value, which tells an
        // empty marquee apart from a failed read.
        EXPECT_EQ(comm.ListMessages(false), std::optional<std::vector<quint16>>(std::vector<quint16>{}));

        CTagList level;
        level.index = 1;
        level.name = QStringLiteral("LEVEL");
        level.tagType = TAG_TYPE_INTERNAL;
        level.dataType = UNSIGNED_INT_16;
        level.hasInitialValue = true;
        // Four value bytes, low byte first; a 16-bit tag reads back as its first two, as the SPEED
        // check below shows with 0x34, 0x12.
        level.initialValue = {7, 0, 0, 0};
        tags.Append(level);
        CFixedPlcDriverHost noPlc({0, 0}, 0);
        ASSERT_TRUE(comm.WriteTagDatabase(tags, noPlc));
        const QString tagImage = m_test.Path(QStringLiteral("read.$ap"));
        ASSERT_TRUE(comm.ReadTagDatabase(tagImage));
        EXPECT_TRUE(ReadWholeFile(tagImage).contains("LEVEL"));

        // A marquee numbered 1 and a group numbered 2 that lists marquee 1; both must come back,
        // so the count is 2.
        CMarqueeGroups groups;
        groups.Append(CMarqueeComGroup::Marquee(1, QStringLiteral("PRESS 1"), CMarqueeComInfo()));
        groups.Append(CMarqueeComGroup::Group(2, QStringLiteral("PRESSES"), {1}));
        ASSERT_TRUE(comm.WriteGroups(groups));
        const std::optional<CMarqueeGroups> readGroups = comm.ReadGroups();
        ASSERT_TRUE(readGroups.has_value());
        EXPECT_EQ(readGroups->Count(), 2);

        const std::optional<QByteArray> test = comm.TestMemory(3);
        ASSERT_TRUE(test.has_value());
        // Only the first byte of the memory test's answer is checked, and it must be zero.
        EXPECT_EQ(test->left(1), QByteArray(1, '\0'));
        EXPECT_EQ(comm.ReadPlcStatus(), std::optional<quint16>(0));
        EXPECT_TRUE(comm.CopyRamToFlash());
        EXPECT_TRUE(comm.CopyFlashToRam());
        EXPECT_TRUE(comm.WarmStart());
        EXPECT_TRUE(comm.ReadIdentification(103).has_value());

        // A PLC driver upload shows in the marquee's information.
        const QString driver = m_test.Path(QStringLiteral("MODRTU_A1"));
        // The file is written with the ".vdr" extension, while the upload gets the path without it
        // and the extension as a separate argument; its two identifier bytes must reappear as the
        // driver identifier of PLC slot 1, chosen by SetPlcNum(1), and its 700-byte body uses up
        // user memory.
        WriteWholeFile(driver + QStringLiteral(".vdr"), PlcDriverFile{0x10, 0x01, 'A', 1, QByteArray(700, 'd')}.Bytes());
        comm.Connection().SetPlcNum(1);
        // A return of 0 is the upload's success.
        EXPECT_EQ(comm.Connection().UploadDriverExecToPanel(driver, nullptr, true, QStringLiteral(".vdr"), 0), 0);
        const std::optional<MarqueeInfo> after = comm.ReadMarqueeInfo();
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(after->Plc1DriverId(), (std::array<quint8, 2>{0x10, 0x01}));
        EXPECT_LT(after->FreeMemory(), after->TotalUserMemory());
        // Any error the command layer displayed during the whole sequence fails the test, and the
        // displayed texts are printed with the failure.
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();
    }

    void ExerciseValuesAttributesAndAddresses()
    {
        CCommInterface comm;

        // Tag values: the database image names a word tag 3; 55 writes it, 85/56 monitor it.
        CTagDatabase tags;
        CTagList word;
        word.index = 3;
        word.name = QStringLiteral("SPEED");
        word.tagType = TAG_TYPE_INTERNAL;
        word.dataType = UNSIGNED_INT_16;
        word.hasInitialValue = true;
        word.initialValue = {0x34, 0x12, 0, 0};
        tags.Append(word);
        CFixedPlcDriverHost noPlc({0, 0}, 0);
        ASSERT_TRUE(comm.WriteTagDatabase(tags, noPlc));
        // With no tags named, every record in the database image is read, and its value width
        // comes from the tag list; the single tag gives one record holding its initial word.
        const std::optional<std::vector<TagValueRecord>> initial = comm.ReadTagValueRecords({}, TagValueWidthsOf(tags));
        ASSERT_TRUE(initial.has_value());
        ASSERT_EQ(initial->size(), 1u);
        EXPECT_EQ(initial->front().value, B({0x34, 0x12}));
        // The request carries the tag's index 3 and the new word 0x5678, low byte first, and
        // reading the values back must return the same five bytes.
        ASSERT_TRUE(comm.WriteTagValue(B({1, 0, 3, 0x78, 0x56})));
        ASSERT_TRUE(comm.MonitorRegisters(B({1, 3, 0})).has_value());
        EXPECT_EQ(comm.ReadTagValues(B({1, 0, 3})), std::optional<QByteArray>(B({1, 0, 3, 0x78, 0x56})));

        // PLC attributes go without the file header and come back behind the driver's identifiers.
        const QString attributes = m_test.Path(QStringLiteral("plant.atr"));
        // Thirty-two zero bytes stand before the text, and only the text is checked in the
        // read-back file.
        WriteWholeFile(attributes, QByteArray(32, '\0') + QByteArray("SLAVE 1 9600 8N1"));
        ASSERT_TRUE(comm.WritePlcAttributes(1, attributes));
        const QString readBack = m_test.Path(QStringLiteral("plant.$tr"));
        ASSERT_TRUE(comm.ReadPlcAttributes(1, readBack));
        EXPECT_TRUE(ReadWholeFile(readBack).contains("SLAVE 1 9600 8N1"));

        ASSERT_TRUE(comm.WriteEthernetText("192.168.1.50"));
        EXPECT_TRUE(comm.ReadIdentification(103).has_value());
        EXPECT_TRUE(comm.ReadIdentification(119).has_value());
        ASSERT_TRUE(comm.WriteEthernetOption(1, QByteArray(16, '\x01')));
        ASSERT_TRUE(comm.WriteFile(QByteArray(450, 'f')));
        ASSERT_TRUE(comm.SendFileCommand(2));
        EXPECT_TRUE(comm.FirmwareStep(62, {}));

        // A new group and unit: the marquee answers the new address only.
        ASSERT_TRUE(comm.SetGroupAndUnit(0x2005));
        App().SetGroupAndUnit(0x2005);
        // The address is taken from the settings for every command.
        EXPECT_TRUE(comm.ReadMarqueeInfo().has_value()) << Shown().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();
    }

    CCorvelMarqueeApp& App() { return m_test.App(); }
    QStringList Shown() { return m_test.Ui().ShownTexts(); }

    // The fixture's application and its recorded UI, rebuilt for every test.
    TestApplication m_test;
};

TEST_F(CommSimTest, EveryKindOfCommandRoundTripsOverTcp)
{
    // A port of 0 is taken as a simulator that did not start, and the test stops there.
    RunningSim sim({});
    ASSERT_NE(sim.Port(), 0);
    UseTcp(sim);
    ExerciseCommands();
    ExerciseValuesAttributesAndAddresses();
}

// A marquee paced as a UART answers every command the same, only at its pace.
TEST_F(CommSimTest, EveryKindOfCommandRoundTripsAtALinePace)
{
    // The simulator paces its replies at the given line rate, and the same helpers must pass
    // unchanged.
    RunningSim sim({QStringLiteral("--baud"), QStringLiteral("2000000")});
    ASSERT_NE(sim.Port(), 0);
    UseTcp(sim);
    ExerciseCommands();
    ExerciseValuesAttributesAndAddresses();
}

TEST_F(CommSimTest, EveryKindOfCommandTravelsOverASerialLine)
{
    // Both ends of the cable must be open before the simulator is pointed at the marquee side.
    NullModemCable cable;
    ASSERT_TRUE(cable.EditorSide().IsOpen() && cable.MarqueeSide().IsOpen());
    // The slave ends stay open through the sides the test holds.
    RunningSim sim({"--serial", cable.MarqueeSide().DeviceName()});
    // Waiting for the simulator to report its serial end open keeps the first command from being
    // sent before anything is listening.
    ASSERT_TRUE(sim.WaitForOutput("serial on"));
    App().SetCommMode(CommMode::Serial);
    App().SetSerialPortName(cable.EditorSide().DeviceName());
    ExerciseCommands();
    ExerciseValuesAttributesAndAddresses();
}

TEST_F(CommSimTest, TheQZEtherCardReachesItsPanelOverTcp)
{
    RunningSim sim({});
    ASSERT_NE(sim.Port(), 0);
    App().SetCommMode(CommMode::QZEther);
    // With QZEther chosen but no module handed over, the command fails and shows only the C45
    // error.
    CCommInterface refused;
    refused.SetUseQZEther(true);
    EXPECT_FALSE(refused.ReadMarqueeInfo().has_value());
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Error C45: QZEther dll not initialized.")});

    int module = 0;  // stands for the configuration library's context
    CCommInterface comm;
    comm.SetUseQZEther(true);
    comm.SetQZEtherModule(&module);
    comm.SetQZEtherAddress(QStringLiteral("127.0.0.1"), sim.Port());
    EXPECT_TRUE(comm.ReadMarqueeInfo().has_value());
}

TEST_F(CommSimTest, InjectedFaultsBecomeTheirMessages)
{
    // Each case starts a simulator with one fault option and expects the first displayed text to
    // begin with that fault's error; a prefix match lets further detail follow the message.
    const struct {
        QStringList options;
        const char* message;
    } cases[] = {
        {{"--fail-command", "18", "--status", "16"}, "Error C36: Incorrect Communication Packet  (Image not found)."},
        {{"--corrupt-checksum"}, "Error C27:  Incorrect Communication Packet  (Checksum Error)."},
        {{"--drop-after", "5"}, "Error C52: Error in transmitting data."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        RunningSim sim(c.options);
        ASSERT_NE(sim.Port(), 0);
        UseTcp(sim);
        // The recorded texts are cleared for each case, so first() is this case's error and not
        // one left from an earlier case.
        m_test.Ui().Clear();
        CCommInterface comm;
        EXPECT_FALSE(comm.ReadMarqueeInfo().has_value());
        ASSERT_FALSE(Shown().isEmpty());
        EXPECT_TRUE(Shown().first().startsWith(QString::fromLatin1(c.message))) << Shown().first().toStdString();
    }
}

TEST_F(CommSimTest, ASilentMarqueeTimesOutAndAnAbortEndsTheWait)
{
    // The reply delay is longer than the command layer waits, so the first WarmStart ends in the
    // time-out error.
    RunningSim sim({"--delay-ms", "4000"});
    ASSERT_NE(sim.Port(), 0);
    UseTcp(sim);
    {
        CCommInterface comm;
        EXPECT_FALSE(comm.WarmStart());
        ASSERT_FALSE(Shown().isEmpty());
        EXPECT_TRUE(Shown().first().startsWith(QStringLiteral("Error C28: Incorrect Communication Packet  (Time Out Error).")));
    }
    m_test.Ui().Clear();
    CCommInterface comm;
    // The wait keeps the event loop running, so the abort comes through it.
    QTimer::singleShot(200, [&comm] { comm.Abort(); });
    EXPECT_FALSE(comm.WarmStart());
    ASSERT_FALSE(Shown().isEmpty());
    EXPECT_TRUE(Shown().first().startsWith(QStringLiteral("User aborted communication."))) << Shown().first().toStdString();
}

}  // namespace
