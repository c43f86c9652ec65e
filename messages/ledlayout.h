#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <vector>

#include "messages/bzmsgprop.h"
#include "messages/textbody.h"

// A simulated sign, in units of the smallest character: one line is 8 LED
// rows, one column 6 LED columns.
struct LedGeometry {
    int lines = 4;
    int columns = 20;
    bool operator==(const LedGeometry&) const = default;
};

// One character of a laid-out block and its cell, in units from the block's top left.
struct LedPlacedCharacter {
    CBZMsgProp::CHAR_PROP character;
    int column = 0;
    int row = 0;
    int line = 0;  // index of its line
};

struct LedBlockLayout {
    std::vector<CBZMsgProp::LINE_PROP> lines;
    std::vector<LedPlacedCharacter> characters;
    int width = 0;  // units: the widest line
    int height = 0;  // units: all lines

    // Whether the character's cell lies wholly on a sign of this geometry.
    static bool Fits(const LedPlacedCharacter& placed, const LedGeometry& geometry);
    // Lines (numbered from 1) with a character that does not fit the sign.
    std::vector<int> LinesNotFitting(const LedGeometry& geometry) const;
    // Hands the layout to the block, which keeps it for the preview.
    void StoreIn(CBZMsgProp& block) const;
};

// The characters a data command shows in the preview.
using LedDataText = std::function<QByteArray(const QByteArray& command)>;

// Walks a body as the sign does: size and colour commands change the current
// size and colour (a block starts in '0' and red), blink commands switch
// blinking, 255 ends a line (one at the very end starts no further line), and
// data commands show dataText's characters. Lines of mixed sizes share their
// bottom edge; an empty line is as high as the size in force.
LedBlockLayout LayOutBody(const TextBody& body, const LedDataText& dataText);
