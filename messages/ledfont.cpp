/*
 * Gives each size code its cell and tile counts and its slice of the shared font table, cuts
 * single glyphs out of that slice, and answers whether one LED of a glyph is lit. The five tables
 * sit back to back, so each size's offset is the sum of the lengths of the tables before it, and
 * the static_assert checks this against the total table length.
 */
#include "messages/ledfont.h"

#include <array>

#include "messages/ledfonttables.h"

namespace {

constexpr int kTileBytes = CLedFont::kTileRows;

constexpr std::size_t GlyphBytes(int tilesWide, int tilesHigh)
{
    return std::size_t(tilesWide * tilesHigh * kTileBytes);
}

// Offsets traced: 94 glyphs of 7 bytes put size '1' at 658, adding 94 × 28 puts '2' at 3290, then
// '3' at 9212 and '4' at 19740.
constexpr std::array<LedCharacterSize, 5> kSizes{{
    {'0', 1, 1, 1, 1, 0},
    {'1', 2, 2, 2, 2, CLedFont::kGlyphCount * GlyphBytes(1, 1)},
    {'2', 3, 3, 3, 3, CLedFont::kGlyphCount * (GlyphBytes(1, 1) + GlyphBytes(2, 2))},
    {'3', 4, 4, 4, 4, CLedFont::kGlyphCount * (GlyphBytes(1, 1) + GlyphBytes(2, 2) + GlyphBytes(3, 3))},
    {'4', 2, 4, 2, 4,
     CLedFont::kGlyphCount * (GlyphBytes(1, 1) + GlyphBytes(2, 2) + GlyphBytes(3, 3) + GlyphBytes(4, 4))},
}};

static_assert(kSizes[4].tableOffset + CLedFont::kGlyphCount * GlyphBytes(2, 4) == kLedFontTableBytes);

}  // namespace

int LedCharacterSize::BytesPerGlyph() const
{
    return tilesWide * tilesHigh * kTileBytes;
}

int LedCharacterSize::LedColumns() const
{
    return tilesWide * CLedFont::kTileColumns;
}

int LedCharacterSize::LedRows() const
{
    return tilesHigh * CLedFont::kTileRows;
}

bool CLedFont::IsSizeCode(char code)
{
    return code >= '0' && code <= '4';
}

const LedCharacterSize& CLedFont::Size(char code)
{
    // Codes outside '0' to '4' fall to index 0, so every code yields a size.
    return kSizes[IsSizeCode(code) ? std::size_t(code - '0') : 0];
}

std::span<const std::uint8_t> CLedFont::Table(char code)
{
    const LedCharacterSize& size = Size(code);
    return std::span<const std::uint8_t>(kLedFontTables).subspan(size.tableOffset,
                                                                 std::size_t(kGlyphCount * size.BytesPerGlyph()));
}

std::span<const std::uint8_t> CLedFont::Glyph(char code, std::uint8_t character)
{
    if (character < kFirstCharacter || character > kLastCharacter)
        return {};
    const std::size_t bytes = std::size_t(Size(code).BytesPerGlyph());
    // Glyphs are stored in character order from 33: in size '0', 'A' (65) starts at byte (65 − 33)
    // × 7 = 224.
    return Table(code).subspan(std::size_t(character - kFirstCharacter) * bytes, bytes);
}

bool CLedFont::IsLit(const LedCharacterSize& size, std::span<const std::uint8_t> glyph, int column, int row)
{
    if (column < 0 || row < 0 || column >= size.LedColumns() || row >= size.LedRows())
        return false;
    const int tileColumn = column / kTileColumns;
    const int tileRow = row / kTileRows;
    // Tiles run column by column, so in a 2 × 2 glyph LED (8, 9) lies in tile (1, 1): byte (1 × 2
    // + 1) × 7 + 2 = 23, mask 0x20 >> 2.
    const std::size_t index = std::size_t((tileColumn * size.tilesHigh + tileRow) * kTileBytes + row % kTileRows);
    return index < glyph.size() && (glyph[index] & (0x20 >> (column % kTileColumns))) != 0;
}
