#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// One character size of the sign: its cell in units of the smallest character
// (6 LED columns by 8 LED rows) and its glyphs, which are tiles of 6 x 7 LEDs.
struct LedCharacterSize {
    char code = '0';
    int unitsWide = 1;
    int unitsHigh = 1;
    int tilesWide = 1;
    int tilesHigh = 1;
    std::size_t tableOffset = 0;

    int BytesPerGlyph() const;
    int LedColumns() const;
    int LedRows() const;
};

// The sign's bitmap fonts: one table per size holding characters 33 to 126.
class CLedFont final {
public:
    static constexpr int kFirstCharacter = 33;
    static constexpr int kLastCharacter = 126;
    static constexpr int kGlyphCount = kLastCharacter - kFirstCharacter + 1;
    static constexpr int kTileColumns = 6;
    static constexpr int kTileRows = 7;
    static constexpr int kUnitColumns = 6;
    static constexpr int kUnitRows = 8;

    // Size '0' to '4'; any other code is treated as '0', as the sign does.
    static const LedCharacterSize& Size(char code);
    static bool IsSizeCode(char code);
    static std::span<const std::uint8_t> Table(char code);
    // The glyph's tiles, column of tiles by column of tiles; empty for
    // characters without a glyph (the space and everything outside 33 to 126).
    static std::span<const std::uint8_t> Glyph(char code, std::uint8_t character);
    // Whether LED (column, row) of the glyph's full matrix is lit.
    static bool IsLit(const LedCharacterSize& size, std::span<const std::uint8_t> glyph, int column, int row);
};
