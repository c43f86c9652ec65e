#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "qzether/qzaddress.h"

// The 5 map data bytes of a QZEther tag:
//   [0]    node id 1..247
//   [1]    area: 0 coils, 1 discrete inputs, 3 input registers, 4 holding registers
//   [2..3] register number minus one, little endian
//   [4]    bit 0..15 (areas 3 and 4 only), 0xFF for the whole register or coil
namespace qz {

class QzMapData {
public:
    static constexpr int kSize = 5;
    static constexpr std::uint8_t kNoBit = 0xFF;

    using Bytes = std::array<std::uint8_t, kSize>;

    static Bytes Encode(const QzAddress& address);
    static std::optional<QzAddress> Decode(const unsigned char* data, int length = kSize);
    // Node, area, register, then bit with the whole register first; bytes
    // that do not decode sort after those that do.
    static int Compare(const unsigned char* a, const unsigned char* b);
};

}  // namespace qz
