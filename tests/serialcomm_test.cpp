/*
 * Tests CSerialComm against CScriptedCommChannel, an in-memory marquee that records each request
 * and can hold or fail exchanges. A command starts with ProccessMsgCode_NoThread, whose return
 * says only whether it started. Its outcome comes from polling the status until it leaves
 * kCommInProgress and then calling TerminateThread. Receive buffers carry guard bytes past their
 * capacity to catch overruns, and StaticsGuard restores the static settings that all connections
 * share. Further tests cover opening and closing links, the modem, checksums and file uploads.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSerialPortInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "platform/recordingprogress.h"
#include "platform/scriptedcommchannel.h"
#include "platform/serialcomm.h"

namespace {

using namespace std::chrono_literals;

// Upper limit on every wait, so a hung transfer fails the test instead of blocking it.
constexpr auto kBound = 10s;
// Filler written past the bytes a reply may use; any other value there means the connection wrote
// too far.
constexpr quint8 kGuard = 0xCD;

QByteArray Pattern(int size, int seed = 0)
{
    QByteArray bytes(size, '\0');
    // Modulo 251 keeps each byte under 256 and repeats on a cycle that is not a multiple of 256;
    // with seed 0, byte 36 is 252 mod 251, which is 1.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + seed) % 251);
    return bytes;
}

// Restores the library's process-wide settings that a test changes.
class StaticsGuard {
public:
    ~StaticsGuard()
    {
        CSerialComm::SetModemOptions(m_modem);
        CSerialComm::m_bResetLantronixServer = m_reset;
    }

private:
    // Captured at construction, before the test changes them, and put back by the destructor.
    ModemOptions m_modem = CSerialComm::GetModemOptions();
    bool m_reset = CSerialComm::m_bResetLantronixServer;
};

// A connection over the serial path to an in-memory marquee.
class SerialCommTest : public ::testing::Test {
protected:
    SerialCommTest()
    {
        // The test shares the scripted channel with the connection, so it can script replies and
        // inspect requests.
        comm.SetChannel(marquee.Share());
        comm.SetCommModeToCOM();
        comm.SetCommPortName(QStringLiteral("ttyTEST0"));
    }

    int Send(quint8 code, const QByteArray& tx = {}, quint32 rxCapacity = 0, bool flag = false)
    {
        // The buffer is 16 guard bytes longer than the capacity offered, so writes beyond the
        // capacity are caught.
        m_rx.assign(rxCapacity + 16, kGuard);
        // Starts at all ones so the checks can see that the transfer set the length.
        m_rxLength = 0xFFFFFFFF;
        // The return says only whether the command started; WaitForEnd gives its outcome.
        return comm.ProccessMsgCode_NoThread(
            code, flag, reinterpret_cast<const quint8*>(tx.constData()), quint32(tx.size()),
            m_rx.data(), rxCapacity, &m_rxLength);
    }

    // The command layer's wait: poll until the status leaves 27, then end the worker.
    int WaitForEnd()
    {
        const auto until = std::chrono::steady_clock::now() + kBound;
        while (comm.GetCommunicationStatusOfDll() == kCommInProgress
               && std::chrono::steady_clock::now() < until)
            QThread::msleep(1);
        // The worker is ended whether the wait finished or ran out.
        comm.TerminateThread();
        return comm.GetCommunicationStatusOfDll();
    }

    QByteArray Received() const
    {
        return QByteArray(reinterpret_cast<const char*>(m_rx.data()), qsizetype(m_rxLength));
    }
    bool GuardIntact(quint32 from) const
    {
        return std::all_of(m_rx.begin() + from, m_rx.end(), [](quint8 b) { return b == kGuard; });
    }

    CScriptedCommChannel marquee;
    CSerialComm comm;
    std::vector<quint8> m_rx;
    quint32 m_rxLength = 0;
};

TEST(SerialCommPorts, ConstructionListsThePortsOfTheMachine)
{
    // A stale name, which construction must replace with the machine's own list.
    CSerialComm::m_arrCOMPortNames = QStringList{QStringLiteral("stale-port")};
    const CSerialComm comm;
    QStringList expected;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        expected.append(port.portName());
    EXPECT_EQ(CSerialComm::m_arrCOMPortNames, expected);
}

TEST_F(SerialCommTest, CommandCarriesEveryRequestFieldAndReturnsTheReply)
{
    const QByteArray info = Pattern(44, 3);
    marquee.SetReply(18, info);
    comm.SetGroupAndUnit(0x2005);
    comm.SetScreenID(65007);
    comm.SetPlcNum(2);
    comm.m_byImageKind = 0x81;

    const QByteArray tx("\x12\x00\x34", 3);
    ASSERT_EQ(Send(18, tx, 100, true), kCommSuccess);
    EXPECT_EQ(WaitForEnd(), kCommSuccess);

    CommRequest expected;
    expected.code = 18;
    expected.flag = true;
    expected.payload = tx;
    expected.groupAndUnit = 0x2005;
    expected.screenId = 65007;
    expected.plcNum = 2;
    expected.imageKind = 0x81;
    ASSERT_EQ(marquee.Requests().size(), 1u);
    // Each request has a number of its own, never 0; the next one counts on.
    const quint8 sequence = marquee.Requests().front().sequence;
    EXPECT_NE(sequence, 0);
    expected.sequence = sequence;
    EXPECT_EQ(marquee.Requests().front(), expected);
    EXPECT_EQ(Received(), info);
    // The 44-byte reply lands at the front of the 100-byte capacity; everything after it must
    // still be guard bytes.
    EXPECT_TRUE(GuardIntact(44));
    // 3 is the length of tx.
    EXPECT_EQ(comm.GetAmountOfDataSent(), 3u);
    EXPECT_EQ(marquee.LastEndpoint().link, CommLink::SerialPort);
    EXPECT_EQ(marquee.LastEndpoint().portName, QStringLiteral("ttyTEST0"));
}

TEST_F(SerialCommTest, ErrorCodeHoldsTheResultUntilTheCallerWritesBack)
{
    // One queued failure: status 7 for the next command 49.
    marquee.QueueStatus(49, 7);
    ASSERT_EQ(Send(49), kCommSuccess);
    EXPECT_EQ(WaitForEnd(), 7);
    EXPECT_EQ(comm.GetCommErrorCode(), 7);
    // The stored code stays until the caller writes another value over it.
    comm.SetCommErrorCode(kCommResultTaken);
    EXPECT_EQ(comm.GetCommErrorCode(), kCommResultTaken);

    // The queued failure is used up; the next command succeeds.
    ASSERT_EQ(Send(49), kCommSuccess);
    EXPECT_EQ(WaitForEnd(), kCommSuccess);
    EXPECT_EQ(comm.GetCommErrorCode(), kCommSuccess);
}

TEST_F(SerialCommTest, ReplyIsCutToTheCapacityOffered)
{
    struct Case {
        int replySize;
        quint32 capacity;
    };
    // 10 into 4 keeps 4 bytes; 10 into 10 keeps all of them; 3 into 10 keeps 3; 5 into 0 keeps
    // none; 70000 into 65535 stops at 65535.
    for (const Case& c : {Case{10, 4}, Case{10, 10}, Case{3, 10}, Case{5, 0}, Case{70000, 65535}}) {
        SCOPED_TRACE(testing::Message() << c.replySize << " bytes into " << c.capacity);
        const QByteArray reply = Pattern(c.replySize);
        marquee.SetReply(12, reply);
        ASSERT_EQ(Send(12, {}, c.capacity), kCommSuccess);
        ASSERT_EQ(WaitForEnd(), kCommSuccess);
        const quint32 landed = std::min<quint32>(quint32(c.replySize), c.capacity);
        EXPECT_EQ(m_rxLength, landed);
        EXPECT_EQ(Received(), reply.left(landed));
        EXPECT_TRUE(GuardIntact(landed));
    }
}

TEST_F(SerialCommTest, RunningTransferReports27AndEndsWith212OnAbort)
{
    marquee.SetReply(98, Pattern(20));
    // Holds every exchange until Release, so the transfer can be observed while it runs.
    marquee.HoldExchanges();
    ASSERT_EQ(Send(98, Pattern(5), 64), kCommSuccess);
    // Returns once the worker has reached the held exchange.
    ASSERT_TRUE(marquee.WaitUntilHeld(kBound));

    EXPECT_EQ(comm.GetCommunicationStatusOfDll(), kCommInProgress);
    EXPECT_NE(comm.GetCommErrorCode(), kCommSuccess);
    EXPECT_EQ(comm.GetAmountOfDataSent(), 5u);
    // Only one command may be in flight.
    std::vector<quint8> other(8, kGuard);
    // A second command is refused as busy and leaves the running command's status alone.
    EXPECT_EQ(comm.ProccessMsgCode_NoThread(4, false, nullptr, 0, other.data(), 8, nullptr),
              kCommBusy);
    EXPECT_EQ(comm.GetCommunicationStatusOfDll(), kCommInProgress);

    comm.AbortCommunication();
    EXPECT_EQ(WaitForEnd(), kCommUserAborted);
    EXPECT_EQ(comm.GetCommErrorCode(), kCommUserAborted);
    // An aborted transfer reports no received bytes and writes none.
    EXPECT_EQ(m_rxLength, 0u);
    EXPECT_TRUE(GuardIntact(0));
    EXPECT_EQ(marquee.Requests().size(), 1u);
}

TEST_F(SerialCommTest, HeldTransferFinishesOnceReleased)
{
    marquee.SetReply(6, Pattern(9));
    marquee.HoldExchanges();
    ASSERT_EQ(Send(6, {}, 65535), kCommSuccess);
    ASSERT_TRUE(marquee.WaitUntilHeld(kBound));
    marquee.Release();
    EXPECT_EQ(WaitForEnd(), kCommSuccess);
    EXPECT_EQ(Received(), Pattern(9));
}

TEST_F(SerialCommTest, TerminateThreadEndsARunningTransfer)
{
    marquee.HoldExchanges();
    ASSERT_EQ(Send(98, {}, 16), kCommSuccess);
    ASSERT_TRUE(marquee.WaitUntilHeld(kBound));
    comm.TerminateThread();
    // TerminateThread alone ends the transfer with the aborted status, with no abort request
    // first.
    EXPECT_EQ(comm.GetCommunicationStatusOfDll(), kCommUserAborted);
    EXPECT_TRUE(GuardIntact(0));
}

TEST_F(SerialCommTest, BadCallsAreRefusedWithoutStartingATransfer)
{
    std::vector<quint8> rx(8, kGuard);
    quint32 rxLength = 0;
    const quint8 tx[1] = {0};
    CSerialComm withoutChannel;
    withoutChannel.SetCommModeToCOM();
    CSerialComm withoutMode;
    withoutMode.SetChannel(marquee.Share());

    struct Case {
        const char* what;
        CSerialComm& connection;
        std::function<int(CSerialComm&)> call;
        int expected;
    };
    const auto sendWithoutTx = [&](CSerialComm& c) {
        // A null tx with length 3.
        return c.ProccessMsgCode_NoThread(7, true, nullptr, 3, rx.data(), 8, &rxLength);
    };
    const auto sendWithoutRx = [&](CSerialComm& c) {
        // A null rx with capacity 8.
        return c.ProccessMsgCode_NoThread(6, true, tx, 1, nullptr, 8, &rxLength);
    };
    const auto sendWarmStart = [&](CSerialComm& c) {
        return c.ProccessMsgCode_NoThread(4, false, tx, 1, rx.data(), 8, &rxLength);
    };
    // Each refusal sets both the status and the error code to the returned value. The checks after
    // the loop show that no request was sent and rx was never written.
    const Case cases[] = {
        {"tx missing", comm, sendWithoutTx, kCommInvalidArgument},
        {"rx missing", comm, sendWithoutRx, kCommInvalidArgument},
        {"no transport for the link", withoutChannel, sendWarmStart, kCommPortOpenFailed},
        {"no link chosen", withoutMode, sendWarmStart, kCommPortOpenFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(c.connection), c.expected);
        EXPECT_EQ(c.connection.GetCommunicationStatusOfDll(), c.expected);
        EXPECT_EQ(c.connection.GetCommErrorCode(), c.expected);
    }
    EXPECT_TRUE(marquee.Requests().empty());
    EXPECT_TRUE(std::all_of(rx.begin(), rx.end(), [](quint8 b) { return b == kGuard; }));
}

TEST(SerialCommLinks, LinkWithoutTransportCannotBeOpened)
{
    CSerialComm comm;
    comm.SetCommModeToCOM();
    // No channel is set and the name matches no port, so opening fails.
    comm.SetCommPortName(QStringLiteral("vellix-no-such-port"));
    EXPECT_EQ(comm.InitializeCommMode(), kCommPortOpenFailed);
}

// Opening at once (as a connection test does) keeps the link's reason for
// the error box, as a failed first command does.
TEST(SerialCommLinks, AFailedOpeningSaysWhy)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    // Closing frees the port, so a connection to it is refused.
    closed.close();
    CSerialComm comm;
    comm.SetCommModeToEthernetCE();
    comm.SetIPAndPort(QStringLiteral("127.0.0.1"), port);
    EXPECT_EQ(comm.InitializeCommMode(), kCommPortOpenFailed);
    // The detail text names the port that could not be reached.
    EXPECT_TRUE(comm.m_strLastErrorDetail.contains(QString::number(port))) << qPrintable(comm.m_strLastErrorDetail);
}

TEST_F(SerialCommTest, OpenFailureIsReportedOnEitherPath)
{
    marquee.SetOpenFailure(kCommPortInUse);
    // On the serial path, InitializeCommMode itself returns the open failure.
    EXPECT_EQ(comm.InitializeCommMode(), kCommPortInUse);

    // The network path opens with its first command, so the failure is the transfer's.
    comm.SetCommModeToEthernetCE();
    comm.SetIPAndPort(QStringLiteral("10.1.2.3"), 10001);
    ASSERT_EQ(Send(18, {}, 100), kCommSuccess);
    // Here Send still reports a start; the open failure appears only as the transfer's result, and
    // no request is sent.
    EXPECT_EQ(WaitForEnd(), kCommPortInUse);
    EXPECT_TRUE(marquee.Requests().empty());
}

TEST_F(SerialCommTest, NetworkLinkOpensOnceAndReopensAfterClose)
{
    const StaticsGuard statics;
    // The reset flag is handed to the next opening of the network link.
    CSerialComm::m_bResetLantronixServer = true;
    comm.SetCommModeToEthernetCE();
    // The later mode setting wins: the endpoint shows the link chosen by this call.
    comm.SetCommModeToLantronix();
    comm.SetIPAndPort(QStringLiteral("192.168.4.1"), 10001);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(Send(4), kCommSuccess);
        ASSERT_EQ(WaitForEnd(), kCommSuccess);
    }
    // Two commands, one opening.
    EXPECT_EQ(marquee.OpenCount(), 1);
    CommEndpoint expected;
    expected.link = CommLink::Lantronix;
    expected.ipAddress = QStringLiteral("192.168.4.1");
    expected.ipPort = 10001;
    expected.portName = QStringLiteral("ttyTEST0");
    expected.resetLantronixServer = true;
    EXPECT_EQ(marquee.LastEndpoint(), expected);
    // The reset request is handed over once.
    EXPECT_FALSE(CSerialComm::m_bResetLantronixServer);

    comm.CloseComPort();  // not the link in use
    EXPECT_TRUE(marquee.IsOpen());
    comm.EthernetClose();
    EXPECT_FALSE(marquee.IsOpen());
    ASSERT_EQ(Send(4), kCommSuccess);
    ASSERT_EQ(WaitForEnd(), kCommSuccess);
    // After the close the next command opens the link again, now without the reset request.
    EXPECT_EQ(marquee.OpenCount(), 2);
    EXPECT_FALSE(marquee.LastEndpoint().resetLantronixServer);
}

TEST_F(SerialCommTest, ChangingTheLinkClosesTheOldOne)
{
    ASSERT_EQ(comm.InitializeCommMode(), kCommSuccess);
    comm.SetCommModeToCOM();  // unchanged: stays open
    EXPECT_TRUE(marquee.IsOpen());
    comm.SetCommModeToEthernetCE();
    // Choosing a different link closes the one that was open.
    EXPECT_FALSE(marquee.IsOpen());
}

TEST_F(SerialCommTest, ModemStaysUpUntilHungUp)
{
    const StaticsGuard statics;
    ModemOptions options;
    options.countryName = QStringLiteral("Canada");
    options.areaCode = QStringLiteral("514");
    options.phoneNumber = QStringLiteral("555 0100");
    options.deviceId = 3;
    CSerialComm::SetModemOptions(options);

    comm.SetCommModeToModem();
    EXPECT_FALSE(comm.IsModemInitialized());
    ASSERT_EQ(comm.InitializeCommMode(), kCommSuccess);
    EXPECT_TRUE(comm.IsModemInitialized());
    // The modem options reach the channel when the link opens.
    EXPECT_EQ(marquee.LastEndpoint().modem, options);

    comm.SetCommModeToModem();
    // Setting the same mode again and closing the serial and network links all leave the modem up;
    // only the hang-up call takes it down and closes the channel.
    comm.CloseComPort();
    comm.EthernetClose();
    EXPECT_TRUE(comm.IsModemInitialized());
    comm.ShutDownTAPICommunication();
    EXPECT_FALSE(comm.IsModemInitialized());
    EXPECT_FALSE(marquee.IsOpen());
}

TEST_F(SerialCommTest, EthernetModuleNeedsAHandle)
{
    int module = 0;
    // A null module handle is refused.
    EXPECT_FALSE(comm.SetCommModeToEthernet(nullptr));
    ASSERT_TRUE(comm.SetCommModeToEthernet(&module));
    ASSERT_EQ(Send(4), kCommSuccess);
    ASSERT_EQ(WaitForEnd(), kCommSuccess);
    EXPECT_EQ(marquee.LastEndpoint().link, CommLink::EthernetModule);
    // The handle reaches the channel as given.
    EXPECT_EQ(marquee.LastEndpoint().moduleHandle, &module);
}

TEST(SerialCommChecksum, Type1IsCrc16Modbus)
{
    struct Case {
        QByteArray data;
        quint16 expected;
    };
    // Empty input returns the starting value 0xFFFF unchanged.
    const Case cases[] = {
        {QByteArray(), 0xFFFF},
        {QByteArray("123456789"), 0x4B37},
        {QByteArray("\x01\x03\x00\x00\x00\x01", 6), 0x0A84},
        {QByteArray("\x11\x03\x00\x6B\x00\x03", 6), 0x8776},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.toHex().constData());
        quint16 out = 0;
        ASSERT_TRUE(CSerialComm::CalculateChecksum(
            1, reinterpret_cast<const quint8*>(c.data.constData()), quint32(c.data.size()), &out));
        EXPECT_EQ(out, c.expected);
    }
}

TEST(SerialCommChecksum, RefusesUnknownTypesAndMissingBuffers)
{
    const quint8 data[2] = {1, 2};
    quint16 out = 0x1234;
    // Type 1 is accepted; types 0 and 2 are refused, as are null buffers.
    EXPECT_FALSE(CSerialComm::CalculateChecksum(0, data, 2, &out));
    EXPECT_FALSE(CSerialComm::CalculateChecksum(2, data, 2, &out));
    EXPECT_FALSE(CSerialComm::CalculateChecksum(1, nullptr, 2, &out));
    EXPECT_FALSE(CSerialComm::CalculateChecksum(1, data, 2, nullptr));
    // A refusal leaves out untouched.
    EXPECT_EQ(out, 0x1234);
}

TEST(SerialCommMisc, ImageTitleBitLeavesThePacketKindBitsFree)
{
    const CSerialComm comm;
    EXPECT_NE(comm.GetImageTitleBit(), 0);
    // The bit must not overlap the two low bits.
    EXPECT_EQ(comm.GetImageTitleBit() & 0x03, 0);
}

TEST(SerialCommMisc, ModemOptionsRoundTrip)
{
    const StaticsGuard statics;
    ModemOptions options;
    options.countryName = QStringLiteral("Deutschland");
    options.areaCode = QStringLiteral("089");
    options.phoneNumber = QStringLiteral("1234567");
    options.displayableNumber = QStringLiteral("+49 (89) 1234567");
    options.dialableNumber = QStringLiteral("0891234567");
    options.deviceId = 7;
    options.useCountryAndAreaCode = false;
    options.initializationCommand = QStringLiteral("AT&F");
    CSerialComm::SetModemOptions(options);
    EXPECT_EQ(CSerialComm::GetModemOptions(), options);
}

class SerialCommUploadTest : public SerialCommTest {
protected:
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir m_dir;
    CRecordingProgress progress;
};

TEST_F(SerialCommUploadTest, SendsTheWholeFileAndFillsTheBar)
{
    const QByteArray bytes = Pattern(1000, 5);
    const QString driverBase = m_dir.filePath(QStringLiteral("driver"));
    WriteFile(QStringLiteral("driver.plc"), bytes);
    const QString firmware = WriteFile(QStringLiteral("DARozired_B4.hex"), bytes);
    comm.SetPlcNum(2);

    struct Case {
        QString path;
        bool isDriver;
        QString extension;
        CommRequestKind kind;
    };
    // A driver is named by its base path, with the extension passed separately; firmware is named
    // by its full path, with an empty extension.
    const Case cases[] = {
        {driverBase, true, QStringLiteral(".plc"), CommRequestKind::DriverUpload},
        {firmware, false, QString(), CommRequestKind::FirmwareUpload},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Each case gets its own channel, so Requests() holds only that upload's chunks.
        CScriptedCommChannel target;
        comm.SetChannel(target.Share());
        CRecordingProgress bar;
        ASSERT_EQ(comm.UploadDriverExecToPanel(c.path, &bar, c.isDriver, c.extension, 0),
                  kCommSuccess);

        QByteArray sent;
        for (const CommRequest& chunk : target.Requests()) {
            EXPECT_EQ(chunk.kind, c.kind);
            // Chunks are contiguous: each offset equals the bytes sent before it, and together the
            // chunks rebuild the file.
            EXPECT_EQ(chunk.offset, quint32(sent.size()));
            EXPECT_EQ(chunk.totalLength, 1000u);
            EXPECT_EQ(chunk.extension, c.extension);
            EXPECT_EQ(chunk.plcNum, 2);
            sent += chunk.payload;
        }
        EXPECT_EQ(sent, bytes);
        EXPECT_EQ(comm.GetAmountOfDataSent(), 1000u);
        EXPECT_EQ(bar.GetRange(), std::make_pair(0, 100));
        EXPECT_EQ(bar.GetPos(), 100);
        // The bar never moves back.
        EXPECT_TRUE(std::is_sorted(bar.Positions().begin(), bar.Positions().end()));
        EXPECT_TRUE(bar.GetShowText());
        EXPECT_EQ(bar.GetWindowText(), QStringLiteral("100%"));
    }
}

TEST_F(SerialCommUploadTest, UnreadableFilesAreRefused)
{
    WriteFile(QStringLiteral("empty.hex"), QByteArray());
    WriteFile(QStringLiteral("noext"), Pattern(10));
    // A directory with a file extension, which must be refused like a file that cannot be read.
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.hex"));

    struct Case {
        const char* what;
        QString path;
        bool isDriver;
        QString extension;
    };
    // The driver file exists only without its extension, so the base path plus .plc is missing.
    const Case cases[] = {
        {"missing", m_dir.filePath(QStringLiteral("missing.hex")), false, QString()},
        {"empty", m_dir.filePath(QStringLiteral("empty.hex")), false, QString()},
        {"a folder", m_dir.filePath(QStringLiteral("folder.hex")), false, QString()},
        {"driver only without its extension", m_dir.filePath(QStringLiteral("noext")), true,
         QStringLiteral(".plc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(comm.UploadDriverExecToPanel(c.path, &progress, c.isDriver, c.extension, 0),
                  kCommFileReadError);
        EXPECT_FALSE(comm.m_strLastErrorDetail.isEmpty());
        // Cleared between cases so that each case must set its own detail.
        comm.m_strLastErrorDetail.clear();
    }
    EXPECT_TRUE(marquee.Requests().empty());
    EXPECT_TRUE(progress.Positions().empty());
}

TEST_F(SerialCommUploadTest, FailedChunkStopsTheUpload)
{
    // Every chunk fails with the transmit error.
    marquee.SetUploadStatus(kCommTransmitError);
    const QString path = WriteFile(QStringLiteral("big.hex"), Pattern(3000));
    EXPECT_EQ(comm.UploadDriverExecToPanel(path, &progress, false, QString(), 0),
              kCommTransmitError);
    // The upload stops after the first failed chunk, and the bar never reaches 100.
    EXPECT_EQ(marquee.Requests().size(), 1u);
    EXPECT_NE(progress.GetPos(), 100);
}

TEST_F(SerialCommUploadTest, AbortFromTheCallersEventLoopEndsTheUpload)
{
    const QString path = WriteFile(QStringLiteral("big.hex"), Pattern(3000));
    marquee.HoldExchanges();
    // Like an Abort button: an event that the waiting upload has to dispatch.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this] { comm.AbortCommunication(); },
        Qt::QueuedConnection);
    // The queued abort can only run if the upload dispatches events while it waits on the held
    // exchange.
    EXPECT_EQ(comm.UploadDriverExecToPanel(path, &progress, false, QString(), 0),
              kCommUserAborted);
    EXPECT_EQ(marquee.Requests().size(), 1u);
}

TEST(SerialCommLifetime, DestroyingAConnectionMidTransferEndsIt)
{
    CScriptedCommChannel marquee;
    marquee.HoldExchanges();
    std::vector<quint8> rx(32, kGuard);
    quint32 rxLength = 0;
    auto comm = std::make_unique<CSerialComm>();
    comm->SetChannel(marquee.Share());
    comm->SetCommModeToCOM();
    ASSERT_EQ(comm->ProccessMsgCode_NoThread(98, true, nullptr, 0, rx.data(), 16, &rxLength),
              kCommSuccess);
    ASSERT_TRUE(marquee.WaitUntilHeld(kBound));
    // Destroying the connection while the exchange is held must end the transfer and close the
    // channel, leaving rx untouched.
    comm.reset();
    EXPECT_FALSE(marquee.IsOpen());
    EXPECT_TRUE(std::all_of(rx.begin(), rx.end(), [](quint8 b) { return b == kGuard; }));
}

}  // namespace
