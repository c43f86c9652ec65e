/*
 * Converts a parsed address to the 5-byte map data and back, and orders map data for the editor.
 * Decoding refuses bytes that name no known file type code or fail IsWellFormed, so only addresses
 * that pass that check come back.
 */
#include "df1/df1mapdata.h"

#include <tuple>

#include "common/mapdataorder.h"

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
    const auto key = [](const Df1Address& x) {
        // The file number leads so each file's tags stay together; a word uses -1 for its bit so
        // N7:0 sorts before N7:0/0.
        return std::tuple(int(x.file), int(x.type), int(x.element), int(x.subElement), x.HasBit() ? int(x.bit) : -1);
    };
    return vxdriver::CompareDecodedMapData(
        first, second, kMapBytes, [](const std::uint8_t* bytes) { return DecodeMapData(bytes, kMapBytes); },
        [&key](const Df1Address& a, const Df1Address& b) { return vxdriver::ThreeWay(key(a), key(b)); });
}

}  // namespace vxdf1
