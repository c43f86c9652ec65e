/*
 * Saves one event message with its tag database, then checks that DumpMessageFile reads the .mad
 * file written beside the project and prints one tab-separated line per message, each followed
 * here by a hex line of the stored record. That record's bytes must sum to zero modulo 256, open
 * with the record length and hold the trigger tag's data type at offset 16.
 */
#include <gtest/gtest.h>

#include "messages/bzmsglist.h"
#include "messages/messagedump.h"
#include "tags/tagdatabase.h"
#include "testsupport.h"

namespace {

TEST(MessageDump, PrintsMessagesAndRecordsThatSumToZero)
{
    TestApplication test;
    CTagDatabase tags;
    CTagList level;
    level.index = 3;
    level.name = QStringLiteral("LEVEL");
    level.tagType = TAG_TYPE_INTERNAL;
    level.dataType = SIGNED_INT_16;
    tags.Append(level);

    CBZMsg high;
    high.number = 7;
    high.triggerTag = 3;
    high.displayCondition = COND_GREATER_THAN;
    // The limit is stored low byte first.
    high.lowLimit = {0xE8, 0x03, 0, 0};  // 1000
    high.activeText.SetText(B({'H', 'I', 0xFF, 27, 4, 7, 3, 0}));
    high.inactiveText.SetText("OK");
    CBZMsgList list;
    list.Add(high);
    // Save is given the .klq path, and the message file read below is its .mad sibling.
    ASSERT_TRUE(list.Save(test.Path(QStringLiteral("plant.klq")), false, tags, false));

    const std::optional<QStringList> lines = DumpMessageFile(test.Path(QStringLiteral("plant.mad")), tags, true);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 2);
    const QStringList fields = lines->at(0).split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 10);
    EXPECT_EQ(fields.mid(0, 8), (QStringList{"7", "EVENT MESSAGE", "<LEVEL>", "Greater Than", "1000", "0",
                                             "LOG=NO PRINT=NO SLAVE=YES MATCH=YES", "00/0000"}));
    // The active text holds embedded bytes, and the dump shows the trigger tag by name in braces
    // inside it.
    EXPECT_TRUE(fields[8].contains(QStringLiteral("{<LEVEL>}"))) << qPrintable(fields[8]);
    EXPECT_EQ(fields[9], QStringLiteral("OK"));

    ASSERT_TRUE(lines->at(1).startsWith(QStringLiteral("  record: ")));
    // mid(10) skips the ten characters of the "  record: " prefix.
    const QByteArray record = QByteArray::fromHex(lines->at(1).mid(10).toLatin1());
    std::uint8_t sum = 0;
    // The byte sum wraps at 256, like the record's checksum.
    for (const char byte : record)
        sum = std::uint8_t(sum + std::uint8_t(byte));
    EXPECT_EQ(sum, 0);
    EXPECT_EQ(std::uint8_t(record[0]), record.size());
    EXPECT_EQ(std::uint8_t(record[16]), SIGNED_INT_16);

    // A file that is not there gives no lines.
    EXPECT_FALSE(DumpMessageFile(test.Path(QStringLiteral("missing.mad")), tags, false));
}

}  // namespace
