/*
 * Checks how a marquee is addressed and shown as text. A marquee is reached either by group and
 * unit packed into 16 bits (group in the top 4 bits, unit in the low 12) or by an IP address.
 */
#include <gtest/gtest.h>

#include "project/marqueecominfo.h"

namespace {

TEST(MarqueeComInfo, ANewAddressIsGroupOneUnitOne)
{
    const CMarqueeComInfo info;
    EXPECT_FALSE(info.byIp);
    EXPECT_EQ(info.group, 1);
    EXPECT_EQ(info.unit, 1);
    // (1 << 12) | 1 = 4097.
    EXPECT_EQ(info.GroupUnitAddress(), 4097);
    EXPECT_EQ(info.Text(), QStringLiteral("1-1"));
}

TEST(MarqueeComInfo, TextShowsTheWayTheMarqueeIsReached)
{
    const struct {
        CMarqueeComInfo info;
        const char* text;
    } cases[] = {
        {CMarqueeComInfo::ByGroupAndUnit(1, 1), "1-1"},
        {CMarqueeComInfo::ByGroupAndUnit(15, 4095), "15-4095"},
        {CMarqueeComInfo::ByGroupAndUnit(3, 0), "3-0"},
        {CMarqueeComInfo::ByIp({192, 168, 1, 20}), "192.168.1.20"},
        {CMarqueeComInfo::ByIp({0, 0, 0, 0}), "0.0.0.0"},
        {CMarqueeComInfo::ByIp({255, 255, 255, 255}), "255.255.255.255"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.info.Text(), QString::fromLatin1(c.text)) << c.text;
}

TEST(MarqueeComInfo, GroupAndUnitShareSixteenBitsGroupOnTop)
{
    const struct {
        int group;
        int unit;
        std::uint16_t address;
    } cases[] = {
        {1, 1, 0x1001},   {15, 4095, 0xFFFF}, {2, 0, 0x2000}, {0, 4095, 0x0FFF},
        {16, 4096, 0x0000},  // only the group's 4 bits and the unit's 12 are kept
        {17, 4097, 0x1001},
    };
    // Values that are too large are masked, not rejected: 16-4096 gives 0x0000, and 17-4097 gives
    // 0x1001, the same as 1-1.
    for (const auto& c : cases) {
        EXPECT_EQ(CMarqueeComInfo::ByGroupAndUnit(c.group, c.unit).GroupUnitAddress(), c.address)
            << c.group << "-" << c.unit;
    }

    CMarqueeComInfo info;
    // 0xA123 splits into group 0xA = 10 and unit 0x123.
    info.SetGroupUnitAddress(0xA123);
    EXPECT_EQ(info.group, 10);
    EXPECT_EQ(info.unit, 0x123);
}

TEST(MarqueeComInfo, OnlyTheAllZeroIpAddressIsZero)
{
    // Only an address of four zero bytes counts as zero.
    EXPECT_TRUE(CMarqueeComInfo::ByIp({0, 0, 0, 0}).HasZeroIpAddress());
    EXPECT_FALSE(CMarqueeComInfo::ByIp({0, 0, 0, 1}).HasZeroIpAddress());
    EXPECT_FALSE(CMarqueeComInfo::ByIp({10, 0, 0, 0}).HasZeroIpAddress());
}

}  // namespace
