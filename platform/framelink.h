#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <optional>
#include <utility>

#include "platform/commchannel.h"

// Owns one file descriptor and closes it when it goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return m_fd; }
    bool IsValid() const { return m_fd >= 0; }
    int Release() { return std::exchange(m_fd, -1); }
    void Reset(int fd = -1);

private:
    int m_fd = -1;
};

// How long the editor waits on a marquee (docs/protocol.md). Tests shorten them.
struct FrameTimeouts {
    std::chrono::milliseconds reply{3000};
    // Commands that erase or copy the marquee's memory.
    std::chrono::milliseconds longReply{30000};
    std::chrono::milliseconds betweenBytes{1000};
    std::chrono::milliseconds connect{3000};

    std::chrono::milliseconds ReplyBoundFor(quint8 wireCode) const;
};

// What one wait on the link ended with.
enum class LinkEvent {
    Ready,        // the descriptor can be read or written
    TimedOut,
    Interrupted,  // Interrupt was called
    Failed,       // the peer went away or the descriptor broke
};

// A connected descriptor (socket or terminal) that carries frames, with every
// wait bounded and wakeable from another thread. The wake-up descriptor lives
// as long as the link, so Interrupt is safe while another thread opens,
// exchanges or closes.
class CFrameLink {
public:
    enum class Kind { Socket, Terminal };
    using Clock = std::chrono::steady_clock;

    explicit CFrameLink(Kind kind);
    CFrameLink(const CFrameLink&) = delete;
    CFrameLink& operator=(const CFrameLink&) = delete;

    void Attach(UniqueFd descriptor);
    void Detach();
    bool IsAttached() const { return m_attached.load(); }
    int Descriptor() const { return m_descriptor.Get(); }

    // Any thread: wakes the current or the next wait.
    void Interrupt();
    // Forgets wake-ups that no longer concern anyone.
    void ClearInterrupt();

    // Waits until fd is ready for events (POLLIN / POLLOUT), the deadline
    // passes or Interrupt is called.
    LinkEvent Wait(int fd, short events, Clock::time_point deadline);

    // Appends what arrives before the deadline, at least one byte when Ready.
    LinkEvent Read(QByteArray& into, Clock::time_point deadline);

    // Writes all bytes in pieces. Those between payloadBegin and payloadEnd
    // are reported to the transfer as they go out. A stall longer than
    // stallBound is a time-out. Returns a status.
    int Write(const QByteArray& bytes, qsizetype payloadBegin, qsizetype payloadEnd,
              std::chrono::milliseconds stallBound, CCommTransfer* transfer);
    int WriteText(const QByteArray& text, std::chrono::milliseconds stallBound)
    {
        return Write(text, 0, 0, stallBound, nullptr);
    }

    // One request out and, unless it is a broadcast, its reply back. With
    // skipNoise, bytes that cannot start a reply are dropped while waiting.
    CommReply Exchange(const CommRequest& request, const FrameTimeouts& timeouts, bool skipNoise,
                       CCommTransfer& transfer);

    // The reply for wireCode and sequence once received holds it whole; a
    // failure for a damaged one; none while more bytes are needed.
    static std::optional<CommReply> TakeReply(QByteArray& received, quint8 wireCode, quint8 sequence,
                                              bool skipNoise);

private:
    CommReply ReceiveReply(const CommRequest& request, quint8 wireCode, const FrameTimeouts& timeouts,
                           bool skipNoise, CCommTransfer& transfer);

    const Kind m_kind;
    UniqueFd m_wake;
    UniqueFd m_descriptor;
    std::atomic<bool> m_attached{false};
};
