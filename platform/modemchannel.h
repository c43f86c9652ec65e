#pragma once

#include <QByteArray>
#include <chrono>

#include "platform/commchannel.h"
#include "platform/framelink.h"

// How long the modem's side of the dialogue may take. Tests shorten them.
struct ModemTimeouts {
    // "OK" after ATZ and after the initialisation string.
    std::chrono::milliseconds commandReply{3000};
    std::chrono::milliseconds connect{60000};
    // The quiet time around "+++" that makes the modem listen to commands again.
    std::chrono::milliseconds guardSilence{1000};
};

// A marquee behind a dial-up modem on a serial port (the endpoint's
// portName). Open dials with the endpoint's modem options and Close hangs
// up; in between frames travel as over a plain serial port.
class CModemChannel final : public CCommChannel {
public:
    explicit CModemChannel(FrameTimeouts frameTimeouts = {}, ModemTimeouts modemTimeouts = {});
    ~CModemChannel() override;

    int Open(const CommEndpoint& endpoint) override;
    void Close() override;
    bool IsOpen() const override;
    CommReply Exchange(const CommRequest& request, quint32 replyCapacity,
                       CCommTransfer& transfer) override;
    void Interrupt() override;

private:
    enum class Result { Ok, Connected, Refused, TimedOut, Interrupted, LineLost };

    int Dial(const ModemOptions& options);
    // Sends one command line and waits for the modem's final answer to it.
    Result Command(const QByteArray& command, std::chrono::milliseconds bound);
    Result NextResult(CFrameLink::Clock::time_point deadline);
    void HangUp();

    const FrameTimeouts m_frameTimeouts;
    const ModemTimeouts m_modemTimeouts;
    CFrameLink m_link{CFrameLink::Kind::Terminal};
    // What the modem has said that is not yet a whole line.
    QByteArray m_unreadAnswer;
};
