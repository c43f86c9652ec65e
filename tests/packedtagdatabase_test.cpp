#include <QRandomGenerator>
#include <gtest/gtest.h>

#include "tags/packedtagdatabase.h"

namespace {

QString RandomText(QRandomGenerator& random)
{
    QString text;
    // Any UTF-16 unit, lone surrogates included: nothing may change on the way.
    for (int length = random.bounded(12); length > 0; --length)
        text.append(QChar(char16_t(random.bounded(0x10000))));
    return text;
}

QByteArray RandomBytes(QRandomGenerator& random)
{
    QByteArray bytes;
    for (int length = random.bounded(20); length > 0; --length)
        bytes.append(char(random.bounded(256)));
    return bytes;
}

// Every field away from its default, each drawn on its own.
CTagList RandomTag(QRandomGenerator& random)
{
    CTagList tag;
    tag.category = random.generate();
    tag.useCount = random.generate();
    tag.index = random.generate();
    tag.name = RandomText(random);
    tag.dataType = TAG_DATA_TYPE(random.bounded(12));
    tag.ioType = std::uint8_t(random.bounded(256));
    tag.address = RandomText(random);
    tag.numberOfCharacters = std::int32_t(random.generate());
    tag.mapData = RandomBytes(random);
    for (std::uint8_t& byte : tag.initialValue)
        byte = std::uint8_t(random.bounded(256));
    tag.initialString = RandomText(random);
    tag.retentive = random.bounded(2) == 1;
    tag.hasInitialValue = random.bounded(2) == 1;
    tag.tagType = std::int32_t(random.generate());
    tag.noWriteTag = random.bounded(2) == 1;
    tag.expressionText = RandomText(random);
    tag.writeTagIndex = random.generate();
    for (int words = random.bounded(6); words > 0; --words)
        tag.operandWords.append(std::uint16_t(random.bounded(0x10000)));
    tag.compiledExpression = RandomBytes(random);
    return tag;
}

TEST(PackedTagDatabase, EveryTagComesBackWholeInItsPlace)
{
    QRandomGenerator random(20261213);
    CTagDatabase database;
    for (int count = 0; count < 500; ++count)
        database.Append(RandomTag(random));
    const CPackedTagDatabase packed(database);
    EXPECT_EQ(packed.Size(), database.Size());
    const CTagDatabase back = packed.Unpack();
    EXPECT_TRUE(back == database);
    // The lookups are built again as well.
    const CTagList& some = database.Tags()[250];
    ASSERT_NE(back.FindTagByIndex(some.index), nullptr);
    EXPECT_EQ(back.FindTagByIndex(some.index)->name, database.FindTagByIndex(some.index)->name);
    EXPECT_EQ(back.HighestTagIndex(), database.HighestTagIndex());
}

TEST(PackedTagDatabase, AnEmptyDatabaseStaysEmpty)
{
    EXPECT_TRUE(CPackedTagDatabase(CTagDatabase()).Unpack().IsEmpty());
}

// Two internal tags written out by hand: numbers in 7-bit groups, low group
// first; texts as their count of UTF-16 units, then the units, low byte first.
QByteArray HandWrittenTags()
{
    const std::uint8_t bytes[] = {
        // index 200 (a step of 200 from 0), category 0, use count 2
        0xC8, 0x01, 0x00, 0x02,
        // name "P", data type 5, I/O type 0, address "", 0 characters, no map data
        0x01, 'P', 0x00, 0x05, 0x00, 0x00, 0x00, 0x00,
        // initial value bytes, initial string ""
        0x01, 0x02, 0x03, 0x04, 0x00,
        // flags: has an initial value, no write tag (bits 1 and 2); tag type 3
        0x06, 0x03,
        // expression "", write tag 0, no operand words, no compiled expression
        0x00, 0x00, 0x00, 0x00,
        // the next tag, index 201: a step of 1, otherwise the same
        0x01, 0x00, 0x02, 0x01, 'P', 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x00, 0x06, 0x03,
        0x00, 0x00, 0x00, 0x00};
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

CTagDatabase TwoTags()
{
    CTagDatabase database;
    for (const std::uint32_t index : {200U, 201U}) {
        CTagList tag;
        tag.index = index;
        tag.useCount = 2;
        tag.name = QStringLiteral("P");
        tag.dataType = UNSIGNED_INT_16;
        tag.initialValue = {1, 2, 3, 4};
        tag.hasInitialValue = true;
        tag.tagType = TAG_TYPE_INTERNAL;
        database.Append(tag);
    }
    return database;
}

TEST(PackedTagDatabase, BytesOfTwoTags)
{
    EXPECT_EQ(CPackedTagDatabase::Encode(TwoTags()).toHex(' '), HandWrittenTags().toHex(' '));
    const auto decoded = CPackedTagDatabase::Decode(HandWrittenTags(), 2);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(*decoded == TwoTags());
}

TEST(PackedTagDatabase, BrokenBytesAreRefused)
{
    const QByteArray whole = HandWrittenTags();
    for (qsizetype length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(CPackedTagDatabase::Decode(whole.left(length), 2).has_value()) << length;
    EXPECT_FALSE(CPackedTagDatabase::Decode(whole, 1).has_value());
    EXPECT_FALSE(CPackedTagDatabase::Decode(whole, 3).has_value());
    // A text or word count far past the end.
    QByteArray huge = whole.left(4);
    huge.append("\xFF\xFF\xFF\xFF\x07", 5);
    EXPECT_FALSE(CPackedTagDatabase::Decode(huge, 1).has_value());
}

}  // namespace
