/*
 * Draws a laid-out block into a matrix of LED states and paints that matrix as ARGB pixels.
 * RenderLeds sizes the matrix from the layout's units and copies each glyph's bits to its cell's
 * top left, with the character's colour and blink bit. PaintLedsInto then turns each lit state
 * into a round dot, and can leave blinking LEDs out. States are kept row by row, one byte per LED.
 */
#include "messages/ledrenderer.h"

#include <algorithm>

#include "messages/ledfont.h"

namespace {

// A round dot in a 4 × 4 square: the corners stay dark.
constexpr bool kDot[4][4] = {
    {false, true, true, false},
    {true, true, true, true},
    {true, true, true, true},
    {false, true, true, false},
};

}  // namespace

CLedMatrix::CLedMatrix(int columns, int rows)
    : m_columns(std::max(columns, 0)), m_rows(std::max(rows, 0)),
      m_states(std::size_t(m_columns) * std::size_t(m_rows), kDark)
{
}

std::uint8_t CLedMatrix::At(int column, int row) const
{
    // Reads outside the matrix give dark.
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return kDark;
    return m_states[std::size_t(row) * std::size_t(m_columns) + std::size_t(column)];
}

void CLedMatrix::Set(int column, int row, std::uint8_t state)
{
    // Writes outside the matrix are dropped, so a glyph reaching past the edge is clipped without
    // error.
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return;
    m_states[std::size_t(row) * std::size_t(m_columns) + std::size_t(column)] = state;
}

CLedMatrix RenderLeds(const LedBlockLayout& layout)
{
    CLedMatrix leds(layout.width * CLedFont::kUnitColumns, layout.height * CLedFont::kUnitRows);
    for (const LedPlacedCharacter& placed : layout.characters) {
        const CBZMsgProp::CHAR_PROP& character = placed.character;
        const std::span<const std::uint8_t> glyph = CLedFont::Glyph(character.size, character.character);
        if (glyph.empty())
            continue;
        const LedCharacterSize& size = CLedFont::Size(character.size);
        // Colour codes other than '1' to '3' are drawn red; '2' gives state 2, or 6 when blinking.
        const int colour = character.colour >= '1' && character.colour <= '3' ? character.colour - '0' : 1;
        const std::uint8_t state = std::uint8_t(colour | (character.blinks ? CLedMatrix::kBlinkingLed : 0));
        const int left = placed.column * CLedFont::kUnitColumns;
        // A unit is 8 LED rows but a tile only 7, so a size '0' glyph fills rows 0 to 6 of its
        // cell and row 7 stays dark.
        const int top = placed.row * CLedFont::kUnitRows;
        // Tile by tile, row by row, bit 5 (left) down to bit 0 (right).
        std::size_t index = 0;
        // The loops read the glyph in its stored order, tile columns outermost, and so consume
        // exactly tilesWide × tilesHigh × 7 bytes.
        for (int tileColumn = 0; tileColumn < size.tilesWide; ++tileColumn)
            for (int tileRow = 0; tileRow < size.tilesHigh; ++tileRow)
                for (int row = 0; row < CLedFont::kTileRows; ++row) {
                    const std::uint8_t bits = glyph[index++];
                    for (int bit = 0; bit < CLedFont::kTileColumns; ++bit)
                        if (bits & (0x20 >> bit))
                            leds.Set(left + tileColumn * CLedFont::kTileColumns + bit,
                                     top + tileRow * CLedFont::kTileRows + row, state);
                }
    }
    return leds;
}

std::uint32_t LedColour(std::uint8_t state)
{
    // The blink bit is masked off, so a blinking LED keeps its base colour; only state 0 reaches
    // black.
    switch (state & CLedMatrix::kColourMask) {
    case 2:
        return 0xFF00FF00u;
    case 3:
        return 0xFFFFFF00u;
    case 1:
        return 0xFFFF0000u;
    default:
        return LedPixels::kBlack;
    }
}

bool IsLedDotPixel(int x, int y)
{
    return x >= 0 && y >= 0 && x < 4 && y < 4 && kDot[y][x];
}

void PaintLedsInto(const CLedMatrix& leds, bool blinkingShown, LedPixels& pixels)
{
    constexpr int kStep = LedPixels::kPixelsPerLed;
    pixels.width = leds.Columns() * kStep;
    pixels.height = leds.Rows() * kStep;
    // assign keeps the vector's storage when it is large enough, which lets repeated paints reuse
    // the buffer.
    pixels.argb.assign(std::size_t(pixels.width) * std::size_t(pixels.height), LedPixels::kBlack);
    const std::vector<std::uint8_t>& states = leds.States();
    for (int row = 0; row < leds.Rows(); ++row) {
        for (int column = 0; column < leds.Columns(); ++column) {
            const std::uint8_t state = states[std::size_t(row) * std::size_t(leds.Columns()) + std::size_t(column)];
            // Dark LEDs, and blinking ones during the off half, keep the black fill.
            if (state == CLedMatrix::kDark || (!blinkingShown && (state & CLedMatrix::kBlinkingLed)))
                continue;
            const std::uint32_t colour = LedColour(state);
            for (int y = 0; y < kStep; ++y) {
                std::uint32_t* line =
                    pixels.argb.data() + std::size_t(row * kStep + y) * std::size_t(pixels.width) + std::size_t(column * kStep);
                for (int x = 0; x < kStep; ++x)
                    if (kDot[y][x])
                        line[x] = colour;
            }
        }
    }
}

LedPixels PaintLeds(const CLedMatrix& leds, bool blinkingShown)
{
    LedPixels pixels;
    PaintLedsInto(leds, blinkingShown, pixels);
    return pixels;
}
