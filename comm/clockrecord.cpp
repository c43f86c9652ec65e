/*
 * Converts the marquee's clock record between QDateTime, the seven wire bytes and display text.
 * Bytes folds 12-hour afternoon hours into bit 7, and Parse clears that bit again, so a parsed
 * 12-hour record holds 0..11 rather than 0..23.
 */
#include "comm/clockrecord.h"

#include <algorithm>

ClockRecord ClockRecord::FromDateTime(const QDateTime& time, bool twentyFourHour)
{
    ClockRecord record;
    record.twentyFourHour = twentyFourHour;
    record.hour = std::uint8_t(time.time().hour());
    record.minute = std::uint8_t(time.time().minute());
    record.second = std::uint8_t(time.time().second());
    record.month = std::uint8_t(time.date().month());
    record.day = std::uint8_t(time.date().day());
    // Clamped so the year byte never reaches kNoValue: the year 1999 gives 0 and 2300 gives 254.
    record.yearSince2000 = std::uint8_t(std::clamp(time.date().year() - 2000, 0, 254));
    return record;
}

QByteArray ClockRecord::Bytes() const
{
    std::uint8_t hourByte = hour;
    // A missing hour stays 255. Otherwise, in 12-hour mode, hour 15 is sent as 3 | 0x80 = 0x83,
    // and hour 12 as 0x80.
    if (!twentyFourHour && hour != kNoValue && hour >= 12)
        hourByte = std::uint8_t((hour - 12) | kAfternoonBit);
    const char bytes[kSize] = {char(twentyFourHour ? 1 : 0), char(hourByte), char(minute), char(second),
                               char(month),                  char(day),      char(yearSince2000)};
    return QByteArray(bytes, kSize);
}

std::optional<ClockRecord> ClockRecord::Parse(const QByteArray& bytes)
{
    // Bytes past the seventh are ignored.
    if (bytes.size() < kSize)
        return std::nullopt;
    ClockRecord record;
    record.twentyFourHour = bytes[0] != 0;
    const std::uint8_t hourByte = std::uint8_t(bytes[1]);
    // The afternoon bit is cleared before display, as the marquee shows it.
    record.hour = hourByte == kNoValue ? kNoValue : std::uint8_t(hourByte & ~kAfternoonBit);
    record.minute = std::uint8_t(bytes[2]);
    record.second = std::uint8_t(bytes[3]);
    record.month = std::uint8_t(bytes[4]);
    record.day = std::uint8_t(bytes[5]);
    record.yearSince2000 = std::uint8_t(bytes[6]);
    return record;
}

QString ClockRecord::TimeText() const
{
    // Fields without a value show as 255, because nothing here checks for kNoValue.
    return QStringLiteral("%1:%2:%3")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(second, 2, 10, QLatin1Char('0'));
}

QString ClockRecord::DateText() const
{
    return QStringLiteral("%1/%2/%3")
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(yearSince2000, 2, 10, QLatin1Char('0'));
}
