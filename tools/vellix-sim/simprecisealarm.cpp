/*
 * Arms a Linux timerfd on the monotonic clock with an absolute expiry and watches its descriptor
 * from the Qt event loop through a QSocketNotifier. Each arming calls the ring callback at most
 * once. When the descriptor cannot be created or set, a single-shot precise QTimer rounded to
 * milliseconds stands in. m_set is shared by both paths, so a cancelled or already rung alarm
 * stays silent.
 */
#include "tools/vellix-sim/simprecisealarm.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <utility>

static_assert(std::chrono::steady_clock::is_steady, "the alarm reads the monotonic clock");

// If timerfd_create fails the descriptor is negative, no notifier exists, and every arming goes to
// the fallback timer.
CSimPreciseAlarm::CSimPreciseAlarm(std::function<void()> ring)
    : m_descriptor(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)), m_ring(std::move(ring))
{
    if (m_descriptor >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { OnExpired(); });
    }
    m_fallback.setSingleShot(true);
    m_fallback.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_fallback, &QTimer::timeout, &m_fallback, [this] {
        m_set = false;
        m_ring();
    });
}

CSimPreciseAlarm::~CSimPreciseAlarm()
{
    // The notifier goes first so it no longer watches the descriptor when it is closed.
    m_notifier.reset();
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

void CSimPreciseAlarm::RingAt(Clock::time_point when)
{
    m_set = true;
    // libstdc++'s steady clock is CLOCK_MONOTONIC, the clock the descriptor counts.
    auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
    if (since <= 0)
        since = 1;  // a zero setting would disarm it
    itimerspec setting{};
    setting.it_value.tv_sec = time_t(since / 1'000'000'000);
    setting.it_value.tv_nsec = long(since % 1'000'000'000);
    // The fallback waits the remaining time rounded up to whole milliseconds and never negative. A
    // moment already past fires on the next event loop turn.
    if (m_descriptor < 0 || ::timerfd_settime(m_descriptor, TFD_TIMER_ABSTIME, &setting, nullptr) != 0) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now());
        m_fallback.start(int(std::max<long long>(0, left.count())));
    }
}

void CSimPreciseAlarm::Cancel()
{
    m_set = false;
    m_fallback.stop();
    if (m_descriptor >= 0) {
        // An all-zero setting disarms the descriptor.
        const itimerspec off{};
        ::timerfd_settime(m_descriptor, 0, &off, nullptr);
    }
}

void CSimPreciseAlarm::OnExpired()
{
    std::uint64_t expirations = 0;
    // The read drains the expiry count so the notifier stops firing. An expiry that arrives after
    // Cancel finds m_set false and does not ring.
    if (::read(m_descriptor, &expirations, sizeof expirations) != sizeof expirations || !m_set)
        return;
    m_set = false;
    m_ring();
}
