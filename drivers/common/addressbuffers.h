#pragma once

#include <cstring>
#include <optional>

#include "common/drivertext.h"
#include "drivers/api/plcdriverapi.h"

// The buffer handling every driver's ValidatePlc and ReBuildAddress share,
// over the driver's own address steps. Address buffers are VX_PLC_ADDRESS_MAX
// bytes, read no further than that; map buffers as long as encode's result.
namespace vxdriver {

// parse(QString) -> std::optional<Address>; access(const Address&) -> a
// VX_PLC_ADDRESS_* value, where VX_PLC_ADDRESS_INVALID refuses the address
// (for checks beyond the grammar, such as a station the project lacks);
// encode(const Address&) -> a byte container; text(const Address&) -> the
// canonical text. Both buffers stay untouched unless the address is accepted.
template <typename Parse, typename Access, typename Encode, typename Text>
int ValidateIntoBuffers(unsigned char* mapData, char* address, Parse parse, Access access, Encode encode, Text text)
{
    if (mapData == nullptr || address == nullptr)
        return VX_PLC_ADDRESS_INVALID;
    const auto parsed = parse(TextOf(address, VX_PLC_ADDRESS_MAX));
    if (!parsed)
        return VX_PLC_ADDRESS_INVALID;
    const int result = access(*parsed);
    if (result == VX_PLC_ADDRESS_INVALID)
        return VX_PLC_ADDRESS_INVALID;
    const auto bytes = encode(*parsed);
    std::memcpy(mapData, bytes.data(), bytes.size());
    CopyText(address, VX_PLC_ADDRESS_MAX, text(*parsed));
    return result;
}

// decode(mapData, mapLength) -> std::optional<Address>; text as above. Writes
// the canonical text and returns 1, or copies errorText (nothing for null)
// and returns 0 when the map data does not decode.
template <typename Decode, typename Text>
int RebuildIntoBuffer(char* address, const unsigned char* mapData, int mapLength, const char* errorText,
                      Decode decode, Text text)
{
    if (address == nullptr)
        return 0;
    const auto decoded = decode(mapData, mapLength);
    if (!decoded) {
        CopyText(address, VX_PLC_ADDRESS_MAX, TextOf(errorText, VX_PLC_ADDRESS_MAX));
        return 0;
    }
    CopyText(address, VX_PLC_ADDRESS_MAX, text(*decoded));
    return 1;
}

}  // namespace vxdriver
