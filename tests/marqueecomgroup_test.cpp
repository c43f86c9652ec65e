/*
 * Checks how a marquee entry or a group entry becomes a byte record and is read back from one.
 * BuildRecord returns no record when the entry cannot be encoded. ParseRecord reads one record
 * from the front of a span and reports how many bytes it took. On failure, ParseRecord leaves both
 * the entry and that count as they were.
 */
#include <gtest/gtest.h>

#include "project/marqueecomgroup.h"
#include "testsupport.h"

namespace {

// Views a QByteArray's bytes as unsigned bytes without copying, so the span is valid only while
// the array lives.
std::span<const std::uint8_t> Span(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

struct RecordCase {
    const char* what;
    CMarqueeComGroup entry;
    QByteArray record;
};

// Records spelled out from the layout: BE16 identifier, name and 0, kind,
// then either count and BE16 members, or by-IP flag, BE16 group/unit and IP.
std::vector<RecordCase> RecordCases()
{
    // Group 3 and unit 564 give the 16-bit address (3 << 12) | 564 = 0x3234. The IP marquee keeps
    // the default group 1, unit 1, which is 0x1001. The Latin-1 name stores é as the single byte
    // 0xE9, and 15-4095 gives 0xFFFF.
    return {
        {"marquee by group and unit",
         CMarqueeComGroup::Marquee(0x0102, QStringLiteral("North"), CMarqueeComInfo::ByGroupAndUnit(3, 564)),
         B({0x01, 0x02}) + Z("North") + B({0x00, 0x00, 0x32, 0x34, 0x00, 0x00, 0x00, 0x00})},
        {"marquee by IP", CMarqueeComGroup::Marquee(7, QStringLiteral("Dock"), CMarqueeComInfo::ByIp({192, 168, 1, 20})),
         B({0x00, 0x07}) + Z("Dock") + B({0x00, 0x01, 0x10, 0x01, 0xC0, 0xA8, 0x01, 0x14})},
        {"group", CMarqueeComGroup::Group(0x0A0B, QStringLiteral("All"), {1, 0x0203}),
         B({0x0A, 0x0B}) + Z("All") + B({0x01, 0x02, 0x00, 0x01, 0x02, 0x03})},
        {"group of one, empty name", CMarqueeComGroup::Group(0xFFFF, QString(), {0xFFFE}),
         B({0xFF, 0xFF, 0x00, 0x01, 0x01, 0xFF, 0xFE})},
        {"Latin-1 name", CMarqueeComGroup::Marquee(0x8000, QStringLiteral("Caf\u00e9"), CMarqueeComInfo::ByGroupAndUnit(15, 4095)),
         B({0x80, 0x00, 'C', 'a', 'f', 0xE9, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00})},
    };
}

TEST(MarqueeComGroup, RecordsAreTheBytesOfTheLayout)
{
    for (const RecordCase& c : RecordCases()) {
        const std::optional<QByteArray> built = c.entry.BuildRecord();
        ASSERT_TRUE(built) << c.what;
        // Comparing hex text prints differing records in readable form.
        EXPECT_EQ(built->toHex(' '), c.record.toHex(' ')) << c.what;
    }
}

TEST(MarqueeComGroup, RecordsReadBackAsTheEntryAndSayHowLongTheyWere)
{
    for (const RecordCase& c : RecordCases()) {
        CMarqueeComGroup read;
        std::size_t used = 0;
        // Whatever follows the record belongs to the next one.
        ASSERT_TRUE(read.ParseRecord(Span(c.record + B({0x55, 0x00, 0x01})), used)) << c.what;
        EXPECT_EQ(read, c.entry) << c.what;
        // used counts only the record, not the three bytes after it.
        EXPECT_EQ(used, std::size_t(c.record.size())) << c.what;
    }
}

TEST(MarqueeComGroup, AnIpMarqueeKeepsItsGroupAndUnitThroughTheRecord)
{
    CMarqueeComInfo address = CMarqueeComInfo::ByIp({10, 1, 2, 3});
    address.group = 4;
    address.unit = 77;
    const CMarqueeComGroup entry = CMarqueeComGroup::Marquee(9, QStringLiteral("Gate"), address);
    // Group 4 and unit 77 give 0x404D, which is written even though the marquee is reached by IP.
    const QByteArray expected = B({0x00, 0x09}) + Z("Gate") + B({0x00, 0x01, 0x40, 0x4D, 0x0A, 0x01, 0x02, 0x03});
    EXPECT_EQ(entry.BuildRecord().value_or(QByteArray()).toHex(' '), expected.toHex(' '));
}

TEST(MarqueeComGroup, EveryShortenedRecordIsRefusedAndLeavesTheEntryAlone)
{
    const CMarqueeComGroup before = CMarqueeComGroup::Marquee(42, QStringLiteral("Before"), CMarqueeComInfo());
    for (const RecordCase& c : RecordCases()) {
        // Every prefix shorter than the whole record, the empty one included, must fail.
        for (qsizetype length = 0; length < c.record.size(); ++length) {
            CMarqueeComGroup entry = before;
            std::size_t used = 99;
            EXPECT_FALSE(entry.ParseRecord(Span(c.record.left(length)), used)) << c.what << " cut to " << length;
            EXPECT_EQ(entry, before);
            // used keeps its old value of 99 when parsing fails.
            EXPECT_EQ(used, 99u);
        }
    }
}

TEST(MarqueeComGroup, RecordsThatHoldNoEntryAreRefused)
{
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"kind 2", B({0x00, 0x01}) + Z("X") + B({0x02, 0x00, 0x10, 0x01, 0, 0, 0, 0})},
        {"kind 255", B({0x00, 0x01}) + Z("X") + B({0xFF, 0x01, 0x00, 0x01})},
        {"by-IP flag 2", B({0x00, 0x01}) + Z("X") + B({0x00, 0x02, 0x10, 0x01, 0, 0, 0, 0})},
        {"group of no members", B({0x00, 0x01}) + Z("X") + B({0x01, 0x00})},
        {"name without its 0 byte", B({0x00, 0x01, 'X', 'Y'})},
    };
    for (const auto& c : cases) {
        CMarqueeComGroup entry;
        std::size_t used = 0;
        EXPECT_FALSE(entry.ParseRecord(Span(c.bytes), used)) << c.what;
        // A refused record leaves a default entry as it was.
        EXPECT_EQ(entry, CMarqueeComGroup()) << c.what;
    }
}

TEST(MarqueeComGroup, EntriesTheRecordCannotHoldAreNotWritten)
{
    // 256 members cannot be counted in the record's one-byte count; 255 can.
    std::vector<std::uint16_t> members(256);
    for (std::size_t i = 0; i < members.size(); ++i)
        members[i] = std::uint16_t(i + 1);
    EXPECT_FALSE(CMarqueeComGroup::Group(1, QStringLiteral("Big"), members).BuildRecord());
    members.pop_back();
    const std::optional<QByteArray> largest = CMarqueeComGroup::Group(1, QStringLiteral("Big"), members).BuildRecord();
    ASSERT_TRUE(largest);
    // 2 identifier bytes, "Big" and its 0, the kind, the count, and 255 two-byte members; byte 7
    // is the count.
    EXPECT_EQ(largest->size(), 2 + 4 + 1 + 1 + 2 * 255);
    EXPECT_EQ(std::uint8_t(largest->at(7)), 255);

    // A name with a character outside Latin-1, or with a 0 inside it, gives no record.
    EXPECT_FALSE(CMarqueeComGroup::Marquee(1, QStringLiteral("A\u20acB"), CMarqueeComInfo()).BuildRecord());
    EXPECT_FALSE(CMarqueeComGroup::Marquee(1, QStringLiteral("A") + QChar(0) + QStringLiteral("B"), CMarqueeComInfo())
                     .BuildRecord());
}

TEST(MarqueeComGroup, AnEntryIsAGroupWhenItHasMembers)
{
    EXPECT_FALSE(CMarqueeComGroup::Marquee(1, QStringLiteral("M"), CMarqueeComInfo()).IsGroup());
    EXPECT_TRUE(CMarqueeComGroup::Group(2, QStringLiteral("G"), {1}).IsGroup());
}

}  // namespace
