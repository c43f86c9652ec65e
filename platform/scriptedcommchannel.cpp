/*
 * Keeps all scripts, records and open state in one Marquee, guarded by its mutex and shared by
 * every channel made through Share. Scripting calls fill the standing and queued answers. Exchange
 * records each request, counts its payload as sent, parks on the condition variable while holding
 * is set, then lets AnswerTo pick the reply. Release and Interrupt wake parked exchanges, and
 * WaitUntilHeld lets a test block until one is parked.
 */
#include "platform/scriptedcommchannel.h"

CScriptedCommChannel::CScriptedCommChannel() : m_marquee(std::make_shared<Marquee>()) {}

CScriptedCommChannel::CScriptedCommChannel(std::shared_ptr<Marquee> marquee)
    : m_marquee(std::move(marquee))
{
}

std::unique_ptr<CScriptedCommChannel> CScriptedCommChannel::Share() const
{
    // The new channel shares the marquee, so it sees the same scripts, records and open flag.
    return std::make_unique<CScriptedCommChannel>(m_marquee);
}

void CScriptedCommChannel::SetReply(quint8 code, const QByteArray& reply)
{
    const std::lock_guard lock(m_marquee->mutex);
    // Replaces any earlier standing answer for the code; queued answers still come first.
    m_marquee->standing[code] = CommReply{kCommSuccess, reply, {}};
}

void CScriptedCommChannel::SetStatus(quint8 code, int status)
{
    const std::lock_guard lock(m_marquee->mutex);
    m_marquee->standing[code] = CommReply{status, {}, {}};
}

void CScriptedCommChannel::QueueReply(quint8 code, const QByteArray& reply)
{
    const std::lock_guard lock(m_marquee->mutex);
    m_marquee->queued[code].push_back(CommReply{kCommSuccess, reply, {}});
}

void CScriptedCommChannel::QueueStatus(quint8 code, int status)
{
    const std::lock_guard lock(m_marquee->mutex);
    m_marquee->queued[code].push_back(CommReply{status, {}, {}});
}

void CScriptedCommChannel::SetUploadStatus(int status)
{
    const std::lock_guard lock(m_marquee->mutex);
    m_marquee->uploadStatus = status;
}

void CScriptedCommChannel::SetOpenFailure(int status)
{
    const std::lock_guard lock(m_marquee->mutex);
    m_marquee->openFailure = status;
}

void CScriptedCommChannel::HoldExchanges()
{
    const std::lock_guard lock(m_marquee->mutex);
    m_marquee->holding = true;
}

void CScriptedCommChannel::Release()
{
    {
        const std::lock_guard lock(m_marquee->mutex);
        m_marquee->holding = false;
    }
    // Notified after the lock is dropped; parked exchanges re-check holding under the lock, so
    // none misses the change.
    m_marquee->changed.notify_all();
}

bool CScriptedCommChannel::WaitUntilHeld(std::chrono::milliseconds bound) const
{
    std::unique_lock lock(m_marquee->mutex);
    // Returns at once when an exchange is already parked, since the predicate is checked before
    // waiting.
    return m_marquee->changed.wait_for(lock, bound, [this] { return m_marquee->held > 0; });
}

std::vector<CommRequest> CScriptedCommChannel::Requests() const
{
    const std::lock_guard lock(m_marquee->mutex);
    return m_marquee->requests;
}

CommEndpoint CScriptedCommChannel::LastEndpoint() const
{
    const std::lock_guard lock(m_marquee->mutex);
    return m_marquee->lastEndpoint;
}

int CScriptedCommChannel::OpenCount() const
{
    const std::lock_guard lock(m_marquee->mutex);
    return m_marquee->openCount;
}

int CScriptedCommChannel::CloseCount() const
{
    const std::lock_guard lock(m_marquee->mutex);
    return m_marquee->closeCount;
}

int CScriptedCommChannel::Open(const CommEndpoint& endpoint)
{
    const std::lock_guard lock(m_marquee->mutex);
    ++m_marquee->openCount;
    m_marquee->lastEndpoint = endpoint;
    // Every attempt is counted and its endpoint remembered, but the link stays closed when a
    // failure status is scripted.
    m_marquee->open = m_marquee->openFailure == kCommSuccess;
    return m_marquee->openFailure;
}

void CScriptedCommChannel::Close()
{
    const std::lock_guard lock(m_marquee->mutex);
    ++m_marquee->closeCount;
    m_marquee->open = false;
}

bool CScriptedCommChannel::IsOpen() const
{
    const std::lock_guard lock(m_marquee->mutex);
    return m_marquee->open;
}

CommReply CScriptedCommChannel::Exchange(const CommRequest& request, quint32 /*replyCapacity*/,
                                         CCommTransfer& transfer)
{
    std::unique_lock lock(m_marquee->mutex);
    // A connection that talks over a closed link is at fault, not the marquee.
    if (!m_marquee->open)
        return CommReply{kCommTransmitError, {}, {}};
    m_marquee->requests.push_back(request);
    transfer.AddBytesSent(quint32(request.payload.size()));
    if (m_marquee->holding) {
        // The held count and the notify let WaitUntilHeld see this exchange. The wait ends on
        // Release, or once the transfer's abort flag is seen, which Interrupt prompts.
        ++m_marquee->held;
        m_marquee->changed.notify_all();
        m_marquee->changed.wait(lock,
                                [&] { return !m_marquee->holding || transfer.IsAborted(); });
        --m_marquee->held;
        // An aborted exchange reports the abort even if Release also came, and gets no scripted
        // answer.
        if (transfer.IsAborted())
            return CommReply{kCommUserAborted, {}, {}};
    }
    // The reply is not cut to the capacity: the connection has to do that.
    return AnswerTo(request);
}

void CScriptedCommChannel::Interrupt()
{
    // Taking the lock orders the abort flag before the waiter's next look at it.
    { const std::lock_guard lock(m_marquee->mutex); }
    m_marquee->changed.notify_all();
}

CommReply CScriptedCommChannel::AnswerTo(const CommRequest& request)
{
    // Upload chunks of either kind all get the one upload status.
    if (request.kind != CommRequestKind::Command)
        return CommReply{m_marquee->uploadStatus, {}, {}};
    // Queued answers go first, oldest first, each used once; then comes the standing answer; an
    // unscripted code succeeds with no bytes.
    if (auto queued = m_marquee->queued.find(request.code);
        queued != m_marquee->queued.end() && !queued->second.empty()) {
        CommReply reply = std::move(queued->second.front());
        queued->second.pop_front();
        return reply;
    }
    if (auto standing = m_marquee->standing.find(request.code);
        standing != m_marquee->standing.end())
        return standing->second;
    return CommReply{};
}
