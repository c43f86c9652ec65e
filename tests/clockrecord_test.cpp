/*
 * Checks that ClockRecord turns a date and time into seven bytes (a 24-hour flag, hour, minute,
 * second, month, day, two-digit year) and reads such bytes back into display text.
 */
#include <gtest/gtest.h>

#include "comm/clockrecord.h"
#include "testsupport.h"

namespace {

TEST(ClockRecord, BytesFollowTheMarqueeLayout)
{
    const QDateTime afternoon(QDate(2026, 12, 12), QTime(13, 5, 9));
    EXPECT_EQ(ClockRecord::FromDateTime(afternoon, true).Bytes(), B({1, 13, 5, 9, 12, 12, 26}));
    // 12-hour mode: 13:05 goes as 1 with the afternoon bit.
    EXPECT_EQ(ClockRecord::FromDateTime(afternoon, false).Bytes(), B({0, 0x81, 5, 9, 12, 12, 26}));
    // 2 January 2027 at 09:00 shows the month before the day (1, 2), and a morning hour carries no
    // high bit.
    EXPECT_EQ(ClockRecord::FromDateTime(QDateTime(QDate(2027, 1, 2), QTime(9, 0, 0)), false).Bytes(),
              B({0, 9, 0, 0, 1, 2, 27}));
    EXPECT_EQ(ClockRecord().Bytes(), B({1, 255, 255, 255, 255, 255, 255}));
}

TEST(ClockRecord, ReadBackForDisplay)
{
    const std::optional<ClockRecord> record = ClockRecord::Parse(B({0, 0x81, 5, 9, 12, 12, 26, 0xAA}));
    ASSERT_TRUE(record.has_value());
    EXPECT_FALSE(record->twentyFourHour);
    EXPECT_EQ(record->TimeText(), QStringLiteral("01:05:09"));
    EXPECT_EQ(record->DateText(), QStringLiteral("12/12/26"));
    // Six bytes are one short of a record and are refused, while a trailing eighth byte, as in the
    // record above, is ignored.
    EXPECT_FALSE(ClockRecord::Parse(B({1, 2, 3, 4, 5, 6})).has_value());
}

}  // namespace
