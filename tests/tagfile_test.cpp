#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

#include "base/showmessage.h"
#include "fakeplcdriverhost.h"
#include "tags/tagdatabase.h"
#include "tags/expressioncompiler.h"
#include "tags/tagfile.h"
#include "testsupport.h"

namespace {

QString Describe(const CTagList& tag)
{
    QStringList words;
    for (const std::uint16_t word : tag.operandWords)
        words.append(QString::number(word));
    return QStringLiteral("%1 #%2 type %3 data %4 chars %5 io %6 cat %7 use %8 addr '%9' map %10 "
                          "init %11/%12 %13 '%14' expr %15 '%16' [%17] write %18")
        .arg(tag.name)
        .arg(tag.index)
        .arg(tag.tagType)
        .arg(int(tag.dataType))
        .arg(tag.numberOfCharacters)
        .arg(tag.ioType)
        .arg(tag.category)
        .arg(tag.useCount)
        .arg(tag.address)
        .arg(QString::fromLatin1(tag.mapData.toHex()))
        .arg(tag.hasInitialValue)
        .arg(tag.retentive)
        .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(tag.initialValue.data()), 4).toHex()))
        .arg(tag.initialString)
        .arg(tag.noWriteTag)
        .arg(tag.expressionText)
        .arg(words.join(u' '))
        .arg(tag.writeTagIndex);
}

void ExpectSameTags(const CTagDatabase& actual, const std::vector<CTagList>& expected)
{
    ASSERT_EQ(actual.Size(), int(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Describe(actual.Tags()[i]), Describe(expected[i])) << "tag " << i;
        EXPECT_TRUE(actual.Tags()[i] == expected[i]) << "tag " << i;
    }
}

void ExpectSameBytes(const QByteArray& actual, const QByteArray& expected)
{
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_EQ(actual.toHex(' '), expected.toHex(' '));
}

// ---------------------------------------------------------------------------
// A small database with a tag of each type, and its version 2 file by hand.

constexpr PlcIdentifier kPlc1{0x21, 0x01};
constexpr PlcIdentifier kPlc2{0x29, 0x01};

CTagList Motor()
{
    CTagList tag;
    tag.tagType = TAG_TYPE_INTERNAL;
    tag.index = 5;
    tag.name = QStringLiteral("MOTOR");
    tag.dataType = UNSIGNED_INT_16;
    tag.category = 2;
    tag.useCount = 1;
    tag.hasInitialValue = true;
    tag.retentive = true;
    tag.initialValue = {0x34, 0x12, 0, 0};
    return tag;
}

CTagList Msg()
{
    CTagList tag;
    tag.tagType = TAG_TYPE_INTERNAL;
    tag.index = 2;
    tag.name = QStringLiteral("MSG");
    tag.dataType = ASCII_STRING;
    tag.numberOfCharacters = 6;
    tag.category = 5;
    tag.useCount = 2;
    tag.ioType = IO_READ_ONLY;
    tag.hasInitialValue = true;
    tag.initialString = QStringLiteral("AB");
    return tag;
}

CTagList Lamp()
{
    CTagList tag;
    tag.tagType = TAG_TYPE_PLC;
    tag.index = 7;
    tag.name = QStringLiteral("LAMP");
    tag.dataType = DISCRETE;
    tag.category = 1;
    tag.address = QStringLiteral("X1:0");
    tag.mapData = B({0x01, 0x02, 0x03});
    return tag;
}

CTagList Sum()
{
    CTagList tag;
    tag.tagType = TAG_TYPE_EXPRESSION;
    tag.index = 9;
    tag.name = QStringLiteral("SUM");
    tag.dataType = SIGNED_INT_32;
    tag.ioType = IO_READ_ONLY;
    tag.noWriteTag = true;
    tag.expressionText = QStringLiteral("A+1");
    tag.operandWords = {26, 5, 10, 27, 1};  // tag #5, +, constant 1
    // What a read compiles the words into: postfix A 1 + and the end word,
    // each word most significant byte first.
    tag.compiledExpression = B({0x00, 0x1A, 0x00, 0x05, 0x00, 0x1B, 0x00, 0x01, 0x00, 0x0A, 0x00, 0x00});
    return tag;
}

// The pieces of the small database's file, so that a test can spoil one field.
struct SmallFile {
    QByteArray header = B({
        0x21, 0x01,  // PLC 1 identifier
        0x02,        // version
        0x00, 0x00,  // PLC 2 identifier: one PLC
        0x09, 0x00,  // highest index
        0x02, 0x00,  // INTERNAL tags
        0x01, 0x00,  // PLC 1 tags
        0x03,        // map bytes per PLC 1 tag
        0x00, 0x00,  // PLC 2 tags
        0x00,        // map bytes per PLC 2 tag: one PLC
        0x01, 0x00,  // EXPRESSION tags
    });
    QByteArray motor = B({
                           0x02, 0x00,              // category
                           0x01, 0x00, 0x00, 0x00,  // use count
                           0x03,                    // INTERNAL
                           0x05, 0x00,              // index
                           0x00,                    // R/W
                           0x05,                    // UNSIGNED_INT_16
                           0x02,                    // size
                       }) +
                       Z("MOTOR") +
                       B({
                           0x01,        // has initial value
                           0x01,        // retentive
                           0x34, 0x12,  // 0x1234
                       });
    QByteArray msg = B({
                         0x05, 0x00,              // category
                         0x02, 0x00, 0x00, 0x00,  // use count
                         0x03,                    // INTERNAL
                         0x02, 0x00,              // index
                         0x01,                    // ROnly
                         0x0C,                    // ASCII_STRING
                         0x06,                    // number of characters
                     }) +
                     Z("MSG") +
                     B({
                         0x01,                                // has initial value
                         0x00,                                // not retentive
                         'A', 'B', 0x00, 0x00, 0x00, 0x00,  // "AB" padded to 6
                     });
    QByteArray lamp = B({
                          0x01, 0x00,              // category
                          0x00, 0x00, 0x00, 0x00,  // use count
                          0x01,                    // PLC
                          0x07, 0x00,              // index
                          0x00,                    // R/W
                          0x00,                    // DISCRETE
                          0x02,                    // the PLC's discrete size
                          0x01, 0x02, 0x03,        // map data
                      }) +
                      Z("LAMP") +
                      B({0x00});  // no initial value
    QByteArray sum = B({
                         0x00, 0x00,              // category
                         0x00, 0x00, 0x00, 0x00,  // use count
                         0x04,                    // EXPRESSION
                         0x09, 0x00,              // index
                         0x01,                    // ROnly
                         0x03,                    // SIGNED_INT_32
                         0x04,                    // size
                         0x01,                    // no write tag
                     }) +
                     Z("A+1") +
                     B({
                         0x1A, 0x00, 0x05, 0x00,  // tag operand, index 5
                         0x0A, 0x00,              // +
                         0x1B, 0x00, 0x01, 0x00,  // SIGNED_INT_16 constant 1
                         0x00, 0x00,              // end
                     }) +
                     Z("SUM") + B({0x00});  // no initial value

    QByteArray All() const { return header + motor + msg + lamp + sum; }
};

// Where the E03 case puts its unknown code: the "+" word of SUM.
constexpr qsizetype kSumPlusWordOffset = 13 + 4 + 4;
// Where a record holds its data type.
constexpr qsizetype kDataTypeOffset = 10;

class TagFileTest : public ::testing::Test {
protected:
    TagFileTest()
    {
        m_drivers.SetPlc(1, kPlc1, 3, 2);
        m_drivers.SetAddress(1, B({0x01, 0x02, 0x03}), QStringLiteral("X1:0"));
    }

    CTagDatabase SmallDatabase() const
    {
        // Out of file order on purpose: the writer sorts.
        CTagDatabase database;
        database.Append(Lamp());
        database.Append(Sum());
        database.Append(Msg());
        database.Append(Motor());
        return database;
    }

    // A database that a failed read must leave alone.
    static CTagDatabase Sentinel()
    {
        CTagDatabase database;
        CTagList tag = Motor();
        tag.name = QStringLiteral("KEEP ME");
        database.Append(tag);
        return database;
    }

    QStringList Shown() { return m_test.Ui().ShownTexts(); }

    // Reads the small file as spoil leaves it into a sentinel database, with
    // nothing shown before; whether the read went through.
    bool ReadSpoiled(const std::function<void(SmallFile&)>& spoil, CTagDatabase& database)
    {
        m_test.Ui().Clear();
        SmallFile file;
        spoil(file);
        database = Sentinel();
        return CTagFile::ReadTagBytes(database, file.All(), false, m_drivers, QStringLiteral("site.mtd"));
    }

    TestApplication m_test;
    CFakePlcDriverHost m_drivers;
};

// ---------------------------------------------------------------------------
// Writing

// One PLC: bytes 3-4 and 14 of the header are 0. A tag without an initial
// value ends with one 0 after its name; a 6-character string stores "AB" and
// four 0 bytes.
TEST_F(TagFileTest, WritesVersion2InFileOrderWithTheDriversRebuilt)
{
    const QString path = m_test.Path(QStringLiteral("small.mtd"));
    ASSERT_TRUE(CTagFile::WriteTagFile(SmallDatabase(), path, m_drivers));

    ExpectSameBytes(ReadWholeFile(path), SmallFile().All());
    EXPECT_EQ(m_drivers.Calls(), QStringList({QStringLiteral("Reset 1"), QStringLiteral("Form 1 X1:0 0 010203 1"),
                                              QStringLiteral("Create 1")}));
    EXPECT_TRUE(Shown().isEmpty());
}

// The record has no field for an expression's write tag: it travels as
// "write tag, store" in front of the stored words, and comes back from there.
TEST_F(TagFileTest, AnExpressionsWriteTagTravelsInFrontOfItsWords)
{
    CTagDatabase database;
    CTagList sum = Sum();
    sum.noWriteTag = false;
    sum.writeTagIndex = 7;
    ASSERT_TRUE(Compile(sum));
    database.Append(sum);
    const QString path = m_test.Path(QStringLiteral("write.mtd"));
    ASSERT_TRUE(CTagFile::WriteTagFile(database, path, m_drivers));

    const QByteArray record = B({0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // category, use count
                                 0x04, 0x09, 0x00, 0x01, 0x03, 0x04,  // EXPRESSION, index 9, ROnly, SIGNED_INT_32, 4
                                 0x00}) +                              // a write tag
                              Z("A+1") +
                              B({0x1A, 0x00, 0x07, 0x00, 0x19, 0x00,  // write tag 7, store
                                 0x1A, 0x00, 0x05, 0x00, 0x0A, 0x00, 0x1B, 0x00, 0x01, 0x00, 0x00, 0x00}) +
                              Z("SUM") + B({0x00});
    const QByteArray file = ReadWholeFile(path);
    ExpectSameBytes(file.mid(17), record);

    CTagDatabase read;
    ASSERT_TRUE(CTagFile::ReadTagFile(read, path, false, m_drivers));
    ExpectSameTags(read, {sum});
}

TEST_F(TagFileTest, WritesBothPlcsInTheHeaderAndRebuildsEachDriver)
{
    m_drivers.SetSecondPlc(true);
    m_drivers.SetPlc(2, kPlc2, 2, 1);
    CTagDatabase database;
    CTagList second;
    second.tagType = TAG_TYPE_PLC2;
    second.index = 3;
    second.name = QStringLiteral("B");
    second.dataType = DISCRETE;
    second.address = QStringLiteral("Y2");
    second.mapData = B({0xAA, 0xBB, 0xCC});  // longer than the PLC's two bytes: cut
    database.Append(second);
    CTagList first = Lamp();
    first.mapData = B({0x01});  // shorter than the PLC's three bytes: padded
    database.Append(first);

    const QString path = m_test.Path(QStringLiteral("two.mtd"));
    ASSERT_TRUE(CTagFile::WriteTagFile(database, path, m_drivers));

    const QByteArray expected = B({
                                    0x21, 0x01,  // PLC 1 identifier
                                    0x02,        // version
                                    0x29, 0x01,  // PLC 2 identifier
                                    0x07, 0x00,  // highest index
                                    0x00, 0x00,  // INTERNAL tags
                                    0x01, 0x00,  // PLC 1 tags
                                    0x03,        // map bytes per PLC 1 tag
                                    0x01, 0x00,  // PLC 2 tags
                                    0x02,        // map bytes per PLC 2 tag
                                    0x00, 0x00,  // EXPRESSION tags
                                    // LAMP
                                    0x01, 0x00, 0x00, 0x00, 0x00, 0x00,  // category, use count
                                    0x01, 0x07, 0x00, 0x00, 0x00,        // PLC, index 7, R/W, DISCRETE
                                    0x02,                                // PLC 1's discrete size
                                    0x01, 0x00, 0x00,                    // map data, padded
                                }) +
                                Z("LAMP") +
                                B({
                                    0x00,                                // no initial value
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // category, use count
                                    0x02, 0x03, 0x00, 0x00, 0x00,        // PLC2, index 3, R/W, DISCRETE
                                    0x01,                                // PLC 2's discrete size
                                    0xAA, 0xBB,                          // map data, cut
                                }) +
                                Z("B") + B({0x00});
    ExpectSameBytes(ReadWholeFile(path), expected);
    EXPECT_EQ(m_drivers.Calls(), QStringList({QStringLiteral("Reset 1"), QStringLiteral("Form 1 X1:0 0 01 1"),
                                              QStringLiteral("Create 1"), QStringLiteral("Reset 2"),
                                              QStringLiteral("Form 2 Y2 0 aabbcc 1"), QStringLiteral("Create 2")}));
}

TEST_F(TagFileTest, FailedWritesLeaveTheOldFileAndSayWhy)
{
    struct Case {
        const char* what;
        std::function<void(CTagDatabase&, CFakePlcDriverHost&)> spoil;
        QString message;
        QStringList calls;
    };
    const Case cases[] = {
        {"undefined data type",
         [](CTagDatabase& database, CFakePlcDriverHost&) {
             CTagList tag = Motor();
             tag.dataType = TAG_DATA_TYPE(13);
             database.Replace(3, tag);
         },
         MessageText(IDS_ERR_T08_UNABLE_TO_GET_DATATYPE),
         {}},
        {"string longer than its size byte can say",
         [](CTagDatabase& database, CFakePlcDriverHost&) {
             CTagList tag = Msg();
             tag.numberOfCharacters = 256;
             database.Replace(2, tag);
         },
         MessageText(IDS_ERR_T08_UNABLE_TO_GET_DATATYPE),
         {}},
        {"driver refuses a tag",
         [](CTagDatabase&, CFakePlcDriverHost& drivers) { drivers.FailFormAt(1); },
         MessageText(IDS_ERROR_FORMING_RTA_ATTRIBUTES_FOR_TAG, QStringLiteral("LAMP"), QStringLiteral("X1:0")),
         {QStringLiteral("Reset 1"), QStringLiteral("Form 1 X1:0 0 010203 1")}},
    };
    const QByteArray old("old contents");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_test.Ui().Clear();
        CFakePlcDriverHost drivers;
        drivers.SetPlc(1, kPlc1, 3, 2);
        CTagDatabase database = SmallDatabase();
        c.spoil(database, drivers);
        const QString path = m_test.Path(QStringLiteral("old.mtd"));
        WriteWholeFile(path, old);

        EXPECT_FALSE(CTagFile::WriteTagFile(database, path, drivers));
        EXPECT_EQ(ReadWholeFile(path), old);
        EXPECT_EQ(Shown(), QStringList{c.message});
        EXPECT_EQ(drivers.Calls(), c.calls);
    }
}

TEST_F(TagFileTest, AFileThatCannotBeCreatedShowsT10)
{
    const QString path = m_test.Path(QStringLiteral("no such folder/tags.mtd"));
    EXPECT_FALSE(CTagFile::WriteTagFile(SmallDatabase(), path, m_drivers));
    EXPECT_EQ(Shown(), QStringList{MessageText(IDS_ERR_T10_UNABLE_TO_OPEN_TAG_DATABASE)});
}

// ---------------------------------------------------------------------------
// Reading

TEST_F(TagFileTest, ReadsVersion2)
{
    CTagDatabase database = Sentinel();
    ASSERT_TRUE(CTagFile::ReadTagBytes(database, SmallFile().All(), false, m_drivers));
    ExpectSameTags(database, {Motor(), Msg(), Lamp(), Sum()});
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(TagFileTest, ReadsVersion0)
{
    const QByteArray file = B({
                                0x21, 0x01,  // PLC 1 identifier
                                0x00,        // version
                                0x0C, 0x00,  // highest index
                                0x01, 0x00,  // INTERNAL tags
                                0x01, 0x00,  // PLC 1 tags
                                0x03,        // map bytes per PLC 1 tag
                            }) +
                            QByteArray(22, char(0xEE)) +  // ignored
                            B({
                                0x03, 0x00,              // category
                                0x02, 0x00, 0x00, 0x00,  // use count
                                0x0C, 0x00,              // index
                                0x02,                    // WOnly
                                0x0A,                    // FLOATING_PT_32
                                0x04,                    // size
                                0xEE, 0xEE, 0xEE, 0xEE,  // ignored
                            }) +
                            Z("LEVEL") +
                            B({
                                0x01, 0x00,              // category
                                0x00, 0x00, 0x00, 0x00,  // use count
                                0x0B, 0x00,              // index
                                0x01,                    // ROnly
                                0x00,                    // DISCRETE
                                0x01,                    // size
                                0xEE, 0xEE, 0xEE, 0xEE,  // ignored
                                0x01, 0x02, 0x03,        // map data
                            }) +
                            Z("LAMP");

    CTagDatabase database = Sentinel();
    ASSERT_TRUE(CTagFile::ReadTagBytes(database, file, false, m_drivers));

    CTagList level;
    level.tagType = TAG_TYPE_INTERNAL;
    level.index = 12;
    level.name = QStringLiteral("LEVEL");
    level.dataType = FLOATING_PT_32;
    level.ioType = IO_WRITE_ONLY;
    level.category = 3;
    level.useCount = 2;
    CTagList lamp = Lamp();
    lamp.index = 11;
    lamp.ioType = IO_READ_ONLY;
    ExpectSameTags(database, {level, lamp});
}

// Two PLCs; the record's own tag-type byte disagrees with its group, and the
// group wins; map data the driver cannot turn into text leaves the address empty.
TEST_F(TagFileTest, ReadsVersion1)
{
    m_drivers.SetSecondPlc(true);
    m_drivers.SetPlc(2, kPlc2, 2, 1);
    const QByteArray file = B({
                                0x21, 0x01,  // PLC 1 identifier
                                0x01,        // version
                                0x29, 0x01,  // PLC 2 identifier
                                0x14, 0x00,  // highest index
                                0x01, 0x00,  // INTERNAL tags
                                0x00, 0x00,  // PLC 1 tags
                                0x03,        // map bytes per PLC 1 tag
                                0x01, 0x00,  // PLC 2 tags
                                0x02,        // map bytes per PLC 2 tag
                                // NAME
                                0x00, 0x00,              // category
                                0x00, 0x00, 0x00, 0x00,  // use count
                                0x03,                    // INTERNAL
                                0x01, 0x00,              // index
                                0x00,                    // R/W
                                0x0C,                    // ASCII_STRING
                                0x04,                    // number of characters
                                0xEE, 0xEE, 0xEE, 0xEE,  // ignored
                            }) +
                            Z("NAME") +
                            B({
                                0x01,                    // has initial value
                                0x01,                    // retentive
                                'H', 'I', 0x00, 0x00,    // "HI"
                                0x04, 0x00,              // category
                                0x01, 0x00, 0x00, 0x00,  // use count
                                0x03,                    // INTERNAL, but in the PLC 2 group
                                0x14, 0x00,              // index
                                0x01,                    // ROnly
                                0x08,                    // BCD_INT_16
                                0x02,                    // size
                                0xEE, 0xEE, 0xEE, 0xEE,  // ignored
                                0xAA, 0xBB,              // map data
                            }) +
                            Z("COUNT") +
                            B({
                                0x01,        // has initial value
                                0x00,        // not retentive
                                0x99, 0x09,  // BCD 999
                            });

    CTagDatabase database = Sentinel();
    ASSERT_TRUE(CTagFile::ReadTagBytes(database, file, false, m_drivers));

    CTagList name;
    name.tagType = TAG_TYPE_INTERNAL;
    name.index = 1;
    name.name = QStringLiteral("NAME");
    name.dataType = ASCII_STRING;
    name.numberOfCharacters = 4;
    name.hasInitialValue = true;
    name.retentive = true;
    name.initialString = QStringLiteral("HI");
    CTagList count;
    count.tagType = TAG_TYPE_PLC2;
    count.index = 20;
    count.name = QStringLiteral("COUNT");
    count.dataType = BCD_INT_16;
    count.ioType = IO_READ_ONLY;
    count.category = 4;
    count.useCount = 1;
    count.mapData = B({0xAA, 0xBB});
    count.hasInitialValue = true;
    count.initialValue = {0x99, 0x09, 0, 0};
    ExpectSameTags(database, {name, count});
}

QByteArray MarqueeImage()
{
    return B({
               0x09, 0x00,  // highest index
               0x01, 0x00,  // INTERNAL tags
               0x01, 0x00,  // PLC 1 tags
               0x03,        // map bytes per PLC 1 tag
               0x00, 0x00,  // PLC 2 tags
               0x00,        // map bytes per PLC 2 tag
               0x01, 0x00,  // EXPRESSION tags
               // MOTOR
               0x05, 0x00,  // index
               0x00,        // R/W
               0x05,        // UNSIGNED_INT_16
               0x02,        // size
           }) +
           Z("MOTOR") +
           B({
               0x01,        // has initial value
               0x01,        // retentive
               0x34, 0x12,  // 0x1234
               // LAMP
               0x07, 0x00,        // index
               0x00,              // R/W
               0x00,              // DISCRETE
               0x02,              // size
               0x01, 0x02, 0x03,  // map data
           }) +
           Z("LAMP") +
           B({
               0x00,        // no initial value
               0x09, 0x00,  // index
               0x01,        // ROnly
               0x03,        // SIGNED_INT_32
               0x04,        // size
               0x00,        // a write tag
               0x00,        // the marquee keeps no text
               // The compiled words, postfix: LAMP MOTOR 1 + store, then the end word.
               0x1A, 0x00, 0x07, 0x00,  // tag operand, index 7
               0x1A, 0x00, 0x05, 0x00,  // tag operand, index 5
               0x1B, 0x00, 0x01, 0x00,  // SIGNED_INT_16 constant 1
               0x0A, 0x00,              // +
               0x19, 0x00,              // store into the write tag
               0x00, 0x00,              // end
           }) +
           Z("SUM") + B({0x00});
}

TEST_F(TagFileTest, ReadsTheMarqueesImageOnceItsPlcsMatchTheDrivers)
{
    CTagDatabase database = Sentinel();
    ASSERT_TRUE(CTagFile::ReadTagBytes(database, MarqueeImage(), true, m_drivers));

    CTagList motor = Motor();
    motor.category = 0;
    motor.useCount = 0;
    CTagList lamp = Lamp();
    lamp.category = 0;
    // The write tag and the text come back from the compiled words.
    CTagList sum = Sum();
    sum.noWriteTag = false;
    sum.writeTagIndex = 7;
    sum.expressionText = QStringLiteral("MOTOR + 1");
    sum.compiledExpression = B({0x00, 0x1A, 0x00, 0x07, 0x00, 0x1A, 0x00, 0x05, 0x00, 0x1B, 0x00, 0x01, 0x00, 0x0A,
                                0x00, 0x19, 0x00, 0x00});
    ExpectSameTags(database, {motor, lamp, sum});
    EXPECT_EQ(m_drivers.Calls(), QStringList{QStringLiteral("Match 21010000")});
}

TEST_F(TagFileTest, ReadsNothingFromAMarqueeWhosePlcsTheDriversDoNotServe)
{
    m_drivers.SetMatchesInstalledDrivers(false);
    CTagDatabase database = Sentinel();
    EXPECT_FALSE(CTagFile::ReadTagBytes(database, MarqueeImage(), true, m_drivers));
    EXPECT_TRUE(database == Sentinel());
}

TEST_F(TagFileTest, ReadsAFileFromDiskAndShowsT10WhenThereIsNone)
{
    const QString path = m_test.Path(QStringLiteral("small.mtd"));
    WriteWholeFile(path, SmallFile().All());
    CTagDatabase database = Sentinel();
    ASSERT_TRUE(CTagFile::ReadTagFile(database, path, false, m_drivers));
    EXPECT_EQ(database.Size(), 4);

    database = Sentinel();
    EXPECT_FALSE(CTagFile::ReadTagFile(database, m_test.Path(QStringLiteral("missing.mtd")), false, m_drivers));
    EXPECT_TRUE(database == Sentinel());
    EXPECT_EQ(Shown(), QStringList{MessageText(IDS_ERR_T10_UNABLE_TO_OPEN_TAG_DATABASE)});
}

TEST_F(TagFileTest, BadInputShowsItsMessageAndLeavesTheDatabase)
{
    const QString t10 = MessageText(IDS_ERR_T10_UNABLE_TO_OPEN_TAG_DATABASE);
    struct Case {
        const char* what;
        std::function<void(SmallFile&)> spoil;
        QString message;
    };
    const Case cases[] = {
        {"empty", [](SmallFile& f) { f = SmallFile{{}, {}, {}, {}, {}}; }, t10},
        {"unknown version", [](SmallFile& f) { f.header[2] = 3; }, t10},
        {"more EXPRESSION tags than records", [](SmallFile& f) { f.header[15] = 2; }, t10},
        {"more INTERNAL tags than the data holds",
         [](SmallFile& f) {
             f.header[7] = char(0xFF);
             f.header[8] = char(0xFF);
             f.lamp.clear();
             f.sum.clear();
         },
         t10},
        {"last name without its 0 byte",
         [](SmallFile& f) { f.sum = f.sum.left(f.sum.size() - 2); },
         t10},
        {"map bytes disagree with the driver",
         [](SmallFile& f) { f.header[11] = 4; },
         MessageText(IDS_ERR_T16_NO_MAP_DATA, "site.mtd")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTagDatabase database;
        EXPECT_FALSE(ReadSpoiled(c.spoil, database));
        EXPECT_TRUE(database == Sentinel());
        EXPECT_EQ(Shown(), QStringList{c.message});
    }
}

// One record the reader refuses costs that tag only: it is named, passed over
// whole, and the tags around it load as written.
TEST_F(TagFileTest, ARefusedRecordIsSkippedByNameAndTheOthersLoad)
{
    struct Case {
        const char* what;
        std::function<void(SmallFile&)> spoil;
        const char* skipped;
    };
    const Case cases[] = {
        {"undefined data type, its initial value passed over by its size byte",
         [](SmallFile& f) { f.msg[kDataTypeOffset] = 13; }, "MSG"},
        {"undefined data type of an expression tag", [](SmallFile& f) { f.sum[kDataTypeOffset] = char(0xFF); },
         "SUM"},
        {"operand code above 40", [](SmallFile& f) { f.sum[kSumPlusWordOffset] = 41; }, "SUM"},
        {"undefined data type of the first record", [](SmallFile& f) { f.motor[kDataTypeOffset] = 99; }, "MOTOR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTagDatabase database;
        ASSERT_TRUE(ReadSpoiled(c.spoil, database));
        EXPECT_EQ(Shown(), QStringList{MessageText(IDS_ERR_T20_TAG_RECORD_SKIPPED, QString::fromLatin1(c.skipped))});
        std::vector<CTagList> expected;
        for (const CTagList& tag : {Motor(), Msg(), Lamp(), Sum()})
            if (tag.name != QLatin1String(c.skipped))
                expected.push_back(tag);
        ExpectSameTags(database, expected);
    }
}

// Words that do not compile keep their tag, named, without compiled words: the
// user can mend it, and a write refuses it until then.
TEST_F(TagFileTest, AnExpressionThatDoesNotCompileIsNamedAndKeptUncompiled)
{
    SmallFile file;
    // The "+" of SUM becomes a ")" that no "(" opens.
    file.sum[kSumPlusWordOffset] = 2;
    CTagDatabase database;
    ASSERT_TRUE(CTagFile::ReadTagBytes(database, file.All(), false, m_drivers));
    EXPECT_EQ(Shown(), QStringList{MessageText(IDS_ERR_E10_EXPRESSION_NOT_COMPILED, QStringLiteral("SUM"))});
    ASSERT_EQ(database.Size(), 4);
    const CTagList* sum = database.FindTagByName(QStringLiteral("SUM"));
    ASSERT_NE(sum, nullptr);
    EXPECT_TRUE(sum->compiledExpression.isEmpty());
    EXPECT_EQ(sum->operandWords, (QList<std::uint16_t>{26, 5, 2, 27, 1}));
}

// Every record is needed, so a file cut anywhere is refused with T10.
TEST_F(TagFileTest, EveryCutShortFileShowsT10)
{
    const QByteArray whole = SmallFile().All();
    const QString t10 = MessageText(IDS_ERR_T10_UNABLE_TO_OPEN_TAG_DATABASE);
    for (qsizetype length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        m_test.Ui().Clear();
        CTagDatabase database = Sentinel();
        EXPECT_FALSE(CTagFile::ReadTagBytes(database, whole.left(length), false, m_drivers));
        EXPECT_TRUE(database == Sentinel());
        EXPECT_EQ(Shown(), QStringList{t10});
    }
}

// Operand words that are values (a tag index, a constant) may be 0 or above
// 40 without ending the list or counting as an unknown code.
TEST_F(TagFileTest, RoundTripsALargerDatabaseWithTwoPlcs)
{
    m_drivers.SetSecondPlc(true);
    m_drivers.SetPlc(2, kPlc2, 2, 1);
    CTagDatabase database;
    const std::int32_t types[] = {TAG_TYPE_PLC, TAG_TYPE_PLC2, TAG_TYPE_INTERNAL, TAG_TYPE_EXPRESSION};
    for (std::uint32_t i = 1; i <= 130; ++i) {
        CTagList tag;
        tag.tagType = types[i % 4];
        tag.index = 1000 + (i * 37) % 500;
        tag.name = QStringLiteral("TAG %1").arg(131 - i);
        tag.dataType = TAG_DATA_TYPE(i % TAG_DATA_TYPE_COUNT);
        tag.ioType = std::uint8_t(i % 3);
        tag.category = i % 10;
        tag.useCount = i * 100000;
        if (tag.dataType == ASCII_STRING)
            tag.numberOfCharacters = int(2 + 2 * (i % 20));
        if (i % 3 == 0) {
            tag.hasInitialValue = true;
            tag.retentive = i % 2 == 0;
            if (tag.dataType == ASCII_STRING) {
                tag.initialString = QStringLiteral("XY");
            } else {
                const int width = tag.ValueWidth();
                for (int b = 0; b < width; ++b)
                    tag.initialValue[std::size_t(b)] = std::uint8_t(i + b);
            }
        }
        if (tag.IsPlcTag()) {
            const int plc = tag.PlcNumber();
            tag.mapData = plc == 1 ? B({int(i), 0x00, 0x41}) : B({0x00, int(i)});
            tag.address = QStringLiteral("A%1").arg(i);
            m_drivers.SetAddress(plc, tag.mapData, tag.address);
        }
        if (tag.tagType == TAG_TYPE_EXPRESSION) {
            tag.noWriteTag = i % 2 == 0;
            tag.expressionText = QStringLiteral("IF A THEN 0 ELSE $FFFF ENDIF");
            tag.operandWords = {37, 26, 0, 38, 27, 0, 39, 32, 0xFFFF, 41, 40};
            // Reading compiles the words; the compiler's own bytes are tested elsewhere.
            ASSERT_TRUE(Compile(tag));
        }
        database.Append(tag);
    }

    const QString path = m_test.Path(QStringLiteral("large.mtd"));
    ASSERT_TRUE(CTagFile::WriteTagFile(database, path, m_drivers));
    CTagDatabase read;
    ASSERT_TRUE(CTagFile::ReadTagFile(read, path, false, m_drivers));

    CTagDatabase sorted = database;
    sorted.SortTags(TagSortKey::TagAddress, true, &m_drivers);
    ExpectSameTags(read, std::vector<CTagList>(sorted.Tags().begin(), sorted.Tags().end()));
    EXPECT_TRUE(Shown().isEmpty());
}

}  // namespace
