/*
 * Tests CModemChannel against FakeModem, a thread that serves the far end of a pseudo-terminal.
 * Opening must send ATZ, then the initialisation string unless it is empty, then ATDT with the
 * number, and only a CONNECT answer opens the channel. After that, framed requests get framed
 * replies, and Close leaves "+++ATH0\r" on the line. QuickFrames and QuickModem shorten every
 * wait, so the failing cases end in well under a second.
 */
#include <QList>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "platform/commframe.h"
#include "platform/framelink.h"
#include "platform/modemchannel.h"
#include "linetestsupport.h"

namespace {

using namespace std::chrono_literals;

FrameTimeouts QuickFrames()
{
    FrameTimeouts timeouts;
    timeouts.reply = 2s;
    timeouts.betweenBytes = 2s;
    return timeouts;
}

// Silences and waits kept short; a silent modem fails quickly.
ModemTimeouts QuickModem()
{
    ModemTimeouts timeouts;
    timeouts.commandReply = 300ms;
    timeouts.connect = 300ms;
    timeouts.guardSilence = 20ms;
    return timeouts;
}

const QByteArray kOk("\r\nOK\r\n");

// A Hayes modem on the far end of a pseudo-terminal. In command mode it
// echoes each command line and says what the script has for it (nothing if
// the script has nothing). Once it said CONNECT it is the line to a marquee
// that answers every request with "info"; whatever else comes is recorded.
class FakeModem {
public:
    // Members are built in declaration order and m_thread is declared last, so the pseudo-terminal
    // and the recording fields exist before Serve starts using them.
    explicit FakeModem(std::map<QByteArray, QByteArray> answers) : m_answers(std::move(answers))
    {
        m_thread = std::jthread([this](std::stop_token stop) { Serve(stop); });
    }

    QString PortName() const { return m_line.terminalName; }

    // Stops the modem; what it recorded is safe to read afterwards.
    void Stop()
    {
        // Serve writes the recorded commands, request count and trailing bytes on the modem thread
        // without locking, so tests read them only after this join.
        m_thread.request_stop();
        if (m_thread.joinable())
            m_thread.join();
    }
    const QList<QByteArray>& Commands() const { return m_commands; }
    int Requests() const { return m_requests; }
    const QByteArray& AfterFrames() const { return m_afterFrames; }

private:
    void Serve(const std::stop_token& stop)
    {
        QByteArray received;
        bool connected = false;
        for (;;) {
            // Stops only once everything sent before the stop has been taken in.
            pollfd watched{m_line.controller.Get(), POLLIN, 0};
            // The stop request is only looked at after a 10 ms poll finds nothing, so bytes
            // already sent are read and recorded before the loop ends.
            if (::poll(&watched, 1, 10) <= 0) {
                if (stop.stop_requested())
                    break;
                continue;
            }
            char chunk[4096];
            const ssize_t count = ::read(m_line.controller.Get(), chunk, sizeof chunk);
            if (count <= 0)
                continue;
            received.append(chunk, qsizetype(count));
            // received keeps a partial line or frame across reads; after TakeCommands returns
            // true, all later bytes go to CarryFrames.
            connected = connected ? CarryFrames(received) : TakeCommands(received);
        }
    }

    // True once the modem connected.
    bool TakeCommands(QByteArray& received)
    {
        // Each '\r' ends one command line; "ATZ\rAT&F1\r" in one read yields two commands, and a
        // trailing piece with no '\r' waits in received.
        for (qsizetype end = received.indexOf('\r'); end >= 0; end = received.indexOf('\r')) {
            const QByteArray command = received.left(end);
            received.remove(0, end + 1);
            m_commands.append(command);
            // A command missing from the script still gets its echo, followed by nothing.
            const QByteArray answer = m_answers.count(command) ? m_answers.at(command) : QByteArray();
            WriteAll(m_line.controller.Get(), command + '\r' + answer);
            // Bytes after the dial line in the same read are already frame data, so they are
            // handed to CarryFrames at once.
            if (answer.contains("CONNECT"))
                return CarryFrames(received);
        }
        return false;
    }

    bool CarryFrames(QByteArray& received)
    {
        while (!received.isEmpty()) {
            // Any bytes not starting with a request start byte, such as the hang-up sequence, are
            // recorded raw and the whole rest of the buffer goes with them.
            if (quint8(received[0]) != commframe::kRequestStart) {
                m_afterFrames += received;
                received.clear();
                break;
            }
            const commframe::ParsedRequest parsed = commframe::ParseRequest(received);
            // A partial frame stays in received until more bytes arrive.
            if (parsed.state == commframe::ParseState::NeedMore)
                break;
            received.remove(0, parsed.consumed);
            ++m_requests;
            // Each complete request is answered with its own group/unit and code and the data
            // "info".
            WriteAll(m_line.controller.Get(), commframe::EncodeReply(commframe::Reply{
                                             parsed.request.groupAndUnit, parsed.request.code, 0, "info"}));
        }
        return true;
    }

    // Keys are exact command lines without their '\r'; values are the bytes sent after the echo.
    const std::map<QByteArray, QByteArray> m_answers;
    PseudoTerminalPair m_line;
    QList<QByteArray> m_commands;
    int m_requests = 0;
    QByteArray m_afterFrames;
    std::jthread m_thread;
};

CommEndpoint ModemEndpoint(const QString& portName, const QString& init = QStringLiteral("AT&F1"))
{
    CommEndpoint endpoint;
    endpoint.link = CommLink::Modem;
    endpoint.portName = portName;
    endpoint.modem.dialableNumber = QStringLiteral("5551234");
    endpoint.modem.initializationCommand = init;
    return endpoint;
}

CommRequest Command(quint8 code)
{
    CommRequest request;
    request.code = code;
    request.groupAndUnit = 0x1001;
    return request;
}

TEST(ModemChannel, DialsCarriesACommandAndHangsUp)
{
    FakeModem modem({{"ATZ", kOk}, {"AT&F1", kOk}, {"ATDT5551234", "\r\nCONNECT 9600\r\n"}});
    CModemChannel channel(QuickFrames(), QuickModem());
    ASSERT_EQ(channel.Open(ModemEndpoint(modem.PortName())), kCommSuccess);
    EXPECT_TRUE(channel.IsOpen());

    CCommTransfer transfer;
    // The fake answers any request with "info", so the reply's data shows that one framed round
    // trip went through.
    const CommReply reply = channel.Exchange(Command(18), 64, transfer);
    EXPECT_EQ(reply.status, kCommSuccess);
    EXPECT_EQ(reply.data, QByteArray("info"));

    channel.Close();
    EXPECT_FALSE(channel.IsOpen());
    modem.Stop();
    EXPECT_EQ(modem.Commands(), (QList<QByteArray>{"ATZ", "AT&F1", "ATDT5551234"}));
    EXPECT_EQ(modem.Requests(), 1);
    // Only the hang-up sequence from Close is left over after the single framed request.
    EXPECT_EQ(modem.AfterFrames(), QByteArray("+++ATH0\r"));
}

TEST(ModemChannel, EmptyInitialisationStringIsLeftOut)
{
    FakeModem modem({{"ATZ", kOk}, {"ATDT5551234", "\r\nCONNECT\r\n"}});
    CModemChannel channel(QuickFrames(), QuickModem());
    // An empty initialisation string means no line is sent for it: the dial follows ATZ directly.
    ASSERT_EQ(channel.Open(ModemEndpoint(modem.PortName(), QString())), kCommSuccess);
    channel.Close();
    modem.Stop();
    EXPECT_EQ(modem.Commands(), (QList<QByteArray>{"ATZ", "ATDT5551234"}));
}

TEST(ModemChannel, AnythingButConnectFailsTheOpening)
{
    struct Case {
        const char* what;
        std::map<QByteArray, QByteArray> answers;
        QList<QByteArray> expectedCommands;
    };
    const QList<QByteArray> all{"ATZ", "AT&F1", "ATDT5551234"};
    // In "no answer within the bound" the dial gets only its echo and the 300 ms connect wait ends
    // the opening; in "a silent modem" ATZ is echoed without OK, so the command wait gives up
    // after ATZ.
    const Case cases[] = {
        {"busy", {{"ATZ", kOk}, {"AT&F1", kOk}, {"ATDT5551234", "\r\nBUSY\r\n"}}, all},
        {"no carrier", {{"ATZ", kOk}, {"AT&F1", kOk}, {"ATDT5551234", "\r\nNO CARRIER\r\n"}}, all},
        {"no dial tone", {{"ATZ", kOk}, {"AT&F1", kOk}, {"ATDT5551234", "\r\nNO DIALTONE\r\n"}}, all},
        {"error on dialling", {{"ATZ", kOk}, {"AT&F1", kOk}, {"ATDT5551234", "\r\nERROR\r\n"}}, all},
        {"no answer within the bound", {{"ATZ", kOk}, {"AT&F1", kOk}}, all},
        {"initialisation refused", {{"ATZ", kOk}, {"AT&F1", "\r\nERROR\r\n"}}, {"ATZ", "AT&F1"}},
        {"a silent modem", {}, {"ATZ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeModem modem(c.answers);
        CModemChannel channel(QuickFrames(), QuickModem());
        // Every kind of refusal maps to the same kCommPortOpenFailed.
        EXPECT_EQ(channel.Open(ModemEndpoint(modem.PortName())), kCommPortOpenFailed);
        EXPECT_FALSE(channel.IsOpen());
        modem.Stop();
        EXPECT_EQ(modem.Commands(), c.expectedCommands);
        // A link that never opened has nothing to hang up.
        EXPECT_TRUE(modem.AfterFrames().isEmpty());
    }
}

}  // namespace
