/*
 * Tests the simulated marquee's handling of a tag database image, with each request sent through
 * CSimMarquee::Handle and a fixed clock. Command 97 stores image packets, 98 answers the stored
 * database back, and 88 loads initial values. Commands 55 and 56 are used to write and read tag
 * values. The image kind of each 97 packet decides whether it starts a new image or is joined to
 * the one being built. A separate test walks SimCompiledExpression::Read over compiled
 * expressions, good and cut short.
 */
#include <QByteArray>
#include <QDateTime>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "platform/commframe.h"
#include "testsupport.h"
#include "tools/vellix-sim/simcompiledexpression.h"
#include "tools/vellix-sim/simmarquee.h"

namespace {

// The address every request here carries.
constexpr quint16 kOwn = 0x1001;
// The status the marquee answers to command 98 when the stored image cannot be walked.
constexpr int kIncorrectFormat = 15;
// Image kinds of command 97: bit 0 starts the image anew.
constexpr quint8 kMiddlePacket = 0;
// kFirstPacket and kSinglePacket both have bit 0 set, so both start a new image. kMiddlePacket and
// kLastPacket join onto the one being built.
constexpr quint8 kFirstPacket = 1;
constexpr quint8 kLastPacket = 2;
constexpr quint8 kSinglePacket = 3;

std::string Hex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}

// imageKind matters only to command 97 in these tests; other commands leave it 0.
CommRequest Command(quint8 code, const QByteArray& payload = {}, quint8 imageKind = 0)
{
    CommRequest request;
    request.code = code;
    request.payload = payload;
    request.groupAndUnit = kOwn;
    request.imageKind = imageKind;
    return request;
}

// "LEVEL = SPEED + 100000": tag 2, tag 7, the 32-bit constant 0x000186A0
// (most significant byte first as a whole), add, store, end.
const QByteArray kStoringExpression =
    B({0x00, 0x1A, 0x00, 0x02, 0x00, 0x1A, 0x00, 0x07, 0x00, 0x20, 0x00, 0x01, 0x86, 0xA0, 0x00, 0x0A, 0x00, 0x19,
       0x00, 0x00});
// The same in the editor's order: LE16 words, the low half of the constant first.
const QByteArray kStoringExpressionWords =
    B({0x1A, 0x00, 0x02, 0x00, 0x1A, 0x00, 0x07, 0x00, 0x20, 0x00, 0xA0, 0x86, 0x01, 0x00, 0x0A, 0x00, 0x19, 0x00,
       0x00, 0x00});

// Five tags in two packets: INTERNAL word tag 2 "LEVEL" and 6-character
// string tag 4 "NOTE", PLC 1 tag 7 "SPEED" with 2 map bytes, then the
// expression tags 9 "TOTAL" (writes LEVEL) and 10 "DOUBLE" (TOTAL * 2).
const QByteArray kFirstOfTwoPackets =
    B({0, 10, 0, /*internal*/ 2, 0, /*plc1*/ 1, 0, 2, /*plc2*/ 0, 0, 0, /*expression*/ 2, 0,
       /*compiled*/ 32, 0, 0, 0, /*values*/ 24, 0, 0, 0, /*names*/ 30, 0, 0, 0, /*entries*/ 3}) +
    B({2, 0, 3, 5, 2}) + Z("LEVEL") +
    B({4, 0, 0, 12, 6}) + Z("NOTE") +
    B({7, 0, 1, 6, 4, 0x10, 0x20}) + Z("SPEED");
// Its first byte counts the entries that follow, like the entries byte at the end of the first
// packet's header, making 3 + 2 = 5 tags.
const QByteArray kSecondOfTwoPackets =
    B({2}) +
    B({9, 0, 0, 3, 4}) + kStoringExpression + Z("TOTAL") +
    B({10, 0, 2, 3, 4, 0x00, 0x1A, 0x00, 0x09, 0x00, 0x1B, 0x00, 0x02, 0x00, 0x08, 0x00, 0x00}) + Z("DOUBLE");

// Records for NOTE, LEVEL and DOUBLE, not in database order.
const QByteArray kInitialValues = B({23, 0, /**/ 4, 0, 0, 'H', 'I', 0, 0, 0, 0, /**/ 2, 0, 1, 0x34, 0x12,
                                     /**/ 10, 0, 1, 0x78, 0x56, 0x34, 0x12});

// One packet: INTERNAL tags 1 "A" (byte) and 3 "B" (word).
const QByteArray kTwoInternalTags =
    B({0, 3, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, /*entries*/ 2}) +
    B({1, 0, 0, 4, 1}) + Z("A") + B({3, 0, 0, 5, 2}) + Z("B");

class SimTagDatabaseTest : public ::testing::Test {
protected:
    // A fixed clock keeps any reply that depends on the time the same on every run.
    static QDateTime Now() { return QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26)); }

    // A missing reply fails the test, and a default Reply is returned so the caller's own checks
    // still run and report.
    commframe::Reply Ask(const CommRequest& request)
    {
        const SimOutcome outcome = marquee.Handle(request);
        EXPECT_TRUE(outcome.reply.has_value()) << "code " << int(request.code);
        return outcome.reply.value_or(commframe::Reply{});
    }
    // ASSERT_EQ inside a void helper only leaves this helper; the test itself goes on.
    void Store(const QByteArray& packet, quint8 imageKind)
    {
        ASSERT_EQ(Ask(Command(97, packet, imageKind)).status, 0);
    }
    QByteArray Database()
    {
        const commframe::Reply reply = Ask(Command(98));
        EXPECT_EQ(reply.status, 0);
        return reply.data;
    }

    // Each test gets a fresh marquee with default state and settings, so no image carries over
    // between tests.
    CSimMarquee marquee{SimState{}, SimSettings{}, &SimTagDatabaseTest::Now};
};

TEST_F(SimTagDatabaseTest, AnswersTheDatabaseWithItsInitialValues)
{
    Store(kFirstOfTwoPackets, kFirstPacket);
    Store(kSecondOfTwoPackets, kLastPacket);
    // Initial values are loaded only after the whole two-packet image is stored, so every tag they
    // name is known.
    ASSERT_EQ(Ask(Command(88, kInitialValues)).status, 0);

    const QByteArray expected =
        B({10, 0, 2, 0, 1, 0, 2, 0, 0, 0, 2, 0}) +
        B({2, 0, 3, 5, 2}) + Z("LEVEL") + B({1, 1, 0x34, 0x12}) +
        B({4, 0, 0, 12, 6}) + Z("NOTE") + B({1, 0, 'H', 'I', 0, 0, 0, 0}) +
        B({7, 0, 1, 6, 4, 0x10, 0x20}) + Z("SPEED") + B({0}) +
        B({9, 0, 0, 3, 4, /*writes a tag*/ 0, /*text*/ 0}) + kStoringExpressionWords + Z("TOTAL") + B({0}) +
        B({10, 0, 2, 3, 4, /*no write tag*/ 1, /*text*/ 0, 0x1A, 0x00, 0x09, 0x00, 0x1B, 0x00, 0x02, 0x00, 0x08,
           0x00, 0x00, 0x00}) +
        Z("DOUBLE") + B({1, 1, 0x78, 0x56, 0x34, 0x12});
    // Compared as hex strings so a mismatch prints readable bytes.
    EXPECT_EQ(Hex(Database()), Hex(expected));
}

TEST_F(SimTagDatabaseTest, PacketsAreJoinedUntilAFirstPacketStartsOver)
{
    // Packets may cut the image anywhere: the marquee reads them joined.
    Store(kFirstOfTwoPackets.left(30), kFirstPacket);
    // The cut falls in the middle of the first packet, not at an entry boundary, yet the joined
    // image reads the same.
    Store(kFirstOfTwoPackets.mid(30), kMiddlePacket);
    Store(kSecondOfTwoPackets, kLastPacket);
    const QByteArray joined = Database();
    ASSERT_TRUE(joined.contains(Z("DOUBLE")));
    // The same bytes sent as one packet give the same database, so packet boundaries do not change
    // the result.
    Store(kFirstOfTwoPackets + kSecondOfTwoPackets, kSinglePacket);
    EXPECT_EQ(Hex(Database()), Hex(joined));

    // A new first packet discards the whole earlier image: only A and B remain.
    Store(kTwoInternalTags, kFirstPacket);
    EXPECT_EQ(Hex(Database()),
              Hex(B({3, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}) + B({1, 0, 0, 4, 1}) + Z("A") + B({0}) +
                  B({3, 0, 0, 5, 2}) + Z("B") + B({0})));
}

TEST_F(SimTagDatabaseTest, InitialValuesAreReadUpToARecordOfAnUnknownTag)
{
    // A record's length comes from its tag's width; past an unknown tag the
    // records cannot be told apart.
    Store(kTwoInternalTags, kSinglePacket);
    // Tag 1's one-byte record is applied. Tag 8 is not in the database, so reading stops there,
    // and tag 3's record after it is never applied: B stays 0.
    ASSERT_EQ(Ask(Command(88, B({15, 0, /**/ 1, 0, 1, 0x55, /**/ 8, 0, 0, 0x66, /**/ 3, 0, 0, 0x77, 0x88}))).status,
              0);
    EXPECT_EQ(Hex(Database()),
              Hex(B({3, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}) + B({1, 0, 0, 4, 1}) + Z("A") + B({1, 1, 0x55}) +
                  B({3, 0, 0, 5, 2}) + Z("B") + B({0})));
}

// Each case is stored as a single packet that replaces the previous image. Command 98 must then
// report kIncorrectFormat for every damaged form and 0 for the intact one.
TEST_F(SimTagDatabaseTest, AnImageThatCannotBeWalkedIsIncorrectFormat)
{
    // A single packet: INTERNAL tag 1 "A", then expression tag 5 "E" (tag 1, end).
    const QByteArray header = B({0, 5, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 6, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0});
    const QByteArray internal = B({1, 0, 0, 4, 1}) + Z("A");
    const QByteArray expression = B({5, 0, 0, 3, 2, 0x00, 0x1A, 0x00, 0x01, 0x00, 0x00}) + Z("E");
    const QByteArray image = header + B({2}) + internal + expression;
    struct Case {
        const char* name;
        QByteArray image;
        int status;
    };
    const std::vector<Case> cases = {
        {"intact", image, 0},
        {"header cut short", header, kIncorrectFormat},
        {"first byte not 0", B({1}) + image.mid(1), kIncorrectFormat},
        {"more tags counted than held", image.left(11) + B({2}) + image.mid(12), kIncorrectFormat},
        {"more entries in the packet than tags", header + B({3}) + internal + expression + internal,
         kIncorrectFormat},
        {"bytes after the last entry", image + B({0}), kIncorrectFormat},
        {"name without its 0", image.left(image.size() - 1), kIncorrectFormat},
        {"expression code above 40", header + B({2}) + internal + B({5, 0, 0, 3, 2, 0x00, 0x29, 0x00, 0x00}) + Z("E"),
         kIncorrectFormat},
        {"expression without its end", header + B({2}) + internal + B({5, 0, 0, 3, 2, 0x00, 0x1A, 0x00}),
         kIncorrectFormat},
        {"map data cut short", B({0, 1, 0, 0, 0, 1, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                  1, 0, 1, 5, 2, 0xAA, 0xBB}),
         kIncorrectFormat},
    };
    for (const Case& c : cases) {
        Store(c.image, kSinglePacket);
        // The status is checked on reading back, because Store expects 0 from command 97 even for
        // a bad image.
        EXPECT_EQ(Ask(Command(98)).status, c.status) << c.name;
    }
}

// Writes 6 bytes to tag 9 and 2 bytes to tag 10, then reads tags 9, 10 and 2. Tag 9 comes back cut
// to 4 bytes, tag 10 padded with zeros to 4, and the never-written tag 2 as 2 zero bytes.
TEST_F(SimTagDatabaseTest, TagsAfterAnExpressionTagHaveTheirWidths)
{
    Store(kFirstOfTwoPackets, kFirstPacket);
    Store(kSecondOfTwoPackets, kLastPacket);
    ASSERT_EQ(Ask(Command(55, B({1, 0, 9, 1, 2, 3, 4, 5, 6}))).status, 0);
    ASSERT_EQ(Ask(Command(55, B({1, 0, 10, 0x11, 0x22}))).status, 0);
    // Values in the width the image gives: cut, padded, zeros when never written.
    const commframe::Reply reply = Ask(Command(56, B({3, 0, 9, 0, 10, 0, 2})));
    ASSERT_EQ(reply.status, 0);
    EXPECT_EQ(Hex(reply.data), Hex(B({3, /**/ 0, 9, 1, 2, 3, 4, /**/ 0, 10, 0x11, 0x22, 0, 0, /**/ 0, 2, 0, 0})));
}

struct ExpressionCase {
    const char* name;
    QByteArray bytes;  // the compiled words, then what follows them in the image
    // nullopt means Read must reject the bytes. Otherwise this is the length of the compiled words
    // alone.
    std::optional<qsizetype> size;
    bool storesIntoWriteTag;
    QByteArray editorWords;
};

TEST(SimCompiledExpression, IsWalkedCodeByCode)
{
    const std::vector<ExpressionCase> cases = {
        {"store with a 32-bit constant", kStoringExpression + Z("TOTAL"), 20, true, kStoringExpressionWords},
        {"value words of 0 and above 40", B({0x00, 0x1A, 0x01, 0x2C, 0x00, 0x1B, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00,
                                             'X', 0}),
         12, false, B({0x1A, 0x00, 0x2C, 0x01, 0x1B, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00})},
        {"IF with three offset words", B({0x00, 0x25, 0x00, 0x00, 0x00, 0x30, 0x00, 0x05, 0x00, 0x26, 0x00, 0x28,
                                          0x00, 0x00}),
         14, false, B({0x25, 0x00, 0x00, 0x00, 0x30, 0x00, 0x05, 0x00, 0x26, 0x00, 0x28, 0x00, 0x00, 0x00})},
        {"a value word 25 is no store", B({0x00, 0x1B, 0x00, 0x19, 0x00, 0x00}), 6, false,
         B({0x1B, 0x00, 0x19, 0x00, 0x00, 0x00})},
        {"code above 40", B({0x00, 0x29, 0x00, 0x00}), std::nullopt, false, {}},
        {"ends inside a 32-bit constant", B({0x00, 0x20, 0x00, 0x01, 0x86}), std::nullopt, false, {}},
        {"ends inside an IF", B({0x00, 0x25, 0x00, 0x00, 0x00, 0x30}), std::nullopt, false, {}},
        {"no final 0 word", B({0x00, 0x1A, 0x00, 0x02, 0x00}), std::nullopt, false, {}},
    };
    for (const ExpressionCase& c : cases) {
        // A leading 0xEE and a start offset of 1 check that Read begins at the offset given rather
        // than at 0.
        const std::optional<SimCompiledExpression> read = SimCompiledExpression::Read(B({0xEE}) + c.bytes, 1);
        ASSERT_EQ(read.has_value(), c.size.has_value()) << c.name;
        if (!read)
            continue;
        // The size excludes the name that follows: the storing case is 20 bytes although "TOTAL"
        // comes after it.
        EXPECT_EQ(read->size, *c.size) << c.name;
        // Only the storing expression counts as a store. A value word of 25 after a value code
        // does not, as the "a value word 25 is no store" case shows.
        EXPECT_EQ(read->storesIntoWriteTag, c.storesIntoWriteTag) << c.name;
        EXPECT_EQ(Hex(read->editorWords), Hex(c.editorWords)) << c.name;
    }
}

}  // namespace
