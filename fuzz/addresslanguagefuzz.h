#pragma once
// Drives one driver's address language with arbitrary bytes: as the address
// buffer the editor hands to ValidatePlc, and as map data for ReBuildAddress
// and CompareMapStrings. The buffers are exactly as large as the contract
// says, so the address sanitizer sees any read or write past them. It traps
// when an accepted address does not come back from its map data and
// canonical text unchanged, or when the order is not antisymmetric.
//
// L names the language's steps: kMapBytes, Validate, Decode, Text, Rebuild,
// Compare and IsDataTypeAllowed.
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "drivers/api/plcdriverapi.h"

namespace addressfuzz {

// The editor's address buffer: exactly VX_PLC_ADDRESS_MAX bytes, with a NUL
// only when the text is shorter.
inline std::unique_ptr<char[]> AddressBuffer(const std::uint8_t* data, std::size_t size)
{
    auto buffer = std::make_unique<char[]>(VX_PLC_ADDRESS_MAX);
    std::memcpy(buffer.get(), data, std::min<std::size_t>(size, VX_PLC_ADDRESS_MAX));
    if (size < VX_PLC_ADDRESS_MAX)
        buffer[size] = '\0';
    return buffer;
}

// Map data of exactly size bytes, so that a read beyond what was given is caught.
inline std::unique_ptr<unsigned char[]> ExactCopy(const std::uint8_t* data, std::size_t size)
{
    auto copy = std::make_unique<unsigned char[]>(size);
    std::memcpy(copy.get(), data, size);
    return copy;
}

template <typename L>
void CheckAddressText(const std::uint8_t* data, std::size_t size)
{
    // Not NUL-terminated when the input fills the buffer.
    std::vector<char> address(VX_PLC_ADDRESS_MAX, '\0');
    std::memcpy(address.data(), data, std::min<std::size_t>(size, address.size()));
    std::vector<unsigned char> map(L::kMapBytes, 0);
    const int ioType = L::Validate(map.data(), address.data());
    if (ioType == VX_PLC_ADDRESS_INVALID)
        return;

    const auto decoded = L::Decode(map.data(), L::kMapBytes);
    if (!decoded || L::Text(*decoded) != QString::fromUtf8(address.data()))
        __builtin_trap();
    std::vector<char> rebuilt(VX_PLC_ADDRESS_MAX, 'x');
    if (L::Rebuild(rebuilt.data(), map.data(), L::kMapBytes, "error") != 1
        || std::strcmp(rebuilt.data(), address.data()) != 0)
        __builtin_trap();
    // The canonical text validates to the same map data and stays as it is.
    std::vector<unsigned char> again(L::kMapBytes, 0);
    if (L::Validate(again.data(), rebuilt.data()) != ioType || again != map
        || std::strcmp(rebuilt.data(), address.data()) != 0)
        __builtin_trap();
    if (L::Compare(map.data(), again.data()) != 0)
        __builtin_trap();
    for (int dataType = -1; dataType <= VX_PLC_TYPE_ASCII_STRING + 1; ++dataType)
        (void)L::IsDataTypeAllowed(*decoded, dataType, int(size));
}

template <typename L>
void CheckMapData(const std::uint8_t* data, std::size_t size)
{
    const int length = int(std::min<std::size_t>(size, 2 * L::kMapBytes));
    const std::vector<unsigned char> map(data, data + length);
    std::vector<char> address(VX_PLC_ADDRESS_MAX, 'x');
    const int rebuilt = L::Rebuild(address.data(), map.data(), length, "bad");
    if (rebuilt == 1) {
        std::vector<unsigned char> again(L::kMapBytes, 0);
        if (L::Validate(again.data(), address.data()) == VX_PLC_ADDRESS_INVALID || again != map)
            __builtin_trap();
    } else if (std::strcmp(address.data(), "bad") != 0) {
        __builtin_trap();
    }
    if (size >= 2 * L::kMapBytes) {
        const int forward = L::Compare(data, data + L::kMapBytes);
        const int backward = L::Compare(data + L::kMapBytes, data);
        if ((forward < 0) != (backward > 0) || (forward == 0) != (backward == 0))
            __builtin_trap();
    }
}

template <typename L>
int Run(const std::uint8_t* data, std::size_t size)
{
    CheckAddressText<L>(data, size);
    CheckMapData<L>(data, size);
    return 0;
}

}  // namespace addressfuzz
