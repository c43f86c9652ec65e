/*
 * Keeps the marquee's simulated clock as an offset from a time source. Record adds the offset to
 * the source's time and lays the result out as the 7-byte record. Set turns a received record into
 * a new offset and hour form, keeping the shown value for any field of 255.
 */
#include "tools/vellix-sim/simclock.h"

#include <QDate>
#include <QTime>

namespace {

enum Field { kFormat, kHour, kMinute, kSecond, kMonth, kDay, kYear };

}  // namespace

QByteArray CSimClock::Record(const QDateTime& now) const
{
    const QDateTime shown = now.addSecs(m_offsetSeconds);
    const QDate date = shown.date();
    const QTime time = shown.time();
    int hour = time.hour();
    // In 12-hour form 12..23 become 0..11 with bit 7 set, so 15:00 goes as 0x83; hours 0..11 go as
    // they are.
    if (!m_twentyFourHour && hour >= 12)
        hour = (hour - 12) | kAfternoonBit;
    QByteArray record(kRecordSize, '\0');
    record[kFormat] = char(m_twentyFourHour ? 1 : 0);
    record[kHour] = char(hour);
    record[kMinute] = char(time.minute());
    record[kSecond] = char(time.second());
    record[kMonth] = char(date.month());
    record[kDay] = char(date.day());
    // Years before 2000 are recorded as 0 and years after 2254 as 254.
    record[kYear] = char(qBound(0, date.year() - 2000, 254));
    return record;
}

bool CSimClock::Set(const QByteArray& record, const QDateTime& now)
{
    if (record.size() < kRecordSize)
        return false;
    const QDateTime shown = now.addSecs(m_offsetSeconds);
    const auto field = [&record](Field index, int current) {
        const int value = quint8(record[index]);
        return value == kNoValue ? current : value;
    };
    const bool twentyFourHour = record[kFormat] != 0;
    int hour = quint8(record[kHour]);
    // The afternoon bit is read only in 12-hour form; in 24-hour form an hour with it set fails
    // the QTime check below.
    if (hour == kNoValue)
        hour = shown.time().hour();
    else if (!twentyFourHour && (hour & kAfternoonBit))
        hour = (hour & ~kAfternoonBit) + 12;
    // A year field of 24 gives 2024, and 255 keeps the shown year.
    const QDate date(2000 + field(kYear, shown.date().year() - 2000), field(kMonth, shown.date().month()),
                     field(kDay, shown.date().day()));
    const QTime time(hour, field(kMinute, shown.time().minute()), field(kSecond, shown.time().second()));
    if (!date.isValid() || !time.isValid())
        return false;
    // The new time is read in the same zone as the time source.
    QDateTime target = now;
    target.setDate(date);
    target.setTime(time);
    // The offset is measured from the source's now, so later Records run on from the time set:
    // setting 10:00 when the source says 09:30 stores 1800.
    m_offsetSeconds = now.secsTo(target);
    m_twentyFourHour = twentyFourHour;
    return true;
}
