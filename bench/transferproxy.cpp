/*
 * Relays TCP connections on the loopback interface between the editor and the marquee at the
 * target port, recording the conversation as it passes. One acceptor thread polls the listener and
 * starts a relay thread for each connection. Each relay forwards bytes in both directions, splits
 * each stream into frames and records them: a request becomes a new entry, and a reply fills in
 * the oldest request on that connection still waiting for one. m_mutex guards m_exchanges and
 * m_connections. The destructor sets m_stop, then joins the acceptor before the relays.
 */
#include "transferproxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/commframe.h"

namespace {

// How long a blocked wait lasts before the proxy looks whether it must stop.
constexpr int kStopCheckMilliseconds = 100;
constexpr int kAddressOffset = 1;
constexpr int kReplyStatusOffset = 4;

sockaddr_in Loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool IsBroadcast(const QByteArray& request)
{
    // A request whose two address bytes are both zero counts as a broadcast and gets no reply.
    return request[kAddressOffset] == 0 && request[kAddressOffset + 1] == 0;
}

}  // namespace

QByteArray FrameSplitter::Next()
{
    // A frame the marquee would refuse is still one frame of the conversation.
    const int consumed =
        m_requests ? commframe::ParseRequest(m_pending).consumed : commframe::ParseReply(m_pending).consumed;
    // Zero or less means the frame is not complete yet. Its bytes stay pending until more arrive.
    if (consumed <= 0)
        return {};
    QByteArray frame = m_pending.left(consumed);
    m_pending.remove(0, consumed);
    return frame;
}

UniqueFd ConnectLoopback(quint16 port)
{
    UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in target = Loopback(port);
    // On failure a default UniqueFd is returned, and callers must test IsValid().
    if (!socket.IsValid() || ::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0)
        return {};
    const int on = 1;
    ::setsockopt(socket.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return socket;
}

bool SendAll(int fd, const char* bytes, qsizetype count)
{
    while (count > 0) {
        // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE. The loop resends
        // whatever a partial send left over.
        const ssize_t sent = ::send(fd, bytes, size_t(count), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        count -= sent;
    }
    return true;
}

RecordingProxy::RecordingProxy(quint16 targetPort) : m_targetPort(targetPort)
{
    UniqueFd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // Port 0 lets the kernel pick a free port, which getsockname then reads back. On any failure
    // here, m_port is not set and no thread starts.
    const sockaddr_in any = Loopback(0);
    if (!listener.IsValid() || ::bind(listener.Get(), reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0 ||
        ::listen(listener.Get(), 8) != 0)
        return;
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(listener.Get(), reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        return;
    m_port = ntohs(bound.sin_port);
    m_listener = std::move(listener);
    // The thread starts last, because AcceptLoop reads m_listener.
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

RecordingProxy::~RecordingProxy()
{
    // Each loop checks m_stop at least every kStopCheckMilliseconds, so the joins can take that
    // long.
    m_stop = true;
    if (m_acceptor.joinable())
        m_acceptor.join();
    // The acceptor has ended: nothing adds relays any more.
    for (std::thread& relay : m_relays)
        relay.join();
}

std::vector<RecordedExchange> RecordingProxy::Exchanges() const
{
    const std::lock_guard lock(m_mutex);
    return m_exchanges;
}

int RecordingProxy::Connections() const
{
    const std::lock_guard lock(m_mutex);
    return m_connections;
}

void RecordingProxy::AcceptLoop()
{
    while (!m_stop) {
        pollfd ready{m_listener.Get(), POLLIN, 0};
        // A timeout or an error goes round again, so m_stop is checked again.
        if (::poll(&ready, 1, kStopCheckMilliseconds) <= 0)
            continue;
        UniqueFd editor(::accept4(m_listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!editor.IsValid())
            continue;
        const int on = 1;
        ::setsockopt(editor.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // Each connection gets its own relay, so one left open cannot hold up the next.
        m_relays.emplace_back([this, fd = editor.Release()] { Relay(UniqueFd(fd)); });
    }
}

void RecordingProxy::Relay(UniqueFd editor)
{
    // If the marquee cannot be reached, returning closes the editor's socket.
    const UniqueFd marquee = ConnectLoopback(m_targetPort);
    if (!marquee.IsValid())
        return;
    {
        const std::lock_guard lock(m_mutex);
        ++m_connections;
    }
    FrameSplitter requests(true);
    FrameSplitter replies(false);
    // Indexes of this connection's requests still waiting for their replies.
    std::vector<std::size_t> awaiting;
    // Each relay keeps a 64 KiB buffer on its own stack.
    std::array<char, 65536> buffer{};
    while (!m_stop) {
        std::array<pollfd, 2> ready{pollfd{editor.Get(), POLLIN, 0}, pollfd{marquee.Get(), POLLIN, 0}};
        if (::poll(ready.data(), ready.size(), kStopCheckMilliseconds) <= 0)
            continue;
        bool open = true;
        for (std::size_t side = 0; side < ready.size() && open; ++side) {
            if (ready[side].revents == 0)
                continue;
            const bool fromEditor = side == 0;
            const ssize_t count = ::recv(ready[side].fd, buffer.data(), buffer.size(), 0);
            // If either side closes or a send fails, the relay ends and both sockets close. Bytes
            // are forwarded before they are parsed, so the timestamps come after forwarding.
            if (count <= 0 || !SendAll(fromEditor ? marquee.Get() : editor.Get(), buffer.data(), count)) {
                open = false;
                break;
            }
            FrameSplitter& splitter = fromEditor ? requests : replies;
            splitter.Append(buffer.data(), count);
            for (QByteArray frame = splitter.Next(); !frame.isEmpty(); frame = splitter.Next()) {
                if (fromEditor)
                    RecordRequest(frame, awaiting);
                else
                    RecordReply(frame, awaiting);
            }
        }
        if (!open)
            return;
    }
}

void RecordingProxy::RecordRequest(const QByteArray& frame, std::vector<std::size_t>& awaiting)
{
    const std::lock_guard lock(m_mutex);
    // Nobody answers a broadcast.
    if (!IsBroadcast(frame))
        awaiting.push_back(m_exchanges.size());
    RecordedExchange exchange;
    exchange.request = frame;
    exchange.requestAt = std::chrono::steady_clock::now();
    m_exchanges.push_back(std::move(exchange));
}

void RecordingProxy::RecordReply(const QByteArray& frame, std::vector<std::size_t>& awaiting)
{
    // A reply that no request is waiting for is dropped.
    if (awaiting.empty())
        return;
    // The time is read before the lock is taken, so waiting for the mutex does not lengthen the
    // reply time.
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard lock(m_mutex);
    // Replies are paired in order. With requests 4 and 5 waiting, this reply goes to 4.
    RecordedExchange& exchange = m_exchanges[awaiting.front()];
    awaiting.erase(awaiting.begin());
    exchange.answered = true;
    exchange.replyBytes = frame.size();
    // The reply frame must be at least kReplyStatusOffset + 1 bytes long.
    exchange.replyStatus = quint8(frame[kReplyStatusOffset]);
    exchange.replyAt = now;
}
