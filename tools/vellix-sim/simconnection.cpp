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
      m_inboundDue([this] { TakeInboundDue(); }),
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
    if (!m_receiveLine.IsPaced()) {
        Receive(bytes);
        return;
    }
    // The request is taken once its last byte would have crossed the line.
    m_inbound.push_back({m_receiveLine.Put(Clock::now(), bytes.size()), bytes});
    ArmInbound();
}

void CSimConnection::ArmInbound()
{
    if (!m_inbound.empty() && !m_inboundDue.IsSet())
        m_inboundDue.RingAt(m_inbound.front().through);
}

void CSimConnection::TakeInboundDue()
{
    while (!m_inbound.empty() && m_inbound.front().through <= Clock::now()) {
        const QByteArray bytes = std::move(m_inbound.front().bytes);
        m_inbound.pop_front();
        Receive(bytes);
    }
    ArmInbound();
}

void CSimConnection::Receive(const QByteArray& bytes)
{
    for (QByteArray& reply : m_session.Receive(bytes))
        m_outgoing.push_back(std::move(reply));
    if (m_session.Reader().HasPartial())
        m_quietLine.start();
    else
        m_quietLine.stop();
    if (!m_outgoing.empty() && !m_delay.isActive())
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
    if (!m_outgoing.empty())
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
    if (m_wire.isEmpty()) {
        // A new burst starts when the line is free again.
        m_burstStart = std::max(Clock::now(), m_sendLine.FreeAt());
        m_burstWritten = 0;
    }
    m_sendLine.Put(Clock::now(), bytes.size());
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
        m_wireTick.RingAt(std::min(Clock::now() + kWireTick, restThrough));
        return;
    }
    if (std::exchange(m_spendWhenSent, false))
        SpendBudget();
}
