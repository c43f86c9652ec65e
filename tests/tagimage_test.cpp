#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

#include "base/showmessage.h"
#include "fakeplcdriverhost.h"
#include "tags/tagdatabase.h"
#include "tags/tagimage.h"
#include "testsupport.h"

namespace {

void ExpectSameBytes(const QByteArray& actual, const QByteArray& expected)
{
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_EQ(actual.toHex(' '), expected.toHex(' '));
}

void ExpectSamePackets(const std::vector<QByteArray>& actual, const std::vector<QByteArray>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameBytes(actual[i], expected[i]);
    }
}

CTagList Tag(std::int32_t type, std::uint32_t index, const char* name, TAG_DATA_TYPE dataType)
{
    CTagList tag;
    tag.tagType = type;
    tag.index = index;
    tag.name = QString::fromLatin1(name);
    tag.dataType = dataType;
    return tag;
}

class TagImageTest : public ::testing::Test {
protected:
    TagImageTest() { m_drivers.SetPlc(1, {0x21, 0x01}, 3, 2); }

    // One tag of each type, out of order: the image sorts.
    static CTagDatabase SmallDatabase()
    {
        CTagDatabase database;
        CTagList lamp = Tag(TAG_TYPE_PLC, 7, "LAMP", DISCRETE);
        lamp.mapData = B({0x01, 0x02, 0x03});
        database.Append(lamp);
        CTagList sum = Tag(TAG_TYPE_EXPRESSION, 9, "SUM", SIGNED_INT_32);
        sum.ioType = IO_READ_ONLY;
        sum.compiledExpression = B({0x00, 0x24, 0x00, 0x00});
        database.Append(sum);
        CTagList msg = Tag(TAG_TYPE_INTERNAL, 2, "MSG", ASCII_STRING);
        msg.numberOfCharacters = 6;
        msg.ioType = IO_READ_ONLY;
        msg.hasInitialValue = true;
        msg.initialString = QStringLiteral("AB");
        database.Append(msg);
        CTagList motor = Tag(TAG_TYPE_INTERNAL, 5, "MOTOR", UNSIGNED_INT_16);
        motor.hasInitialValue = true;
        motor.retentive = true;
        motor.initialValue = {0x34, 0x12, 0, 0};
        database.Append(motor);
        CTagList flag = Tag(TAG_TYPE_INTERNAL, 3, "FLAG", DISCRETE);
        flag.hasInitialValue = true;
        flag.initialValue = {0x01, 0, 0, 0};
        database.Append(flag);
        return database;
    }

    QStringList Shown() { return m_test.Ui().ShownTexts(); }

    TestApplication m_test;
    CFakePlcDriverHost m_drivers;
};

// ---------------------------------------------------------------------------
// The tag database image

TEST_F(TagImageTest, SmallDatabaseFitsOnePacket)
{
    const auto packets = CTagImage::BuildTagDatabasePackets(SmallDatabase(), m_drivers);
    ASSERT_TRUE(packets.has_value());

    const QByteArray expected = B({
                                    0x00,                    // first packet
                                    0x09, 0x00,              // highest index
                                    0x03, 0x00,              // INTERNAL tags
                                    0x01, 0x00,              // PLC 1 tags
                                    0x03,                    // map bytes per PLC 1 tag
                                    0x00, 0x00,              // PLC 2 tags
                                    0x00,                    // map bytes per PLC 2 tag
                                    0x01, 0x00,              // EXPRESSION tags
                                    0x04, 0x00, 0x00, 0x00,  // compiled expression bytes
                                    0x0E, 0x00, 0x00, 0x00,  // value bytes: 1 + 2 + 6 + 1 + 4
                                    0x18, 0x00, 0x00, 0x00,  // name bytes: 5 + 6 + 4 + 5 + 4
                                    0x05,                    // entries
                                    // FLAG
                                    0x03, 0x00,  // index
                                    0x00,        // R/W
                                    0x00,        // DISCRETE
                                    0x01,        // width
                                }) +
                                Z("FLAG") +
                                B({
                                    0x05, 0x00,  // index
                                    0x00,        // R/W
                                    0x05,        // UNSIGNED_INT_16
                                    0x02,        // width
                                }) +
                                Z("MOTOR") +
                                B({
                                    0x02, 0x00,  // index
                                    0x01,        // ROnly
                                    0x0C,        // ASCII_STRING
                                    0x06,        // number of characters
                                }) +
                                Z("MSG") +
                                B({
                                    0x07, 0x00,        // index
                                    0x00,              // R/W
                                    0x00,              // DISCRETE
                                    0x01,              // width
                                    0x01, 0x02, 0x03,  // map data
                                }) +
                                Z("LAMP") +
                                B({
                                    0x09, 0x00,              // index
                                    0x01,                    // ROnly
                                    0x03,                    // SIGNED_INT_32
                                    0x04,                    // width
                                    0x00, 0x24, 0x00, 0x00,  // compiled expression
                                }) +
                                Z("SUM");
    ExpectSamePackets(*packets, {expected});
    EXPECT_TRUE(Shown().isEmpty());
}

// Three INTERNAL tags of 40-character names take 26 + 3 * 46 = 164 bytes; a
// fourth entry of n + 6 bytes cuts the packet once 164 + n + 6 reaches 200.
// The header's value bytes then count the width of the third entry twice.
TEST_F(TagImageTest, AnEntryThatWouldBringThePacketTo200OpensTheNext)
{
    struct Case {
        int lastNameLength;
        bool cut;
    };
    for (const Case c : {Case{29, false}, Case{30, true}}) {
        SCOPED_TRACE(c.lastNameLength);
        const QByteArray nameA = QByteArray(40, 'A');
        const QByteArray nameB = QByteArray(40, 'B');
        const QByteArray nameC = QByteArray(40, 'C');
        const QByteArray nameD = QByteArray(c.lastNameLength, 'D');
        CTagDatabase database;
        database.Append(Tag(TAG_TYPE_INTERNAL, 4, nameD.constData(), UNSIGNED_INT_16));
        database.Append(Tag(TAG_TYPE_INTERNAL, 3, nameC.constData(), UNSIGNED_INT_32));
        database.Append(Tag(TAG_TYPE_INTERNAL, 1, nameA.constData(), UNSIGNED_INT_8));
        database.Append(Tag(TAG_TYPE_INTERNAL, 2, nameB.constData(), UNSIGNED_INT_8));

        const int valueBytes = 1 + 1 + 4 + 2 + (c.cut ? 4 : 0);
        const int nameBytes = 3 * 41 + c.lastNameLength + 1;
        QByteArray first = B({
                               0x00,                    // first packet
                               0x04, 0x00,              // highest index
                               0x04, 0x00,              // INTERNAL tags
                               0x00, 0x00,              // PLC 1 tags
                               0x03,                    // map bytes per PLC 1 tag
                               0x00, 0x00,              // PLC 2 tags
                               0x00,                    // map bytes per PLC 2 tag
                               0x00, 0x00,              // EXPRESSION tags
                               0x00, 0x00, 0x00, 0x00,  // compiled expression bytes
                               valueBytes, 0x00, 0x00, 0x00,
                               nameBytes, 0x00, 0x00, 0x00,
                               c.cut ? 3 : 4,  // entries
                           }) +
                           // index, R/W, data type, width, name
                           B({0x01, 0x00, 0x00, 0x04, 0x01}) + Z(nameA) +  // UNSIGNED_INT_8
                           B({0x02, 0x00, 0x00, 0x04, 0x01}) + Z(nameB) +  // UNSIGNED_INT_8
                           B({0x03, 0x00, 0x00, 0x06, 0x04}) + Z(nameC);   // UNSIGNED_INT_32
        const QByteArray last = B({0x04, 0x00, 0x00, 0x05, 0x02}) + Z(nameD);  // UNSIGNED_INT_16

        const auto packets = CTagImage::BuildTagDatabasePackets(database, m_drivers);
        ASSERT_TRUE(packets.has_value());
        if (c.cut)
            ExpectSamePackets(*packets, {first, B({0x01}) + last});  // the last tag travels alone
        else
            ExpectSamePackets(*packets, {first + last});
        EXPECT_LT(packets->front().size(), CTagImage::kPacketLimit);
    }
}

TEST_F(TagImageTest, ATagWithoutWidthStopsTheImageWithT08)
{
    CTagList unknown = Tag(TAG_TYPE_INTERNAL, 1, "U", TAG_DATA_TYPE(13));
    CTagList noCharacters = Tag(TAG_TYPE_INTERNAL, 1, "S", ASCII_STRING);
    for (const CTagList& bad : {unknown, noCharacters}) {
        SCOPED_TRACE(bad.name.toStdString());
        m_test.Ui().Clear();
        CTagDatabase database = SmallDatabase();
        database.Append(bad);
        EXPECT_FALSE(CTagImage::BuildTagDatabasePackets(database, m_drivers).has_value());
        EXPECT_EQ(Shown(), QStringList{MessageText(IDS_ERR_T08_UNABLE_TO_GET_DATATYPE)});
    }
}

TEST_F(TagImageTest, AnEmptyDatabaseSendsNothing)
{
    const auto packets = CTagImage::BuildTagDatabasePackets(CTagDatabase(), m_drivers);
    ASSERT_TRUE(packets.has_value());
    EXPECT_TRUE(packets->empty());
}

// ---------------------------------------------------------------------------
// The initial values image

TEST_F(TagImageTest, InitialValuesInDatabaseOrder)
{
    const QByteArray expected = B({
        0x14, 0x00,                          // total length 20
        0x02, 0x00,                          // MSG
        0x00,                                // not retentive
        'A', 'B', 0x00, 0x00, 0x00, 0x00,  // "AB" padded to 6
        0x05, 0x00,                          // MOTOR
        0x01,                                // retentive
        0x34, 0x12,                          // 0x1234
        0x03, 0x00,                          // FLAG
        0x00,                                // not retentive
        0x01,                                // 1
    });
    ExpectSameBytes(CTagImage::BuildInitialValuesImage(SmallDatabase()), expected);
}

TEST_F(TagImageTest, NoInitialValuesGiveNoBlock)
{
    CTagDatabase database;
    database.Append(Tag(TAG_TYPE_INTERNAL, 1, "A", UNSIGNED_INT_8));
    EXPECT_TRUE(CTagImage::BuildInitialValuesImage(database).isEmpty());
    EXPECT_TRUE(CTagImage::BuildInitialValuesImage(CTagDatabase()).isEmpty());
}

// Entries of 7 bytes (UNSIGNED_INT_32), then entries of 4 bytes (UNSIGNED_INT_8):
// the block takes every entry that keeps it at or below 65530 bytes and stops
// at the first one that does not, even when a later one would fit.
TEST_F(TagImageTest, InitialValuesStopAt65530Bytes)
{
    struct Case {
        std::uint32_t wideTags;
        std::uint32_t narrowTags;
        std::uint32_t expectedEntries;
        int expectedLength;
    };
    const Case cases[] = {
        {9360, 3, 9362, 65530},  // 2 + 9360 * 7 + 2 * 4 reaches the limit exactly
        {9361, 1, 9361, 65529},  // one more 4-byte entry would pass it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wideTags);
        CTagDatabase database;
        QByteArray expected = B({c.expectedLength & 0xFF, c.expectedLength >> 8});
        for (std::uint32_t index = 1; index <= c.wideTags + c.narrowTags; ++index) {
            const bool wide = index <= c.wideTags;
            CTagList tag = Tag(TAG_TYPE_INTERNAL, index, "T", wide ? UNSIGNED_INT_32 : UNSIGNED_INT_8);
            tag.name = QStringLiteral("T%1").arg(index);
            tag.hasInitialValue = true;
            tag.initialValue = {0xA1, 0xA2, 0xA3, 0xA4};
            database.Append(tag);
            if (index <= c.expectedEntries) {
                expected += B({int(index & 0xFF), int(index >> 8), 0x00, 0xA1});  // index, not retentive
                if (wide)
                    expected += B({0xA2, 0xA3, 0xA4});
            }
        }
        ExpectSameBytes(CTagImage::BuildInitialValuesImage(database), expected);
    }
    // A short entry after the one that stopped the filling stays out.
    CTagDatabase database;
    for (std::uint32_t index = 1; index <= 9360; ++index) {
        CTagList tag = Tag(TAG_TYPE_INTERNAL, index, "T", UNSIGNED_INT_32);
        tag.name = QStringLiteral("T%1").arg(index);
        tag.hasInitialValue = true;
        database.Append(tag);
    }
    CTagList string = Tag(TAG_TYPE_INTERNAL, 9361, "S", ASCII_STRING);
    string.numberOfCharacters = 10;
    string.hasInitialValue = true;
    database.Append(string);  // 13 bytes would make 65535
    CTagList narrow = Tag(TAG_TYPE_INTERNAL, 9362, "N", UNSIGNED_INT_8);
    narrow.hasInitialValue = true;
    database.Append(narrow);  // 4 bytes would still fit after 65522
    EXPECT_EQ(CTagImage::BuildInitialValuesImage(database).size(), 65522);
}

}  // namespace
