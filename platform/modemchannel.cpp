/*
 * Runs a framed link over a dial-up modem. Open opens the serial device, attaches it to the link
 * and dials with AT commands; after that, Exchange hands frames to the serial port's resend logic,
 * and Close hangs up before detaching. Dial sends each command through Command, which writes one
 * line and lets NextResult read the modem's lines until a final answer arrives. m_unreadAnswer
 * carries bytes read past one answer into the next call and is emptied on each Open. Interrupt
 * makes a pending read return Interrupted, and Open clears that state again before it dials.
 */
#include "platform/modemchannel.h"

#include <algorithm>
#include <thread>

#include "platform/serialportchannel.h"

namespace {

// A time-out here means a modem that stopped listening, not a marquee.
constexpr std::chrono::milliseconds kCommandWriteBound{3000};

// The dial string falls back to phoneNumber when dialableNumber is empty; surrounding spaces are
// dropped, so an all-blank number becomes empty and Dial refuses it.
QByteArray DialableNumber(const ModemOptions& options)
{
    const QString number =
        options.dialableNumber.isEmpty() ? options.phoneNumber : options.dialableNumber;
    return number.trimmed().toLatin1();
}

// Matched against a whole trimmed line, so "BUSY" counts as a refusal but "BUSY 2" does not.
bool IsRefusal(const QByteArray& line)
{
    return line == "ERROR" || line == "BUSY" || line == "NO CARRIER" || line == "NO DIALTONE"
           || line == "NO DIAL TONE" || line == "NO ANSWER";
}

// Index of the first CR or LF, or -1 while the buffer holds no complete line.
qsizetype LineEnd(const QByteArray& text)
{
    const auto end = std::find_if(text.cbegin(), text.cend(),
                                  [](char c) { return c == '\r' || c == '\n'; });
    return end == text.cend() ? -1 : end - text.cbegin();
}

}  // namespace

CModemChannel::CModemChannel(FrameTimeouts frameTimeouts, ModemTimeouts modemTimeouts)
    : m_frameTimeouts(frameTimeouts), m_modemTimeouts(modemTimeouts)
{
}

CModemChannel::~CModemChannel()
{
    Close();
}

int CModemChannel::Open(const CommEndpoint& endpoint)
{
    // Closing first means that reopening an open channel hangs up the earlier call.
    Close();
    // Without this, an interrupt left over from an earlier attempt would abort this dial at its
    // first read.
    m_link.ClearInterrupt();
    UniqueFd device;
    const int opened = CSerialPortChannel::OpenDevice(endpoint.portName, device);
    if (opened != kCommSuccess)
        return opened;
    m_link.Attach(std::move(device));
    // Answers left from a previous call must not be taken for replies to this dial.
    m_unreadAnswer.clear();
    const int dialled = Dial(endpoint.modem);
    // Closing the port drops DTR, which also stops a modem still dialling.
    if (dialled != kCommSuccess)
        m_link.Detach();
    return dialled;
}

void CModemChannel::Close()
{
    if (!m_link.IsAttached())
        return;
    HangUp();
    m_link.Detach();
}

bool CModemChannel::IsOpen() const
{
    return m_link.IsAttached();
}

CommReply CModemChannel::Exchange(const CommRequest& request, quint32 /*replyCapacity*/,
                                  CCommTransfer& transfer)
{
    if (!m_link.IsAttached())
        return CommReply{kCommTransmitError, {}, QStringLiteral("The modem is not connected.")};
    return CSerialPortChannel::ExchangeWithResends(m_link, request, m_frameTimeouts, transfer);
}

void CModemChannel::Interrupt()
{
    m_link.Interrupt();
}

int CModemChannel::Dial(const ModemOptions& options)
{
    const QByteArray number = DialableNumber(options);
    // An empty number counts as a failed open rather than sending a bare ATDT.
    if (number.isEmpty())
        return kCommPortOpenFailed;
    const QByteArray init = options.initializationCommand.trimmed().toLatin1();
    const QByteArray steps[] = {QByteArrayLiteral("ATZ"), init};
    for (const QByteArray& step : steps) {
        // An empty or blank initialisation string is skipped; ATZ itself is never empty.
        if (step.isEmpty())
            continue;
        const Result result = Command(step, m_modemTimeouts.commandReply);
        if (result == Result::Interrupted)
            return kCommUserAborted;
        // Only OK lets dialling go on; a CONNECT, refusal, time-out or lost line here fails the
        // open.
        if (result != Result::Ok)
            return kCommPortOpenFailed;
    }
    const Result result = Command(QByteArrayLiteral("ATDT") + number, m_modemTimeouts.connect);
    if (result == Result::Interrupted)
        return kCommUserAborted;
    // Only a CONNECT line counts, e.g. "CONNECT 9600"; an OK answer to ATDT fails the open.
    return result == Result::Connected ? kCommSuccess : kCommPortOpenFailed;
}

CModemChannel::Result CModemChannel::Command(const QByteArray& command,
                                             std::chrono::milliseconds bound)
{
    if (m_link.WriteText(command + '\r', kCommandWriteBound) != kCommSuccess)
        return Result::LineLost;
    // The deadline starts after the write, so time spent writing is not taken from the reply
    // bound.
    return NextResult(CFrameLink::Clock::now() + bound);
}

CModemChannel::Result CModemChannel::NextResult(CFrameLink::Clock::time_point deadline)
{
    for (;;) {
        // Lines end in CR, LF or both; the echo of the command, blank lines
        // and news such as RING are not answers.
        for (qsizetype end = LineEnd(m_unreadAnswer); end >= 0; end = LineEnd(m_unreadAnswer)) {
            const QByteArray line = m_unreadAnswer.left(end).trimmed();
            // Removes the line and one terminator. With CR LF the LF stays, and the next turn
            // yields an empty line that matches nothing and is dropped. For example, "OK\r\n"
            // returns Ok and leaves "\n" for the next call.
            m_unreadAnswer.remove(0, end + 1);
            if (line == "OK")
                return Result::Ok;
            if (line.startsWith("CONNECT"))
                return Result::Connected;
            if (IsRefusal(line))
                return Result::Refused;
        }
        // It waits for more bytes only when no complete answer is buffered, and the whole reply
        // shares one deadline.
        switch (m_link.Read(m_unreadAnswer, deadline)) {
        case LinkEvent::Ready:
            break;
        case LinkEvent::TimedOut:
            return Result::TimedOut;
        case LinkEvent::Interrupted:
            return Result::Interrupted;
        case LinkEvent::Failed:
            return Result::LineLost;
        }
    }
}

void CModemChannel::HangUp()
{
    // The modem takes "+++" as an escape only when framed by silence.
    std::this_thread::sleep_for(m_modemTimeouts.guardSilence);
    // If "+++" cannot be written, ATH0 is not sent either; Close still detaches the link
    // afterwards.
    if (m_link.WriteText(QByteArrayLiteral("+++"), kCommandWriteBound) != kCommSuccess)
        return;
    std::this_thread::sleep_for(m_modemTimeouts.guardSilence);
    // The modem's answer to ATH0 is not waited for.
    m_link.WriteText(QByteArrayLiteral("ATH0\r"), kCommandWriteBound);
}
