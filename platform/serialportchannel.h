#pragma once

#include <QString>

#include "platform/commchannel.h"
#include "platform/framelink.h"

// A marquee on a serial port: 9600 baud, 8N1, raw. The port is held
// exclusively while open. Requests that come back damaged or not at all are
// sent again, twice at most.
class CSerialPortChannel final : public CCommChannel {
public:
    static constexpr int kResends = 2;

    explicit CSerialPortChannel(FrameTimeouts timeouts = {});

    int Open(const CommEndpoint& endpoint) override;
    void Close() override;
    bool IsOpen() const override;
    CommReply Exchange(const CommRequest& request, quint32 replyCapacity,
                       CCommTransfer& transfer) override;
    void Interrupt() override;

    // Also used by the modem, which is reached through a serial port too.
    // A name that is not a path is a device in /dev ("ttyS0", "pts/3").
    static QString DevicePath(const QString& portName);
    // kCommSuccess with device set up, kCommPortInUse or kCommPortOpenFailed.
    static int OpenDevice(const QString& portName, UniqueFd& device);
    // One request over a serial line with the resends; a line that hung up
    // is detached.
    static CommReply ExchangeWithResends(CFrameLink& line, const CommRequest& request,
                                         const FrameTimeouts& timeouts, CCommTransfer& transfer);

private:
    const FrameTimeouts m_timeouts;
    CFrameLink m_link{CFrameLink::Kind::Terminal};
};
