#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The five LED font tables, one after another in size order '0' to '4'; built
// from messages/fonts/*.txt at build time.
inline constexpr std::size_t kLedFontTableBytes = 25004;
extern const std::array<std::uint8_t, kLedFontTableBytes> kLedFontTables;
