/*
 * Converts between byte counts and time on a paced line using integer nanoseconds. It keeps the
 * moment the line is next free, so that Put queues new bytes behind those still crossing.
 */
#include "tools/vellix-sim/simlinepacer.h"

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 kBitsPerByte = 10;
constexpr qint64 kNanosecondsPerSecond = 1'000'000'000;

}  // namespace

CSimLinePacer::Clock::duration CSimLinePacer::TimeFor(qsizetype count) const
{
    if (!IsPaced())
        return Clock::duration::zero();
    // For example, 96 bytes at 9600 baud take 96 * 10 * 1e9 / 9600 ns, which is 100 ms.
    const qint64 nanoseconds = qint64(count) * kBitsPerByte * kNanosecondsPerSecond / m_baud;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(nanoseconds));
}

qsizetype CSimLinePacer::CrossedBy(Clock::time_point start, Clock::time_point now) const
{
    // An unpaced line reports an unlimited count so that everything is written at once; on a paced
    // line, nothing has crossed before the burst starts.
    if (!IsPaced() || now <= start)
        return IsPaced() ? 0 : std::numeric_limits<qsizetype>::max();
    const qint64 elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - start).count();
    return qsizetype(elapsed * m_baud / (kBitsPerByte * kNanosecondsPerSecond));
}

CSimLinePacer::Clock::time_point CSimLinePacer::Put(Clock::time_point now, qsizetype count)
{
    // After an idle spell the bytes start at now; otherwise they wait for the end of what is
    // already queued.
    m_freeAt = std::max(now, m_freeAt) + TimeFor(count);
    return m_freeAt;
}
