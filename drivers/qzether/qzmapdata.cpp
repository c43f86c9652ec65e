/*
 * Packs a QzAddress into the five map data bytes and back, and orders map data by decoded address.
 * Encode stores the offset low byte first and a negative bit as kNoBit, and Decode undoes both.
 */
#include "qzether/qzmapdata.h"

#include <tuple>

#include "common/mapdataorder.h"

namespace qz {

QzMapData::Bytes QzMapData::Encode(const QzAddress& address)
{
    return {address.NodeId(), address.Area(), std::uint8_t(address.Offset() & 0xFF), std::uint8_t(address.Offset() >> 8),
            address.Bit() < 0 ? kNoBit : std::uint8_t(address.Bit())};
}

std::optional<QzAddress> QzMapData::Decode(const unsigned char* data, int length)
{
    if (data == nullptr || length != kSize)
        return std::nullopt;
    const int bit = data[4] == kNoBit ? -1 : data[4];
    // Bytes {3, 4, 0x0A, 0x01, 0xFF} give node 3, area 4, offset 0x010A = 266 and bit -1.
    return QzAddress::FromParts(data[0], data[1], data[2] | (data[3] << 8), bit);
}

int QzMapData::Compare(const unsigned char* a, const unsigned char* b)
{
    const auto key = [](const QzAddress& address) {
        return std::make_tuple(address.NodeId(), address.Area(), address.Offset(), address.Bit());
    };
    // Both sides are decoded with Decode, and decoded pairs are compared as node, area, offset,
    // bit tuples.
    return vxdriver::CompareDecodedMapData(
        a, b, kSize, [](const unsigned char* bytes) { return Decode(bytes); },
        [&key](const QzAddress& x, const QzAddress& y) { return vxdriver::ThreeWay(key(x), key(y)); });
}

}  // namespace qz
