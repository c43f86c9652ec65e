#include "df1/df1mapdata.h"

#include <compare>
#include <cstring>
#include <tuple>

namespace vxdf1 {

Df1MapData EncodeMapData(const Df1Address& address)
{
    return {std::uint8_t(address.type), address.file, address.element, address.subElement, address.bit};
}

std::optional<Df1Address> DecodeMapData(const std::uint8_t* bytes, int length)
{
    if (bytes == nullptr || length != kMapBytes || !InfoForCode(bytes[0]))
        return std::nullopt;
    const Df1Address address{FileType(bytes[0]), bytes[1], bytes[2], bytes[3], bytes[4]};
    if (!IsWellFormed(address))
        return std::nullopt;
    return address;
}

int CompareMapData(const std::uint8_t* first, const std::uint8_t* second)
{
    // Missing map data sorts first.
    if (first == nullptr || second == nullptr)
        return int(first != nullptr) - int(second != nullptr);
    const std::optional<Df1Address> a = DecodeMapData(first, kMapBytes);
    const std::optional<Df1Address> b = DecodeMapData(second, kMapBytes);
    if (a && b) {
        const auto key = [](const Df1Address& x) {
            return std::tuple(int(x.file), int(x.type), int(x.element), int(x.subElement),
                              x.HasBit() ? int(x.bit) : -1);
        };
        const std::strong_ordering order = key(*a) <=> key(*b);
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    if (a || b)
        return a ? -1 : 1;
    const int bytes = std::memcmp(first, second, kMapBytes);
    return bytes < 0 ? -1 : bytes > 0 ? 1 : 0;
}

}  // namespace vxdf1
