/*
 * Packs an address into 4 bytes of map data, unpacks it with the same checks the parser applies,
 * and orders map data by the decoded address.
 */
#include "modbusrtu/modbusmapdata.h"

#include <tuple>

#include "common/mapdataorder.h"

namespace vxmodbus {

ModbusMapData EncodeMapData(const ModbusAddress& address)
{
    // Offset 300 (item 301) becomes 0x2C then 0x01, and a missing bit stays 0xFF.
    return {std::uint8_t(address.area), std::uint8_t(address.offset & 0xFF), std::uint8_t(address.offset >> 8),
            address.bit};
}

std::optional<ModbusAddress> DecodeMapData(const std::uint8_t* bytes, int length)
{
    if (bytes == nullptr || length != kMapBytes || !IsAreaDigit(bytes[0]))
        return std::nullopt;
    ModbusAddress address;
    address.area = ModbusArea(bytes[0]);
    address.offset = std::uint16_t(bytes[1] | (bytes[2] << 8));
    address.bit = bytes[3];
    // Any offset 0-65535 decodes, matching items 1-65536. A bit is refused on coils and inputs,
    // and at 16 or above.
    if (address.HasBit() && (!IsRegisterArea(address.area) || address.bit >= kBitsPerRegister))
        return std::nullopt;
    return address;
}

int CompareMapData(const std::uint8_t* first, const std::uint8_t* second)
{
    // Missing map data sorts first.
    if (first == nullptr || second == nullptr)
        return int(first != nullptr) - int(second != nullptr);
    // No bit (0xFF) means the whole register, which comes before its bits.
    const auto key = [](const ModbusAddress& x) {
        // Using -1 for no bit puts 400001 before 400001.0.
        return std::tuple(int(x.area), int(x.offset), x.HasBit() ? int(x.bit) : -1);
    };
    return vxdriver::CompareDecodedMapData(
        first, second, kMapBytes, [](const std::uint8_t* bytes) { return DecodeMapData(bytes, kMapBytes); },
        [&key](const ModbusAddress& a, const ModbusAddress& b) { return vxdriver::ThreeWay(key(a), key(b)); });
}

}  // namespace vxmodbus
