#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "df1/df1address.h"

// Map data of a DF1 tag, 5 bytes:
//   [0] file type code (0x8B O, 0x8C I, 0x84 S, 0x85 B, 0x86 T, 0x87 C,
//       0x88 R, 0x89 N, 0x8A F, 0x8D ST, 0x91 L, 0x8E A)
//   [1] file number (0, 1, 2 for O, I, S; else 3-255)
//   [2] element 0-255
//   [3] sub-element: 1 PRE/LEN, 2 ACC/POS of timers, counters, controls; else 0
//   [4] bit 0-15 (0-31 for L), 0xFF for a word; timer/counter/control status
//       bits are bits of sub-element 0 (EN 15, TT/CD/EU 14, DN 13 ...)
namespace vxdf1 {

constexpr int kMapBytes = 5;
using Df1MapData = std::array<std::uint8_t, kMapBytes>;

Df1MapData EncodeMapData(const Df1Address& address);
// None when the bytes do not describe an address ParseDf1Address accepts.
std::optional<Df1Address> DecodeMapData(const std::uint8_t* bytes, int length);

// File number, then file type, element, sub-element and bit (the word before
// its bits); bytes that do not decode sort after those that do, byte by byte.
int CompareMapData(const std::uint8_t* first, const std::uint8_t* second);

}  // namespace vxdf1
