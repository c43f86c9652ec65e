/*
 * Buffer-level work behind the plug-in's address exports. Validate parses an address, requires its
 * station to be in the attribute file, and lets ValidateIntoBuffers write the map data and
 * canonical text. ReBuild turns map data back into address text through RebuildIntoBuffer.
 * StationIds copies the attribute file's station ids into the caller's array.
 */
#include "controllogix/clxdrivercalls.h"

#include "common/addressbuffers.h"
#include "common/idarray.h"
#include "controllogix/clxattributes.h"
#include "controllogix/clxmapdata.h"

namespace clx {

int ClxDriverCalls::Validate(unsigned char* mapData, char* address, const char* atrPath)
{
    // Without an attribute file no station can be confirmed, so every address is refused.
    if (atrPath == nullptr)
        return VX_PLC_ADDRESS_INVALID;
    // Every tag is read/write; an address is refused when its station is not in the project's list.
    const auto access = [atrPath](const ClxAddress& parsed) {
        // The attribute file is read again on each call of this lambda, so a PLC list changed on
        // disk is seen at once; an unreadable or malformed file refuses the address.
        const std::optional<ClxAttributes> attributes = ClxAttributes::Read(QString::fromUtf8(atrPath));
        return attributes && attributes->Contains(parsed.StationId()) ? VX_PLC_ADDRESS_READWRITE
                                                                      : VX_PLC_ADDRESS_INVALID;
    };
    return vxdriver::ValidateIntoBuffers(
        mapData, address, [](const QString& text) { return ClxAddress::Parse(text).address; }, access,
        [](const ClxAddress& parsed) { return ClxMapData::Encode(parsed); },
        [](const ClxAddress& parsed) { return parsed.Text(); });
}

int ClxDriverCalls::ReBuild(char* address, const unsigned char* mapData, int mapLength, const char* errorText)
{
    return vxdriver::RebuildIntoBuffer(
        address, mapData, mapLength, errorText,
        [](const unsigned char* bytes, int length) { return ClxMapData::Decode(bytes, length); },
        [](const ClxAddress& decoded) { return decoded.Text(); });
}

int ClxDriverCalls::StationIds(const char* atrPath, std::int32_t* ids, int capacity)
{
    if (atrPath == nullptr || ids == nullptr || capacity <= 0)
        return 0;
    const std::optional<ClxAttributes> attributes = ClxAttributes::Read(QString::fromUtf8(atrPath));
    if (!attributes)
        return 0;
    // The ids are passed on in the order the PLCs were added to the file.
    return vxdriver::FillIdArray(attributes->Plcs(), [](const ClxPlc& plc) { return plc.stationId; }, ids, capacity);
}

}  // namespace clx
