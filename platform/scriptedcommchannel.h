#pragma once

#include <QByteArray>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/commchannel.h"

// A marquee in memory, for tests. Answers each command code as scripted,
// records every request it gets, and can hold exchanges until released so
// that the running state and abort can be watched.
//
// Copies made with Share() are further channels to the same marquee: a test
// keeps one, hands shares to the connections under test, and can look at the
// record after those connections are gone.
class CScriptedCommChannel final : public CCommChannel {
public:
    CScriptedCommChannel();
    std::unique_ptr<CScriptedCommChannel> Share() const;

    // The standing answer to a code; an unscripted code succeeds with no bytes.
    void SetReply(quint8 code, const QByteArray& reply);
    void SetStatus(quint8 code, int status);
    // One-off answers, used in order before the standing one.
    void QueueReply(quint8 code, const QByteArray& reply);
    void QueueStatus(quint8 code, int status);
    // The answer to every upload chunk.
    void SetUploadStatus(int status);
    // Opening fails with this status; 0 lets it succeed.
    void SetOpenFailure(int status);

    // From now on every exchange, once recorded and counted as sent, waits
    // until Release or until its transfer is aborted.
    void HoldExchanges();
    void Release();
    // True once an exchange is being held, false if none was within the bound.
    bool WaitUntilHeld(std::chrono::milliseconds bound) const;

    std::vector<CommRequest> Requests() const;
    // The endpoint of the last Open, with what was read at opening.
    CommEndpoint LastEndpoint() const;
    int OpenCount() const;
    int CloseCount() const;

    int Open(const CommEndpoint& endpoint) override;
    void Close() override;
    bool IsOpen() const override;
    CommReply Exchange(const CommRequest& request, quint32 replyCapacity,
                       CCommTransfer& transfer) override;
    void Interrupt() override;

private:
    struct Marquee;

public:
    // Only Share() can name the marquee; this is public for make_unique.
    explicit CScriptedCommChannel(std::shared_ptr<Marquee> marquee);

private:
    struct Marquee {
        mutable std::mutex mutex;
        mutable std::condition_variable changed;
        std::map<quint8, CommReply> standing;
        std::map<quint8, std::deque<CommReply>> queued;
        int uploadStatus = kCommSuccess;
        int openFailure = kCommSuccess;
        bool holding = false;
        int held = 0;
        bool open = false;
        int openCount = 0;
        int closeCount = 0;
        CommEndpoint lastEndpoint;
        std::vector<CommRequest> requests;
    };

    CommReply AnswerTo(const CommRequest& request);

    std::shared_ptr<Marquee> m_marquee;
};
