#include "controllogix/clxdrivercalls.h"

#include <cstring>

#include "common/drivertext.h"
#include "controllogix/clxattributes.h"
#include "controllogix/clxmapdata.h"

namespace clx {

int ClxDriverCalls::Validate(unsigned char* mapData, char* address, const char* atrPath)
{
    if (mapData == nullptr || address == nullptr || atrPath == nullptr)
        return VX_PLC_ADDRESS_INVALID;
    const ClxParseResult parsed = ClxAddress::Parse(vxdriver::TextOf(address, VX_PLC_ADDRESS_MAX));
    if (!parsed.address)
        return VX_PLC_ADDRESS_INVALID;
    const std::optional<ClxAttributes> attributes = ClxAttributes::Read(QString::fromUtf8(atrPath));
    if (!attributes || !attributes->Contains(parsed.address->StationId()))
        return VX_PLC_ADDRESS_INVALID;
    const ClxMapData::Bytes bytes = ClxMapData::Encode(*parsed.address);
    std::memcpy(mapData, bytes.data(), bytes.size());
    vxdriver::CopyText(address, VX_PLC_ADDRESS_MAX, parsed.address->Text());
    return VX_PLC_ADDRESS_READWRITE;
}

int ClxDriverCalls::ReBuild(char* address, const unsigned char* mapData, int mapLength, const char* errorText)
{
    if (address == nullptr)
        return 0;
    const std::optional<ClxAddress> decoded = ClxMapData::Decode(mapData, mapLength);
    if (!decoded) {
        vxdriver::CopyText(address, VX_PLC_ADDRESS_MAX, vxdriver::TextOf(errorText, VX_PLC_ADDRESS_MAX));
        return 0;
    }
    vxdriver::CopyText(address, VX_PLC_ADDRESS_MAX, decoded->Text());
    return 1;
}

int ClxDriverCalls::StationIds(const char* atrPath, std::int32_t* ids, int capacity)
{
    if (atrPath == nullptr || ids == nullptr || capacity <= 0)
        return 0;
    const std::optional<ClxAttributes> attributes = ClxAttributes::Read(QString::fromUtf8(atrPath));
    if (!attributes)
        return 0;
    int written = 0;
    for (const ClxPlc& plc : attributes->Plcs()) {
        if (written == capacity)
            break;
        ids[written++] = plc.stationId;
    }
    return written;
}

}  // namespace clx
