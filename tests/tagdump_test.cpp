/*
 * Checks the text dump of tags, one tab-separated line per tag. A line holds index, name, tag
 * type, data type key, byte width, access, address or expression, initial value and retentive
 * flag. One test writes a database to bytes through a fake driver host, reads it back and dumps
 * it. Another dumps a single tag whose data type is unknown. The last dumps a file written through
 * a fixed driver host, then a missing file.
 */
#include <gtest/gtest.h>

#include "fakeplcdriverhost.h"
#include "tags/fixedplcdriverhost.h"
#include "tags/tagdump.h"
#include "tags/tagfile.h"
#include "testsupport.h"

namespace {

// A database written the way the editor writes it, read back and printed.
TEST(TagDump, PrintsAWrittenDatabaseInFileOrder)
{
    TestApplication test;
    CFakePlcDriverHost drivers;
    drivers.SetPlc(1, {0x10, 0x01}, 2, 1);
    // Maps the map bytes 01 00 to "40001", so the read can restore Speed's address text.
    drivers.SetAddress(1, QByteArray("\x01\x00", 2), QStringLiteral("40001"));

    CTagDatabase database;
    CTagList speed;
    speed.index = 4;
    speed.name = QStringLiteral("Speed");
    speed.tagType = TAG_TYPE_PLC;
    speed.dataType = SIGNED_INT_16;
    speed.ioType = IO_READ_ONLY;
    speed.address = QStringLiteral("40001");
    speed.mapData = QByteArray("\x01\x00", 2);
    speed.hasInitialValue = true;
    // Little-endian: 0xFF9C read as signed 16 bit is -100, which the dump prints in the tag's own
    // type.
    speed.initialValue = {0x9C, 0xFF, 0, 0};  // -100
    database.Append(speed);

    CTagList banner;
    banner.index = 2;
    banner.name = QStringLiteral("Banner");
    banner.tagType = TAG_TYPE_INTERNAL;
    banner.dataType = ASCII_STRING;
    banner.numberOfCharacters = 6;
    banner.hasInitialValue = true;
    banner.retentive = true;
    banner.initialString = QStringLiteral("AB");
    database.Append(banner);

    CTagList total;
    total.index = 9;
    total.name = QStringLiteral("Total");
    total.tagType = TAG_TYPE_EXPRESSION;
    total.dataType = UNSIGNED_INT_32;
    total.expressionText = QStringLiteral("Speed+1");
    total.operandWords = {26, 4, 10, 31, 0, 1};
    database.Append(total);

    const std::optional<QByteArray> bytes = CTagFile::TagFileBytes(database, drivers);
    ASSERT_TRUE(bytes);
    CTagDatabase readBack;
    ASSERT_TRUE(CTagFile::ReadTagBytes(readBack, *bytes, false, drivers));
    // The tags were appended as 4, 2, 9 but come out 2, 4, 9. Banner prints its string quoted and
    // YES for retentive, and Total prints EXP, its text and its operand words.
    EXPECT_EQ(DumpTagDatabase(readBack),
              (QStringList{"2\tBanner\tINTERNAL\tASCII_STRING\t6\tR/W\t-\t\"AB\"\tYES",
                           "4\tSpeed\tPLC\tSIGNED_INT_16\t2\tROnly\t40001\t-100\tNO",
                           "9\tTotal\tEXPRESSION\tUNSIGNED_INT_32\t4\tR/W\tEXP \"Speed+1\" [26 4 10 31 0 1]\t-\t-"}));
    // An empty list shows that neither the write nor the read raised a message.
    EXPECT_TRUE(test.Ui().Shown().isEmpty());
}

TEST(TagDump, ShowsMapDataWhenNoAddressIsKnown)
{
    CTagList tag;
    tag.index = 7;
    tag.name = QStringLiteral("LAMP");
    tag.tagType = TAG_TYPE_PLC2;
    // 13 is one past the last known type, so the dump prints the raw number and a width of 0
    // instead of a key.
    tag.dataType = TAG_DATA_TYPE(13);
    tag.mapData = QByteArray("\xAA\x01", 2);
    // With no address set, the address column holds "MAP" and the map bytes in lower-case hex.
    EXPECT_EQ(DumpTag(tag), QStringLiteral("7\tLAMP\tPLC2\t13\t0\tR/W\tMAP aa 01\t-\t-"));
}

// What "vellix tags dump" does with a file the editor wrote: no drivers are
// loaded, so PLC addresses come out as their map data.
TEST(TagDump, ReadsAFileTheEditorWroteWithoutDrivers)
{
    TestApplication test;
    CTagDatabase database;
    CTagList valve;
    valve.index = 3;
    valve.name = QStringLiteral("Valve");
    valve.tagType = TAG_TYPE_PLC;
    valve.dataType = DISCRETE;
    valve.address = QStringLiteral("00017");
    valve.mapData = QByteArray("\x11\x00\x00", 3);
    database.Append(valve);
    CFixedPlcDriverHost drivers({0x10, 0x01}, 3);
    const QString path = test.Path(QStringLiteral("plant.mtd"));
    ASSERT_TRUE(CTagFile::WriteTagFile(database, path, drivers));

    // DumpTagFile is given only the path, so Valve's address column shows its map data 11 00 00
    // instead of "00017".
    const std::optional<QStringList> lines = DumpTagFile(path);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, QStringList{"3\tValve\tPLC\tDISCRETE\t1\tR/W\tMAP 11 00 00\t-\t-"});

    // A missing file yields no lines and shows error T10 as the first message.
    EXPECT_FALSE(DumpTagFile(test.Path(QStringLiteral("missing.mtd"))));
    EXPECT_EQ(test.Ui().ShownTexts().value(0), QStringLiteral("Error T10:  Unable to open tag database file (*.ptd)."));
}

}  // namespace
