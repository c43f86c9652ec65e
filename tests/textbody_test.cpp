/*
 * Tests the conversion between message bodies (the bytes as stored) and their editable text form
 * with embedded-data entries, in both directions, along with reserved-position expansion, body
 * splitting, labels, length checks and the lookup tables. Most tests build the same small tag
 * database from Tags() and a TestApplication, whose scripted UI records every message shown, so a
 * test can check that none or exactly one appeared. Commands are ESC, then a count byte covering
 * itself and every byte after it, then a code: B({27, 3, 12, 1}) has count 3 over 3, 12 and 1.
 */
#include <gtest/gtest.h>

#include "messages/textbody.h"
#include "tags/tagdatabase.h"
#include "testsupport.h"

namespace {

// Builds an internal tag; only index, name and data type vary, so lookups depend on those alone.
CTagList Tag(std::uint32_t index, const char* name, TAG_DATA_TYPE dataType)
{
    CTagList tag;
    tag.index = index;
    tag.name = QString::fromLatin1(name);
    tag.tagType = TAG_TYPE_INTERNAL;
    tag.dataType = dataType;
    return tag;
}

// Indexes chosen so that their low bytes look like body bytes: 27 is ESC, 126 is
// '~', 147 a reserved position, 255 a line end, 300 = 0x012C has a comma.
CTagDatabase Tags()
{
    CTagDatabase tags;
    tags.Append(Tag(1, "Pump", DISCRETE));
    tags.Append(Tag(27, "Name", ASCII_STRING));
    tags.Append(Tag(126, "Level", UNSIGNED_INT_16));
    tags.Append(Tag(147, "Temp", FLOATING_PT_32));
    tags.Append(Tag(255, "Tank", BCD_INT_16));
    tags.Append(Tag(300, "Count", SIGNED_INT_16));
    return tags;
}

// Empty defaults stand for unused fields, so Entry("<Pump>") is a name-only entry, the kind the
// export writes for discrete, string, time and date commands.
EmbeddedData Entry(const char* name, const char* on = "", const char* off = "", const char* format = "",
                   const char* digits = "", const char* fractional = "", const char* padding = "")
{
    return {QString::fromLatin1(name),   QString::fromLatin1(on),         QString::fromLatin1(off),
            QString::fromLatin1(format), QString::fromLatin1(digits),     QString::fromLatin1(fractional),
            QString::fromLatin1(padding)};
}

QByteArray Repeat(const QByteArray& bytes, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += bytes;
    return out;
}

struct TokenCase {
    const char* text;
    QByteArray body;
};

// Each token alone between two letters, so that both directions see it whole.
TEST(TextBody, EveryTokenConvertsBothWays)
{
    TestApplication test;
    const CTagDatabase tags = Tags();
    // ^S0 to ^S4 become ESC, count 4, code 11, ESC and the digit; ^C1 to ^C3 add a 'C' before the
    // digit, so their count is 5; ^X1 and ^X0 are code 12 with 1 or 0.
    const TokenCase cases[] = {
        {"A^S0B", B({'A', 27, 4, 11, 27, '0', 'B'})},
        {"A^S1B", B({'A', 27, 4, 11, 27, '1', 'B'})},
        {"A^S2B", B({'A', 27, 4, 11, 27, '2', 'B'})},
        {"A^S3B", B({'A', 27, 4, 11, 27, '3', 'B'})},
        {"A^S4B", B({'A', 27, 4, 11, 27, '4', 'B'})},
        {"A^C1B", B({'A', 27, 5, 11, 27, 'C', '1', 'B'})},
        {"A^C2B", B({'A', 27, 5, 11, 27, 'C', '2', 'B'})},
        {"A^C3B", B({'A', 27, 5, 11, 27, 'C', '3', 'B'})},
        {"A^X1B", B({'A', 27, 3, 12, 1, 'B'})},
        {"A^X0B", B({'A', 27, 3, 12, 0, 'B'})},
        {"A<EOL>B", B({'A', 255, 'B'})},
        {"A<OL>B", B({'A', 147, 'B'})},
        {"A~B", B({'A', ',', 'B'})},
        {"A<0x01>B<0x0A>C<0x1F>", B({'A', 1, 'B', 10, 'C', 31})},
    };
    // Each case is imported with no entries and exported back; the export must return the same
    // text and an empty entry list.
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.text);
        const TextToBodyResult result = TextToBody(QString::fromLatin1(c.text), {}, tags);
        ASSERT_TRUE(result.Ok());
        EXPECT_EQ(result.body, c.body);
        EXPECT_EQ(BodyToText(c.body, tags), (BodyText{QString::fromLatin1(c.text), {}}));
    }
    // None of these tokens may show a message.
    EXPECT_TRUE(test.Ui().Shown().isEmpty());
}

TEST(TextBody, TimeAndDateTokensBecomeCommandsAndEntries)
{
    TestApplication test;
    const CTagDatabase tags = Tags();
    const TokenCase cases[] = {
        {"^<HH:MM:SS_24>", B({27, 3, 8, 0})}, {"^<HH:MM_24>", B({27, 3, 8, 1})}, {"^<HH:MM:SS_12>", B({27, 3, 8, 2})},
        {"^<HH:MM_12>", B({27, 3, 8, 3})},    {"^<DD:MMM:YY>", B({27, 3, 9, 0})}, {"^<DD:MM:YY>", B({27, 3, 9, 1})},
        {"^<MM:DD:YY>", B({27, 3, 9, 2})},    {"^<YY:MM:DD>", B({27, 3, 9, 3})},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        const BodyText exported = BodyToText(c.body, tags);
        // The exported entry is named by the token without its leading '^', which is c.text + 1.
        EXPECT_EQ(exported, (BodyText{text, {Entry(c.text + 1)}}));
        // Exported with its entry, it imports again: the entry is not a tag.
        const TextToBodyResult result = TextToBody(text, exported.embedded, tags);
        ASSERT_TRUE(result.Ok());
        EXPECT_EQ(result.body, c.body);
    }
}

TEST(TextBody, SizeLettersLineEndAndColourExample)
{
    TestApplication test;
    const CTagDatabase tags = Tags();
    // Worked: "^S2" gives 27, 4, 11, 27, '2'; "<EOL>" gives 255; "^C3" gives 27, 5, 11, 27, 'C',
    // '3'; plain letters stay as their bytes.
    const QByteArray body = B({27, 4, 11, 27, '2', 'A', 'B', 255, 27, 5, 11, 27, 'C', '3', 'C'});
    const TextToBodyResult result = TextToBody(QStringLiteral("^S2AB<EOL>^C3C"), {}, tags);
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.body, body);
    EXPECT_EQ(BodyToText(body, tags).text, QStringLiteral("^S2AB<EOL>^C3C"));
}

TEST(TextBody, OnlyTheFinalLineEndIsDropped)
{
    TestApplication test;
    const CTagDatabase tags = Tags();
    // A single trailing 255 is dropped on export; one before it stays as <EOL>, so {255, 255}
    // gives "<EOL>".
    EXPECT_EQ(BodyToText(B({'A', 'B', 255}), tags).text, QStringLiteral("AB"));
    EXPECT_EQ(BodyToText(B({'A', 255, 'B', 255}), tags).text, QStringLiteral("A<EOL>B"));
    EXPECT_EQ(BodyToText(B({255, 255}), tags).text, QStringLiteral("<EOL>"));
}

// Tokens whose command holds a zero byte are replaced at their first four places.
TEST(TextBody, ZeroByteTokensAreReplacedFourTimesOnly)
{
    TestApplication test;
    const CTagDatabase tags = Tags();
    struct Case {
        const char* token;
        QByteArray command;
        std::vector<EmbeddedData> entries;
    };
    const Case cases[] = {
        {"^X0", B({27, 3, 12, 0}), {}},
        {"^<HH:MM:SS_24>", B({27, 3, 8, 0}), {}},
        {"^<DD:MMM:YY>", B({27, 3, 9, 0}), {}},
        {"^<Name>", B({27, 4, 7, 27, 0}), {Entry("<Name>")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        const QByteArray token(c.token);
        // Five copies go in; four commands come out, followed by the fifth token left as literal
        // text.
        const TextToBodyResult result = TextToBody(QString::fromLatin1(Repeat(token, 5)), c.entries, tags);
        ASSERT_TRUE(result.Ok());
        EXPECT_EQ(result.body, Repeat(c.command, 4) + token);
    }
    // Tokens without a zero byte have no such limit.
    const TextToBodyResult blinkOn = TextToBody(QStringLiteral("^X1^X1^X1^X1^X1"), {}, tags);
    EXPECT_EQ(blinkOn.body, Repeat(B({27, 3, 12, 1}), 5));
}

struct TagCase {
    const char* label;
    QByteArray body;
    const char* text;
    EmbeddedData entry;
};

TEST(TextBody, TagCommandsConvertBothWays)
{
    TestApplication test;
    const CTagDatabase tags = Tags();
    // Discrete is code 5 with the index low byte first, then the ON and OFF texts, each ended by
    // 0, so "Run" and "St" give count 11. A comma in a text exports as '~' and imports back as a
    // comma. Numeric is code 6 with two index bytes, then format, digits, fractional and padding;
    // formats 0 to 4 appear as Unsigned Decimal, Signed Decimal, Octal, Hex and Floating Point,
    // except that the BCD tag's 0 exports as "BCD". Padding 0, 1 and 2 are leading zeros, leading
    // spaces and trailing spaces.
    const TagCase cases[] = {
        {"discrete", B({'[', 27, 11, 5, 1, 0, 'R', 'u', 'n', 0, 'S', 't', 0, ']'}), "[^<Pump>]",
         Entry("<Pump>", "Run", "St")},
        {"discrete, empty texts", B({27, 6, 5, 1, 0, 0, 0}), "^<Pump>", Entry("<Pump>")},
        {"discrete, comma in ON text", B({27, 9, 5, 1, 0, 'a', ',', 'b', 0, 0}), "^<Pump>",
         Entry("<Pump>", "a~b")},
        {"string, index 27", B({27, 4, 7, 27, 0}), "^<Name>", Entry("<Name>")},
        // Level: index 126 (low byte '~'), unsigned decimal, 4 digits, 1 fractional, leading zeros.
        {"numeric unsigned", B({27, 8, 6, 126, 0, 0, 4, 1, 0}), "^<Level>",
         Entry("<Level>", "", "", "Unsigned Decimal", "4", "1", "LEADING ZEROS")},
        {"numeric hex, leading spaces", B({27, 8, 6, 126, 0, 3, 4, 0, 1}), "^<Level>",
         Entry("<Level>", "", "", "Hex", "4", "0", "LEADING SPACES")},
        {"numeric octal, trailing spaces", B({27, 8, 6, 126, 0, 2, 6, 0, 2}), "^<Level>",
         Entry("<Level>", "", "", "Octal", "6", "0", "TRAILING SPACES")},
        {"numeric autosize", B({27, 8, 6, 126, 0, 0, 0, 0, 0}), "^<Level>",
         Entry("<Level>", "", "", "Unsigned Decimal", "AUTOSIZE", "0", "LEADING ZEROS")},
        // Autosize with fractional digits keeps them: 0 digits, 2 fractional.
        {"numeric 0 digits, 2 fractional", B({27, 8, 6, 126, 0, 0, 0, 2, 0}), "^<Level>",
         Entry("<Level>", "", "", "Unsigned Decimal", "0", "2", "LEADING ZEROS")},
        {"float, index 147", B({27, 8, 6, 147, 0, 4, 5, 2, 0}), "^<Temp>",
         Entry("<Temp>", "", "", "Floating Point", "5", "2", "LEADING ZEROS")},
        {"BCD, index 255", B({27, 8, 6, 255, 0, 0, 4, 0, 0}), "^<Tank>",
         Entry("<Tank>", "", "", "BCD", "4", "0", "LEADING ZEROS")},
        // 300 = 0x012C: the low byte is a comma, which must not become '~'.
        {"signed, index 300", B({27, 8, 6, 0x2C, 0x01, 1, 3, 0, 1}), "^<Count>",
         Entry("<Count>", "", "", "Signed Decimal", "3", "0", "LEADING SPACES")},
        {"printer string", B({'A', 27, 6, 10, 'x', ',', 'y', 0}), "A^#PRINT", Entry("#PRINT", "x~y")},
        {"slave string", B({27, 5, 11, 'h', 'i', 0}), "^#SLAVE", Entry("#SLAVE", "hi")},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each body yields exactly one entry; importing that entry again must rebuild the exact
        // bytes, including index bytes that look like tokens.
        EXPECT_EQ(BodyToText(c.body, tags), (BodyText{QString::fromLatin1(c.text), {c.entry}}));
        const TextToBodyResult result = TextToBody(QString::fromLatin1(c.text), {{c.entry}}, tags);
        ASSERT_TRUE(result.Ok());
        EXPECT_EQ(result.body, c.body);
    }
    EXPECT_TRUE(test.Ui().Shown().isEmpty());
}

TEST(TextBody, ImportedNumericFieldsAreReadLeniently)
{
    TestApplication test;
    const CTagDatabase tags = Tags();
    struct Case {
        EmbeddedData entry;
        QByteArray body;
    };
    // In the last case the digits text "300" stores 0, while fractional 2 and trailing spaces (2)
    // are kept as given.
    const Case cases[] = {
        // A format the type does not allow falls back to the type's own.
        {Entry("<Count>", "", "", "Hex", "3", "1", "LEADING ZEROS"), B({27, 8, 6, 0x2C, 1, 1, 3, 1, 0})},
        // Unknown padding and digits texts count as 0; AUTOSIZE clears both digit fields.
        {Entry("<Level>", "", "", "Octal", "many", "x", "CENTRED"), B({27, 8, 6, 126, 0, 2, 0, 0, 0})},
        {Entry("<Level>", "", "", "", "AUTOSIZE", "3", ""), B({27, 8, 6, 126, 0, 0, 0, 0, 0})},
        // Names are found without regard to case.
        {Entry("<level>", "", "", "hex", "300", "2", "TRAILING SPACES"), B({27, 8, 6, 126, 0, 3, 0, 2, 2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.name.toStdString() + " " + c.entry.displayFormat.toStdString());
        // The text is '^' plus the entry's own name, so the lookup uses that spelling, which is
        // lower case in the last case.
        const TextToBodyResult result = TextToBody(QLatin1Char('^') + c.entry.name, {{c.entry}}, tags);
        ASSERT_TRUE(result.Ok());
        EXPECT_EQ(result.body, c.body);
    }
}

TEST(TextBody, MissingTagFailsWithItsName)
{
    TestApplication test;
    const CTagDatabase tags = Tags();
    // The failure reports the entry's name rather than the token text, and names lacking either
    // angle bracket fail even though a Pump tag exists.
    for (const char* name : {"<Nobody>", "<>", "Pump", "<Pump"}) {
        SCOPED_TRACE(name);
        const TextToBodyResult result = TextToBody(QStringLiteral("A^<Nobody>"), {{Entry(name)}}, tags);
        EXPECT_EQ(result.error, TextToBodyError::TagNotFound);
        EXPECT_EQ(result.failedName, QString::fromLatin1(name));
    }
    // A command whose tag has gone exports an empty name, which the import refuses.
    const BodyText exported = BodyToText(B({27, 4, 7, 99, 0}), tags);
    EXPECT_EQ(exported, (BodyText{QStringLiteral("^<>"), {Entry("<>")}}));
    EXPECT_EQ(TextToBody(exported.text, exported.embedded, tags).error, TextToBodyError::TagNotFound);
}

TEST(TextBody, TextsTooLongForTheirCommandFail)
{
    TestApplication test;
    const CTagDatabase tags = Tags();
    const QString half(125, QLatin1Char('x'));
    EXPECT_TRUE(TextToBody(QStringLiteral("^<Pump>"), {{Entry("<Pump>")}}, tags).Ok());
    EmbeddedData longTexts = Entry("<Pump>");
    longTexts.onText = half;
    longTexts.offText = half;  // 6 + 250 = 256 does not fit the count byte
    EXPECT_EQ(TextToBody(QStringLiteral("^<Pump>"), {{longTexts}}, tags).error, TextToBodyError::DataTooLong);
    EmbeddedData printer = Entry("#PRINT");
    // A printer command adds 3 bytes to its text (count, code 10 and the ending zero), so 253
    // characters also reach 256.
    printer.onText = QString(253, QLatin1Char('p'));
    EXPECT_EQ(TextToBody(QStringLiteral("^#PRINT"), {{printer}}, tags).error, TextToBodyError::DataTooLong);
}

TEST(TextBody, OnlyFourDataCommandsBecomeEntries)
{
    TestApplication test;
    const CTagDatabase tags = Tags();
    // Five data commands: time, string, date, discrete and numeric, in that order.
    const QByteArray body = B({27, 3, 8, 1}) + B({27, 4, 7, 27, 0}) + B({27, 3, 9, 2}) + B({27, 6, 5, 1, 0, 0, 0}) +
                            B({27, 8, 6, 126, 0, 0, 0, 0, 0});
    EXPECT_EQ(CountDataCommands(body), 5);
    const BodyText exported = BodyToText(body, tags);
    EXPECT_EQ(exported.text, QStringLiteral("^<HH:MM_24>^<Name>^<MM:DD:YY>^<Pump>^<Level>"));
    EXPECT_EQ(exported.embedded,
              (std::vector<EmbeddedData>{Entry("<HH:MM_24>"), Entry("<Name>"), Entry("<MM:DD:YY>"), Entry("<Pump>")}));
    // Without an entry the fifth tag stays text; the other four come back.
    const TextToBodyResult result = TextToBody(exported.text, exported.embedded, tags);
    ASSERT_TRUE(result.Ok());
    // The last 9 bytes are the numeric command; in its place the text "^<Level>" stays as plain
    // bytes.
    EXPECT_EQ(result.body, body.first(body.size() - 9) + QByteArray("^<Level>"));
}

TEST(TextBody, EntriesSharingANameKeepTheirOwnFormats)
{
    TestApplication test;
    const CTagDatabase tags = Tags();
    const QByteArray hex = B({27, 8, 6, 126, 0, 3, 4, 0, 0});
    const QByteArray octal = B({27, 8, 6, 126, 0, 2, 6, 0, 0});
    // A hex and two octal commands on the same tag, split by letters, export as three entries all
    // named <Level>; the import uses them in order, so each place gets back its own format.
    const BodyText exported = BodyToText(hex + 'x' + octal + 'y' + octal, tags);
    ASSERT_EQ(exported.embedded.size(), 3u);
    const TextToBodyResult result = TextToBody(exported.text, exported.embedded, tags);
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.body, hex + 'x' + octal + 'y' + octal);

    // One entry for a name serves every place of its token.
    const TextToBodyResult single = TextToBody(QStringLiteral("^<Level>^<Level>"), {{exported.embedded[0]}}, tags);
    // With only the first (hex) entry given, both places take hex.
    EXPECT_EQ(single.body, hex + hex);
}

TEST(TextBody, CommandBytesAreNotTakenForLaterTokens)
{
    TestApplication test;
    const CTagDatabase tags = Tags();
    // The ON text of the discrete tag holds "<OL>" and the string tag's index is
    // 126 ('~'): neither may change once the command is made.
    EmbeddedData pump = Entry("<Pump>", "<OL>");
    const TextToBodyResult result = TextToBody(QStringLiteral("~^<Pump>^<Level><OL>"),
                                               {{pump, Entry("<Level>", "", "", "Hex", "2", "0", "")}}, tags);
    ASSERT_TRUE(result.Ok());
    // Worked: '~' becomes ','; the discrete command has count 10 over 5, 1, 0, "<OL>", 0, 0; the
    // numeric command keeps index 126; and only the trailing "<OL>" becomes 147.
    EXPECT_EQ(result.body, B({',', 27, 10, 5, 1, 0, '<', 'O', 'L', '>', 0, 0, 27, 8, 6, 126, 0, 3, 2, 0, 0, 147}));
}

TEST(TextBody, EscapeAndZeroCharactersOfTheTextAreDropped)
{
    TestApplication test;
    const CTagDatabase tags = Tags();
    QString text = QStringLiteral("A");
    text += QChar(27);
    text += QChar(0);
    text += QStringLiteral("B<0x1B>");
    // Raw ESC and zero characters are removed, while "<0x1B>" stays literal text, in line with
    // IsStorableNonPrintable(27) being false below.
    EXPECT_EQ(TextToBody(text, {}, tags).body, QByteArray("AB<0x1B>"));
}

TEST(TextBody, ReservedPositionsExpandAndCollapse)
{
    TestApplication test;
    struct Case {
        const char* label;
        QByteArray memory;
        QByteArray marquee;
    };
    // A run of n reserved positions expands to ESC, count n + 2, code 11 and n zeros, so three
    // give 27, 5, 11, 0, 0, 0; the collapse must reverse each case exactly.
    const Case cases[] = {
        {"three between letters", B({'A', 147, 147, 147, 'B'}), B({'A', 27, 5, 11, 0, 0, 0, 'B'})},
        {"two runs", B({147, 'x', 147, 147}), B({27, 3, 11, 0, 'x', 27, 4, 11, 0, 0})},
        {"none", B({'A', 27, 4, 11, 27, '2', 'B'}), B({'A', 27, 4, 11, 27, '2', 'B'})},
        // The float tag's index is 147: the command is not a run of positions.
        {"inside a command", B({27, 8, 6, 147, 0, 4, 5, 2, 0, 147}), B({27, 8, 6, 147, 0, 4, 5, 2, 0, 27, 3, 11, 0})},
        {"colour kept", B({27, 5, 11, 27, 'C', '2', 147}), B({27, 5, 11, 27, 'C', '2', 27, 3, 11, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ExpandReservedPositions(c.memory), c.marquee);
        EXPECT_EQ(CollapseReservedPositions(c.marquee), c.memory);
    }
    // Count 2 covers only itself and the code, so it stands for zero positions and collapses to
    // nothing.
    EXPECT_EQ(CollapseReservedPositions(B({'A', 27, 2, 11, 'B'})), QByteArray("AB"));
}

TEST(TextBody, LongRunsOfReservedPositionsTakeSeveralCommands)
{
    TestApplication test;
    const QByteArray memory(300, char(147));
    // A count byte holds at most 255, which is 253 positions; the other 47 take a second command
    // with count 49.
    const QByteArray marquee = B({27, 255, 11}) + QByteArray(253, '\0') + B({27, 49, 11}) + QByteArray(47, '\0');
    EXPECT_EQ(ExpandReservedPositions(memory), marquee);
    EXPECT_EQ(CollapseReservedPositions(marquee), memory);
}

TEST(TextBody, FormattingCommandsAreKnownByTheirBytesNotTheirCount)
{
    // Colour and size with wrong count bytes, a blink, a time command whose count
    // says 5, a line end, a reserved position and a character.
    const QByteArray body = B({27, 9, 11, 27, 'C', '2', 27, 0, 11, 27, '4', 27, 7, 12, 1, 27, 5, 8, 1, 'x', 'y', 'z',
                               255, 147, 'a'});
    // Items hold kind, start, length, a value and a flag. Colour and size take lengths 6 and 5
    // whatever their count says, and the blink takes 4, while the time command's count 5 makes it
    // 6 long, so it swallows 'x' and 'y'. The value is the digit, the blink state or the byte, and
    // 0 for the data command.
    const std::vector<BodyItem> expected = {
        {BodyItem::Colour, 0, 6, '2', false},  {BodyItem::Size, 6, 5, '4', false},
        {BodyItem::Blink, 11, 4, 1, false},    {BodyItem::Data, 15, 6, 0, false},
        {BodyItem::Character, 21, 1, 'z', false}, {BodyItem::LineEnd, 22, 1, 255, false},
        {BodyItem::ReservedPosition, 23, 1, 147, false}, {BodyItem::Character, 24, 1, 'a', false},
    };
    EXPECT_EQ(SplitBody(body), expected);
}

TEST(TextBody, TruncatedAndGarbageBodiesStayInside)
{
    TestApplication test;
    const CTagDatabase tags = Tags();
    struct Case {
        const char* label;
        QByteArray body;
        const char* text;
        QByteArray collapsed;
    };
    const Case cases[] = {
        {"lone escape", B({'A', 27}), "A", B({'A', 27})},
        {"count past the end", B({'A', 27, 200, 5, 1}), "A", B({'A', 27, 200, 5, 1})},
        {"discrete without its zeros", B({27, 9, 5, 1, 0, 'o', 'n'}), "^<Pump>", B({27, 9, 5, 1, 0, 'o', 'n'})},
        {"numeric cut short", B({27, 8, 6, 126, 0, 3}), "^<Level>", B({27, 8, 6, 126, 0, 3})},
        {"index cut short", B({27, 4, 7, 27}), "", B({27, 4, 7, 27})},
        {"count zero", B({27, 0, 'A'}), "A", B({27, 0, 'A'})},
        {"unknown code", B({27, 3, 99, 1, 'Z'}), "Z", B({27, 3, 99, 1, 'Z'})},
        {"time format 7", B({27, 3, 8, 7}), "", B({27, 3, 8, 7})},
        {"blink cut short", B({'q', 27, 3, 12}), "q", B({'q', 27, 3, 12})},
        // In memory code 11 with a 0 is an empty slave string; only a record read collapses it.
        {"reserved positions cut short", B({'A', 27, 9, 11, 0}), "A^#SLAVE", B({'A', 147})},
        {"zero outside a command", B({'A', 0, 'B'}), "AB", B({'A', 0, 'B'})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const BodyText exported = BodyToText(c.body, tags);
        EXPECT_EQ(exported.text, QString::fromLatin1(c.text));
        EXPECT_EQ(CollapseReservedPositions(c.body), c.collapsed);
        // The items must tile the body: each starts where the last ended and together they reach
        // its end, even when a count runs past the end.
        qsizetype covered = 0;
        for (const BodyItem& item : SplitBody(c.body)) {
            EXPECT_EQ(item.position, covered);
            covered += item.length;
        }
        EXPECT_EQ(covered, c.body.size());
    }
    // A numeric command cut short reads its missing bytes as 0.
    EXPECT_EQ(BodyToText(B({27, 8, 6, 126, 0, 3}), tags).embedded,
              (std::vector<EmbeddedData>{Entry("<Level>", "", "", "Hex", "AUTOSIZE", "0", "LEADING ZEROS")}));
}

TEST(TextBody, EmbeddedDataLabels)
{
    TestApplication test;
    struct Case {
        const char* label;
        QByteArray command;
        const char* expected;
    };
    // Numeric labels draw one character per printed position, '#' for a digit and '_' for a space,
    // sign or decimal point; 0 digits give <AutoSize>, and other commands get a fixed label by
    // kind.
    const Case cases[] = {
        {"discrete", B({27, 6, 5, 1, 0, 0, 0}), "<DISCRETE>"},
        {"string", B({27, 4, 7, 27, 0}), "<STRING>"},
        {"time", B({27, 3, 8, 2}), "<TIME>"},
        {"date", B({27, 3, 9, 0}), "<DATE>"},
        {"printer", B({27, 4, 10, 'p', 0}), "<PRINT>"},
        {"slave", B({27, 3, 11, 0}), "<SLAVE>"},
        {"autosize", B({27, 8, 6, 1, 0, 0, 0, 2, 0}), "<AutoSize>"},
        // 1 in 4 digits, 1 fractional, leading zeros: "000.1".
        {"unsigned, leading zeros", B({27, 8, 6, 1, 0, 0, 4, 1, 0}), "<###_#>"},
        // Leading spaces: "  0.1".
        {"unsigned, leading spaces", B({27, 8, 6, 1, 0, 0, 4, 1, 1}), "<__#_#>"},
        // Trailing spaces: "0.1  ".
        {"unsigned, trailing spaces", B({27, 8, 6, 1, 0, 0, 4, 1, 2}), "<#_#__>"},
        // Signed: a space for the sign, then "001".
        {"signed", B({27, 8, 6, 1, 0, 1, 3, 0, 0}), "<_###>"},
        {"hex", B({27, 8, 6, 1, 0, 3, 2, 0, 0}), "<##>"},
        // The float 1 in 5 digits, 2 fractional, leading zeros: "01.00".
        {"float", B({27, 8, 6, 1, 0, 4, 5, 2, 0}), "<##_##>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(EmbeddedDataLabel(c.command), QString::fromLatin1(c.expected));
    }
    EXPECT_TRUE(test.Ui().Shown().isEmpty());
}

TEST(TextBody, UnknownOrShortCommandsShowM34AndNoLabel)
{
    // Code 4 and the blink code 12 are not data commands, {27, 1} has no code, and the numeric
    // command lacks its padding byte; each command gets a fresh TestApplication, so exactly one
    // M34 message is expected for each.
    const QByteArray commands[] = {B({27, 3, 4, 0}), B({27, 3, 12, 0}), B({27, 1}), B({27, 8, 6, 1, 0, 0, 4})};
    for (const QByteArray& command : commands) {
        SCOPED_TRACE(command.toHex().toStdString());
        TestApplication test;
        EXPECT_TRUE(EmbeddedDataLabel(command).isEmpty());
        EXPECT_EQ(test.Ui().ShownTexts(), QStringList{QStringLiteral("Error M34: Incorrect Embedded Data Format.")});
    }
}

TEST(TextBody, LengthLimits)
{
    TestApplication test;
    // The limits are inclusive: 200 body bytes and 40 printer/slave bytes pass, and so does an
    // empty string.
    EXPECT_TRUE(CheckBodyLength(QByteArray(200, 'a')));
    EXPECT_TRUE(CheckPrinterSlaveStringLength(QByteArray(40, 'p')));
    EXPECT_TRUE(CheckPrinterSlaveStringLength(QByteArray()));
    EXPECT_TRUE(test.Ui().Shown().isEmpty());

    EXPECT_FALSE(CheckBodyLength(QByteArray(201, 'a')));
    EXPECT_FALSE(CheckPrinterSlaveStringLength(QByteArray(41, 'p')));
    // Each failed check shows one message with the actual length, in call order.
    EXPECT_EQ(test.Ui().ShownTexts(),
              (QStringList{QStringLiteral("Length of current message = 201.\nLength of message should not exceed 200 "
                                          "characters including the embed commands."),
                           QStringLiteral("Length of current message = 41.\nLength of printer/slave string should not "
                                          "exceed 40 characters including the embed commands.")}));
}

TEST(TextBody, Tables)
{
    const auto characters = NonPrintableCharacters();
    // Entry i holds byte i + 1, so the table runs from 1 to 31 with no gaps.
    for (std::size_t i = 0; i < characters.size(); ++i)
        EXPECT_EQ(characters[i].byte, i + 1);
    EXPECT_STREQ(characters[0].token, "<0x01>");
    EXPECT_STREQ(characters[0].name, "SOH - Start of heading");
    EXPECT_STREQ(characters[9].token, "<0x0A>");
    EXPECT_STREQ(characters[13].name, "SO - shift out");
    EXPECT_STREQ(characters[25].name, "SUB - Substitute; End of file");
    EXPECT_STREQ(characters[30].token, "<0x1F>");
    EXPECT_STREQ(characters[30].name, "US - Unit separator");
    EXPECT_FALSE(IsStorableNonPrintable(27));
    EXPECT_TRUE(IsStorableNonPrintable(26));
    EXPECT_STREQ(SizeNames()[4], "8\" N");
    EXPECT_STREQ(PaddingNames()[2], "TRAILING SPACES");
}

}  // namespace

namespace {

// Lists sort by the text alone; it must be the text the export writes.
TEST(TextBody, TokenTextIsTheExportText)
{
    // A tag with only index and name set; its data type stays at the default.
    CTagDatabase tags;
    CTagList tank;
    tank.index = 3;
    tank.name = QStringLiteral("TANK");
    tags.Append(tank);
    // The bodies cover a trailing line end, more than four data commands, malformed commands, and
    // printer, slave and reserved-position bytes.
    const TextBody bodies[] = {
        B({'A', ',', 27, 4, 7, 3, 0, 255, 'B', 255}),
        B({27, 3, 8, 1, 27, 3, 9, 2, 27, 4, 7, 3, 0, 27, 4, 7, 9, 0, 27, 4, 7, 3, 0, 27, 3, 8, 3}),  // five data commands
        B({27, 3, 8, 9, 27, 2, 99, 27, 4, 7, 3}),  // unknown format and code, a command cut short
        B({27, 5, 10, 'P', 'R', 0, 27, 3, 11, 0, 147, 147, 1}),
    };
    // The token text must match the export text exactly for each body, the malformed ones
    // included.
    for (const TextBody& body : bodies)
        EXPECT_EQ(BodyToTokenText(body, tags), BodyToText(body, tags).text) << body.toHex().constData();
}

}  // namespace
