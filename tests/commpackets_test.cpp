// The byte images the command layer builds and the replies it takes apart.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "comm/checksummedimage.h"
#include "comm/filepackets.h"
#include "comm/grouppackets.h"
#include "comm/marqueeinfo.h"
#include "comm/plcattributesimage.h"
#include "comm/tagvaluerecords.h"
#include "testsupport.h"

namespace {

// Compares sizes first and then spaced hex, so a failure prints both images byte by byte.
void ExpectSameBytes(const QByteArray& actual, const QByteArray& expected)
{
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_EQ(actual.toHex(' '), expected.toHex(' '));
}

// Type 14, hardware 'C', boot B.3, firmware F.12, every field a distinct value.
QByteArray InfoBytes()
{
    // Four-byte numbers are read low byte first, so 00 00 08 00 reads 0x80000; the PLC ids sit at
    // offsets 26 to 27 and 41 to 42, as in InfoWithPlcIds.
    return B({0x0E, 'C', 'B', 3, 'F', 12,
              0x00, 0x00, 0x08, 0x00,   // exec flash 0x80000
              0x10, 0x00, 0x00, 0x00,   // user flash 16
              0x00, 0x00, 0x02, 0x00,   // total user memory 0x20000
              0x45, 0x23, 0x01, 0x00,   // free memory 0x12345
              0x34, 0x12, 0x00, 0x00,   // user program 0x1234
              0x21, 0x01, 3, 0x00,      // PLC 1 driver 21 01, revision 3
              5, 1, 2,                  // option board 5, revisions 1 and 2
              0x00, 0x00, 0x01, 0x00,   // system memory 0x10000
              0x00, 0x80, 0x00, 0x00,   // driver memory 0x8000
              0x22, 0x02, 7});          // PLC 2 driver 22 02, revision 7
}

TEST(CommMarqueeInfo, ReadsEveryFieldAtItsOffset)
{
    QByteArray reply = InfoBytes();
    ASSERT_EQ(reply.size(), 44);
    // Bytes after the 44th are ignored, and Bytes() keeps only the 44.
    reply.append(B({0x99, 0x98}));  // beyond the 44 bytes: ignored
    const std::optional<MarqueeInfo> info = MarqueeInfo::Parse(reply);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->TypeCode(), 14);
    EXPECT_EQ(info->HardwareRevision(), 'C');
    EXPECT_EQ(info->BootVersionText(), QStringLiteral("B.3"));
    EXPECT_EQ(info->FirmwareVersionText(), QStringLiteral("F.12"));
    EXPECT_EQ(info->ExecFlash(), 0x80000u);
    EXPECT_EQ(info->UserFlash(), 16u);
    EXPECT_TRUE(info->HasUserFlash());
    EXPECT_EQ(info->TotalUserMemory(), 0x20000u);
    EXPECT_EQ(info->FreeMemory(), 0x12345u);
    EXPECT_EQ(info->UserProgramSize(), 0x1234u);
    EXPECT_EQ(info->Plc1DriverId(), (std::array<quint8, 2>{0x21, 0x01}));
    EXPECT_EQ(info->Plc1DriverRevision(), 3);
    EXPECT_EQ(info->OptionBoardId(), 5);
    EXPECT_EQ(info->OptionBoardRevision1(), 1);
    EXPECT_EQ(info->OptionBoardRevision2(), 2);
    EXPECT_EQ(info->SystemMemory(), 0x10000u);
    EXPECT_EQ(info->DriverMemory(), 0x8000u);
    EXPECT_TRUE(info->HasPlc2Driver());
    EXPECT_EQ(info->PlcDriverId(2), (std::array<quint8, 2>{0x22, 0x02}));
    EXPECT_EQ(info->Plc2DriverRevision(), 7);
    EXPECT_EQ(info->Bytes().size(), 44);
}

TEST(CommMarqueeInfo, TypeAndPresenceRules)
{
    struct Case {
        QByteArray first4;
        int type;
    };
    // Only the number 1 over all four bytes marks the old firmware.
    const Case cases[] = {
        {B({1, 0, 0, 0}), 208},
        {B({1, 'A', 0, 0}), 1},
        {B({1, 0, 0, 1}), 1},
        {B({0xD0, 'A', 'B', 1}), 208},
        {B({0, 0, 0, 0}), 0},
    };
    // Only when the four bytes read as the number 1 does the type become 208; otherwise the type
    // is the first byte, so D0 (208) stays 208 and 00 gives 0.
    for (const Case& c : cases) {
        QByteArray bytes = InfoBytes();
        bytes.replace(0, 4, c.first4);
        EXPECT_EQ(MarqueeInfo::Parse(bytes)->TypeCode(), c.type) << c.first4.toHex().constData();
    }
    QByteArray noExtras = InfoBytes();
    // A user flash size of zero means no user flash.
    noExtras.replace(10, 4, B({0, 0, 0, 0}));
    noExtras[42] = 0;  // one byte of the PLC 2 id missing: no second PLC
    EXPECT_FALSE(MarqueeInfo::Parse(noExtras)->HasUserFlash());
    EXPECT_FALSE(MarqueeInfo::Parse(noExtras)->HasPlc2Driver());
}

// Anything under 44 bytes is refused, including an empty reply.
TEST(CommMarqueeInfo, ShortReplyFails)
{
    EXPECT_FALSE(MarqueeInfo::Parse(InfoBytes().left(43)).has_value());
    EXPECT_FALSE(MarqueeInfo::Parse({}).has_value());
}

TEST(CommChecksummedImage, SmallImageHasLe16LengthAndCrcLowByteFirst)
{
    // N = 7: the prefix, three body bytes and the checksum.
    ExpectSameBytes(BuildChecksummedImage(B({0x41, 0x42, 0x43})), B({0x07, 0x00, 0x41, 0x42, 0x43, 0xB0, 0x85}));
    // Seal fills in a record that already has room: its first two bytes get N = 6 and its last two
    // the checksum, with the body 41 42 kept between them.
    ExpectSameBytes(SealChecksummedImage(B({0, 0, 0x41, 0x42, 0, 0})), B({0x06, 0x00, 0x41, 0x42, 0xB0, 0xCD}));
    // Three bytes cannot hold a two-byte length and a two-byte checksum, so nothing is sealed.
    EXPECT_TRUE(SealChecksummedImage(B({0, 0, 0})).isEmpty());
}

TEST(CommChecksummedImage, LargeImageHasZeroThenLe32Length)
{
    // 70000 body bytes give an N too large for 16 bits, so the prefix grows to six bytes.
    const QByteArray body(70000, char(0xAA));
    const QByteArray image = BuildChecksummedImage(body);
    ASSERT_EQ(image.size(), 6 + 70000 + 2);
    // N = 70008 = 0x11178.
    ExpectSameBytes(image.left(6), B({0x00, 0x00, 0x78, 0x11, 0x01, 0x00}));
    EXPECT_EQ(image.mid(6, 70000), body);
    ExpectSameBytes(image.right(2), B({0x68, 0x6A}));
}

// The record of single marquee identifier at group 2, unit 5, written out.
QByteArray MarqueeRecord(int identifier, const QByteArray& name)
{
    // The identifier goes as two bytes, high byte first, and the eight fixed bytes after the name
    // are the same in every record.
    return B({identifier >> 8, identifier & 0xFF}) + Z(name) + B({0x00, 0x00, 0x20, 0x05, 0, 0, 0, 0});
}

// Identifiers start at 1 and follow the names' order; all groups use group 2, unit 5, so their
// records match MarqueeRecord.
CMarqueeGroups GroupsNamed(const std::vector<QByteArray>& names)
{
    CMarqueeGroups groups;
    int identifier = 1;
    for (const QByteArray& name : names)
        groups.Append(CMarqueeComGroup::Marquee(quint16(identifier++), QString::fromLatin1(name),
                                                CMarqueeComInfo::ByGroupAndUnit(2, 5)));
    return groups;
}

// Fills a packet with zeros up to the 200 bytes every group packet has.
QByteArray Padded(QByteArray packet)
{
    packet.append(QByteArray(200 - packet.size(), '\0'));
    return packet;
}

TEST(CommGroupPackets, RecordThatWouldReach200BytesGoesToTheNextPacket)
{
    struct Case {
        const char* what;
        QByteArray lastName;
        int packets;
    };
    // Eleven 16-byte records fill 181 bytes; the twelfth decides.
    const Case cases[] = {
        {"18-byte record ends at 199", "M000012", 1},
        {"19-byte record would end at 200", "M0000012", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<QByteArray> names;
        QByteArray firstRecords;
        for (int i = 1; i <= 11; ++i) {
            // Names M0001 to M0011 have five characters and make 16-byte records, so a record is
            // 11 bytes longer than its name: 7 characters make 18 bytes, 8 make 19.
            names.push_back(QByteArray("M00") + QByteArray::number(i).rightJustified(2, '0'));
            firstRecords += MarqueeRecord(i, names.back());
        }
        names.push_back(c.lastName);
        const QByteArray lastRecord = MarqueeRecord(12, c.lastName);
        const std::optional<std::vector<QByteArray>> packets = grouppackets::Build(GroupsNamed(names));
        ASSERT_TRUE(packets.has_value());
        ASSERT_EQ(int(packets->size()), c.packets);
        if (c.packets == 1) {
            // The first byte is the packet number, the second 3 for a packet that is both first
            // and last, then 0 12, and the fifth byte counts the records in this packet.
            ExpectSameBytes(packets->at(0), Padded(B({1, 3, 0, 12, 12}) + firstRecords + lastRecord));
        } else {
            // Split: flags 1 (first) and 2 (last); 0 12 stays the same in both, while the counts
            // become 11 and 1.
            ExpectSameBytes(packets->at(0), Padded(B({1, 1, 0, 12, 11}) + firstRecords));
            ExpectSameBytes(packets->at(1), Padded(B({2, 2, 0, 12, 1}) + lastRecord));
        }
    }
}

TEST(CommGroupPackets, EmptyListIsOneFirstAndLastPacket)
{
    const auto packets = grouppackets::Build(CMarqueeGroups());
    ASSERT_TRUE(packets.has_value());
    ASSERT_EQ(packets->size(), 1u);
    // Even with no entries there is one packet, with flag 3 and every count zero.
    ExpectSameBytes(packets->front(), Padded(B({1, 3, 0, 0, 0})));
}

TEST(CommGroupPackets, ParseAndCollectReadsWhatWasBuilt)
{
    std::vector<QByteArray> names;
    for (int i = 1; i <= 30; ++i)
        names.push_back("NAME" + QByteArray::number(i));
    const CMarqueeGroups groups = GroupsNamed(names);
    const auto packets = grouppackets::Build(groups);
    ASSERT_TRUE(packets.has_value());
    ASSERT_GT(packets->size(), 1u);
    grouppackets::Collector collector;
    for (const QByteArray& bytes : *packets) {
        // Checked before each Add, so completion is shown to come only with the last packet.
        EXPECT_FALSE(collector.IsComplete());
        const auto packet = grouppackets::Parse(bytes);
        ASSERT_TRUE(packet.has_value());
        ASSERT_TRUE(collector.Add(*packet));
    }
    EXPECT_TRUE(collector.IsComplete());
    EXPECT_TRUE(collector.Groups() == groups);
}

TEST(CommGroupPackets, DamagedPacketsAreRefused)
{
    // Announces two records but holds one.
    EXPECT_FALSE(grouppackets::Parse(B({1, 3, 0, 2, 2}) + MarqueeRecord(1, "A")).has_value());
    // Three bytes are shorter than the five-byte packet header.
    EXPECT_FALSE(grouppackets::Parse(B({1, 3, 0})).has_value());
    // A packet without records while entries are missing would never end.
    grouppackets::Collector collector;
    EXPECT_FALSE(collector.Add(*grouppackets::Parse(B({1, 1, 0, 5, 0}))));
}

TEST(CommFilePackets, SplitsIntoPacketsOf200DataBytes)
{
    QByteArray file(450, '\0');
    // Cycling values make a slice taken from the wrong offset show up in the comparison.
    for (int i = 0; i < file.size(); ++i)
        file[i] = char(i % 251);
    const std::vector<QByteArray> packets = filepackets::Build(file);
    ASSERT_EQ(packets.size(), 3u);
    ExpectSameBytes(packets[0], B({1, 1, 200}) + file.mid(0, 200));
    ExpectSameBytes(packets[1], B({2, 0, 200}) + file.mid(200, 200));
    // Each packet is a number, a flag (1 first, 0 middle, 2 last) and a data count, followed by
    // 200 data bytes; the last packet is padded with zeros after its 50 bytes.
    ExpectSameBytes(packets[2], B({3, 2, 50}) + file.mid(400, 50) + QByteArray(150, '\0'));
}

TEST(CommFilePackets, ExactMultipleAndEmptyFile)
{
    const QByteArray file(400, 'x');
    const std::vector<QByteArray> packets = filepackets::Build(file);
    ASSERT_EQ(packets.size(), 2u);
    // An exact multiple gives no empty trailing packet: the second packet is the last, with its
    // full 200.
    ExpectSameBytes(packets[1].left(3), B({2, 2, 200}));
    const std::vector<QByteArray> empty = filepackets::Build({});
    ASSERT_EQ(empty.size(), 1u);
    // An empty file still gives one packet, with flag 3, count 0 and 200 zero bytes.
    ExpectSameBytes(empty[0], B({1, 3, 0}) + QByteArray(200, '\0'));
}

// Tags 5, 7 and 9 have widths 2, 1 and 4; any other index is unknown, and its record is refused.
std::optional<int> Widths(quint16 index)
{
    switch (index) {
    case 5: return 2;
    case 7: return 1;
    case 9: return 4;
    default: return std::nullopt;
    }
}

TEST(CommTagValueRecords, ParsesRecordsByTheirTagWidth)
{
    // 18 bytes: 2 for the length, then tag 5 (2 + 1 + 2), tag 7 (2 + 1 + 1) and tag 9 (2 + 1 + 4);
    // each index is little-endian and followed by a flag byte.
    const QByteArray reply = B({0x12, 0x00, 0x05, 0x00, 0x01, 0x34, 0x12, 0x07, 0x00, 0x00, 0x01,
                                0x09, 0x00, 0x80, 0x78, 0x56, 0x34, 0x12});
    const auto records = ParseTagValueRecords(reply, Widths);
    ASSERT_TRUE(records.has_value());
    const std::vector<TagValueRecord> expected{
        {5, 0x01, B({0x34, 0x12})}, {7, 0x00, B({0x01})}, {9, 0x80, B({0x78, 0x56, 0x34, 0x12})}};
    EXPECT_EQ(*records, expected);
}

TEST(CommTagValueRecords, RefusesInconsistentReplies)
{
    const struct {
        const char* what;
        QByteArray reply;
    } cases[] = {
        {"length says more than came", B({0x08, 0x00, 0x07, 0x00, 0x00, 0x01})},
        {"length says less than came", B({0x05, 0x00, 0x07, 0x00, 0x00, 0x01})},
        {"value cut short", B({0x06, 0x00, 0x05, 0x00, 0x00, 0x01})},
        {"record header cut short", B({0x04, 0x00, 0x05, 0x00})},
        {"unknown tag", B({0x06, 0x00, 0x08, 0x00, 0x00, 0x01})},
        {"no length", B({0x01})},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ParseTagValueRecords(c.reply, Widths).has_value()) << c.what;
    // A reply with only its length, 02 00, is a valid empty list.
    EXPECT_TRUE(ParseTagValueRecords(B({0x02, 0x00}), Widths)->empty());
}

TEST(CommPlcAttributesImage, ShortReplyGetsItsBodyLengthWrittenBack)
{
    // 06 00 becomes 04 00 in the file, the last two bytes 12 34 are not kept, and the driver id
    // opens the 32-byte header.
    const auto file = plcattributesimage::FromReply(B({0x06, 0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0x12, 0x34}), {0x21, 0x01});
    ASSERT_TRUE(file.has_value());
    ExpectSameBytes(*file, B({0x21, 0x01}) + QByteArray(30, '\0') + B({0x04, 0x00, 0xAA, 0xBB, 0xCC, 0xDD}));
    // A declared length of 1 and a reply shorter than its declared 6 are both refused.
    EXPECT_FALSE(plcattributesimage::FromReply(B({0x01, 0x00, 0xAA, 0xBB}), {0, 0}).has_value());
    EXPECT_FALSE(plcattributesimage::FromReply(B({0x06, 0x00, 0xAA}), {0, 0}).has_value());
}

TEST(CommPlcAttributesImage, LongReplyGetsZeroAndLe32BodyLength)
{
    // Every byte is 0x5A, so the length written to the file comes from the reply's size: 70008
    // less the two checksum bytes.
    QByteArray reply(70008, char(0x5A));
    const auto file = plcattributesimage::FromReply(reply, {0x22, 0x02});
    ASSERT_TRUE(file.has_value());
    ASSERT_EQ(file->size(), 32 + 70006);
    ExpectSameBytes(file->left(32), B({0x22, 0x02}) + QByteArray(30, '\0'));
    // 70006 bytes without the checksum.
    ExpectSameBytes(file->mid(32, 6), B({0x00, 0x00, 0x76, 0x11, 0x01, 0x00}));
    EXPECT_EQ(file->mid(38), QByteArray(70000, char(0x5A)));
}

}  // namespace
