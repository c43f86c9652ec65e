#include "qzether/qzmapdata.h"

#include <cstring>
#include <tuple>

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
    return QzAddress::FromParts(data[0], data[1], data[2] | (data[3] << 8), bit);
}

int QzMapData::Compare(const unsigned char* a, const unsigned char* b)
{
    const std::optional<QzAddress> x = Decode(a);
    const std::optional<QzAddress> y = Decode(b);
    if (!x || !y) {
        if (x || y)
            return x ? -1 : 1;
        if (a == nullptr || b == nullptr)
            return (a != nullptr) - (b != nullptr);
        const int order = std::memcmp(a, b, kSize);
        return (order > 0) - (order < 0);
    }
    const auto key = [](const QzAddress& address) {
        return std::make_tuple(address.NodeId(), address.Area(), address.Offset(), address.Bit());
    };
    return key(*x) < key(*y) ? -1 : key(*y) < key(*x) ? 1 : 0;
}

}  // namespace qz
