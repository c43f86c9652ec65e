/*
 * Checks CLsbMsb, a 16-bit number kept as a low byte and a high byte, and CLsbMsbFourBytes, a
 * 32-bit number kept least significant byte first. The tests cover splitting into bytes,
 * reassembly, the swapped value, and writing to a QIODevice.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <cstdint>

#include "tags/lsbmsb.h"

namespace {

TEST(LsbMsb, HoldsLowThenHighByte)
{
    struct Row {
        std::uint16_t value;
        std::uint8_t low;
        std::uint8_t high;
        std::uint16_t swapped;
    };
    // The rows cover each single-byte half set on its own, plus the all-zero and all-one edges.
    const Row rows[] = {
        {0x1234, 0x34, 0x12, 0x3412},
        {0x00FF, 0xFF, 0x00, 0xFF00},
        {0xFF00, 0x00, 0xFF, 0x00FF},
        {0xFFFF, 0xFF, 0xFF, 0xFFFF},
        {0x0000, 0x00, 0x00, 0x0000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        CLsbMsb number;
        number.SetValue(row.value);
        EXPECT_EQ(number.Low(), row.low);
        EXPECT_EQ(number.High(), row.high);
        EXPECT_EQ(number.GetValue(), row.value);
        // GetSwapped exchanges the two bytes, so 0x1234 reads back as 0x3412.
        EXPECT_EQ(number.GetSwapped(), row.swapped);
    }
}

TEST(LsbMsb, WritesLowByteFirst)
{
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    EXPECT_TRUE(CLsbMsb(0x1234).Write(buffer));
    EXPECT_TRUE(CLsbMsb(0xBEEF).Write(buffer));
    EXPECT_EQ(buffer.data(), QByteArray("\x34\x12\xEF\xBE", 4));

    QBuffer closed;
    // A QBuffer that was never opened makes Write return false.
    EXPECT_FALSE(CLsbMsb(1).Write(closed));
}

TEST(LsbMsb, BytesSetDirectlyAssembleLowPlus256High)
{
    CLsbMsb number;
    // SetBytes takes the low byte first, then the high byte: 0x01 + 256 x 0x02 = 0x0201.
    number.SetBytes(0x01, 0x02);
    EXPECT_EQ(number.GetValue(), 0x0201);
    EXPECT_EQ(number.GetSwapped(), 0x0102);
}

TEST(LsbMsbFourBytes, HoldsLeastSignificantByteFirst)
{
    struct Row {
        std::uint32_t value;
        std::array<std::uint8_t, 4> bytes;
    };
    const Row rows[] = {
        {0x12345678u, {0x78, 0x56, 0x34, 0x12}},
        {0xFF000000u, {0x00, 0x00, 0x00, 0xFF}},
        {0x000000FFu, {0xFF, 0x00, 0x00, 0x00}},
        {0xDEADBEEFu, {0xEF, 0xBE, 0xAD, 0xDE}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        CLsbMsbFourBytes number;
        number.SetValue(row.value);
        EXPECT_EQ(number.Bytes(), row.bytes);
        EXPECT_EQ(number.GetValue(), row.value);

        CLsbMsbFourBytes fromBytes;
        // Setting the four bytes directly must give back the same value as SetValue.
        fromBytes.SetBytes(row.bytes);
        EXPECT_EQ(fromBytes.GetValue(), row.value);
    }
}

}  // namespace
