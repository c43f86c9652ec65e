// The command layer over an in-memory marquee: connecting per link, sending,
// waiting, and the numbered messages of failures.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <set>
#include <thread>

#include "app/corvelmarqueeapp.h"
#include "base/userinteraction.h"
#include "comm/comminterface.h"
#include "platform/recordingprogress.h"
#include "platform/scriptedcommchannel.h"
#include "testsupport.h"

namespace {

using namespace std::chrono_literals;

// Nonzero unit address for the fixture; the broadcast test switches to address 0 on purpose.
constexpr quint16 kUnit = 0x2005;

// Each test gets an application set to unit kUnit and serial port ttyTEST3, plus a CCommInterface
// wired to the scripted marquee with a list of the status texts it reports; message boxes are
// recorded by the test application and never shown.
class CommInterfaceTest : public ::testing::Test {
protected:
    CommInterfaceTest()
    {
        App().SetGroupAndUnit(kUnit);
        App().SetSerialPortName(QStringLiteral("ttyTEST3"));
        // The interface runs its exchanges over the shared scripted channel, so the marquee's
        // request log and open and close counters see each one.
        comm.Connection().SetChannel(marquee.Share());
        comm.SetStatusSink([this](const QString& text) { statusTexts.append(text); });
    }

    CCorvelMarqueeApp& App() { return m_test.App(); }
    QStringList Shown() { return m_test.Ui().ShownTexts(); }
    // Reads the icon of the most recent box, so at least one box must have been shown.
    unsigned LastShownType() { return m_test.Ui().Shown().back().type; }

    TestApplication m_test;
    CScriptedCommChannel marquee;
    CRecordingProgress bar;
    // Declaration order matters: bar and marquee are built before comm, which holds a pointer to
    // bar, and comm is destroyed first, so closing its link still reaches the marquee.
    CCommInterface comm{&bar};
    QStringList statusTexts;
};

TEST_F(CommInterfaceTest, ConnectSetsUpTheLinkOfEachMode)
{
    // Only the address of module matters, as the handle the EthernetModule link must carry.
    static int module = 0;
    struct Case {
        const char* what;
        CommMode mode;
        bool qzEther;
        CommLink link;
        QString ip;
        quint32 port;
    };
    const Case cases[] = {
        {"serial", CommMode::Serial, false, CommLink::SerialPort, {}, 0},
        {"ethernet", CommMode::Ethernet, false, CommLink::Ethernet, QStringLiteral("10.1.2.3"), 2101},
        {"lantronix", CommMode::Lantronix, false, CommLink::Lantronix, QStringLiteral("10.1.2.3"), 2101},
        {"local host", CommMode::LocalHost, false, CommLink::Ethernet, QStringLiteral("127.0.0.1"), 10001},
        {"NRX WiFi", CommMode::NrxWiFi, false, CommLink::Ethernet, QStringLiteral("192.168.4.1"), 10001},
        {"QZEther mode without the flag", CommMode::QZEther, false, CommLink::SerialPort, {}, 0},
        {"QZEther flag", CommMode::Serial, true, CommLink::EthernetModule, {}, 0},
    };
    // Each case uses a fresh channel and interface so the open count and request log start empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CScriptedCommChannel scripted;
        App().SetCommMode(c.mode);
        App().SetEthernetAddress({10, 1, 2, 3});
        App().SetEthernetPort(2101);
        CCommInterface connection;
        connection.Connection().SetChannel(scripted.Share());
        // QZEther use is a flag separate from the mode: the flag alone selects the EthernetModule
        // link, while the QZEther mode without it falls back to the serial port.
        connection.SetUseQZEther(c.qzEther);
        connection.SetQZEtherModule(&module);
        ASSERT_TRUE(connection.Connect());
        EXPECT_TRUE(connection.IsSetUp());
        // WarmStart reuses the link that Connect opened, which is why exactly one open is
        // expected.
        ASSERT_TRUE(connection.WarmStart());
        const CommEndpoint endpoint = scripted.LastEndpoint();
        EXPECT_EQ(endpoint.link, c.link);
        EXPECT_EQ(scripted.OpenCount(), 1);
        if (c.link == CommLink::SerialPort) {
            EXPECT_EQ(endpoint.portName, QStringLiteral("ttyTEST3"));
        }
        if (c.link == CommLink::EthernetModule) {
            EXPECT_EQ(endpoint.moduleHandle, &module);
        }
        if (!c.ip.isEmpty()) {
            EXPECT_EQ(endpoint.ipAddress, c.ip);
            EXPECT_EQ(endpoint.ipPort, c.port);
        }
        // The address reaches the marquee on every link.
        ASSERT_EQ(scripted.Requests().size(), 1u);
        EXPECT_EQ(scripted.Requests()[0].groupAndUnit, kUnit);
        EXPECT_EQ(scripted.Requests()[0].code, 4);
    }
    // No mode raises a message box.
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(CommInterfaceTest, ModemDialsOnceAndReportsTheOutcome)
{
    App().SetCommMode(CommMode::Modem);
    ASSERT_TRUE(comm.Connect());
    // Dialing reports its progress through the status sink, not through message boxes.
    EXPECT_EQ(statusTexts, (QStringList{QStringLiteral("Initializing modem..."), QStringLiteral("Modem connection established.")}));
    EXPECT_EQ(marquee.LastEndpoint().link, CommLink::Modem);
    ASSERT_TRUE(comm.WarmStart());
    EXPECT_EQ(marquee.Requests().at(0).groupAndUnit, kUnit);
    EXPECT_EQ(marquee.OpenCount(), 1);
}

TEST_F(CommInterfaceTest, FailedModemDialFailsButCountsAsSetUp)
{
    App().SetCommMode(CommMode::Modem);
    marquee.SetOpenFailure(kCommPortOpenFailed);
    // A failed dial returns false yet leaves the interface set up, and only a status text tells
    // the user.
    EXPECT_FALSE(comm.Connect());
    EXPECT_TRUE(comm.IsSetUp());
    EXPECT_EQ(statusTexts.last(), QStringLiteral("Modem connection could not be established."));
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(CommInterfaceTest, SerialPortThatDoesNotOpenIsReported)
{
    marquee.SetOpenFailure(kCommPortInUse);
    // Unlike a modem, a serial port that fails to open leaves the interface not set up and raises
    // an error box carrying the status number, 37 here.
    EXPECT_FALSE(comm.Connect());
    EXPECT_FALSE(comm.IsSetUp());
    EXPECT_EQ(Shown(), QStringList{QStringLiteral(
                           "Error C02: Communication port is being used by some other application, Access denied.\n"
                           "Error Code: 37")});
    EXPECT_EQ(LastShownType(), MessageBoxType::IconError);
}

TEST_F(CommInterfaceTest, QZEtherWithoutModuleIsRefused)
{
    comm.SetUseQZEther(true);
    // The fixture never calls SetQZEtherModule, so Connect refuses before anything is sent, with
    // an information box rather than an error box.
    EXPECT_FALSE(comm.Connect());
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Error C45: QZEther dll not initialized.")});
    EXPECT_EQ(LastShownType(), MessageBoxType::IconInformation);
    EXPECT_TRUE(marquee.Requests().empty());
}

TEST_F(CommInterfaceTest, FailedCommandIsReportedWithItsCode)
{
    // The marquee answers command 4 with status 6, which maps to the out-of-memory message C29.
    marquee.SetStatus(4, 6);
    EXPECT_FALSE(comm.WarmStart());
    EXPECT_EQ(Shown(), QStringList{QStringLiteral(
                           "Error C29: Marquee is out of memory;  \nPlease delete few messages and try again. \n"
                           "Error Code: 6")});
    // The result was taken.
    EXPECT_EQ(comm.Connection().GetCommErrorCode(), kCommResultTaken);
}

TEST_F(CommInterfaceTest, CommandThatCannotStartNamesTheCommand)
{
    ASSERT_TRUE(comm.Connect());
    // A reply capacity without a buffer is refused before anything is sent.
    EXPECT_FALSE(comm.SendCommand(4, false, nullptr, 0, nullptr, 10, nullptr));
    // The box names the command number when it is nonzero; 31 is the status for the bad arguments.
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Invalid argument type.\nCommand: 4\nError Code: 31")});
}

TEST_F(CommInterfaceTest, BroadcastNeverFailsAndShowsNothing)
{
    // Group and unit 0 addresses every marquee at once, so timeouts, error statuses and transmit
    // errors all count as success.
    App().SetGroupAndUnit(0);
    const int statuses[] = {kCommTimeOut, 6, kCommTransmitError};
    for (const int status : statuses) {
        marquee.SetStatus(4, status);
        EXPECT_TRUE(comm.WarmStart()) << status;
    }
    ASSERT_TRUE(comm.Connect());
    EXPECT_TRUE(comm.SendCommand(4, false, nullptr, 0, nullptr, 10, nullptr));
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(marquee.Requests().at(0).groupAndUnit, 0);
}

TEST_F(CommInterfaceTest, SetGroupAndUnitGoesToEveryMarquee)
{
    // The timeout scripted for command 99 does not fail SetGroupAndUnit, because its request goes
    // to address 0.
    marquee.SetStatus(99, kCommTimeOut);
    EXPECT_TRUE(comm.SetGroupAndUnit(0x3007));
    ASSERT_TRUE(comm.WarmStart());
    const auto requests = marquee.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].groupAndUnit, 0);
    // The new address 0x3007 travels high byte first as 30 07, unlike the little-endian fields of
    // a frame header.
    EXPECT_EQ(requests[0].payload, B({0x30, 0x07}));
    // The next command goes to the configured unit again.
    EXPECT_EQ(requests[1].groupAndUnit, kUnit);
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(CommInterfaceTest, ErrorBoxTextsForEveryStatus)
{
    // Texts that name the product are built from the branding, so the expectations follow it.
    const QString product = QString::fromUtf8(App().Branding().productName);
    struct Case {
        int status;
        int command;
        QString detail;
        QString text;
    };
    // The command appears only for some statuses and only when nonzero: 18 with status 2 and
    // 0x0130 = 304 with status 35 are shown, but 0x0100 with status 35 is not. The detail is
    // appended only for status 36, while status 4 and the unknown 213 fall back to C03 with
    // neither command nor detail.
    const Case cases[] = {
        {1, 0, {}, "Error C27:  Incorrect Communication Packet  (Checksum Error).\nError Code: 1"},
        {2, 18, {},
         "Error C28: Incorrect Communication Packet  (Time Out Error). \nCheck cable, communication port and ports "
         "assignment on " + product + " .\nCommand: 18\nError Code: 2"},
        {3, 0, {}, "Error C30: Incorrect Communication Packet  (Incorrect message code).\nError Code: 3"},
        {7, 0, {}, "Error C31: Incorrect Communication Packet  (Incorrect message number).\nError Code: 7"},
        {8, 0, {}, "Error C32: Incorrect Communication Packet  (Incorrect message length).\nError Code: 8"},
        {9, 0, {}, "Error C44: Incorrect Communication Packet  (Incorrect type).\nError Code: 9"},
        {10, 0, {}, "Error C33: Incorrect Communication Packet  (Error in EEPROM program).\nError Code: 10"},
        {11, 0, {}, "Error C34: Incorrect Communication Packet  (Incorrect message load).\nError Code: 11"},
        {14, 0, {}, "Error C43: Incorrect Communication Packet  (Program read only error).\nError Code: 14"},
        {15, 0, {}, "Error C35: Incorrect Communication Packet  (Incorrect Format).\nError Code: 15"},
        {16, 0, {}, "Error C36: Incorrect Communication Packet  (Image not found).\nError Code: 16"},
        {17, 0, {}, "Error C40: There is a Port conflict. Check the ports.\nError Code: 17"},
        {18, 0, {},
         "Error C41: Marquee does not have the firmware loaded.  \nPlease load the Marquee with latest firmware.\n"
         "Error Code: 18"},
        {20, 0, {}, "Error C37: Incorrect Communication Packet  (Incorrect password).\nError Code: 20"},
        {21, 0, {}, "Error C38: Incorrect Communication Packet  (Error in INIT).\nError Code: 21"},
        {23, 0, {}, "Error C39: Incorrect Communication Packet  (ERR MSG ECHOED).\nError Code: 23"},
        {30, 0, {}, "Error C45: QZEther dll not initialized.\nError Code: 30"},
        {32, 0, {}, "Error C47: Unable to create thread.\nError Code: 32"},
        {33, 0, {}, "Error C48: Unable to close communication port.\nError Code: 33"},
        {34, 0, {}, "Error C49: QZEther Dll not loaded.\nError Code: 34"},
        {35, 0x0130, {}, "Error C52: Error in transmitting data.\nCommand: 304\nError Code: 35"},
        {35, 0x0100, {}, "Error C52: Error in transmitting data.\nError Code: 35"},
        {36, 0, QStringLiteral("ttyS9: no such device"),
         "Error C01: Unable to open communication port.\nError Code: 36\nttyS9: no such device"},
        {100, 0, {}, "Error C50: The starting address does not match.\nError Code: 100"},
        {101, 0, {}, "Error C51: Error reading driver or hex file.\nError Code: 101"},
        {212, 0, {}, "User aborted communication.\nError Code: 212"},
        {4, 7, QStringLiteral("ignored"),
         "Error C03:  Unknown communication error. Please check the cable and connection."},
        {213, 0, {}, "Error C03:  Unknown communication error. Please check the cable and connection."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        m_test.Ui().Clear();
        // Setting the detail directly imitates the text a failed open leaves behind.
        comm.Connection().m_strLastErrorDetail = c.detail;
        // Cleared so that no case sees a system error left by an earlier one.
        errno = 0;
        comm.ReportCommError(c.status, c.command);
        EXPECT_EQ(Shown(), QStringList{c.text});
        EXPECT_EQ(LastShownType(), MessageBoxType::IconError);
        // The detail belongs to one failure only.
        EXPECT_TRUE(comm.Connection().m_strLastErrorDetail.isEmpty());
    }
    m_test.Ui().Clear();
    // Status 0 means success and shows nothing.
    comm.ReportCommError(0, 4);
    EXPECT_TRUE(Shown().isEmpty());
}

// Whatever an earlier, unrelated call left in errno is no cause of this status.
TEST_F(CommInterfaceTest, UnknownStatusShowsC03EvenWithALeftoverSystemError)
{
    errno = ENOENT;
    // 250 is outside the statuses the table knows.
    comm.ReportCommError(250, 0);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral(
                           "Error C03:  Unknown communication error. Please check the cable and connection.")});
}

// Each command goes with the flag of the command table: set for the commands
// that carry a project's images, and for no other.
TEST_F(CommInterfaceTest, EveryCommandIsSentWithItsTableFlag)
{
    // 48 is flagged in the table although no call below sends it; the flag check covers it only if
    // it is ever sent.
    const std::set<int> flagged = {6, 7, 48, 49, 53, 88, 89, 91, 92, 97, 98};
    const QString scratch = m_test.Path(QStringLiteral("reply.bin"));
    // Results are ignored, because each call only has to get its requests to the scripted marquee.
    comm.WarmStart();
    comm.ReadProjectAttributes(scratch, true);
    comm.WriteProjectAttributes(QByteArray(8, '\0'));
    comm.StartOfWrite();
    comm.ClearMemory();
    comm.ReadMessage(1);
    comm.ListMessages(false);
    // The callback answers 2 for any argument; only the requests it leads to matter here.
    comm.ReadTagValueRecords(QByteArray(2, '\0'), [](quint16) { return 2; });
    // The file is filled first because WritePlcAttributes is given this path to send.
    WriteWholeFile(scratch, QByteArray(40, '\0'));
    comm.WritePlcAttributes(1, scratch);
    comm.ReadPlcAttributes(1, scratch);
    comm.WriteTagDatabase(std::vector<QByteArray>{QByteArray(26, '\0')}, QByteArray(4, '\1'));
    comm.ReadTagDatabase(scratch);
    comm.ReadIdentification(103);
    comm.ReadIdentification(119);
    comm.ReadPlcStatus();
    std::set<int> sent;
    for (const CommRequest& request : marquee.Requests()) {
        sent.insert(request.code);
        EXPECT_EQ(request.flag, flagged.count(request.code) == 1) << "command " << int(request.code);
    }
    // Checking the sent codes keeps the flag check from passing with too few requests.
    EXPECT_EQ(sent, (std::set<int>{4, 6, 7, 8, 11, 49, 53, 84, 88, 89, 91, 92, 97, 98, 103, 119}));
}

TEST_F(CommInterfaceTest, AbortEndsTheRunningCommandWith212)
{
    // The marquee holds each exchange until it is released, so the command is still running when
    // Abort arrives.
    marquee.HoldExchanges();
    std::thread aborter([this] {
        // If the hold never comes, Release lets WarmStart finish instead of hanging the test.
        if (marquee.WaitUntilHeld(10s))
            comm.Abort();
        else
            marquee.Release();
    });
    const bool result = comm.WarmStart();
    aborter.join();
    EXPECT_FALSE(result);
    // Abort becomes status 212 and is reported like any other failure.
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("User aborted communication.\nError Code: 212")});
}

TEST_F(CommInterfaceTest, QuickCommandsDoNotWaitOutAPass)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(comm.WarmStart());
        // At most one wait pass per quick command, because the reply is taken as soon as it
        // arrives.
        EXPECT_LE(comm.LastWaitPasses(), 1);
    }
    // Five whole passes would take 2 s; this bound only catches that.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    // A command that succeeds leaves the bar full.
    EXPECT_EQ(bar.GetPos(), 100);
}

TEST_F(CommInterfaceTest, BarStepsWhileACommandOfUnknownSizeRuns)
{
    // Held so that the reply comes only after waiting has started.
    marquee.HoldExchanges();
    // Runs only from inside a wait pass, so at least one pass has begun.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { marquee.Release(); }, Qt::QueuedConnection);
    ASSERT_TRUE(comm.WarmStart());
    EXPECT_GE(comm.LastWaitPasses(), 1);
    const std::vector<int>& positions = bar.Positions();
    ASSERT_GE(positions.size(), 3u);
    EXPECT_EQ(positions[0], 0);
    // The bar starts at 0, takes one step to 10 while the size is unknown, and ends at 100, never
    // showing text.
    EXPECT_EQ(positions[1], 10);
    EXPECT_EQ(positions.back(), 100);
    EXPECT_FALSE(bar.GetShowText());
}

TEST_F(CommInterfaceTest, HeldBarIsLeftAlone)
{
    {
        // While the hold lives, commands leave the bar untouched; it is released at the end of the
        // scope.
        const CCommInterface::BarHold hold(comm);
        ASSERT_TRUE(comm.WarmStart());
    }
    EXPECT_TRUE(bar.Positions().empty());
    // Without the hold, the same command moves the bar again.
    ASSERT_TRUE(comm.WarmStart());
    EXPECT_EQ(bar.Positions().back(), 100);
}

TEST_F(CommInterfaceTest, DestructionClosesTheLink)
{
    {
        // Nothing closes the link explicitly: destroying the interface closes it, exactly once.
        CCommInterface connection;
        connection.Connection().SetChannel(marquee.Share());
        ASSERT_TRUE(connection.Connect());
        EXPECT_EQ(marquee.CloseCount(), 0);
    }
    EXPECT_EQ(marquee.CloseCount(), 1);
}

}  // namespace
