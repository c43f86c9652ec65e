/*
 * Carries request frames out over a socket or terminal descriptor and reads their replies back,
 * with every blocking wait done by poll on that descriptor together with an eventfd that another
 * thread can signal. Exchange encodes the request and Write sends it in pieces, reporting payload
 * bytes to the transfer. ReceiveReply then calls Read until TakeReply finds a whole reply, or
 * until a deadline, abort or failure ends it. Wait is the only place that blocks. Read and Write
 * call it before each system call and retry on EAGAIN or EINTR.
 */
#include "platform/framelink.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/commframe.h"

namespace {

// Large bodies leave in pieces so that a progress bar follows them.
constexpr qsizetype kWritePieceBytes = 4096;
// Bounds a single read() call, so one Read appends at most this many bytes.
constexpr qsizetype kReadChunkBytes = 4096;

// Rounds the time left up, so a wait never ends just short of the deadline and spins: 0.3 ms left
// becomes 1 ms. A passed deadline gives 0, and the clamp fits poll's int argument.
int PollTimeout(CFrameLink::Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - CFrameLink::Clock::now());
    return int(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

// With skipNoise, the first byte that passes this test is where a reply may begin.
bool IsReplyStart(char byte)
{
    return quint8(byte) == commframe::kReplyAck || quint8(byte) == commframe::kReplyNak;
}

CommReply Failure(int status, const QString& detail)
{
    return CommReply{status, {}, detail};
}

}  // namespace

// Closes the held descriptor only when it is valid. With the default argument the object ends up
// empty.
void UniqueFd::Reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

// The code given is the one on the wire, so an upload chunk is judged by its own code. The listed
// codes get the long bound, and all others get the ordinary one.
std::chrono::milliseconds FrameTimeouts::ReplyBoundFor(quint8 wireCode) const
{
    switch (wireCode) {
    case 11:
    case 39:
    case 60:
    case 61:
    case 62:
    case 63:
        return longReply;
    default:
        return reply;
    }
}

// The counter starts at zero. EFD_NONBLOCK lets ClearInterrupt return at once when nothing is
// pending.
CFrameLink::CFrameLink(Kind kind)
    : m_kind(kind), m_wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

void CFrameLink::Attach(UniqueFd descriptor)
{
    m_descriptor = std::move(descriptor);
    // An invalid descriptor leaves the link reported as detached.
    m_attached.store(m_descriptor.IsValid());
}

void CFrameLink::Detach()
{
    // The flag is cleared before the close, so IsAttached turns false no later than the descriptor
    // goes.
    m_attached.store(false);
    m_descriptor.Reset();
}

void CFrameLink::Interrupt()
{
    // Adds 1 to the eventfd counter. Several calls made before a wait amount to one wake-up,
    // because ClearInterrupt takes the whole counter.
    const std::uint64_t one = 1;
    // Fails only when wake-ups are already pending, which is just as good.
    [[maybe_unused]] const ssize_t written = ::write(m_wake.Get(), &one, sizeof one);
}

void CFrameLink::ClearInterrupt()
{
    // Reading an eventfd returns the counter and resets it to zero.
    std::uint64_t pending = 0;
    [[maybe_unused]] const ssize_t taken = ::read(m_wake.Get(), &pending, sizeof pending);
}

LinkEvent CFrameLink::Wait(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        // The set is rebuilt on every pass because poll overwrites revents.
        pollfd watched[2] = {{fd, events, 0}, {m_wake.Get(), POLLIN, 0}};
        // After EINTR the timeout is computed again from the same deadline.
        const int count = ::poll(watched, 2, PollTimeout(deadline));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return LinkEvent::Failed;
        }
        // A pending wake-up wins over a ready descriptor. It is consumed here, so it ends only
        // this one wait.
        if (watched[1].revents & POLLIN) {
            ClearInterrupt();
            return LinkEvent::Interrupted;
        }
        if (watched[0].revents & POLLNVAL)
            return LinkEvent::Failed;
        // An error or hang-up is left to the next read or write to report.
        if (watched[0].revents != 0)
            return LinkEvent::Ready;
        // poll may return with nothing set. The clock, not poll's result, decides whether the time
        // is up.
        if (Clock::now() >= deadline)
            return LinkEvent::TimedOut;
    }
}

LinkEvent CFrameLink::Read(QByteArray& into, Clock::time_point deadline)
{
    for (;;) {
        const LinkEvent event = Wait(m_descriptor.Get(), POLLIN, deadline);
        if (event != LinkEvent::Ready)
            return event;
        char chunk[kReadChunkBytes];
        const ssize_t count = ::read(m_descriptor.Get(), chunk, sizeof chunk);
        if (count > 0) {
            // Returns after the first read that yields bytes, so the caller can parse them as they
            // arrive.
            into.append(chunk, qsizetype(count));
            return LinkEvent::Ready;
        }
        // End of file: the peer closed the connection or hung up the line.
        if (count == 0)
            return LinkEvent::Failed;
        // Spurious readiness or a signal: wait again under the same deadline.
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return LinkEvent::Failed;
    }
}

int CFrameLink::Write(const QByteArray& bytes, qsizetype payloadBegin, qsizetype payloadEnd,
                      std::chrono::milliseconds stallBound, CCommTransfer* transfer)
{
    // Counts bytes of the whole frame, header and checksum included.
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // An abort takes effect between pieces, never in the middle of one.
        if (transfer && transfer->IsAborted())
            return kCommUserAborted;
        // The deadline restarts for each piece, so stallBound limits one stall, not the whole
        // send.
        const LinkEvent event = Wait(m_descriptor.Get(), POLLOUT, Clock::now() + stallBound);
        if (event == LinkEvent::TimedOut)
            return kCommTimeOut;
        if (event == LinkEvent::Failed)
            return kCommTransmitError;
        // An interrupt does not end the send. The loop checks for an abort and then waits again.
        if (event == LinkEvent::Interrupted)
            continue;
        const size_t piece = size_t(std::min(kWritePieceBytes, bytes.size() - sent));
        const char* from = bytes.constData() + sent;
        // A socket whose peer is gone must fail the call, not raise SIGPIPE.
        const ssize_t count = m_kind == Kind::Socket
                                  ? ::send(m_descriptor.Get(), from, piece, MSG_NOSIGNAL)
                                  : ::write(m_descriptor.Get(), from, piece);
        if (count < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            return kCommTransmitError;
        }
        // Clamping both positions counts payload bytes only. For a payload from 10 to 5010, a
        // first piece (0 to 4096) adds 4086 and the next (4096 to 5012) adds 914, 5000 in all.
        // WriteText passes 0 and 0, so it reports nothing.
        const qsizetype before = std::clamp(sent, payloadBegin, payloadEnd);
        sent += qsizetype(count);
        const qsizetype after = std::clamp(sent, payloadBegin, payloadEnd);
        if (transfer && after > before)
            transfer->AddBytesSent(quint32(after - before));
    }
    return kCommSuccess;
}

CommReply CFrameLink::Exchange(const CommRequest& request, const FrameTimeouts& timeouts,
                               bool skipNoise, CCommTransfer& transfer)
{
    if (transfer.IsAborted())
        return Failure(kCommUserAborted, {});
    const QByteArray frame = commframe::EncodeRequest(request);
    // Upload chunks go out under their own code; the reply answers that one.
    const auto wireCode = quint8(frame[3]);
    // The payload is the tail of the body, after any chunk header.
    const qsizetype payloadEnd = frame.size() - commframe::kChecksumSize;
    // The stall bound during sending is the same bound this code gets for its reply.
    const int sent = Write(frame, payloadEnd - request.payload.size(), payloadEnd,
                           timeouts.ReplyBoundFor(wireCode), &transfer);
    if (sent == kCommTimeOut)
        return Failure(sent, QStringLiteral("The marquee does not take the request."));
    if (sent == kCommTransmitError)
        return Failure(sent, QStringLiteral("The connection to the marquee was lost while sending."));
    if (sent != kCommSuccess)
        return Failure(sent, {});
    // Every marquee acts on a broadcast and none answers it.
    if (request.groupAndUnit == 0)
        return CommReply{};
    return ReceiveReply(request, wireCode, timeouts, skipNoise, transfer);
}

CommReply CFrameLink::ReceiveReply(const CommRequest& request, quint8 wireCode, const FrameTimeouts& timeouts,
                                   bool skipNoise, CCommTransfer& transfer)
{
    // Accumulates bytes across Reads. TakeReply drops noise and replies meant for other requests
    // from its front.
    QByteArray received;
    // Until a reply begins the marquee has the whole reply bound; once it
    // has, every further byte has to follow within the inter-byte bound.
    const auto replyDeadline = Clock::now() + timeouts.ReplyBoundFor(wireCode);
    auto deadline = replyDeadline;
    for (;;) {
        if (transfer.IsAborted())
            return Failure(kCommUserAborted, {});
        // After an interrupt the loop checks for an abort first. If there is none, it waits again
        // toward the same deadline.
        const LinkEvent event = Read(received, deadline);
        if (event == LinkEvent::Interrupted)
            continue;
        // Silence is what a marquee of another address gives: say which one was asked.
        if (event == LinkEvent::TimedOut)
            return Failure(kCommTimeOut, received.isEmpty()
                                             ? QStringLiteral("No marquee answered as group %1, unit %2.")
                                                   .arg(request.groupAndUnit >> 12)
                                                   .arg(request.groupAndUnit & 0x0FFF)
                                             : QStringLiteral("The marquee's answer stopped short."));
        if (event == LinkEvent::Failed)
            return Failure(kCommTransmitError,
                           QStringLiteral("The connection to the marquee was lost."));
        if (std::optional<CommReply> reply = TakeReply(received, wireCode, request.sequence, skipNoise))
            return *reply;
        // The reply deadline is fixed when the wait starts and is not restarted. If TakeReply
        // emptied the buffer, the wait falls back to that deadline.
        deadline = received.isEmpty() ? replyDeadline : Clock::now() + timeouts.betweenBytes;
    }
}

std::optional<CommReply> CFrameLink::TakeReply(QByteArray& received, quint8 wireCode, quint8 sequence,
                                               bool skipNoise)
{
    for (;;) {
        if (skipNoise) {
            // When no byte can start a reply, find_if returns the end and the whole buffer is
            // dropped.
            const auto start = std::find_if(received.cbegin(), received.cend(), IsReplyStart);
            received.remove(0, start - received.cbegin());
        }
        if (received.isEmpty())
            return std::nullopt;
        // The buffer may hold more than one reply. consumed tells how many bytes this one took.
        const commframe::ParsedReply parsed = commframe::ParseReply(received);
        switch (parsed.state) {
        case commframe::ParseState::NeedMore:
            return std::nullopt;
        case commframe::ParseState::Invalid:
            if (parsed.badChecksum)
                return Failure(kCommChecksumError, QStringLiteral("The marquee's answer is damaged."));
            return Failure(kCommTransmitError, QStringLiteral("The marquee's answer is not a reply."));
        case commframe::ParseState::Complete:
            break;
        }
        // A late answer to an earlier request, or to an earlier attempt of this
        // one, is not this request's: skip it and look at what follows.
        if (sequence != 0 && parsed.reply.sequence != 0 && parsed.reply.sequence != sequence) {
            received.remove(0, parsed.consumed);
            continue;
        }
        // A whole reply for this sequence but with another code fails the exchange instead of
        // being skipped.
        if (parsed.reply.code != wireCode)
            return Failure(kCommTransmitError,
                           QStringLiteral("The marquee answered command %1 instead of %2.")
                               .arg(parsed.reply.code)
                               .arg(wireCode));
        // Bytes after the reply stay in received. ReceiveReply discards them along with its local
        // buffer.
        return CommReply{parsed.reply.status, parsed.reply.data, {}};
    }
}
