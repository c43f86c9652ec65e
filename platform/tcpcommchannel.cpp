#include "platform/tcpcommchannel.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

// The address as given, IPv4 or IPv6; names are not looked up, as a lookup
// could block beyond the connect bound without a way to interrupt it.
bool ToSocketAddress(const QString& address, quint32 port, sockaddr_storage& out, socklen_t& length)
{
    if (port == 0 || port > 0xFFFF)
        return false;
    const QByteArray text = address.trimmed().toLatin1();
    out = {};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&out);
    if (::inet_pton(AF_INET, text.constData(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(quint16(port));
        length = sizeof(sockaddr_in);
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&out);
    if (::inet_pton(AF_INET6, text.constData(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(quint16(port));
        length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

}  // namespace

CTcpCommChannel::CTcpCommChannel(FrameTimeouts timeouts, quint16 lantronixConfigPort)
    : m_timeouts(timeouts), m_lantronixConfigPort(lantronixConfigPort)
{
}

int CTcpCommChannel::Open(const CommEndpoint& endpoint)
{
    Close();
    m_openFailure.clear();
    // A wake-up meant for an earlier transfer must not cut this one short.
    m_link.ClearInterrupt();
    if (endpoint.link == CommLink::Lantronix && endpoint.resetLantronixServer)
        ResetLantronixSession(endpoint.ipAddress);
    UniqueFd connected;
    const int status = Connect(endpoint.ipAddress, endpoint.ipPort, connected);
    if (status != kCommSuccess)
        return status;
    // Frames are small and each waits for an answer; do not hold them back.
    const int on = 1;
    ::setsockopt(connected.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    m_link.Attach(std::move(connected));
    return kCommSuccess;
}

void CTcpCommChannel::Close()
{
    m_link.Detach();
}

bool CTcpCommChannel::IsOpen() const
{
    return m_link.IsAttached();
}

CommReply CTcpCommChannel::Exchange(const CommRequest& request, quint32 /*replyCapacity*/,
                                    CCommTransfer& transfer)
{
    if (!m_link.IsAttached())
        return CommReply{kCommTransmitError, {}, QStringLiteral("Not connected to the marquee.")};
    CommReply reply = m_link.Exchange(request, m_timeouts, false, transfer);
    // After a time-out, an abort or a broken frame the stream may stop inside
    // a frame; only a new connection puts both ends back in step. The next
    // command connects again.
    if (reply.status == kCommTimeOut || reply.status == kCommTransmitError
        || reply.status == kCommUserAborted)
        Close();
    return reply;
}

void CTcpCommChannel::Interrupt()
{
    m_link.Interrupt();
}

int CTcpCommChannel::Connect(const QString& address, quint32 port, UniqueFd& connected)
{
    sockaddr_storage target{};
    socklen_t targetLength = 0;
    if (!ToSocketAddress(address, port, target, targetLength))
        return ConnectFailed(address, port, QStringLiteral("not an address"));
    UniqueFd socket(::socket(target.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.IsValid())
        return ConnectFailed(address, port, QString::fromLocal8Bit(std::strerror(errno)));
    if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&target), targetLength) != 0) {
        if (errno != EINPROGRESS)
            return ConnectFailed(address, port, QString::fromLocal8Bit(std::strerror(errno)));
        const auto deadline = CFrameLink::Clock::now() + m_timeouts.connect;
        const LinkEvent event = m_link.Wait(socket.Get(), POLLOUT, deadline);
        if (event == LinkEvent::Interrupted)
            return kCommUserAborted;
        if (event == LinkEvent::TimedOut)
            return ConnectFailed(address, port, QStringLiteral("no answer within %1 s").arg(
                                                    std::chrono::duration_cast<std::chrono::seconds>(m_timeouts.connect).count()));
        if (event != LinkEvent::Ready)
            return ConnectFailed(address, port, QStringLiteral("the connection failed"));
        int error = 0;
        socklen_t errorLength = sizeof error;
        if (::getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, &error, &errorLength) != 0)
            error = errno;
        if (error != 0)
            return ConnectFailed(address, port, QString::fromLocal8Bit(std::strerror(error)));
    }
    connected = std::move(socket);
    return kCommSuccess;
}

// Keeps the cause in words: "connection refused" tells the user more than a status.
int CTcpCommChannel::ConnectFailed(const QString& address, quint32 port, const QString& why)
{
    m_openFailure = QStringLiteral("Cannot connect to %1:%2: %3.").arg(address).arg(port).arg(why);
    return kCommPortOpenFailed;
}

void CTcpCommChannel::ResetLantronixSession(const QString& address)
{
    // Best effort: a server that cannot be reset may still take the connection.
    UniqueFd configuration;
    if (Connect(address, m_lantronixConfigPort, configuration) != kCommSuccess)
        return;
    CFrameLink session(CFrameLink::Kind::Socket);
    session.Attach(std::move(configuration));
    if (session.WriteText(QByteArrayLiteral("R\r"), m_timeouts.betweenBytes) != kCommSuccess)
        return;
    // Closing with the server's banner unread would reset the connection and
    // could lose the command; say we are done and read until it hangs up.
    ::shutdown(session.Descriptor(), SHUT_WR);
    const auto deadline = CFrameLink::Clock::now() + m_timeouts.betweenBytes;
    QByteArray ignored;
    while (session.Read(ignored, deadline) == LinkEvent::Ready)
        ignored.clear();
}
