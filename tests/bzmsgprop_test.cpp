/*
 * Checks the attribute block of a message text: its defaults, how its properties become attribute
 * header bytes and a frame command, and how those bytes are read back. A text block is the header,
 * then the frame command when the block includes frame information, then the text and a final 0;
 * HeaderLength counts the header plus the six frame command bytes. One table of header cases
 * drives both writing and, where the bytes carry every field, reading back. Later tests cover
 * range checks and Validate, which leave an error text without showing anything, the setters from
 * text, equality and the scroll mode choice.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "messages/bzmsgprop.h"
#include "testsupport.h"

namespace {

using Configure = std::function<void(CBZMsgProp&)>;

// Views the bytes of a QByteArray as unsigned bytes without copying. The array must outlive the
// span; here each call passes a temporary that lives until the end of the full expression that
// parses it.
std::span<const std::uint8_t> Span(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

// Builds a block from the defaults and applies one setup, so each expected block is described only
// by what differs from a new block.
CBZMsgProp Made(const Configure& setup)
{
    CBZMsgProp block;
    setup(block);
    return block;
}

// Shows which field differs when two blocks do not compare equal.
QString Describe(const CBZMsgProp& p)
{
    // The no-scroll flags print as one digit each, so a flag that differs is visible at its index.
    QString flags;
    for (int i = 0; i < CBZMsgProp::kNoScrollFlagCount; ++i)
        flags += p.NoScrollFlag(i) ? QLatin1Char('1') : QLatin1Char('0');
    return QStringLiteral(
               "noScroll=%1 alt=%2 altClear=%3 scroll=%4 left=%5 bottom=%6 top=%7 line=%8 repeats=%9 rate=%10 "
               "b5=%11 b3=%12 b2=%13 clear=%14 center=%15 blinks=%16 s7=%17 s3=%18 s2=%19 dest=%20 unit=%21 "
               "group=%22 frame=%23 upper=%24 lower=%25 text=%26")
        .arg(flags)
        .arg(p.AlternateHeader())
        .arg(p.AlternateClearDisplay())
        .arg(p.EnableScrolling())
        .arg(p.ScrollLeft())
        .arg(p.ScrollBottomLine())
        .arg(p.ScrollTopLine())
        .arg(p.ScrollLine())
        .arg(p.ScrollRepeats())
        .arg(p.ScrollRate())
        .arg(p.FirstByteFlagB5())
        .arg(p.FirstByteFlagB3())
        .arg(p.FirstByteFlagB2())
        .arg(p.ClearDisplay())
        .arg(p.CenterMessage())
        .arg(p.Blinks())
        .arg(p.SecondByteFlagB7())
        .arg(p.SecondByteFlagB3())
        .arg(p.SecondByteFlagB2())
        .arg(p.BlockDestinationPresent())
        .arg(p.BlockUnitNumber())
        .arg(p.BlockGroupNumber())
        .arg(p.IncludesFrameInfo())
        .arg(p.FrameUpperRow())
        .arg(p.FrameLowerRow())
        .arg(QString::fromLatin1(p.Text().toHex(' ')));
}

// Compares with the block's operator== and, on failure, prints every field of both blocks through
// Describe so the differing field can be found.
#define EXPECT_SAME_BLOCK(actual, expected)                                              \
    EXPECT_TRUE((actual) == (expected)) << "actual:   " << Describe(actual).toStdString() \
                                        << "\nexpected: " << Describe(expected).toStdString()

// Compares hex strings rather than arrays, so a failure shows both byte sequences in readable
// form.
#define EXPECT_SAME_BYTES(actual, expected) EXPECT_EQ((actual).toHex(' '), (expected).toHex(' '))

// Chooses scroll-left mode, then sets the line and rate, the fields that mode uses.
void ScrollLeft(CBZMsgProp& p, int line, int rate)
{
    p.SetMode(CBZMsgProp::ScrollMode::SCROLL_LEFT);
    p.SetScrollLine(std::uint16_t(line));
    p.SetScrollRate(std::uint16_t(rate));
}

// Chooses scroll-up mode, then sets the top and bottom lines and the rate, the fields that mode
// uses.
void ScrollUp(CBZMsgProp& p, int top, int bottom, int rate)
{
    p.SetMode(CBZMsgProp::ScrollMode::SCROLL_UP);
    p.SetScrollTopLine(std::uint16_t(top));
    p.SetScrollBottomLine(std::uint16_t(bottom));
    p.SetScrollRate(std::uint16_t(rate));
}

// Every property the header carries away from its default.
void EveryHeaderFieldSet(CBZMsgProp& p)
{
    // Sets every field the header can carry, including the scroll-up lines and a scroll line of 6,
    // so a parse that resets them is visible.
    for (int i = 0; i < CBZMsgProp::kNoScrollFlagCount; ++i)
        p.SetNoScrollFlag(i, true);
    p.SetAlternateClearDisplay(true);
    ScrollUp(p, 2, 7, 42);
    p.SetScrollLine(6);
    p.SetScrollRepeats(true);
    p.SetFirstByteFlagB5(true);
    p.SetFirstByteFlagB3(true);
    p.SetFirstByteFlagB2(true);
    p.SetClearDisplay(true);
    p.SetCenterMessage(true);
    p.SetBlinks(true);
    p.SetSecondByteFlagB7(true);
    p.SetSecondByteFlagB3(true);
    p.SetSecondByteFlagB2(true);
    p.SetBlockDestinationPresent(true);
    p.SetBlockUnitNumber(77);
    p.SetBlockGroupNumber(9);
}

// ---------------------------------------------------------------------------
// Defaults

TEST(BZMsgProp, DefaultsAreThoseOfANewBlock)
{
    const CBZMsgProp p;
    for (int i = 0; i < CBZMsgProp::kNoScrollFlagCount; ++i)
        EXPECT_FALSE(p.NoScrollFlag(i)) << i;
    EXPECT_FALSE(p.AlternateHeader());
    EXPECT_FALSE(p.AlternateClearDisplay());
    EXPECT_FALSE(p.EnableScrolling());
    EXPECT_TRUE(p.ScrollLeft());
    EXPECT_FALSE(p.ScrollUpwards());
    EXPECT_EQ(p.ScrollBottomLine(), 4);
    EXPECT_EQ(p.ScrollTopLine(), 1);
    EXPECT_EQ(p.ScrollLine(), 1);
    EXPECT_FALSE(p.ScrollRepeats());
    EXPECT_EQ(p.ScrollRate(), 1);
    EXPECT_FALSE(p.FirstByteFlagB5());
    EXPECT_FALSE(p.FirstByteFlagB3());
    EXPECT_FALSE(p.FirstByteFlagB2());
    EXPECT_FALSE(p.ClearDisplay());
    EXPECT_FALSE(p.CenterMessage());
    EXPECT_FALSE(p.Blinks());
    EXPECT_FALSE(p.SecondByteFlagB7());
    EXPECT_FALSE(p.SecondByteFlagB3());
    EXPECT_FALSE(p.SecondByteFlagB2());
    EXPECT_FALSE(p.BlockDestinationPresent());
    EXPECT_EQ(p.BlockUnitNumber(), 0);
    EXPECT_EQ(p.BlockGroupNumber(), 0);
    EXPECT_TRUE(p.IncludesFrameInfo());
    EXPECT_EQ(p.FrameUpperRow(), 1);
    EXPECT_EQ(p.FrameLowerRow(), 4);
    EXPECT_TRUE(p.Text().isEmpty());
    EXPECT_EQ(p.Mode(), CBZMsgProp::ScrollMode::NO_SCROLL);
}

TEST(BZMsgProp, DefaultBlockHasHeader40AndFrameRowsOneToFour)
{
    const CBZMsgProp p;
    // The default header is one byte, so HeaderLength is 1 plus the 6 frame command bytes, which
    // makes 7.
    EXPECT_SAME_BYTES(p.BuildAttributeHeader(), B({0x40}));
    // The frame command is ESC and 'F', then each row as two characters: '0' followed by '0' plus
    // the row.
    EXPECT_SAME_BYTES(p.BuildFrameCommand(), B({27, 'F', '0', '1', '0', '4'}));
    EXPECT_EQ(p.HeaderLength(), 7);
    // Text bytes, 255 included, pass unchanged between the frame command and the final 0.
    EXPECT_SAME_BYTES(p.BuildTextBlock(B({'A', 255, 'B'})), B({0x40, 27, 'F', '0', '1', '0', '4', 'A', 255, 'B', 0}));
}

// ---------------------------------------------------------------------------
// Writing the attribute header

struct HeaderCase {
    const char* name;
    Configure setup;
    // The exact header bytes expected; HeaderLength must equal their count plus 6.
    QByteArray header;
    // Whether reading the header gives the same block back (some fields have no bits).
    bool readsBack;
};

// Each case sets some properties on a new block and names the exact header expected. Cases marked
// as not reading back hold values the header has no bits for, so writing loses them.
std::vector<HeaderCase> HeaderCases()
{
    // The rate is written as its low byte: 0x12C becomes 0x2C, and a rate of 99 becomes 0x63. With
    // rate 0, the scroll-up case ends after its scroll byte.
    return {
        {"default", [](CBZMsgProp&) {}, B({0x40}), true},
        {"clear display", [](CBZMsgProp& p) { p.SetClearDisplay(true); }, B({0x00}), true},
        {"center", [](CBZMsgProp& p) { p.SetCenterMessage(true); }, B({0x50}), true},
        {"blinks", [](CBZMsgProp& p) { p.SetBlinks(true); }, B({0x41, 0x10}), true},
        {"first byte b5 b3 b2",
         [](CBZMsgProp& p) {
             p.SetFirstByteFlagB5(true);
             p.SetFirstByteFlagB3(true);
             p.SetFirstByteFlagB2(true);
         },
         B({0x6C}), true},
        {"first byte b3 b2 without b5",
         [](CBZMsgProp& p) {
             // B3 and B2 without B5 are not written, so the header stays the default 0x40.
             p.SetFirstByteFlagB3(true);
             p.SetFirstByteFlagB2(true);
         },
         B({0x40}), false},
        {"scroll left line 3 rate 5 repeats",
         [](CBZMsgProp& p) {
             ScrollLeft(p, 3, 5);
             p.SetScrollRepeats(true);
         },
         B({0x41, 0x40, 0xD2, 0x05}), true},
        {"scroll up lines 2 to 4 rate 0", [](CBZMsgProp& p) { ScrollUp(p, 2, 4, 0); }, B({0x41, 0x40, 0x39}), true},
        {"scroll up lines 1 to 8 rate 99", [](CBZMsgProp& p) { ScrollUp(p, 1, 8, 99); },
         B({0x41, 0x40, 0xBD, 0x63}), false},
        {"scroll up lines 5 to 8 have no bits", [](CBZMsgProp& p) { ScrollUp(p, 5, 8, 1); },
         B({0x41, 0x40, 0x81, 0x01}), false},
        {"scroll up with top below bottom", [](CBZMsgProp& p) { ScrollUp(p, 3, 2, 1); }, B({0x41, 0x40, 0x81, 0x01}),
         false},
        {"scroll left line 6 has no bit", [](CBZMsgProp& p) { ScrollLeft(p, 6, 1); }, B({0x41, 0x40, 0x82, 0x01}),
         false},
        {"scroll rate goes as its low byte", [](CBZMsgProp& p) { ScrollLeft(p, 1, 0x12C); },
         B({0x41, 0x40, 0x86, 0x2C}), false},
        {"no-scroll flags 1 and 3",
         [](CBZMsgProp& p) {
             // Blinks brings in the second header byte, and no-scroll flags at indices 0 and 2
             // then follow as 0x05, one bit per index.
             p.SetBlinks(true);
             p.SetNoScrollFlag(0, true);
             p.SetNoScrollFlag(2, true);
         },
         B({0x41, 0x12, 0x05}), true},
        {"no-scroll flags need a second byte",
         [](CBZMsgProp& p) {
             // Flag 4 alone does not bring in a second byte, so it is lost.
             p.SetNoScrollFlag(3, true);
         },
         B({0x40}), false},
        {"no-scroll flags are not written while scrolling",
         [](CBZMsgProp& p) {
             // While scrolling, the scroll bytes are written and the no-scroll flag is dropped.
             ScrollLeft(p, 2, 9);
             p.SetNoScrollFlag(1, true);
         },
         B({0x41, 0x40, 0x8A, 0x09}), false},
        {"block destination",
         [](CBZMsgProp& p) {
             // The destination is written as the unit's low byte, then the group in the top four
             // bits with the unit's high four bits below it: group 3 and unit 0x123 give 0x23,
             // 0x31.
             p.SetBlockDestinationPresent(true);
             p.SetBlockGroupNumber(3);
             p.SetBlockUnitNumber(0x123);
         },
         B({0x41, 0x20, 0x23, 0x31}), true},
        {"block destination keeps 4 and 12 bits",
         [](CBZMsgProp& p) {
             // Values wider than their fields are cut to 4 and 12 bits: group 0x1F keeps 0xF and
             // unit 0x1FFE keeps 0xFFE, giving 0xFE, 0xFF.
             p.SetBlockDestinationPresent(true);
             p.SetBlockGroupNumber(0x1F);
             p.SetBlockUnitNumber(0x1FFE);
         },
         B({0x41, 0x20, 0xFE, 0xFF}), false},
        {"second byte b7 b3 b2",
         [](CBZMsgProp& p) {
             // Second-byte flags B7, B3 and B2 are written into the second byte that Blinks brings
             // in.
             p.SetBlinks(true);
             p.SetSecondByteFlagB7(true);
             p.SetSecondByteFlagB3(true);
             p.SetSecondByteFlagB2(true);
         },
         B({0x41, 0x9C}), true},
        {"second byte flags need a reason for the byte",
         [](CBZMsgProp& p) {
             // With nothing here that needs the second byte, these flags are not written.
             p.SetSecondByteFlagB7(true);
             p.SetSecondByteFlagB2(true);
         },
         B({0x40}), false},
        {"no-scroll byte comes before the destination",
         [](CBZMsgProp& p) {
             // When both are present, the no-scroll byte is written before the two destination
             // bytes.
             p.SetBlinks(true);
             for (int i = 0; i < CBZMsgProp::kNoScrollFlagCount; ++i)
                 p.SetNoScrollFlag(i, true);
             p.SetBlockDestinationPresent(true);
             p.SetBlockGroupNumber(1);
             p.SetBlockUnitNumber(1);
         },
         B({0x41, 0x32, 0x0F, 0x01, 0x10}), true},
        {"everything at once",
         [](CBZMsgProp& p) {
             // Every kind of header field at once gives six bytes, which the read and cut-short
             // tests use again.
             p.SetClearDisplay(true);
             p.SetCenterMessage(true);
             p.SetFirstByteFlagB5(true);
             p.SetFirstByteFlagB3(true);
             p.SetFirstByteFlagB2(true);
             ScrollUp(p, 1, 3, 10);
             p.SetScrollRepeats(true);
             p.SetBlinks(true);
             p.SetSecondByteFlagB7(true);
             p.SetSecondByteFlagB3(true);
             p.SetBlockDestinationPresent(true);
             p.SetBlockGroupNumber(1);
             p.SetBlockUnitNumber(1);
         },
         B({0x3D, 0xF8, 0xDD, 0x0A, 0x01, 0x10}), true},
        {"alternate header, clear display",
         [](CBZMsgProp& p) {
             // The alternate header is a single byte, and only its clear display property shows in
             // it.
             p.SetAlternateHeader(true);
             p.SetAlternateClearDisplay(true);
         },
         B({0x80}), true},
        {"alternate header ignores every other property",
         [](CBZMsgProp& p) {
             // Setting every ordinary field still gives the bare alternate byte, so none of those
             // fields reads back.
             EveryHeaderFieldSet(p);
             p.SetAlternateHeader(true);
             p.SetAlternateClearDisplay(false);
         },
         B({0xC0}), false},
    };
}

TEST(BZMsgProp, AttributeHeaderIsWrittenBitByBit)
{
    // Each case checks the exact bytes and a header length six longer, since the default block
    // includes frame info.
    for (const HeaderCase& c : HeaderCases()) {
        SCOPED_TRACE(c.name);
        const CBZMsgProp p = Made(c.setup);
        EXPECT_SAME_BYTES(p.BuildAttributeHeader(), c.header);
        EXPECT_EQ(p.HeaderLength(), c.header.size() + 6);
    }
}

TEST(BZMsgProp, WrittenHeaderReadsBackToTheSameBlock)
{
    for (const HeaderCase& c : HeaderCases()) {
        if (!c.readsBack)
            continue;
        SCOPED_TRACE(c.name);
        const CBZMsgProp expected = Made(c.setup);
        CBZMsgProp read;
        qsizetype used = -1;
        // Two extra bytes after the header check that parsing stops at the header's end and
        // reports its size.
        ASSERT_TRUE(read.ParseAttributeHeader(Span(c.header + B({0xEE, 0xEE})), used));
        EXPECT_EQ(used, c.header.size());
        EXPECT_SAME_BLOCK(read, expected);
    }
}

TEST(BZMsgProp, BlinksAloneTakesTwoHeaderBytes)
{
    CBZMsgProp p;
    // Blinks alone forces a second header byte.
    p.SetBlinks(true);
    EXPECT_EQ(p.HeaderLength(), 2 + 6);
    // Without frame info, the length is the header alone and the text block has no frame command.
    p.SetIncludesFrameInfo(false);
    EXPECT_EQ(p.HeaderLength(), 2);
    EXPECT_SAME_BYTES(p.BuildTextBlock(QByteArray("HI")), B({0x41, 0x10, 'H', 'I', 0}));
}

TEST(BZMsgProp, FrameCommandCarriesTheRowsAsDigits)
{
    CBZMsgProp p;
    // Rows 2 and 8 are written as '0' '2' and '0' '8'.
    p.SetFrameUpperRow(2);
    p.SetFrameLowerRow(8);
    EXPECT_SAME_BYTES(p.BuildFrameCommand(), B({27, 'F', '0', '2', '0', '8'}));
    // The command is written only for a block that includes it.
    p.SetIncludesFrameInfo(false);
    EXPECT_SAME_BYTES(p.BuildTextBlock({}), B({0x40, 0}));
}

// ---------------------------------------------------------------------------
// Reading the attribute header

struct ReadCase {
    const char* name;
    QByteArray header;
    // The setup that builds, from defaults, the block the bytes must give.
    Configure expected;
};

TEST(BZMsgProp, AttributeHeaderIsReadBitByBit)
{
    // Some read cases are byte patterns the writer never produces, such as bits that count only
    // together with another bit, or several line bits at once.
    const std::vector<ReadCase> cases = {
        {"default", B({0x40}), [](CBZMsgProp&) {}},
        {"clear display", B({0x00}), [](CBZMsgProp& p) { p.SetClearDisplay(true); }},
        {"alternate, clear display", B({0x80}),
         [](CBZMsgProp& p) {
             p.SetAlternateHeader(true);
             p.SetAlternateClearDisplay(true);
         }},
        {"alternate, other bits ignored", B({0xFF}), [](CBZMsgProp& p) { p.SetAlternateHeader(true); }},
        {"first byte b3 b2 count only with b5", B({0x4C}), [](CBZMsgProp&) {}},
        {"first byte b5 alone", B({0x60}), [](CBZMsgProp& p) { p.SetFirstByteFlagB5(true); }},
        {"an empty second byte", B({0x41, 0x00}), [](CBZMsgProp&) {}},
        {"blinks", B({0x41, 0x10}), [](CBZMsgProp& p) { p.SetBlinks(true); }},
        {"scroll left line 3 rate 5 repeats", B({0x41, 0x40, 0xD2, 0x05}),
         [](CBZMsgProp& p) {
             ScrollLeft(p, 3, 5);
             p.SetScrollRepeats(true);
         }},
        {"scroll left takes the highest line bit", B({0x41, 0x40, 0x0E}), [](CBZMsgProp& p) { ScrollLeft(p, 2, 0); }},
        {"scroll left without line bits is line 1", B({0x41, 0x40, 0x02}),
         [](CBZMsgProp& p) { ScrollLeft(p, 1, 0); }},
        {"scroll up lines 2 to 4 without a rate", B({0x41, 0x40, 0x39}), [](CBZMsgProp& p) { ScrollUp(p, 2, 4, 0); }},
        {"scroll up spans the lowest to the highest bit", B({0x41, 0x40, 0x25}),
         [](CBZMsgProp& p) { ScrollUp(p, 1, 4, 0); }},
        {"scroll up without line bits is line 1 to 1", B({0x41, 0x40, 0x81, 0x07}),
         [](CBZMsgProp& p) { ScrollUp(p, 1, 1, 7); }},
        {"scroll byte without a direction", B({0x41, 0x40, 0xC0, 0x07}),
         [](CBZMsgProp& p) {
             // A scroll byte with neither direction set gives scrolling with the default direction
             // and lines.
             p.SetEnableScrolling(true);
             p.SetScrollRate(7);
             p.SetScrollRepeats(true);
         }},
        {"no-scroll byte, high bits ignored", B({0x41, 0x12, 0xF5}),
         [](CBZMsgProp& p) {
             // The top bits of the no-scroll byte are ignored; only the low bits give flags at
             // indices 0 and 2.
             p.SetBlinks(true);
             p.SetNoScrollFlag(0, true);
             p.SetNoScrollFlag(2, true);
         }},
        {"no-scroll byte after the scroll bytes", B({0x41, 0x42, 0x80, 0x05, 0x0A}),
         [](CBZMsgProp& p) {
             // The reader also accepts a no-scroll byte that follows the scroll bytes.
             p.SetEnableScrolling(true);
             p.SetScrollRate(5);
             p.SetNoScrollFlag(1, true);
             p.SetNoScrollFlag(3, true);
         }},
        {"block destination, group in the top 4 bits", B({0x41, 0x20, 0x23, 0xF1}),
         [](CBZMsgProp& p) {
             // The group comes from the top four bits of the second destination byte: 0xF1 gives
             // group 15 and the unit's high bits 1.
             p.SetBlockDestinationPresent(true);
             p.SetBlockGroupNumber(15);
             p.SetBlockUnitNumber(0x123);
         }},
        {"everything at once", B({0x3D, 0xF8, 0xDD, 0x0A, 0x01, 0x10}),
         [](CBZMsgProp& p) {
             // The six bytes the writer produced read back to every field.
             p.SetClearDisplay(true);
             p.SetCenterMessage(true);
             p.SetFirstByteFlagB5(true);
             p.SetFirstByteFlagB3(true);
             p.SetFirstByteFlagB2(true);
             ScrollUp(p, 1, 3, 10);
             p.SetScrollRepeats(true);
             p.SetBlinks(true);
             p.SetSecondByteFlagB7(true);
             p.SetSecondByteFlagB3(true);
             p.SetBlockDestinationPresent(true);
             p.SetBlockGroupNumber(1);
             p.SetBlockUnitNumber(1);
         }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CBZMsgProp read;
        qsizetype used = -1;
        // The bytes after the header are the body's; the reader must stop before them.
        ASSERT_TRUE(read.ParseAttributeHeader(Span(c.header + B({0xEE, 0xEE, 0xEE})), used));
        // used counts the header bytes only.
        EXPECT_EQ(used, c.header.size());
        EXPECT_SAME_BLOCK(read, Made(c.expected));
    }
}

TEST(BZMsgProp, ReadingAHeaderResetsWhatItDoesNotCarryAndKeepsTheRest)
{
    // Starts from a block with every header field set, the alternate header, no frame info, rows 3
    // and 5, and the text KEEP.
    CBZMsgProp p;
    EveryHeaderFieldSet(p);
    p.SetAlternateHeader(true);
    p.SetIncludesFrameInfo(false);
    p.SetFrameUpperRow(3);
    p.SetFrameLowerRow(5);
    p.SetText(QByteArray("KEEP"));

    qsizetype used = 0;
    // Parsing a header that carries only blinks resets every header field it lacks to its default,
    // while frame info, rows and text stay.
    ASSERT_TRUE(p.ParseAttributeHeader(Span(B({0x41, 0x10})), used));
    CBZMsgProp expected;
    expected.SetBlinks(true);
    expected.SetIncludesFrameInfo(false);
    expected.SetFrameUpperRow(3);
    expected.SetFrameLowerRow(5);
    expected.SetText(QByteArray("KEEP"));
    EXPECT_SAME_BLOCK(p, expected);
}

TEST(BZMsgProp, AHeaderCutShortIsRefusedAndChangesNothing)
{
    // Each header is cut to every shorter length, down to empty.
    const std::vector<QByteArray> headers = {
        B({0x41, 0x40, 0xD2, 0x05}),              // scroll byte and rate
        B({0x41, 0x32, 0x0F, 0x01, 0x10}),        // no-scroll byte and destination
        B({0x3D, 0xF8, 0xDD, 0x0A, 0x01, 0x10}),  // everything
    };
    for (const QByteArray& header : headers) {
        for (qsizetype length = 0; length < header.size(); ++length) {
            SCOPED_TRACE(header.left(length).toHex(' ').toStdString());
            CBZMsgProp p;
            // Center message marks the block, so any change made by a refused parse shows.
            p.SetCenterMessage(true);
            const CBZMsgProp before = p;
            qsizetype used = -1;
            EXPECT_FALSE(p.ParseAttributeHeader(Span(header.left(length)), used));
            // A refused parse leaves used untouched at -1.
            EXPECT_EQ(used, -1);
            EXPECT_SAME_BLOCK(p, before);
        }
    }
}

TEST(BZMsgProp, FrameCommandSetsTheRowsFromTheFourthAndSixthByte)
{
    struct Case {
        QByteArray bytes;
        bool ok;
        int upper;
        int lower;
    };
    // Rows are the fourth and sixth bytes minus '0', raised to 1 when lower: 0xFF gives 255 - 48 =
    // 207, and a space, which is below '0', gives 1. Commands that are cut short or do not start
    // with ESC 'F' are refused and leave the rows at 1 and 4, and bytes past the sixth are
    // ignored.
    const std::vector<Case> cases = {
        {B({27, 'F', '0', '3', '0', '7', 'X'}), true, 3, 7},
        {B({27, 'F', 0, '2', 0, '5'}), true, 2, 5},       // bytes 3 and 5 are not looked at
        {B({27, 'F', '0', '0', '0', ' '}), true, 1, 1},   // a row below 1 is 1
        {B({27, 'F', '0', 0xFF, '0', '9'}), true, 207, 9},
        {B({27, 'F', '0', '3', '0'}), false, 1, 4},       // cut short
        {B({27, 'G', '0', '3', '0', '7'}), false, 1, 4},
        {B({26, 'F', '0', '3', '0', '7'}), false, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex(' ').toStdString());
        CBZMsgProp p;
        EXPECT_EQ(p.ParseFrameCommand(Span(c.bytes)), c.ok);
        EXPECT_EQ(p.FrameUpperRow(), c.upper);
        EXPECT_EQ(p.FrameLowerRow(), c.lower);
    }
}

// ---------------------------------------------------------------------------
// Text blocks

TEST(BZMsgProp, TextBlockIsReadAsHeaderFrameCommandAndBody)
{
    struct Case {
        const char* name;
        QByteArray block;
        bool frameFlag;
        Configure expected;
    };
    // When the frame flag is set, a leading ESC 'F' command is read, and frame info stays on even
    // if the command is absent. When the flag is clear, frame info is off and any ESC 'F' stays in
    // the body. Only the block's final 0, when present, is dropped.
    const std::vector<Case> cases = {
        {"default with frame", B({0x40, 27, 'F', '0', '2', '0', '3', 'A', 255, 'B', 0}), true,
         [](CBZMsgProp& p) {
             p.SetFrameUpperRow(2);
             p.SetFrameLowerRow(3);
             p.SetText(B({'A', 255, 'B'}));
         }},
        {"zeros inside commands stay in the body", B({0x41, 0x10, 27, 3, 12, 0, 'A', 27, 3, 8, 0, 0}), false,
         [](CBZMsgProp& p) {
             // The body keeps the zeros of both escape commands; only the last 0 is removed.
             p.SetBlinks(true);
             p.SetIncludesFrameInfo(false);
             p.SetText(B({27, 3, 12, 0, 'A', 27, 3, 8, 0}));
         }},
        {"a block without frame info keeps an ESC 'F' as body", B({0x40, 27, 'F', 5, 0, 0, 0, 'x', 0}), false,
         [](CBZMsgProp& p) {
             p.SetIncludesFrameInfo(false);
             p.SetText(B({27, 'F', 5, 0, 0, 0, 'x'}));
         }},
        {"a frame flag without a frame command", B({0x00, 'H', 'I', 0}), true,
         [](CBZMsgProp& p) {
             p.SetClearDisplay(true);
             p.SetText(QByteArray("HI"));
         }},
        {"an empty body", B({0xC0, 0}), false,
         [](CBZMsgProp& p) {
             p.SetAlternateHeader(true);
             p.SetIncludesFrameInfo(false);
         }},
        {"a block without its final 0", B({0x40, 'A', 'B'}), false,
         [](CBZMsgProp& p) {
             p.SetIncludesFrameInfo(false);
             p.SetText(QByteArray("AB"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBZMsgProp p;
        // Every parse must replace this old text, with empty text when the body is empty.
        p.SetText(QByteArray("old"));
        ASSERT_TRUE(p.ParseTextBlock(Span(c.block), c.frameFlag));
        EXPECT_SAME_BLOCK(p, Made(c.expected));
    }
}

TEST(BZMsgProp, TextBlockWithAShortHeaderIsRefused)
{
    CBZMsgProp p;
    p.SetText(QByteArray("old"));
    const CBZMsgProp before = p;
    // A header cut short inside its scroll bytes and an empty span are both refused without
    // changing the block.
    EXPECT_FALSE(p.ParseTextBlock(Span(B({0x41, 0x40})), true));
    EXPECT_FALSE(p.ParseTextBlock({}, false));
    EXPECT_SAME_BLOCK(p, before);
}

// ---------------------------------------------------------------------------
// Range tests, validation and setters from text

class BZMsgPropChecks : public ::testing::Test {
protected:
    // Records what the UI would show; the range checks must leave it empty.
    TestApplication m_test;
    CBZMsgProp m_block;
};

// These are the error texts the checks leave in ErrorText.
const QString kBottom = QStringLiteral("ERR_MSG_PROP_01: Invalid BottomLine.\nBottomLine must be between 1 and 8.");
const QString kTop = QStringLiteral("ERR_MSG_PROP_02: Invalid TopLine.\nTopLine must be between 1 and 8.");
const QString kLine = QStringLiteral("ERR_MSG_PROP_03: Invalid ScrollLine.\nScroll line must be between 1 and 8.");
const QString kRate = QStringLiteral("ERR_MSG_PROP_04: Invalid ScrollRate.\nScroll rate must be between 1 and 99.");
const QString kOrder = QStringLiteral("ERR_MSG_10: Bottom line must be greater than Top line.");
const QString kRows = QStringLiteral("ERR_MSG_11: Upper Row must be less than or equal to Lower row.");

TEST_F(BZMsgPropChecks, RangeTestsLeaveTheirMessageAndShowNothing)
{
    struct Case {
        const char* name;
        std::function<bool(CBZMsgProp&)> test;
        bool ok;
        QString message;
    };
    const std::vector<Case> cases = {
        {"bottom 0", [](CBZMsgProp& p) { return p.IsValidBottomLine(0); }, false, kBottom},
        {"bottom 1", [](CBZMsgProp& p) { return p.IsValidBottomLine(1); }, true, {}},
        {"bottom 8", [](CBZMsgProp& p) { return p.IsValidBottomLine(8); }, true, {}},
        {"bottom 9", [](CBZMsgProp& p) { return p.IsValidBottomLine(9); }, false, kBottom},
        {"top 0", [](CBZMsgProp& p) { return p.IsValidTopLine(0); }, false, kTop},
        {"top 8", [](CBZMsgProp& p) { return p.IsValidTopLine(8); }, true, {}},
        {"top 9", [](CBZMsgProp& p) { return p.IsValidTopLine(9); }, false, kTop},
        {"scroll line 0", [](CBZMsgProp& p) { return p.IsValidScrollLine(0); }, false, kLine},
        {"scroll line 1", [](CBZMsgProp& p) { return p.IsValidScrollLine(1); }, true, {}},
        {"scroll line 9", [](CBZMsgProp& p) { return p.IsValidScrollLine(9); }, false, kLine},
        {"rate 0", [](CBZMsgProp& p) { return p.IsValidScrollRate(0); }, false, kRate},
        {"rate 1", [](CBZMsgProp& p) { return p.IsValidScrollRate(1); }, true, {}},
        {"rate 99", [](CBZMsgProp& p) { return p.IsValidScrollRate(99); }, true, {}},
        {"rate 100", [](CBZMsgProp& p) { return p.IsValidScrollRate(100); }, false, kRate},
        {"bottom 2 top 2", [](CBZMsgProp& p) { return p.IsValidLineOrder(2, 2); }, true, {}},
        {"bottom 1 top 2", [](CBZMsgProp& p) { return p.IsValidLineOrder(2, 1); }, false, kOrder},
        {"rows 4 and 4", [](CBZMsgProp& p) { return p.IsValidFrameRows(4, 4); }, true, {}},
        {"upper 5 lower 4", [](CBZMsgProp& p) { return p.IsValidFrameRows(5, 4); }, false, kRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBZMsgProp p;
        // Each check runs on a new block, so a passing check is seen to leave ErrorText empty.
        EXPECT_EQ(c.test(p), c.ok);
        EXPECT_EQ(p.ErrorText(), c.message);
    }
    EXPECT_TRUE(m_test.Ui().ShownTexts().isEmpty());
}

TEST_F(BZMsgPropChecks, ValidateTestsWhatTheScrollChoiceAndFrameUse)
{
    struct Case {
        const char* name;
        Configure setup;
        QString message;  // empty: valid
    };
    // Validate checks only what the chosen mode uses: scroll up checks its lines, their order and
    // the rate, scroll left checks its line and the rate, and no scroll checks neither. Frame rows
    // count only while the block includes frame info.
    const std::vector<Case> cases = {
        {"default", [](CBZMsgProp&) {}, {}},
        {"scroll up, bottom below top", [](CBZMsgProp& p) { ScrollUp(p, 2, 1, 5); }, kOrder},
        {"scroll up, equal lines", [](CBZMsgProp& p) { ScrollUp(p, 2, 2, 5); }, {}},
        {"scroll up, bottom 9", [](CBZMsgProp& p) { ScrollUp(p, 2, 9, 5); }, kBottom},
        {"scroll up, top 0", [](CBZMsgProp& p) { ScrollUp(p, 0, 3, 5); }, kTop},
        {"scroll up, rate 0", [](CBZMsgProp& p) { ScrollUp(p, 1, 4, 0); }, kRate},
        {"scroll left, line 9", [](CBZMsgProp& p) { ScrollLeft(p, 9, 5); }, kLine},
        {"scroll left, rate 100", [](CBZMsgProp& p) { ScrollLeft(p, 1, 100); }, kRate},
        {"scroll left ignores the up lines",
         [](CBZMsgProp& p) {
             // Scroll-up lines are put in the wrong order, then the mode switches to scroll left,
             // which does not look at them.
             ScrollUp(p, 2, 1, 5);
             p.SetMode(CBZMsgProp::ScrollMode::SCROLL_LEFT);
         },
         {}},
        {"no scroll ignores lines and rate",
         [](CBZMsgProp& p) {
             // No scroll leaves even invalid lines, scroll line and rate unchecked.
             ScrollUp(p, 9, 0, 0);
             p.SetScrollLine(0);
             p.SetMode(CBZMsgProp::ScrollMode::NO_SCROLL);
         },
         {}},
        {"frame rows upside down",
         [](CBZMsgProp& p) {
             // An upper row above the lower row fails only while frame info is included.
             p.SetFrameUpperRow(5);
             p.SetFrameLowerRow(4);
         },
         kRows},
        {"frame rows upside down but no frame",
         [](CBZMsgProp& p) {
             p.SetFrameUpperRow(5);
             p.SetFrameLowerRow(4);
             p.SetIncludesFrameInfo(false);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBZMsgProp p = Made(c.setup);
        // Validate's result must agree with whether an error text was left.
        EXPECT_EQ(p.Validate(), c.message.isEmpty());
        EXPECT_EQ(p.ErrorText(), c.message);
    }
}

TEST_F(BZMsgPropChecks, SettersFromTextStoreOnlyNumbersThatPass)
{
    using Setter = bool (CBZMsgProp::*)(const QString&);
    using Getter = std::uint16_t (CBZMsgProp::*)() const;
    struct Case {
        Setter set;
        Getter get;
        const char* text;
        int stored;  // the field afterwards; the default when refused
        QString message;
    };
    // Text is read as a whole number, with surrounding spaces allowed, and anything else fails
    // like an out-of-range value. 65537 and 4294967297 would each give 1 if cut to 16 or 32 bits,
    // so refusing them shows that nothing wraps. A refused text leaves the default in the field.
    const std::vector<Case> cases = {
        {&CBZMsgProp::SetScrollBottomLineFromText, &CBZMsgProp::ScrollBottomLine, "7", 7, {}},
        {&CBZMsgProp::SetScrollBottomLineFromText, &CBZMsgProp::ScrollBottomLine, " 2 ", 2, {}},
        {&CBZMsgProp::SetScrollBottomLineFromText, &CBZMsgProp::ScrollBottomLine, "9", 4, kBottom},
        {&CBZMsgProp::SetScrollBottomLineFromText, &CBZMsgProp::ScrollBottomLine, "", 4, kBottom},
        {&CBZMsgProp::SetScrollTopLineFromText, &CBZMsgProp::ScrollTopLine, "8", 8, {}},
        {&CBZMsgProp::SetScrollTopLineFromText, &CBZMsgProp::ScrollTopLine, "0", 1, kTop},
        {&CBZMsgProp::SetScrollTopLineFromText, &CBZMsgProp::ScrollTopLine, "3x", 1, kTop},
        {&CBZMsgProp::SetScrollLineFromText, &CBZMsgProp::ScrollLine, "5", 5, {}},
        {&CBZMsgProp::SetScrollLineFromText, &CBZMsgProp::ScrollLine, "-1", 1, kLine},
        {&CBZMsgProp::SetScrollLineFromText, &CBZMsgProp::ScrollLine, "65537", 1, kLine},
        {&CBZMsgProp::SetScrollRateFromText, &CBZMsgProp::ScrollRate, "99", 99, {}},
        {&CBZMsgProp::SetScrollRateFromText, &CBZMsgProp::ScrollRate, "100", 1, kRate},
        {&CBZMsgProp::SetScrollRateFromText, &CBZMsgProp::ScrollRate, "0", 1, kRate},
        {&CBZMsgProp::SetScrollRateFromText, &CBZMsgProp::ScrollRate, "fast", 1, kRate},
        {&CBZMsgProp::SetScrollRateFromText, &CBZMsgProp::ScrollRate, "4294967297", 1, kRate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CBZMsgProp p;
        // The setter is called through a member pointer, so one loop covers all four fields.
        EXPECT_EQ((p.*c.set)(QString::fromLatin1(c.text)), c.message.isEmpty());
        EXPECT_EQ((p.*c.get)(), c.stored);
        EXPECT_EQ(p.ErrorText(), c.message);
    }
}

TEST_F(BZMsgPropChecks, FrameRowsFromTextComeAsAPair)
{
    struct Case {
        const char* upper;
        const char* lower;
        bool ok;
        int storedUpper;
        int storedLower;
    };
    // Both rows are checked and stored together, so 6 and 8 pass even though 6 is above the
    // default lower row 4. Any failure, unreadable text included, stores neither row and leaves
    // the frame rows error.
    const std::vector<Case> cases = {
        {"6", "8", true, 6, 8},  // both above the default lower row 4
        {"3", "3", true, 3, 3},
        {"5", "2", false, 1, 4},
        {"x", "3", false, 1, 4},
        {"0", "3", false, 1, 4},      // row 0 cannot be read back
        {"207", "207", true, 207, 207},
        {"1", "208", false, 1, 4},    // '0' + 208 is no longer one byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.upper) + "/" + c.lower);
        CBZMsgProp p;
        EXPECT_EQ(p.SetFrameRowsFromText(QString::fromLatin1(c.upper), QString::fromLatin1(c.lower)), c.ok);
        EXPECT_EQ(p.FrameUpperRow(), c.storedUpper);
        EXPECT_EQ(p.FrameLowerRow(), c.storedLower);
        EXPECT_EQ(p.ErrorText(), c.ok ? QString() : kRows);
    }
}

// ---------------------------------------------------------------------------
// Value semantics and the editor's scroll choice

TEST(BZMsgProp, EveryStoredFieldCountsForEqualityButNotThePreviewLayout)
{
    // Each change moves one stored field away from its default, so the block must then differ from
    // a new one; a text of one zero byte differs from an empty text.
    const std::vector<std::pair<const char*, Configure>> changes = {
        {"no-scroll flag 4", [](CBZMsgProp& p) { p.SetNoScrollFlag(3, true); }},
        {"alternate header", [](CBZMsgProp& p) { p.SetAlternateHeader(true); }},
        {"alternate clear", [](CBZMsgProp& p) { p.SetAlternateClearDisplay(true); }},
        {"scrolling", [](CBZMsgProp& p) { p.SetEnableScrolling(true); }},
        {"scroll left", [](CBZMsgProp& p) { p.SetScrollLeft(false); }},
        {"bottom line", [](CBZMsgProp& p) { p.SetScrollBottomLine(3); }},
        {"top line", [](CBZMsgProp& p) { p.SetScrollTopLine(2); }},
        {"scroll line", [](CBZMsgProp& p) { p.SetScrollLine(2); }},
        {"repeats", [](CBZMsgProp& p) { p.SetScrollRepeats(true); }},
        {"rate", [](CBZMsgProp& p) { p.SetScrollRate(2); }},
        {"first b5", [](CBZMsgProp& p) { p.SetFirstByteFlagB5(true); }},
        {"first b3", [](CBZMsgProp& p) { p.SetFirstByteFlagB3(true); }},
        {"first b2", [](CBZMsgProp& p) { p.SetFirstByteFlagB2(true); }},
        {"clear", [](CBZMsgProp& p) { p.SetClearDisplay(true); }},
        {"center", [](CBZMsgProp& p) { p.SetCenterMessage(true); }},
        {"blinks", [](CBZMsgProp& p) { p.SetBlinks(true); }},
        {"second b7", [](CBZMsgProp& p) { p.SetSecondByteFlagB7(true); }},
        {"second b3", [](CBZMsgProp& p) { p.SetSecondByteFlagB3(true); }},
        {"second b2", [](CBZMsgProp& p) { p.SetSecondByteFlagB2(true); }},
        {"destination", [](CBZMsgProp& p) { p.SetBlockDestinationPresent(true); }},
        {"unit", [](CBZMsgProp& p) { p.SetBlockUnitNumber(1); }},
        {"group", [](CBZMsgProp& p) { p.SetBlockGroupNumber(1); }},
        {"frame info", [](CBZMsgProp& p) { p.SetIncludesFrameInfo(false); }},
        {"upper row", [](CBZMsgProp& p) { p.SetFrameUpperRow(2); }},
        {"lower row", [](CBZMsgProp& p) { p.SetFrameLowerRow(5); }},
        {"text", [](CBZMsgProp& p) { p.SetText(QByteArray(1, '\0')); }},
    };
    const CBZMsgProp defaults;
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const CBZMsgProp changed = Made(change);
        EXPECT_FALSE(changed == defaults);
        // A copy carries every stored field, the block destination included.
        const CBZMsgProp copy = changed;
        EXPECT_TRUE(copy == changed);
    }

    CBZMsgProp laidOut;
    // Layout data for the preview is given but is not part of equality.
    laidOut.SetLayout({CBZMsgProp::LINE_PROP{0, 1, 1, 1}}, {CBZMsgProp::CHAR_PROP{'A', '0', '1', false}},
                      {CBZMsgProp::LINE1_PROP{}});
    // This failing check also leaves an error text, so the comparison shows that neither the
    // layout nor the error text counts for equality.
    EXPECT_FALSE(laidOut.IsValidScrollRate(0));
    EXPECT_TRUE(laidOut == defaults);
}

TEST(BZMsgProp, ScrollChoiceMapsOntoTheTwoFlags)
{
    CBZMsgProp p;
    // Scroll up turns scrolling on and the left flag off.
    p.SetMode(CBZMsgProp::ScrollMode::SCROLL_UP);
    EXPECT_TRUE(p.EnableScrolling());
    EXPECT_FALSE(p.ScrollLeft());
    EXPECT_TRUE(p.ScrollUpwards());
    EXPECT_EQ(p.Mode(), CBZMsgProp::ScrollMode::SCROLL_UP);

    p.SetMode(CBZMsgProp::ScrollMode::NO_SCROLL);
    EXPECT_FALSE(p.EnableScrolling());
    EXPECT_FALSE(p.ScrollLeft());  // the direction is kept for the next choice
    EXPECT_EQ(p.Mode(), CBZMsgProp::ScrollMode::NO_SCROLL);

    // Choosing scroll left again sets both flags.
    p.SetMode(CBZMsgProp::ScrollMode::SCROLL_LEFT);
    EXPECT_TRUE(p.EnableScrolling());
    EXPECT_TRUE(p.ScrollLeft());
    EXPECT_EQ(p.Mode(), CBZMsgProp::ScrollMode::SCROLL_LEFT);
}

TEST(BZMsgProp, NoScrollFlagsOutsideOneToFourDoNotExist)
{
    CBZMsgProp p;
    // Indices outside 0 to 3 are ignored by the setter and read as false, so the block stays equal
    // to a new one.
    p.SetNoScrollFlag(-1, true);
    p.SetNoScrollFlag(4, true);
    EXPECT_TRUE(p == CBZMsgProp());
    EXPECT_FALSE(p.NoScrollFlag(-1));
    EXPECT_FALSE(p.NoScrollFlag(4));
}

}  // namespace
