#include "tools/vellix-sim/simconnection.h"

#include <algorithm>
#include <utility>

namespace {

// A frame whose bytes stop arriving for this long is abandoned, as the
// editor gives up on it after its own one-second gap.
constexpr int kQuietLineMs = 1000;
// Paced replies leave in the bytes of each millisecond, as a UART's would.
constexpr std::chrono::milliseconds kWireTick{1};

}  // namespace

CSimConnection::CSimConnection(QIODevice* device, CSimMarquee& marquee, bool corruptChecksum,
                               CSimSession::StateSaver saveState, SimLinkFaults faults, BudgetSpent budgetSpent,
                               QObject* parent)
    : QObject(parent),
      m_device(device),
      m_session(marquee, corruptChecksum, std::move(saveState)),
      m_faults(faults),
      m_budget(faults.dropAfterBytes),
      m_budgetSpent(std::move(budgetSpent)),
      m_receiveLine(faults.baud),
      m_sendLine(faults.baud),
      m_wireTick([this] { SendWireDue(); })
{
    m_delay.setSingleShot(true);
    // A coarse timer may fire up to 5 % late; a delay under test must be exact.
    m_delay.setTimerType(Qt::PreciseTimer);
    m_delay.setInterval(m_faults.delayMs);
    connect(&m_delay, &QTimer::timeout, this, &CSimConnection::SendNext);
    m_quietLine.setSingleShot(true);
    m_quietLine.setInterval(kQuietLineMs);
    connect(&m_quietLine, &QTimer::timeout, this, [this] { m_session.Reader().DiscardPartial(); });
    connect(m_device, &QIODevice::readyRead, this, &CSimConnection::OnReadyRead);
    if (m_device->bytesAvailable() > 0)
        OnReadyRead();
}

void CSimConnection::OnReadyRead()
{
    const QByteArray bytes = m_device->readAll();
    // On a paced line the answer cannot start before the request's last byte
    // has crossed. It is worked out now and held until then: what the editor
    // sees is the same, and the line is not idle while the marquee wakes up.
    if (m_receiveLine.IsPaced())
        m_replyNotBefore = m_receiveLine.Put(Clock::now(), bytes.size()) + std::chrono::milliseconds(m_faults.delayMs);
    Receive(bytes);
}

void CSimConnection::Receive(const QByteArray& bytes)
{
    for (QByteArray& reply : m_session.Receive(bytes))
        m_outgoing.push_back(std::move(reply));
    if (m_session.Reader().HasPartial())
        m_quietLine.start();
    else
        m_quietLine.stop();
    if (m_outgoing.empty())
        return;
    // A paced line holds each answer by itself, its delay included.
    if (m_sendLine.IsPaced()) {
        while (!m_outgoing.empty())
            SendNext();
        return;
    }
    if (!m_delay.isActive())
        m_delay.start();
}

void CSimConnection::SendNext()
{
    if (m_outgoing.empty())
        return;
    const QByteArray frame = std::move(m_outgoing.front());
    m_outgoing.pop_front();
    Transmit(frame.left(m_budget.Take(frame.size())));
    if (m_budget.Exhausted()) {
        m_outgoing.clear();
        m_budget = CSimReplyBudget(m_faults.dropAfterBytes);
        // The cut reply crosses the line first.
        if (m_wire.isEmpty())
            SpendBudget();
        else
            m_spendWhenSent = true;
        return;
    }
    if (!m_outgoing.empty() && !m_sendLine.IsPaced())
        m_delay.start();
}

void CSimConnection::SpendBudget()
{
    if (m_budgetSpent)
        m_budgetSpent();
}

void CSimConnection::Transmit(const QByteArray& bytes)
{
    if (!m_sendLine.IsPaced()) {
        m_device->write(bytes);
        return;
    }
    const Clock::time_point offered = std::max(Clock::now(), m_replyNotBefore);
    if (m_wire.isEmpty()) {
        // A new burst starts when the line is free again.
        m_burstStart = std::max(offered, m_sendLine.FreeAt());
        m_burstWritten = 0;
    }
    m_sendLine.Put(offered, bytes.size());
    m_wire += bytes;
    if (!m_wireTick.IsSet())
        SendWireDue();
}

void CSimConnection::SendWireDue()
{
    const qsizetype crossed = m_sendLine.CrossedBy(m_burstStart, Clock::now()) - m_burstWritten;
    const qsizetype count = std::min(crossed, m_wire.size());
    if (count > 0) {
        m_device->write(m_wire.left(count));
        m_wire.remove(0, count);
        m_burstWritten += count;
    }
    if (!m_wire.isEmpty()) {
        // The next piece when it is through, a millisecond's worth at most.
        const Clock::time_point restThrough = m_burstStart + m_sendLine.TimeFor(m_burstWritten + m_wire.size());
        m_wireTick.RingAt(std::min(std::max(Clock::now(), m_burstStart) + kWireTick, restThrough));
        return;
    }
    if (std::exchange(m_spendWhenSent, false))
        SpendBudget();
}
