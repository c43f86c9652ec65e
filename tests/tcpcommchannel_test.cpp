/*
 * Tests drive CTcpCommChannel against a loopback listener that plays the marquee on a worker
 * thread, and one fixture does the same through CSerialComm. Most tests start a LoopbackListener
 * and a jthread that accepts one connection, reads one request frame, writes a canned reply and
 * then drains until the channel hangs up. The main thread opens the channel, runs Exchange and
 * calls Close before joining. Joining first would leave the worker in ReadUntilClosed until kBound
 * passes.
 */
#include <QThread>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "platform/commframe.h"
#include "platform/framelink.h"
#include "platform/serialcomm.h"
#include "platform/tcpcommchannel.h"
#include "linetestsupport.h"

namespace {

using namespace std::chrono_literals;

// Only a "did not hang" bound; no test expects to come near it.
constexpr auto kBound = 10s;

// For peers that are meant to stay silent: the channel gives up quickly.
FrameTimeouts QuickTimeouts()
{
    FrameTimeouts timeouts;
    timeouts.reply = 300ms;
    timeouts.longReply = 300ms;
    timeouts.betweenBytes = 300ms;
    timeouts.connect = 2s;
    return timeouts;
}

// For tests that must end by some other way than a time-out.
FrameTimeouts PatientTimeouts()
{
    FrameTimeouts timeouts;
    timeouts.reply = 60s;
    timeouts.longReply = 60s;
    timeouts.betweenBytes = 60s;
    return timeouts;
}

// Polls the single descriptor. It returns false on time-out or poll failure. It returns true when
// data is waiting and also when the peer has closed, in which case the next read returns 0.
bool WaitReadable(int fd, std::chrono::milliseconds bound)
{
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, int(bound.count())) > 0;
}

// A listening socket on the loopback interface, on a port of the system's choosing.
class LoopbackListener {
public:
    // The zeroed address leaves sin_port at 0, so bind takes a free port and getsockname reads it
    // back. If any step fails, m_port stays 0. The backlog of 8 lets connections queue before
    // anyone calls Accept.
    LoopbackListener() : m_socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket.Get(), reinterpret_cast<sockaddr*>(&address), length) == 0
            && ::listen(m_socket.Get(), 8) == 0
            && ::getsockname(m_socket.Get(), reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }

    quint16 Port() const { return m_port; }

    // The next connection, or an invalid descriptor if none came within the bound.
    UniqueFd Accept(std::chrono::milliseconds bound = kBound) const
    {
        if (!WaitReadable(m_socket.Get(), bound))
            return UniqueFd();
        return UniqueFd(::accept4(m_socket.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    }

private:
    UniqueFd m_socket;
    quint16 m_port = 0;
};

// One whole request frame as it came, or what arrived before the peer closed or stalled.
QByteArray ReadRequestFrame(int fd)
{
    // Stops as soon as ParseRequest reports anything but NeedMore, whether the frame is complete
    // or malformed. A body larger than the 64 KiB chunk arrives over several reads.
    QByteArray received;
    char chunk[65536];
    while (WaitReadable(fd, kBound)) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count <= 0)
            break;
        received.append(chunk, qsizetype(count));
        if (commframe::ParseRequest(received).state != commframe::ParseState::NeedMore)
            break;
    }
    return received;
}

// Keeps the connection alive and discards nothing until the other side closes, a read fails, or
// kBound passes with no data.
QByteArray ReadUntilClosed(int fd)
{
    QByteArray received;
    char chunk[4096];
    while (WaitReadable(fd, kBound)) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count <= 0)
            break;
        received.append(chunk, qsizetype(count));
    }
    return received;
}

CommEndpoint LoopbackEndpoint(quint16 port, CommLink link = CommLink::Ethernet)
{
    CommEndpoint endpoint;
    endpoint.link = link;
    endpoint.ipAddress = QStringLiteral("127.0.0.1");
    endpoint.ipPort = port;
    return endpoint;
}

// The default groupAndUnit 0x1001 matches the address ReplyFrame always answers from.
CommRequest Command(quint8 code, quint16 groupAndUnit = 0x1001, const QByteArray& payload = {})
{
    CommRequest request;
    request.code = code;
    request.groupAndUnit = groupAndUnit;
    request.payload = payload;
    return request;
}

// Only the encoder decides the leading byte. FaultyRepliesAreRefused overwrites that byte to forge
// a mismatched frame.
QByteArray ReplyFrame(quint8 code, int status = kCommSuccess, const QByteArray& data = {})
{
    return commframe::EncodeReply(commframe::Reply{0x1001, code, status, data});
}

// Checks the condition every millisecond. It returns false once kBound elapses with the condition
// still false.
bool WaitUntil(const std::function<bool()>& condition)
{
    const auto until = std::chrono::steady_clock::now() + kBound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(TcpCommChannel, RequestGoesOutAsItsBytesAndTheReplyComesBack)
{
    LoopbackListener listener;
    QByteArray request;
    std::jthread marquee([&] {
        const UniqueFd peer = listener.Accept();
        request = ReadRequestFrame(peer.Get());
        // ACK from 0x1001 to code 18, sequence number 0, with the two bytes "hi".
        WriteAll(peer.Get(), QByteArray("\x06\x01\x10\x12\x00\x02\x00\x00\x00\x00hi\x1B\x03", 14));
        // Holding the connection open means the channel sees the reply without a following
        // end-of-stream. Only channel.Close below ends this read.
        ReadUntilClosed(peer.Get());
    });

    CTcpCommChannel channel(QuickTimeouts());
    ASSERT_EQ(channel.Open(LoopbackEndpoint(listener.Port())), kCommSuccess);
    CCommTransfer transfer;
    const CommReply reply = channel.Exchange(Command(18), 16, transfer);
    channel.Close();
    // Joined only after Close, because the worker is waiting for the hang-up.
    marquee.join();

    EXPECT_EQ(reply.status, kCommSuccess);
    EXPECT_EQ(reply.data, QByteArray("hi"));
    // Start, address 0x1001, code 18, flag, image kind, PLC, screen, length 0, sequence 0, CRC.
    EXPECT_EQ(request, QByteArray("\x02\x01\x10\x12\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x9F\xED", 16));
}

TEST(TcpCommChannel, FaultyRepliesAreRefused)
{
    QByteArray damaged = ReplyFrame(18, kCommSuccess, "abc");
    // XOR with a nonzero mask always changes the last byte, so the frame no longer checks out.
    damaged[damaged.size() - 1] = char(damaged.back() ^ 0x5A);
    QByteArray ackWithError = ReplyFrame(18, 3);
    // A frame carrying error status 3 is given the ACK lead byte, so the two contradict each
    // other.
    ackWithError[0] = char(commframe::kReplyAck);

    struct Case {
        const char* what;
        QByteArray answer;
        bool hangUpAfter;
        int expected;
        bool staysOpen;
    };
    // Only the first two cases keep the connection open. Every other failure is expected to make
    // the channel drop it. The truncated case sends the first 7 bytes and hangs up. The silent
    // case writes nothing and keeps the socket open, so the 300 ms reply bound from QuickTimeouts
    // decides.
    const Case cases[] = {
        {"the marquee's own error passes through", ReplyFrame(18, 7), false, 7, true},
        {"a damaged checksum", damaged, false, kCommChecksumError, true},
        {"a reply to another command", ReplyFrame(19), false, kCommTransmitError, false},
        {"not a reply", QByteArray("HTTP/1.0 400\r\n"), false, kCommTransmitError, false},
        {"ACK with an error status", ackWithError, false, kCommTransmitError, false},
        {"the peer closes mid-reply", ReplyFrame(18, 0, "abcdef").left(7), true, kCommTransmitError, false},
        {"the peer never answers", QByteArray(), false, kCommTimeOut, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackListener listener;
        // The lambda captures the loop's case and listener by reference. The jthread joins in its
        // destructor at the end of each iteration, after channel.Close has released the worker.
        std::jthread marquee([&] {
            UniqueFd peer = listener.Accept();
            ReadRequestFrame(peer.Get());
            WriteAll(peer.Get(), c.answer);
            if (c.hangUpAfter)
                peer.Reset();
            else
                ReadUntilClosed(peer.Get());
        });
        CTcpCommChannel channel(QuickTimeouts());
        ASSERT_EQ(channel.Open(LoopbackEndpoint(listener.Port())), kCommSuccess);
        CCommTransfer transfer;
        EXPECT_EQ(channel.Exchange(Command(18), 64, transfer).status, c.expected);
        EXPECT_EQ(channel.IsOpen(), c.staysOpen);
        channel.Close();
    }
}

TEST(TcpCommChannel, BroadcastDoesNotWaitForAnAnswer)
{
    LoopbackListener listener;
    QByteArray request;
    std::jthread marquee([&] {
        const UniqueFd peer = listener.Accept();
        request = ReadRequestFrame(peer.Get());
        ReadUntilClosed(peer.Get());
    });
    CTcpCommChannel channel(PatientTimeouts());
    ASSERT_EQ(channel.Open(LoopbackEndpoint(listener.Port())), kCommSuccess);
    CCommTransfer transfer;
    // Runs on another thread so a hang shows up as a failed wait_for instead of a stuck test. With
    // PatientTimeouts, any wait for an answer would outlast kBound. So success here means Exchange
    // did not read at all for groupAndUnit 0 and reply length 0.
    auto exchange = std::async(std::launch::async, [&] {
        return channel.Exchange(Command(4, 0, "\x01"), 0, transfer);
    });
    ASSERT_EQ(exchange.wait_for(kBound), std::future_status::ready);
    EXPECT_EQ(exchange.get().status, kCommSuccess);
    EXPECT_TRUE(channel.IsOpen());
    channel.Close();
    marquee.join();
    // Reading request is done after join, which orders it after the worker's write.
    const commframe::ParsedRequest parsed = commframe::ParseRequest(request);
    EXPECT_EQ(parsed.state, commframe::ParseState::Complete);
    EXPECT_EQ(parsed.request, Command(4, 0, "\x01"));
}

TEST(TcpCommChannel, AbortWakesABlockedExchange)
{
    LoopbackListener listener;
    std::atomic<bool> requestArrived{false};
    std::jthread marquee([&] {
        const UniqueFd peer = listener.Accept();
        ReadRequestFrame(peer.Get());
        requestArrived.store(true);
        ReadUntilClosed(peer.Get());
    });
    CTcpCommChannel channel(PatientTimeouts());
    ASSERT_EQ(channel.Open(LoopbackEndpoint(listener.Port())), kCommSuccess);
    CCommTransfer transfer;
    // The peer never replies and the bounds are 60 s, so only the abort below can end this call.
    auto exchange = std::async(std::launch::async, [&] { return channel.Exchange(Command(18), 64, transfer); });
    ASSERT_TRUE(WaitUntil([&] { return requestArrived.load(); }));
    // The transfer is marked aborted and the channel's blocked wait is woken. The exchange must
    // then report kCommUserAborted and leave the channel closed. That closing is also what
    // releases the worker from ReadUntilClosed.
    transfer.Abort();
    channel.Interrupt();
    ASSERT_EQ(exchange.wait_for(kBound), std::future_status::ready);
    EXPECT_EQ(exchange.get().status, kCommUserAborted);
    EXPECT_FALSE(channel.IsOpen());
}

TEST(TcpCommChannel, PayloadBytesAreCountedButNotTheFraming)
{
    // A 300000-byte body is far larger than one read chunk, so the frame crosses many reads on
    // both sides.
    CommRequest bigCommand = Command(53, 0x1001, QByteArray(300000, '\x5A'));
    CommRequest driverChunk = Command(0, 0x1001, QByteArray(256, '\x11'));
    // A driver upload carries offset, size and extension on the wire. BytesSent must still count
    // only the 256 payload bytes.
    driverChunk.kind = CommRequestKind::DriverUpload;
    driverChunk.extension = QStringLiteral(".vdr");
    driverChunk.totalLength = 1000;

    struct Case {
        const char* what;
        CommRequest request;
        quint8 wireCode;
        quint32 expectedBytes;
    };
    const Case cases[] = {
        {"a large command body", bigCommand, 53, 300000},
        {"a driver chunk without its offset, size and extension", driverChunk,
         commframe::kDriverChunkCode, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackListener listener;
        QByteArray request;
        std::jthread marquee([&] {
            const UniqueFd peer = listener.Accept();
            request = ReadRequestFrame(peer.Get());
            WriteAll(peer.Get(), ReplyFrame(c.wireCode));
            ReadUntilClosed(peer.Get());
        });
        CTcpCommChannel channel(QuickTimeouts());
        ASSERT_EQ(channel.Open(LoopbackEndpoint(listener.Port())), kCommSuccess);
        CCommTransfer transfer;
        EXPECT_EQ(channel.Exchange(c.request, 64, transfer).status, kCommSuccess);
        EXPECT_EQ(transfer.BytesSent(), c.expectedBytes);
        channel.Close();
        marquee.join();
        // Parsing the captured bytes back must reproduce the request field for field.
        EXPECT_EQ(commframe::ParseRequest(request).request, c.request);
    }
}

TEST(TcpCommChannel, LantronixResetSendsRToTheConfigurationPortFirst)
{
    struct Case {
        const char* what;
        CommLink link;
        bool reset;
        bool expectReset;
    };
    const Case cases[] = {
        {"Lantronix with a changed address", CommLink::Lantronix, true, true},
        {"Lantronix with the same address", CommLink::Lantronix, false, false},
        {"a marquee on Ethernet has no server to reset", CommLink::Ethernet, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackListener configuration;
        LoopbackListener data;
        // The second argument points the Lantronix configuration connection at this listener
        // instead of the data port.
        CTcpCommChannel channel(QuickTimeouts(), configuration.Port());
        CommEndpoint endpoint = LoopbackEndpoint(data.Port(), c.link);
        endpoint.resetLantronixServer = c.reset;
        ASSERT_EQ(channel.Open(endpoint), kCommSuccess);

        // Both connections were made inside Open; they wait in the listeners' queues.
        const UniqueFd reset = configuration.Accept(0ms);
        ASSERT_EQ(reset.IsValid(), c.expectReset);
        if (c.expectReset) {
            // ReadUntilClosed returns "R\r" only if the channel also closed that configuration
            // connection.
            EXPECT_EQ(ReadUntilClosed(reset.Get()), QByteArray("R\r"));
        }
        EXPECT_TRUE(data.Accept(0ms).IsValid());
        channel.Close();
    }
}

TEST(TcpCommChannel, OpenFailsWhereNoMarqueeCanBeReached)
{
    // The listener is destroyed at the end of this block, so the port is free and nothing answers
    // on it.
    quint16 closedPort = 0;
    {
        const LoopbackListener gone;
        closedPort = gone.Port();
    }
    struct Case {
        const char* what;
        QString address;
        quint32 port;
    };
    // The port field is 32 bits wide, so 70000 can be passed through and must be rejected like
    // port 0.
    const Case cases[] = {
        {"nobody listens", QStringLiteral("127.0.0.1"), closedPort},
        {"not an address", QStringLiteral("marquee"), 10001},
        {"no port", QStringLiteral("127.0.0.1"), 0},
        {"port out of range", QStringLiteral("127.0.0.1"), 70000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTcpCommChannel channel(QuickTimeouts());
        CommEndpoint endpoint;
        endpoint.link = CommLink::Ethernet;
        endpoint.ipAddress = c.address;
        endpoint.ipPort = c.port;
        EXPECT_EQ(channel.Open(endpoint), kCommPortOpenFailed);
        EXPECT_FALSE(channel.IsOpen());
        CCommTransfer transfer;
        // Exchange on a channel that never opened returns kCommTransmitError instead of trying to
        // connect.
        EXPECT_EQ(channel.Exchange(Command(18), 0, transfer).status, kCommTransmitError);
    }
}

TEST(TcpCommChannel, EraseAndCopyCommandsGetTheLongReplyBound)
{
    FrameTimeouts timeouts;
    timeouts.reply = 3s;
    timeouts.longReply = 30s;
    // Codes 11, 39 and 60 to 63 get the 30 s bound.
    for (const quint8 code : {11, 39, 60, 61, 62, 63})
        EXPECT_EQ(timeouts.ReplyBoundFor(code), 30s) << int(code);
    // The neighbours of each long-bound code (10, 12, 38, 40, 59, 64) stay on the 3 s bound, which
    // pins the edges of every range.
    for (const quint8 code : {0, 10, 12, 18, 38, 40, 59, 64, 97, int(commframe::kDriverChunkCode)})
        EXPECT_EQ(timeouts.ReplyBoundFor(code), 3s) << int(code);
}

// The real library over the real transport, as the command layer drives it.
class TcpThroughSerialCommTest : public ::testing::Test {
protected:
    // listener is declared before comm, so the port exists when the constructor body configures
    // the library.
    TcpThroughSerialCommTest()
    {
        comm.SetCommModeToEthernetCE();
        comm.SetIPAndPort(QStringLiteral("127.0.0.1"), listener.Port());
        comm.SetGroupAndUnit(0x1001);
    }

    // Clears a 64-byte receive buffer before each run. A nonzero return from
    // ProccessMsgCode_NoThread reports the library status at once. Otherwise the status is polled
    // until it leaves kCommInProgress, then the worker thread is terminated. If kBound passes
    // first, the status read afterwards is whatever the library then reports.
    int Run(quint8 code)
    {
        received.assign(64, 0);
        receivedLength = 0;
        if (comm.ProccessMsgCode_NoThread(code, false, nullptr, 0, received.data(), 64, &receivedLength) != 0)
            return comm.GetCommunicationStatusOfDll();
        WaitUntil([&] { return comm.GetCommunicationStatusOfDll() != kCommInProgress; });
        comm.TerminateThread();
        return comm.GetCommunicationStatusOfDll();
    }

    QByteArray Received() const
    {
        // Only the length the library reported is exposed, not the whole 64-byte buffer.
        return QByteArray(reinterpret_cast<const char*>(received.data()), qsizetype(receivedLength));
    }

    LoopbackListener listener;
    CSerialComm comm;
    std::vector<quint8> received;
    quint32 receivedLength = 0;
};

TEST_F(TcpThroughSerialCommTest, Command18RunsAgainstALoopbackMarquee)
{
    CommRequest request;
    std::jthread marquee([&] {
        const UniqueFd peer = listener.Accept();
        request = commframe::ParseRequest(ReadRequestFrame(peer.Get())).request;
        WriteAll(peer.Get(), ReplyFrame(18, kCommSuccess, "marquee info"));
        ReadUntilClosed(peer.Get());
    });
    EXPECT_EQ(Run(18), kCommSuccess);
    EXPECT_EQ(Received(), QByteArray("marquee info"));
    comm.EthernetClose();
    marquee.join();
    // The library assigns a nonzero sequence number. Zeroing it lets the remaining fields be
    // compared with a plain Command(18).
    EXPECT_NE(request.sequence, 0);
    request.sequence = 0;
    EXPECT_EQ(request, Command(18));
}

TEST_F(TcpThroughSerialCommTest, CommandAfterADroppedConnectionConnectsAgain)
{
    std::jthread marquee([&] {
        {
            const UniqueFd first = listener.Accept();
            ReadRequestFrame(first.Get());
            // Only 4 bytes of the reply are sent before the first socket closes at the end of this
            // block, so the first Run fails with kCommTransmitError.
            WriteAll(first.Get(), ReplyFrame(18).left(4));
        }
        // The second Run must open a new connection for this Accept to receive it.
        const UniqueFd second = listener.Accept();
        ReadRequestFrame(second.Get());
        WriteAll(second.Get(), ReplyFrame(18, kCommSuccess, "again"));
        ReadUntilClosed(second.Get());
    });
    EXPECT_EQ(Run(18), kCommTransmitError);
    EXPECT_EQ(Run(18), kCommSuccess);
    EXPECT_EQ(Received(), QByteArray("again"));
    // The jthread joins on destruction, after EthernetClose has released the worker's final read.
    comm.EthernetClose();
}

}  // namespace
