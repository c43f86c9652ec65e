#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "controllogix/clxaddress.h"

// The 64 map data bytes of a ControlLogix tag:
//   [0]     station identifier, 1..255
//   [1]     flags: bit 0 program scope ("Program:" is not stored), bit 1 the
//           last numeric member is a bit number; other bits 0
//   [2]     symbol count n of the packed name, 1..81
//   [3..63] n 6-bit symbols packed most significant bit first, then zeros
// Symbols: 0 '.', 1..10 '0'..'9', 11..36 'A'..'Z', 37..62 'a'..'z', 63 '_'.
// The name is stored without "Program:" and with '[' and ',' written as '.'
// and ']' left out: "Line[2,3].Count" is stored as "Line.2.3.Count". A run of
// numbers after an identifier is its index list, except the last number of
// the name when flag bit 1 is set.
namespace clx {

class ClxMapData {
public:
    static constexpr int kSize = 64;
    static constexpr int kHeaderSize = 3;
    static constexpr int kMaxSymbols = (kSize - kHeaderSize) * 8 / 6;
    static constexpr std::uint8_t kProgramScopeFlag = 0x01;
    static constexpr std::uint8_t kBitFlag = 0x02;

    using Bytes = std::array<std::uint8_t, kSize>;

    static int SymbolCount(const ClxAddress& address);
    // The address must have come from ClxAddress::Parse.
    static Bytes Encode(const ClxAddress& address);
    // None unless the bytes are exactly what Encode writes for some address.
    static std::optional<ClxAddress> Decode(const unsigned char* data, int length = kSize);
    // Station, then name case-insensitively with numbers in numeric order;
    // bytes that do not decode sort after those that do.
    static int Compare(const unsigned char* a, const unsigned char* b);
};

}  // namespace clx
