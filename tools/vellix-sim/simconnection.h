#pragma once

#include <QIODevice>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>

#include "tools/vellix-sim/simreplybudget.h"
#include "tools/vellix-sim/simsession.h"

// How one link of the marquee sends its replies, including the faults asked
// for on the command line.
struct SimLinkFaults {
    int delayMs = 0;
    std::optional<qint64> dropAfterBytes;
};

// One open link (a TCP connection or the serial device): reads requests from
// the device as they come and writes the replies back, late or cut short if
// asked to.
class CSimConnection : public QObject {
public:
    using BudgetSpent = std::function<void()>;

    CSimConnection(QIODevice* device, CSimMarquee& marquee, bool corruptChecksum,
                   CSimSession::StateSaver saveState, SimLinkFaults faults, BudgetSpent budgetSpent,
                   QObject* parent = nullptr);

private:
    void OnReadyRead();
    void SendNext();

    QIODevice* m_device;
    CSimSession m_session;
    SimLinkFaults m_faults;
    CSimReplyBudget m_budget;
    BudgetSpent m_budgetSpent;
    std::deque<QByteArray> m_outgoing;
    QTimer m_delay;
    QTimer m_quietLine;
};
