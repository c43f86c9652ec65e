#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

// The marquee's clock as commands 12 and 13 carry it: 24-hour flag, hour
// (12-hour mode: hours 12..23 as hour - 12 with bit 7 set), minute, second,
// month, day, year - 2000. A field without a value travels as 255.
struct ClockRecord {
    static constexpr int kSize = 7;
    static constexpr std::uint8_t kNoValue = 255;
    static constexpr std::uint8_t kAfternoonBit = 0x80;

    bool twentyFourHour = true;
    std::uint8_t hour = kNoValue;  // 0..23
    std::uint8_t minute = kNoValue;
    std::uint8_t second = kNoValue;
    std::uint8_t month = kNoValue;
    std::uint8_t day = kNoValue;
    std::uint8_t yearSince2000 = kNoValue;

    static ClockRecord FromDateTime(const QDateTime& time, bool twentyFourHour);
    QByteArray Bytes() const;
    // None when fewer than seven bytes came.
    static std::optional<ClockRecord> Parse(const QByteArray& bytes);

    // "HH:MM:SS" and "MM/DD/YY", two digits each.
    QString TimeText() const;
    QString DateText() const;
};
