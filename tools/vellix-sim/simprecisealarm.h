#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

// Rings once at a moment of the steady clock, to the microsecond. A Qt timer
// keeps to whole milliseconds and may wake up to one late, which at 115 200
// baud is eleven bytes of a line standing idle; a timer descriptor in the
// event loop wakes it when the moment comes.
class CSimPreciseAlarm {
public:
    using Clock = std::chrono::steady_clock;

    explicit CSimPreciseAlarm(std::function<void()> ring);
    ~CSimPreciseAlarm();
    CSimPreciseAlarm(const CSimPreciseAlarm&) = delete;
    CSimPreciseAlarm& operator=(const CSimPreciseAlarm&) = delete;

    // Rings at when (at once when it has passed); replaces any earlier setting.
    void RingAt(Clock::time_point when);
    void Cancel();
    bool IsSet() const { return m_set; }

private:
    void OnExpired();

    int m_descriptor;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_fallback;  // to the millisecond, should the descriptor fail
    std::function<void()> m_ring;
    bool m_set = false;
};
