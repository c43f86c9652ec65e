#pragma once

#include <QString>

#include "platform/commchannel.h"
#include "platform/framelink.h"

// TCP to a marquee, to a Lantronix serial server in front of one, or to the
// QZEther card (whose module fills in address and port). POSIX sockets rather
// than QTcpSocket: Open, Exchange and Close come from different threads, and
// Interrupt has to wake a blocked Exchange from yet another.
class CTcpCommChannel final : public CCommChannel {
public:
    static constexpr quint16 kLantronixConfigPort = 9999;

    explicit CTcpCommChannel(FrameTimeouts timeouts = {},
                             quint16 lantronixConfigPort = kLantronixConfigPort);

    int Open(const CommEndpoint& endpoint) override;
    QString OpenFailureDetail() const override { return m_openFailure; }
    void Close() override;
    bool IsOpen() const override;
    CommReply Exchange(const CommRequest& request, quint32 replyCapacity,
                       CCommTransfer& transfer) override;
    void Interrupt() override;

private:
    // kCommSuccess with connected set, kCommPortOpenFailed or kCommUserAborted.
    int Connect(const QString& address, quint32 port, UniqueFd& connected);
    int ConnectFailed(const QString& address, quint32 port, const QString& why);
    void ResetLantronixSession(const QString& address);

    const FrameTimeouts m_timeouts;
    const quint16 m_lantronixConfigPort;
    CFrameLink m_link{CFrameLink::Kind::Socket};
    QString m_openFailure;
};
