/*
 * Tests the two-way conversion between a message body and FormattedRuns. A message body is a byte
 * string of characters, line ends and embedded format and data commands. FormattedRuns is a list
 * of text, line-end and data pieces, each carrying its character format. Most cases go both ways,
 * BodyToRuns then RunsToBody, so the two must be exact inverses for bodies without redundant
 * commands. TestApplication captures the texts shown to the user, which lets the tests check that
 * good bodies report nothing and that each bad command reports once.
 */
#include <gtest/gtest.h>

#include "messages/formattedruns.h"
#include "testsupport.h"

namespace {

// Colour and blink default to red and steady, the starting format, so a test only names what
// differs.
CharacterFormat Format(int size, CharacterColour colour = CharacterColour::Red, bool blink = false)
{
    return {size, colour, blink};
}

FormattedRun Text(const QByteArray& bytes, const CharacterFormat& format = {})
{
    return {FormattedRun::Text, bytes, format, {}};
}

// The line-end run holds the single byte 255 that the bodies use to end a line.
FormattedRun LineEnd(const CharacterFormat& format = {}) { return {FormattedRun::LineEnd, B({255}), format, {}}; }

FormattedRun Data(const QByteArray& command, const char* label, const CharacterFormat& format = {})
{
    return {FormattedRun::Data, command, format, QString::fromLatin1(label)};
}

TEST(FormattedRuns, BodyBecomesRunsAndComesBack)
{
    TestApplication test;
    struct Case {
        const char* label;
        QByteArray body;
        FormattedRuns runs;
    };
    // Size codes are one below the size: code '2' gives Format(3), matching SizeCode(1) being '0'.
    // A format carries across a line end until another command changes part of it.
    const Case cases[] = {
        {"size, line end, colour",
         B({27, 4, 11, 27, '2', 'A', 'B', 255, 27, 5, 11, 27, 'C', '3', 'C'}),
         {Text("AB", Format(3)), LineEnd(Format(3)), Text("C", Format(3, CharacterColour::Yellow))}},
        {"blink on and off", B({'a', 27, 3, 12, 1, 'b', 27, 3, 12, 0, 'c'}),
         {Text("a"), Text("b", Format(1, CharacterColour::Red, true)), Text("c")}},
        // The numeric command (index 1, hex, 2 digits) is one piece in the current colour.
        {"data label", B({27, 5, 11, 27, 'C', '2', 'x', 27, 8, 6, 1, 0, 3, 2, 0, 0, 'y'}),
         {Text("x", Format(1, CharacterColour::Green)),
          Data(B({27, 8, 6, 1, 0, 3, 2, 0, 0}), "<##>", Format(1, CharacterColour::Green)),
          Text("y", Format(1, CharacterColour::Green))}},
        {"non-printable and reserved positions are characters", B({'a', 1, 147, 'b'}), {Text(B({'a', 1, 147, 'b'}))}},
        {"final line end kept", B({'a', 255}), {Text("a"), LineEnd()}},
        {"all three change before one character", B({27, 4, 11, 27, '4', 27, 5, 11, 27, 'C', '2', 27, 3, 12, 1, 'z'}),
         {Text("z", Format(5, CharacterColour::Green, true))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(BodyToRuns(c.body), c.runs);
        EXPECT_EQ(RunsToBody(c.runs), c.body);
    }
    EXPECT_TRUE(test.Ui().Shown().isEmpty());
}

TEST(FormattedRuns, CommandsAreWrittenOnlyWhereTheFormatChanges)
{
    TestApplication test;
    // Redundant commands of the body are not kept; the start is size '0', red, steady.
    const QByteArray body = B({27, 4, 11, 27, '0', 27, 5, 11, 27, 'C', '1', 'a', 27, 5, 11, 27, 'C', '1', 'b'});
    // Size '0' and both colour commands restate the starting format, so none of them is written
    // back and only "ab" remains.
    EXPECT_EQ(RunsToBody(BodyToRuns(body)), QByteArray("ab"));

    // Runs split anywhere by the editor give the same body.
    const FormattedRuns split = {Text("a", Format(2)), Text("b", Format(2)), Text("c", Format(1)), LineEnd(),
                                 Text("", Format(4)), Text("d", Format(1, CharacterColour::Red, true))};
    // Here "a" and "b" share size 2, so one size command covers both, and "c" returns to '0'. The
    // empty size-4 run writes nothing. "d" adds only the blink command, because its size and
    // colour already match.
    EXPECT_EQ(RunsToBody(split),
              B({27, 4, 11, 27, '1', 'a', 'b', 27, 4, 11, 27, '0', 'c', 255, 27, 3, 12, 1, 'd'}));
}

TEST(FormattedRuns, TopBitCharacterStartsBlinking)
{
    TestApplication test;
    // The byte 0xE9 turns blinking on for itself and for the characters that follow it.
    EXPECT_EQ(BodyToRuns(B({'a', 0xE9, 'b'})),
              (FormattedRuns{Text("a"), Text(B({0xE9, 'b'}), Format(1, CharacterColour::Red, true))}));
    // Unlike 0xE9, byte 147 stays a plain character in the current format, and a final 255 still
    // becomes a line end.
    EXPECT_EQ(BodyToRuns(B({'a', 147, 255})), (FormattedRuns{Text(B({'a', 147})), LineEnd()}));
}

TEST(FormattedRuns, UnknownAndTruncatedCommandsKeepTheirBytes)
{
    TestApplication test;
    const QByteArray body = B({'a', 27, 3, 99, 1, 'b', 27, 9, 6});
    const FormattedRuns runs = BodyToRuns(body);
    // Each unknown or cut-off command becomes a data run with an empty label that keeps its bytes
    // unchanged. Each one raises the error once, two here, and counts as a data run.
    EXPECT_EQ(runs, (FormattedRuns{Text("a"), Data(B({27, 3, 99, 1}), ""), Text("b"), Data(B({27, 9, 6}), "")}));
    EXPECT_EQ(RunsToBody(runs), body);
    EXPECT_EQ(CountDataRuns(runs), 2);
    EXPECT_EQ(test.Ui().ShownTexts(), QStringList(2, QStringLiteral("Error M34: Incorrect Embedded Data Format.")));
}

TEST(FormattedRuns, ColoursAndSizes)
{
    EXPECT_EQ(ColourFromRgb({255, 255, 0}), CharacterColour::Yellow);
    EXPECT_EQ(ColourFromRgb({0, 255, 0}), CharacterColour::Green);
    EXPECT_EQ(ColourFromRgb({255, 0, 0}), CharacterColour::Red);
    // Only exact pure green or pure yellow are recognised; blue, and green at 254, both fall back
    // to red.
    EXPECT_EQ(ColourFromRgb({0, 0, 255}), CharacterColour::Red);
    EXPECT_EQ(ColourFromRgb({0, 254, 0}), CharacterColour::Red);
    for (const CharacterColour colour : {CharacterColour::Red, CharacterColour::Green, CharacterColour::Yellow})
        EXPECT_EQ(ColourFromRgb(ColourRgb(colour)), colour);
    EXPECT_EQ(ColourRgb(CharacterColour::Yellow), (Rgb{255, 255, 0}));
    for (int size = 1; size <= 5; ++size)
        EXPECT_EQ(SizeFromCode(SizeCode(size)), size);
    EXPECT_EQ(SizeCode(1), '0');
    EXPECT_EQ(SizeCode(5), '4');
    // Sizes above 5 clamp to the largest code, '4'.
    EXPECT_EQ(SizeCode(9), '4');
}

}  // namespace
