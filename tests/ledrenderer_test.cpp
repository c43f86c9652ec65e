/*
 * Tests the path from a text body to a picture. LayOutBody places characters into lines and unit
 * cells, RenderLeds turns the layout into a matrix of LED values, and PaintLeds turns that matrix
 * into pixels for either half of the blink. Size, colour and blink commands set the state for the
 * characters after them, byte 255 ends a line, and each data command is replaced by the text its
 * callback returns, which CPreviewSampleValues supplies for tags, time and date.
 */
#include <gtest/gtest.h>

#include "messages/ledfont.h"
#include "messages/ledrenderer.h"
#include "messages/previewsamplevalues.h"
#include "tags/tagdatabase.h"

namespace {

TextBody Body(std::initializer_list<int> bytes)
{
    TextBody body;
    for (const int byte : bytes)
        body.append(char(byte));
    return body;
}

// Every data command becomes the six characters of "<DATA>", so each one takes six cells in the
// layout.
LedBlockLayout LayOut(const TextBody& body)
{
    return LayOutBody(body, [](const QByteArray&) { return QByteArray("<DATA>"); });
}

TEST(LedLayout, FiveLargestCharactersMakeOneBlock)
{
    const LedBlockLayout layout = LayOut(MakeSizeCommand('3') + QByteArray("ABCDE"));
    EXPECT_EQ(layout.width, 20);
    EXPECT_EQ(layout.height, 4);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].charCount, 5);
    // Each unit is 6 LEDs wide and 8 high, and each LED is 4 pixels square: 20 x 6 x 4 = 480 and 4
    // x 8 x 4 = 128.
    const LedPixels pixels = PaintLeds(RenderLeds(layout), true);
    EXPECT_EQ(pixels.width, 480);
    EXPECT_EQ(pixels.height, 128);
}

TEST(LedLayout, CellsOfEverySizeAndLineMeasures)
{
    struct Case {
        char size;
        int width;
        int height;
    };
    // Width is three characters times the size's units wide, height its units high; size '4' is 2
    // by 4, so the line is 6 by 4.
    for (const Case& c : {Case{'0', 3, 1}, Case{'1', 6, 2}, Case{'2', 9, 3}, Case{'3', 12, 4}, Case{'4', 6, 4}}) {
        SCOPED_TRACE(c.size);
        const LedBlockLayout layout = LayOut(MakeSizeCommand(c.size) + QByteArray("abc"));
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
    }
}

TEST(LedLayout, LinesStackAndTheWidestSetsTheWidth)
{
    // "AB" 255, size '1' "C", 255 at the very end: two lines, no empty third.
    const LedBlockLayout layout = LayOut(QByteArray("AB\xFF") + MakeSizeCommand('1') + QByteArray("C\xFF"));
    // The trailing 255 adds no third line. Line heights add up (1 + 2 = 3), the width is the
    // widest line's (here both are 2), and 'C', characters[2], starts on unit row 1.
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].width, 2);
    EXPECT_EQ(layout.lines[0].height, 1);
    EXPECT_EQ(layout.lines[1].width, 2);
    EXPECT_EQ(layout.lines[1].height, 2);
    EXPECT_EQ(layout.width, 2);
    EXPECT_EQ(layout.height, 3);
    EXPECT_EQ(layout.characters[2].row, 1);
}

TEST(LedLayout, MixedSizesShareTheBottomEdge)
{
    const LedBlockLayout layout = LayOut(QByteArray("a") + MakeSizeCommand('2') + QByteArray("B"));
    ASSERT_EQ(layout.characters.size(), 2u);
    // The line is as high as its tallest character, 3; the size '0' 'a' sits at row 2 so both end
    // on the same bottom row, and 'B' follows in column 1.
    EXPECT_EQ(layout.characters[0].row, 2);
    EXPECT_EQ(layout.characters[1].row, 0);
    EXPECT_EQ(layout.characters[1].column, 1);
}

TEST(LedLayout, ColourBlinkAndDataCommandsApplyToFollowingCharacters)
{
    const TextBody body = MakeColourCommand('2') + QByteArray("A") + MakeBlinkCommand(true) + MakeTimeCommand(1) +
                          MakeBlinkCommand(false) + QByteArray("Z");
    const LedBlockLayout layout = LayOut(body);
    ASSERT_EQ(layout.characters.size(), 8u);  // A, "<DATA>", Z
    EXPECT_EQ(layout.characters[0].character.colour, '2');
    EXPECT_FALSE(layout.characters[0].character.blinks);
    // characters[1] to [6] come from the time command and blink because blink was switched on
    // before it; characters[7] is Z, after blink was switched off, still in colour '2'.
    EXPECT_EQ(layout.characters[1].character.character, '<');
    EXPECT_TRUE(layout.characters[1].character.blinks);
    EXPECT_FALSE(layout.characters[7].character.blinks);
    EXPECT_EQ(layout.characters[7].character.colour, '2');
}

TEST(LedLayout, CharactersBeyondTheSignAreNamed)
{
    // Line 1 fits 20 columns, line 2 has 21 characters, line 3 is beyond 2 lines.
    const LedBlockLayout layout =
        LayOut(QByteArray(20, 'x') + '\xFF' + QByteArray(21, 'y') + '\xFF' + QByteArray("z"));
    EXPECT_EQ(layout.LinesNotFitting({2, 20}), (std::vector<int>{2, 3}));
    EXPECT_TRUE(layout.LinesNotFitting({4, 40}).empty());
    // Indexes 20 to 40 are the 21 'y's; index 40 is the one in column 20, index 39 the last one in
    // columns 0 to 19.
    EXPECT_FALSE(LedBlockLayout::Fits(layout.characters[40], {2, 20}));
    EXPECT_TRUE(LedBlockLayout::Fits(layout.characters[39], {2, 20}));
}

TEST(LedLayout, StoredInTheBlock)
{
    CBZMsgProp block;
    LayOut(QByteArray("AB\xFF" "C")).StoreIn(block);
    ASSERT_EQ(block.LineLayout().size(), 2u);
    EXPECT_EQ(block.CharLayout().size(), 3u);
    EXPECT_EQ(block.LineLayout()[1].firstChar, 2);
}

TEST(LedRenderer, SpaceAdvancesWithoutDrawing)
{
    const CLedMatrix leds = RenderLeds(LayOut(QByteArray("! !")));
    // Three size '0' cells of 6 LED columns each, with the space in columns 6 to 11.
    ASSERT_EQ(leds.Columns(), 18);
    ASSERT_EQ(leds.Rows(), 8);
    for (int row = 0; row < 8; ++row)
        for (int column = 6; column < 12; ++column)
            EXPECT_EQ(leds.At(column, row), CLedMatrix::kDark) << column << ',' << row;
    // '!' of size '0': column 2 lit on rows 0 to 4 and 6; the third cell the same.
    for (const int left : {0, 12})
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(leds.At(left + 2, row), row == 5 || row == 7 ? CLedMatrix::kDark : 1) << left << ',' << row;
}

TEST(LedRenderer, BlinkingLedsAreLeftOutInTheOffHalf)
{
    const CLedMatrix leds = RenderLeds(LayOut(MakeColourCommand('3') + MakeBlinkCommand(true) + QByteArray("!")));
    // A blinking LED keeps its colour value, here 3, with kBlinkingLed ORed in.
    EXPECT_EQ(leds.At(2, 0), 3 | CLedMatrix::kBlinkingLed);
    const LedPixels shown = PaintLeds(leds, true);
    const LedPixels hidden = PaintLeds(leds, false);
    // LED column 2 covers pixels 8 to 11; pixel 9 of row 0 is in the lit middle of the dot's top
    // row, painted only for the on half.
    EXPECT_EQ(shown.At(2 * 4 + 1, 0), 0xFFFFFF00u);
    EXPECT_EQ(hidden.At(2 * 4 + 1, 0), LedPixels::kBlack);
}

TEST(LedRenderer, EachLedIsARoundDotOnAFourPixelGrid)
{
    const LedPixels pixels = PaintLeds(RenderLeds(LayOut(QByteArray("!"))), true);
    // The LED at column 2, row 0: pixels 8 to 11 by 0 to 3, corners dark.
    const char* const dot[] = {".##.", "####", "####", ".##."};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixels.At(8 + x, y), dot[y][x] == '#' ? 0xFFFF0000u : LedPixels::kBlack) << x << ',' << y;
    // Pixels 7 and 12 belong to the unlit LED columns 1 and 3.
    EXPECT_EQ(pixels.At(7, 1), LedPixels::kBlack);
    EXPECT_EQ(pixels.At(12, 1), LedPixels::kBlack);
}

// Builds an internal tag whose initial value is stored low byte first in the four bytes of
// initialValue.
CTagList Tag(std::uint32_t index, const char* name, TAG_DATA_TYPE type, std::uint32_t initial)
{
    CTagList tag;
    tag.index = index;
    tag.name = QString::fromLatin1(name);
    tag.tagType = TAG_TYPE_INTERNAL;
    tag.dataType = type;
    tag.hasInitialValue = true;
    for (int i = 0; i < 4; ++i)
        tag.initialValue[std::size_t(i)] = std::uint8_t(initial >> (8 * i));
    return tag;
}

TEST(PreviewSampleValues, TagsShowInitialOrTypedValues)
{
    CTagDatabase tags;
    tags.Append(Tag(3, "LEVEL", UNSIGNED_INT_16, 72));
    tags.Append(Tag(4, "PUMP", DISCRETE, 1));
    CPreviewSampleValues samples(tags);
    const QByteArray level = MakeNumericTagCommand(3, 0, 0, 0, 0);
    const QByteArray pump = MakeDiscreteTagCommand(4, "RUN", "STOP");
    const TextBody body = QByteArray("Tank ") + level + QByteArray(" % ") + pump;
    // Lays the body out again on every call, so each check sees the sample values set just before
    // it.
    const auto text = [&samples, &body] {
        QByteArray shown;
        for (const LedPlacedCharacter& placed :
             LayOutBody(body, [&samples](const QByteArray& command) { return samples.DataText(command); }).characters)
            shown.append(char(placed.character.character));
        return shown;
    };
    // With no value set, tag 3 shows its initial 72, and the discrete tag, whose initial value is
    // 1, shows its first text. After an empty value is set, the initial value returns.
    EXPECT_EQ(text(), QByteArray("Tank 72 % RUN"));
    samples.SetValue(3, QStringLiteral("105"));
    samples.SetValue(4, QStringLiteral("0"));
    EXPECT_EQ(text(), QByteArray("Tank 105 % STOP"));
    samples.SetValue(3, QString());
    EXPECT_EQ(samples.ValueText(3), QStringLiteral("72"));
    // LEVEL appears in both bodies but is listed only once.
    const auto embedded = samples.EmbeddedTags({body, level});
    ASSERT_EQ(embedded.size(), 2u);
    EXPECT_EQ(embedded[0].name, QStringLiteral("LEVEL"));
    EXPECT_EQ(embedded[1].name, QStringLiteral("PUMP"));
}

TEST(PreviewSampleValues, TimeAndDateAtAMomentOrAsLabels)
{
    CTagDatabase tags;
    CPreviewSampleValues samples(tags);
    // With no moment set, a time command shows a label instead of a time.
    EXPECT_EQ(samples.DataText(MakeTimeCommand(1)), QByteArray("<TIME>"));
    samples.SetMoment(QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9)));
    EXPECT_EQ(samples.DataText(MakeTimeCommand(0)), QByteArray("14:05:09"));
    // The format number chooses the layout: time 0 is 24-hour with seconds, time 3 is 12-hour
    // hours and minutes, date 0 is day, month name and year, and date 2 is month/day/year.
    EXPECT_EQ(samples.DataText(MakeTimeCommand(3)), QByteArray("02:05"));
    EXPECT_EQ(samples.DataText(MakeDateCommand(0)), QByteArray("13-DEC-26"));
    EXPECT_EQ(samples.DataText(MakeDateCommand(2)), QByteArray("12/13/26"));
    // An unknown command, or a cut one, shows nothing and asks nothing.
    EXPECT_TRUE(samples.DataText(Body({27, 3, 40, 1})).isEmpty());
    EXPECT_TRUE(samples.DataText(Body({27, 8, 6, 3})).isEmpty());
}

}  // namespace
