#pragma once

#include <QIODevice>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>

#include "tools/vellix-sim/simlinepacer.h"
#include "tools/vellix-sim/simprecisealarm.h"
#include "tools/vellix-sim/simreplybudget.h"
#include "tools/vellix-sim/simsession.h"

// How one link of the marquee sends its replies, including the faults asked
// for on the command line.
struct SimLinkFaults {
    int delayMs = 0;
    std::optional<qint64> dropAfterBytes;
    // Paces both directions as a UART at this rate would (0: as fast as the link goes).
    int baud = 0;
};

// One open link (a TCP connection or the serial device): reads requests from
// the device as they come and writes the replies back, late or cut short if
// asked to, and at the pace of a UART when given a baud rate.
class CSimConnection : public QObject {
public:
    using BudgetSpent = std::function<void()>;

    CSimConnection(QIODevice* device, CSimMarquee& marquee, bool corruptChecksum,
                   CSimSession::StateSaver saveState, SimLinkFaults faults, BudgetSpent budgetSpent,
                   QObject* parent = nullptr);

private:
    using Clock = CSimLinePacer::Clock;
    void OnReadyRead();
    void Receive(const QByteArray& bytes);
    void SendNext();
    void Transmit(const QByteArray& bytes);
    void SendWireDue();
    void SpendBudget();

    QIODevice* m_device;
    CSimSession m_session;
    SimLinkFaults m_faults;
    CSimReplyBudget m_budget;
    BudgetSpent m_budgetSpent;
    std::deque<QByteArray> m_outgoing;
    QTimer m_delay;
    QTimer m_quietLine;

    // The two directions of the line when it is paced.
    CSimLinePacer m_receiveLine;
    CSimLinePacer m_sendLine;
    // The earliest an answer to what was last received may start.
    Clock::time_point m_replyNotBefore{};
    QByteArray m_wire;  // reply bytes still to cross
    Clock::time_point m_burstStart{};
    qsizetype m_burstWritten = 0;
    CSimPreciseAlarm m_wireTick;
    bool m_spendWhenSent = false;
};
