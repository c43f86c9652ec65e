#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QtGlobal>

// The marquee's real-time clock: the time source plus whatever offset the
// last set-clock gave it, shown in 24- or 12-hour form.
// Record (7 bytes): 24-hour flag (1: 24-hour, 0: 12-hour), hour, minute,
// second, month, day, year - 2000. In 12-hour form hours 12..23 travel as
// hour - 12 with bit 7 set. On setting, a field of 255 keeps its value.
class CSimClock {
public:
    static constexpr int kRecordSize = 7;
    static constexpr quint8 kNoValue = 255;
    static constexpr quint8 kAfternoonBit = 0x80;

    QByteArray Record(const QDateTime& now) const;
    // The time shown when the time source says now.
    QDateTime Time(const QDateTime& now) const { return now.addSecs(m_offsetSeconds); }
    // False, and nothing changes, unless the record names a real date and time
    // in 2000..2254.
    bool Set(const QByteArray& record, const QDateTime& now);

private:
    qint64 m_offsetSeconds = 0;
    bool m_twentyFourHour = true;
};
