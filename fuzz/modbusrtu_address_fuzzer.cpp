// Feeds arbitrary bytes to the Modbus RTU address language: as the address
// buffer the editor hands to ValidatePlc, and as map data for ReBuildAddress
// and CompareMapStrings. The buffers are exactly as large as the contract
// says, so the address sanitizer sees any read or write past them. It traps
// when an accepted address does not come back from its map data and
// canonical text unchanged, or when the order is not antisymmetric.
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "modbusrtu/modbusdatatypes.h"
#include "modbusrtu/modbusdrivercalls.h"
#include "modbusrtu/modbusmapdata.h"

using namespace vxmodbus;

namespace {

void CheckAddressText(const std::uint8_t* data, std::size_t size)
{
    // Not NUL-terminated when the input fills the buffer.
    std::vector<char> address(VX_PLC_ADDRESS_MAX, '\0');
    std::memcpy(address.data(), data, std::min<std::size_t>(size, address.size()));
    std::vector<unsigned char> map(kMapBytes, 0);
    const int ioType = ValidateAddressBuffers(map.data(), address.data());
    if (ioType == VX_PLC_ADDRESS_INVALID)
        return;

    const std::optional<ModbusAddress> decoded = DecodeMapData(map.data(), kMapBytes);
    if (!decoded || CanonicalText(*decoded) != QString::fromUtf8(address.data()))
        __builtin_trap();
    std::vector<char> rebuilt(VX_PLC_ADDRESS_MAX, 'x');
    if (RebuildAddressBuffer(rebuilt.data(), map.data(), kMapBytes, "error") != 1
        || std::strcmp(rebuilt.data(), address.data()) != 0)
        __builtin_trap();
    // The canonical text validates to the same map data and stays as it is.
    std::vector<unsigned char> again(kMapBytes, 0);
    if (ValidateAddressBuffers(again.data(), rebuilt.data()) != ioType || again != map
        || std::strcmp(rebuilt.data(), address.data()) != 0)
        __builtin_trap();
    if (CompareMapData(map.data(), again.data()) != 0)
        __builtin_trap();
    for (int dataType = -1; dataType <= VX_PLC_TYPE_ASCII_STRING + 1; ++dataType)
        (void)IsDataTypeAllowed(*decoded, dataType, int(size));
}

void CheckMapData(const std::uint8_t* data, std::size_t size)
{
    const int length = int(std::min<std::size_t>(size, 2 * kMapBytes));
    const std::vector<unsigned char> map(data, data + length);
    std::vector<char> address(VX_PLC_ADDRESS_MAX, 'x');
    const int rebuilt = RebuildAddressBuffer(address.data(), map.data(), length, "bad");
    if (rebuilt == 1) {
        std::vector<unsigned char> again(kMapBytes, 0);
        if (ValidateAddressBuffers(again.data(), address.data()) == VX_PLC_ADDRESS_INVALID || again != map)
            __builtin_trap();
    } else if (std::strcmp(address.data(), "bad") != 0) {
        __builtin_trap();
    }
    if (size >= 2 * kMapBytes) {
        const int forward = CompareMapData(data, data + kMapBytes);
        const int backward = CompareMapData(data + kMapBytes, data);
        if ((forward < 0) != (backward > 0) || (forward == 0) != (backward == 0))
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckAddressText(data, size);
    CheckMapData(data, size);
    return 0;
}
