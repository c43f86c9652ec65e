#include "modbusrtu/modbusmapdata.h"

#include <compare>
#include <cstring>
#include <tuple>

namespace vxmodbus {

ModbusMapData EncodeMapData(const ModbusAddress& address)
{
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
    if (address.HasBit() && (!IsRegisterArea(address.area) || address.bit >= kBitsPerRegister))
        return std::nullopt;
    return address;
}

int CompareMapData(const std::uint8_t* first, const std::uint8_t* second)
{
    // Missing map data sorts first.
    if (first == nullptr || second == nullptr)
        return int(first != nullptr) - int(second != nullptr);
    const std::optional<ModbusAddress> a = DecodeMapData(first, kMapBytes);
    const std::optional<ModbusAddress> b = DecodeMapData(second, kMapBytes);
    if (a && b) {
        // No bit (0xFF) means the whole register, which comes before its bits.
        const auto key = [](const ModbusAddress& x) {
            return std::tuple(int(x.area), int(x.offset), x.HasBit() ? int(x.bit) : -1);
        };
        const std::strong_ordering order = key(*a) <=> key(*b);
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    if (a || b)
        return a ? -1 : 1;
    const int bytes = std::memcmp(first, second, kMapBytes);
    return bytes < 0 ? -1 : bytes > 0 ? 1 : 0;
}

}  // namespace vxmodbus
