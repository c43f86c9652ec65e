#include "tools/vellix-sim/simconnection.h"

#include <utility>

namespace {

// A frame whose bytes stop arriving for this long is abandoned, as the
// editor gives up on it after its own one-second gap.
constexpr int kQuietLineMs = 1000;

}  // namespace

CSimConnection::CSimConnection(QIODevice* device, CSimMarquee& marquee, bool corruptChecksum,
                               CSimSession::StateSaver saveState, SimLinkFaults faults, BudgetSpent budgetSpent,
                               QObject* parent)
    : QObject(parent),
      m_device(device),
      m_session(marquee, corruptChecksum, std::move(saveState)),
      m_faults(faults),
      m_budget(faults.dropAfterBytes),
      m_budgetSpent(std::move(budgetSpent))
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
    for (QByteArray& reply : m_session.Receive(m_device->readAll()))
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
    m_device->write(frame.left(m_budget.Take(frame.size())));
    if (m_budget.Exhausted()) {
        m_outgoing.clear();
        m_budget = CSimReplyBudget(m_faults.dropAfterBytes);
        if (m_budgetSpent)
            m_budgetSpent();
        return;
    }
    if (!m_outgoing.empty())
        m_delay.start();
}
