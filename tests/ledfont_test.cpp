/*
 * Checks the LED font tables for the five size codes '0' to '4': how many bytes each glyph takes,
 * where each size's table starts inside kLedFontTables, how a character maps to its glyph, and
 * which LEDs a glyph lights. Glyphs cover characters 33 ('!') to 126 ('~'), 94 in all. Any other
 * character gets an empty span, and an unknown size code falls back to size '0'.
 */
#include <gtest/gtest.h>

#include <vector>

#include "messages/ledfont.h"
#include "messages/ledfonttables.h"

namespace {

// Copies a glyph span into a vector so EXPECT_EQ can compare the bytes and print them on failure.
std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> span)
{
    return {span.begin(), span.end()};
}

TEST(LedFont, TablesHoldNinetyFourGlyphsOfEverySize)
{
    struct Case {
        char code;
        int bytesPerGlyph;
        int unitsWide;
        int unitsHigh;
    };
    // Each size is built from 7-byte tiles, one per unit, so a glyph takes 7 x unitsWide x
    // unitsHigh bytes; for size '4' that is 7 x 2 x 4 = 56.
    const Case cases[] = {{'0', 7, 1, 1}, {'1', 28, 2, 2}, {'2', 63, 3, 3}, {'3', 112, 4, 4}, {'4', 56, 2, 4}};
    std::size_t total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CLedFont::Size(c.code).BytesPerGlyph(), c.bytesPerGlyph);
        EXPECT_EQ(CLedFont::Size(c.code).unitsWide, c.unitsWide);
        EXPECT_EQ(CLedFont::Size(c.code).unitsHigh, c.unitsHigh);
        EXPECT_EQ(CLedFont::Table(c.code).size(), std::size_t(94 * c.bytesPerGlyph));
        // The tables follow one another in size order.
        EXPECT_EQ(CLedFont::Table(c.code).data(), kLedFontTables.data() + total);
        // total is the running offset of the next table; after all five it is 94 x (7 + 28 + 63 +
        // 112 + 56) = 94 x 266 = 25004.
        total += CLedFont::Table(c.code).size();
    }
    EXPECT_EQ(total, 25004u);
}

TEST(LedFont, GlyphOffsetsOfFirstAndLastCharacter)
{
    const std::span<const std::uint8_t> exclamation = CLedFont::Glyph('0', '!');
    EXPECT_EQ(exclamation.data(), CLedFont::Table('0').data());
    EXPECT_EQ(exclamation.size(), 7u);
    const std::span<const std::uint8_t> tilde = CLedFont::Glyph('3', '~');
    // '~' is character 126, so it is glyph 126 - 33 = 93 of size '3'.
    EXPECT_EQ(tilde.data(), CLedFont::Table('3').data() + 93 * 112);
    EXPECT_EQ(tilde.size(), 112u);
}

TEST(LedFont, GlyphBytesFollowTheFontText)
{
    // size0.txt, '!': "..#..." five times, a dark row, "..#..."; bit 5 is the leftmost LED.
    EXPECT_EQ(Bytes(CLedFont::Glyph('0', '!')), (std::vector<std::uint8_t>{0x08, 0x08, 0x08, 0x08, 0x08, 0x00, 0x08}));
    // size0.txt, 'A': ".###.." "#...#." "#...#." "#####." "#...#." "#...#." "#...#."
    EXPECT_EQ(Bytes(CLedFont::Glyph('0', 'A')), (std::vector<std::uint8_t>{0x1C, 0x22, 0x22, 0x3E, 0x22, 0x22, 0x22}));
    // size1.txt, '!': "....##......" ten rows, two dark, two lit. Tiles go column by
    // column: top left, bottom left, then the right column, which is dark.
    const std::vector<std::uint8_t> expected{0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03,  // top left
                                             0x03, 0x03, 0x03, 0x00, 0x00, 0x03, 0x03,  // bottom left
                                             0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(CLedFont::Glyph('1', '!')), expected);
}

TEST(LedFont, CharactersWithoutGlyph)
{
    // Control bytes, the space (32), DEL (127) and bytes above 127 all fall outside 33 to 126.
    for (const int character : {0, 27, 32, 127, 147, 255})
        EXPECT_TRUE(CLedFont::Glyph('0', std::uint8_t(character)).empty()) << character;
}

TEST(LedFont, UnknownSizeCodeIsTheSmallest)
{
    EXPECT_EQ(&CLedFont::Size('9'), &CLedFont::Size('0'));
    EXPECT_EQ(&CLedFont::Size('\0'), &CLedFont::Size('0'));
}

TEST(LedFont, EveryGlyphLightsSomethingAndKeepsItsGap)
{
    for (const char code : {'0', '1', '2', '3', '4'}) {
        const LedCharacterSize& size = CLedFont::Size(code);
        // The rightmost columns of every glyph stay dark as the gap before the next character: one
        // column in size '0', two in the larger sizes.
        const int gap = code == '0' ? 1 : 2;
        for (int character = 33; character <= 126; ++character) {
            const auto glyph = CLedFont::Glyph(code, std::uint8_t(character));
            bool lit = false;
            for (int row = 0; row < size.LedRows(); ++row)
                for (int column = 0; column < size.LedColumns(); ++column) {
                    const bool on = CLedFont::IsLit(size, glyph, column, row);
                    lit = lit || on;
                    EXPECT_FALSE(on && column >= size.LedColumns() - gap) << code << ' ' << char(character);
                }
            EXPECT_TRUE(lit) << code << ' ' << char(character);
        }
    }
}

}  // namespace
