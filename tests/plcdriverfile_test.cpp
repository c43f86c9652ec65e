/*
 * Checks that Bytes() writes a 16-byte header (magic, four identifier bytes, then little-endian
 * length and sum) ahead of the payload, and that Parse() reads it back but refuses damaged copies.
 */
#include <gtest/gtest.h>

#include "platform/plcdriverfile.h"
#include "testsupport.h"

namespace {

TEST(PlcDriverFile, BytesFollowTheHeaderLayout)
{
    const PlcDriverFile file{0x10, 0x01, 'B', 2, QByteArray("AB")};
    // "VXDR", family, model, revision, sub-revision, length 2 (LE32), sum 0x41+0x42 (LE32), payload.
    const QByteArray expected = B({'V', 'X', 'D', 'R', 0x10, 0x01, 'B', 2, 2, 0, 0, 0, 0x83, 0, 0, 0, 'A', 'B'});
    EXPECT_EQ(file.Bytes(), expected);
    const std::optional<PlcDriverFile> parsed = PlcDriverFile::Parse(expected);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->family, 0x10);
    EXPECT_EQ(parsed->revision, 'B');
    EXPECT_EQ(parsed->subRevision, 2);
    EXPECT_EQ(parsed->payload, QByteArray("AB"));
}

TEST(PlcDriverFile, DamagedFilesAreRefused)
{
    const QByteArray good = B({'V', 'X', 'D', 'R', 0x10, 0x01, 'B', 2, 2, 0, 0, 0, 0x83, 0, 0, 0, 'A', 'B'});
    QByteArray badSum = good;
    badSum[17] = 'C';
    QByteArray longer = good + "x";
    QByteArray hugeLength = good;
    hugeLength[11] = char(0xFF);
    // Byte 11 is the top length byte, so the length becomes 0xFF000002; byte 17 turns 'B' into
    // 'C', so the sum becomes 0x84; left(15) cuts into the header and left(17) drops the last
    // payload byte.
    for (const QByteArray& bytes : {good.left(15), good.left(17), badSum, longer, hugeLength, QByteArray("VXAT") + good.mid(4)})
        EXPECT_FALSE(PlcDriverFile::Parse(bytes).has_value()) << bytes.toHex().toStdString();
}

}  // namespace
