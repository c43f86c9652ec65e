/*
 * Tests CSerialPortChannel over a pseudo-terminal. ScriptedLineMarquee reads the controller side
 * on its own thread, cuts the bytes into request frames and writes back a scripted answer for each
 * one. A test opens the channel on the terminal side, starts the marquee on the controller
 * descriptor and runs Exchange. It then calls Requests, which stops and joins the marquee thread
 * before the recorded frames are compared. Quick timeouts keep the resend cases short. Patient
 * timeouts are far above kBound, so finishing in time shows the exchange did not wait on them.
 */
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/commframe.h"
#include "platform/framelink.h"
#include "platform/serialportchannel.h"
#include "linetestsupport.h"

namespace {

using namespace std::chrono_literals;

// Only a "did not hang" bound; no test expects to come near it.
constexpr auto kBound = 10s;

// Short enough that a case waiting out a silent marquee for all three sends still ends well inside
// kBound.
FrameTimeouts QuickTimeouts()
{
    FrameTimeouts timeouts;
    timeouts.reply = 200ms;
    timeouts.longReply = 200ms;
    timeouts.betweenBytes = 200ms;
    return timeouts;
}

// Sixty seconds against the ten-second kBound: an exchange that returns in time cannot have waited
// out any of these.
FrameTimeouts PatientTimeouts()
{
    FrameTimeouts timeouts;
    timeouts.reply = 60s;
    timeouts.longReply = 60s;
    timeouts.betweenBytes = 60s;
    return timeouts;
}

CommEndpoint SerialEndpoint(const QString& portName)
{
    CommEndpoint endpoint;
    endpoint.link = CommLink::SerialPort;
    endpoint.portName = portName;
    return endpoint;
}

// Uses the same group and unit that ReplyFrame puts into its replies, so scripted answers carry
// the request's address.
CommRequest Command(quint8 code, const QByteArray& payload = {})
{
    CommRequest request;
    request.code = code;
    request.groupAndUnit = 0x2003;
    request.payload = payload;
    return request;
}

// Defaults to a successful reply with no data, encoded with commframe just as the far end would
// send it.
QByteArray ReplyFrame(quint8 code, int status = kCommSuccess, const QByteArray& data = {})
{
    return commframe::EncodeReply(commframe::Reply{0x2003, code, status, data});
}

// The marquee on the far end of the line: answers the n-th request it reads
// with the n-th answer (an empty answer is silence) and records them all.
class ScriptedLineMarquee {
public:
    // The members are built in declaration order, and m_thread is last, so m_answers, m_requests
    // and m_requestCount exist before Serve starts running on the thread.
    ScriptedLineMarquee(int line, std::vector<QByteArray> answers)
        : m_answers(std::move(answers)), m_thread([this, line](std::stop_token stop) { Serve(line, stop); })
    {
    }

    // Stops listening; what was recorded is safe to read afterwards.
    std::vector<QByteArray> Requests()
    {
        // Joining before the copy means the serving thread has stopped writing m_requests, which
        // has no lock of its own.
        m_thread.request_stop();
        m_thread.join();
        return m_requests;
    }
    // Can be called while the thread runs, because it touches only the atomic count and never the
    // vector.
    int RequestsSoFar() const { return m_requestCount.load(); }

private:
    void Serve(int line, const std::stop_token& stop)
    {
        // Holds bytes of a request not yet complete. It is cleared after each finished request, so
        // each parse starts at a frame's first byte.
        QByteArray received;
        for (;;) {
            // Stops only once everything sent before the stop has been taken in.
            pollfd watched{line, POLLIN, 0};
            // The 10 ms poll bounds how long a stop takes to be noticed. The stop is checked only
            // when nothing is waiting, so bytes already on the line are still read first.
            if (::poll(&watched, 1, 10) <= 0) {
                if (stop.stop_requested())
                    break;
                continue;
            }
            char chunk[4096];
            const ssize_t count = ::read(line, chunk, sizeof chunk);
            // A failed or empty read is just retried on the next poll, not treated as an end of
            // the line.
            if (count <= 0)
                continue;
            received.append(chunk, qsizetype(count));
            // Any state other than NeedMore ends a request. The first parsed.consumed bytes are
            // recorded and the rest of the buffer is dropped.
            const commframe::ParsedRequest parsed = commframe::ParseRequest(received);
            if (parsed.state == commframe::ParseState::NeedMore)
                continue;
            m_requests.push_back(received.left(parsed.consumed));
            received.clear();
            // The request's position picks its answer: the second request gets m_answers[1].
            // Requests past the end of the script get nothing written back.
            const size_t index = m_requests.size() - 1;
            // Stored after push_back, so RequestsSoFar never counts a request that is not yet in
            // the vector.
            m_requestCount.store(int(m_requests.size()));
            if (index < m_answers.size())
                WriteAll(line, m_answers[index]);
        }
    }

    const std::vector<QByteArray> m_answers;
    std::vector<QByteArray> m_requests;
    std::atomic<int> m_requestCount{0};
    // Declared last so it is destroyed first. The jthread's stop and join then happen while the
    // other members still exist.
    std::jthread m_thread;
};

// A three-byte payload must be counted as three bytes sent. The line must carry exactly one
// request that matches EncodeRequest byte for byte, and the reply's data must come back.
TEST(SerialPortChannel, RequestAndReplyTravelOverTheLine)
{
    PseudoTerminalPair pty;
    ASSERT_TRUE(pty.controller.IsValid());
    CSerialPortChannel channel(QuickTimeouts());
    ASSERT_EQ(channel.Open(SerialEndpoint(pty.terminalName)), kCommSuccess);
    // Started after Open, on the controller descriptor, which the pty object keeps open for the
    // whole test.
    ScriptedLineMarquee marquee(pty.controller.Get(), {ReplyFrame(18, kCommSuccess, "info")});

    const CommRequest request = Command(18, "\x01\x02\x03");
    CCommTransfer transfer;
    const CommReply reply = channel.Exchange(request, 64, transfer);
    EXPECT_EQ(reply.status, kCommSuccess);
    EXPECT_EQ(reply.data, QByteArray("info"));
    EXPECT_EQ(transfer.BytesSent(), 3u);
    const std::vector<QByteArray> requests = marquee.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], commframe::EncodeRequest(request));
}

// Each case lists the far end's answers in order. The expected request count shows how often the
// channel sent: the first send plus at most two resends, so three at most.
TEST(SerialPortChannel, DamagedOrMissingRepliesAreSentAgainTwiceAtMost)
{
    QByteArray damaged = ReplyFrame(18, kCommSuccess, "info");
    // Flips the low bit of the second-to-last byte, so the frame keeps its length. As the "damaged
    // three times" case expects, it then ends in kCommChecksumError.
    damaged[damaged.size() - 2] = char(damaged[damaged.size() - 2] ^ 0x01);
    const QByteArray good = ReplyFrame(18, kCommSuccess, "info");
    // An empty answer makes the marquee write nothing for that request, so the channel must time
    // out and send again.
    const QByteArray silence;

    struct Case {
        const char* what;
        std::vector<QByteArray> answers;
        int expected;
        size_t expectedRequests;
    };
    // The "silent three times" case has no answers at all, so each of the three sends goes
    // unanswered and ends in kCommTimeOut. Status 7 and a reply to command 19 each end the
    // exchange after one request, although a good answer is queued next.
    const Case cases[] = {
        {"line noise before the reply is skipped", {QByteArray("\x00\xFF\x41\x13\x7F", 5) + good}, kCommSuccess, 1},
        {"damaged, then good", {damaged, good}, kCommSuccess, 2},
        {"silent, then good", {silence, good}, kCommSuccess, 2},
        {"the marquee's checksum error, then good", {ReplyFrame(18, kCommChecksumError), good}, kCommSuccess, 2},
        {"damaged three times", {damaged, damaged, damaged}, kCommChecksumError, 3},
        {"silent three times", {}, kCommTimeOut, 3},
        {"another error of the marquee is final", {ReplyFrame(18, 7), good}, 7, 1},
        {"a reply to another command is final", {ReplyFrame(19), good}, kCommTransmitError, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh pseudo-terminal per case keeps bytes left over from one case from reaching the
        // next.
        PseudoTerminalPair pty;
        CSerialPortChannel channel(QuickTimeouts());
        ASSERT_EQ(channel.Open(SerialEndpoint(pty.terminalName)), kCommSuccess);
        ScriptedLineMarquee marquee(pty.controller.Get(), c.answers);
        CCommTransfer transfer;
        const CommReply reply = channel.Exchange(Command(18), 64, transfer);
        EXPECT_EQ(reply.status, c.expected);
        if (c.expected == kCommSuccess) {
            EXPECT_EQ(reply.data, QByteArray("info"));
        }
        // Resends must be identical to the first send, which the loop below checks for every
        // recorded request.
        const std::vector<QByteArray> requests = marquee.Requests();
        EXPECT_EQ(requests.size(), c.expectedRequests);
        for (const QByteArray& request : requests)
            EXPECT_EQ(request, commframe::EncodeRequest(Command(18)));
    }
}

// A broadcast goes to group and unit 0 with a reply size of 0, and the far end stays silent. With
// 60-second timeouts, returning success within kBound shows the channel did not wait for an
// answer.
TEST(SerialPortChannel, BroadcastDoesNotWaitForAnAnswer)
{
    PseudoTerminalPair pty;
    CSerialPortChannel channel(PatientTimeouts());
    ASSERT_EQ(channel.Open(SerialEndpoint(pty.terminalName)), kCommSuccess);
    ScriptedLineMarquee marquee(pty.controller.Get(), {});
    CommRequest broadcast = Command(4);
    broadcast.groupAndUnit = 0;
    CCommTransfer transfer;
    // Run on another thread so the test can bound the wait with wait_for.
    auto exchange = std::async(std::launch::async, [&] { return channel.Exchange(broadcast, 0, transfer); });
    ASSERT_EQ(exchange.wait_for(kBound), std::future_status::ready);
    EXPECT_EQ(exchange.get().status, kCommSuccess);
}

TEST(SerialPortChannel, AbortWakesABlockedExchange)
{
    PseudoTerminalPair pty;
    CSerialPortChannel channel(PatientTimeouts());
    ASSERT_EQ(channel.Open(SerialEndpoint(pty.terminalName)), kCommSuccess);
    ScriptedLineMarquee marquee(pty.controller.Get(), {});
    CCommTransfer transfer;
    auto exchange = std::async(std::launch::async, [&] { return channel.Exchange(Command(18), 64, transfer); });
    const auto until = std::chrono::steady_clock::now() + kBound;
    // Waits until the request has reached the line, so the abort hits an exchange already waiting
    // for its reply rather than one not yet sent.
    while (marquee.RequestsSoFar() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(marquee.RequestsSoFar(), 1);
    // The transfer is aborted and then the channel is interrupted. With 60-second timeouts, only
    // these calls can end the exchange within kBound.
    transfer.Abort();
    channel.Interrupt();
    ASSERT_EQ(exchange.wait_for(kBound), std::future_status::ready);
    EXPECT_EQ(exchange.get().status, kCommUserAborted);
    // Not sent again once aborted.
    EXPECT_EQ(marquee.Requests().size(), 1u);
}

TEST(SerialPortChannel, HungUpLineFailsAndCloses)
{
    PseudoTerminalPair pty;
    CSerialPortChannel channel(QuickTimeouts());
    ASSERT_EQ(channel.Open(SerialEndpoint(pty.terminalName)), kCommSuccess);
    // Closing the controller side hangs up the line before any exchange. The failing exchange must
    // then also leave the channel closed.
    pty.controller.Reset();
    CCommTransfer transfer;
    EXPECT_EQ(channel.Exchange(Command(18), 64, transfer).status, kCommTransmitError);
    EXPECT_FALSE(channel.IsOpen());
}

// Names not starting with "/" get "/dev/" put in front, even with a slash inside, as "pts/3"
// shows. Full paths are kept as they are.
TEST(SerialPortChannel, PortNamesThatAreNotPathsAreDevices)
{
    EXPECT_EQ(CSerialPortChannel::DevicePath(QStringLiteral("ttyS0")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(CSerialPortChannel::DevicePath(QStringLiteral("pts/3")), QStringLiteral("/dev/pts/3"));
    EXPECT_EQ(CSerialPortChannel::DevicePath(QStringLiteral("/dev/ttyUSB1")), QStringLiteral("/dev/ttyUSB1"));

    PseudoTerminalPair pty;
    ASSERT_TRUE(pty.terminalName.startsWith(QStringLiteral("/dev/")));
    CSerialPortChannel channel(QuickTimeouts());
    // mid(5) drops the "/dev/" checked above, so Open must map the bare name back to the same
    // device.
    EXPECT_EQ(channel.Open(SerialEndpoint(pty.terminalName.mid(5))), kCommSuccess);
    EXPECT_TRUE(channel.IsOpen());
}

// While holder keeps the terminal open, a second Open of the same name must report kCommPortInUse.
// A missing device, an empty name and a non-terminal report kCommPortOpenFailed, and no failed
// channel may stay open.
TEST(SerialPortChannel, OpenFailuresTellAPortInUseFromOneThatIsNot)
{
    PseudoTerminalPair pty;
    CSerialPortChannel holder(QuickTimeouts());
    ASSERT_EQ(holder.Open(SerialEndpoint(pty.terminalName)), kCommSuccess);

    struct Case {
        const char* what;
        QString portName;
        int expected;
    };
    const Case cases[] = {
        {"held by another connection", pty.terminalName, kCommPortInUse},
        {"no such device", QStringLiteral("vellix-no-such-port"), kCommPortOpenFailed},
        {"no name", QString(), kCommPortOpenFailed},
        {"not a terminal", QStringLiteral("/dev/null"), kCommPortOpenFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSerialPortChannel channel(QuickTimeouts());
        EXPECT_EQ(channel.Open(SerialEndpoint(c.portName)), c.expected);
        EXPECT_FALSE(channel.IsOpen());
    }
    // Free again once the holder lets go.
    holder.Close();
    // Opening again succeeds only because Close released the port held by holder.
    CSerialPortChannel next(QuickTimeouts());
    EXPECT_EQ(next.Open(SerialEndpoint(pty.terminalName)), kCommSuccess);
}

}  // namespace
