#pragma once

#include <cstdint>
#include <vector>

#include "messages/ledlayout.h"

// The LEDs of a laid-out block: (width × 6) by (height × 8) states, each dark
// (0) or the colour code 1 red, 2 green, 3 yellow, with kBlinkingLed added for
// a blinking character.
class CLedMatrix final {
public:
    static constexpr std::uint8_t kDark = 0;
    static constexpr std::uint8_t kColourMask = 0x03;
    static constexpr std::uint8_t kBlinkingLed = 0x04;

    CLedMatrix() = default;
    CLedMatrix(int columns, int rows);

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    std::uint8_t At(int column, int row) const;
    void Set(int column, int row, std::uint8_t state);
    const std::vector<std::uint8_t>& States() const { return m_states; }

private:
    int m_columns = 0;
    int m_rows = 0;
    std::vector<std::uint8_t> m_states;
};

// Draws every character's glyph at its cell: the glyph's matrix from the cell's
// top left, the rows a cell has beyond the glyph dark.
CLedMatrix RenderLeds(const LedBlockLayout& layout);

// Pixels of an LED matrix as 0xAARRGGBB: each LED a round dot of 4 × 4 pixels
// on a 4-pixel grid, lit LEDs in their colour on black.
struct LedPixels {
    static constexpr int kPixelsPerLed = 4;
    static constexpr std::uint32_t kBlack = 0xFF000000u;

    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    std::uint32_t At(int x, int y) const { return argb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

std::uint32_t LedColour(std::uint8_t state);
// Whether pixel (x, y) of an LED's 4 × 4 square belongs to its dot.
bool IsLedDotPixel(int x, int y);
// blinkingShown false leaves blinking LEDs dark (the off half of a blink).
LedPixels PaintLeds(const CLedMatrix& leds, bool blinkingShown);
// The same into pixels, reusing its buffer.
void PaintLedsInto(const CLedMatrix& leds, bool blinkingShown, LedPixels& pixels);
