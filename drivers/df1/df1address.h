#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "df1/df1filetype.h"

// A data table address of an SLC 500 / MicroLogix processor:
//   O:e  I:e  S:e         files 0, 1 and 2 (O0:e ... accepted too)
//   Bf:e  Nf:e  Lf:e      words, with /b for a bit (0-15, L 0-31)
//   Bf/b                  a bit counted through the whole bit file (0-4095)
//   Tf:e.ACC .PRE .EN .TT .DN
//   Cf:e.ACC .PRE .CU .CD .DN .OV .UN
//   Rf:e.LEN .POS .EN .EU .DN .EM .ER .UL .IN .FD   (a bit member also as /DN)
//   Ff:e  STf:e  Af:e     float, string and ASCII elements, no bits
// f is 3-255, e 0-255. Input is case-insensitive; the canonical text is upper
// case without the file number of O, I and S, with ".member" and with a whole
// file bit as element and bit: B3/16 is B3:1/0.
namespace vxdf1 {

struct Df1Address {
    FileType type = FileType::Integer;
    std::uint8_t file = 7;
    std::uint8_t element = 0;
    // 0 but for the PRE/ACC/LEN/POS words (1, 2) of timers, counters and controls.
    std::uint8_t subElement = 0;
    // A bit of the word, or of the element's first word for DN, EN ...; kNoBit for a word.
    std::uint8_t bit = kNoBit;

    bool HasBit() const { return bit != kNoBit; }
    friend bool operator==(const Df1Address&, const Df1Address&) = default;
};

// Whether the fields describe an address the grammar can write.
bool IsWellFormed(const Df1Address& address);

// None for anything that is not a whole address; surrounding blanks are allowed.
std::optional<Df1Address> ParseDf1Address(const QString& text);
QString CanonicalText(const Df1Address& address);
// Inputs, status and the status bits of timers, counters and controls are read only.
bool IsWritable(const Df1Address& address);

}  // namespace vxdf1
