/*
 * Adapts the DF1 address functions to the raw buffers the plug-in's C exports receive. Validation
 * hands the shared buffer helper callbacks to parse, classify as read/write or read only, encode
 * map data and render canonical text; rebuilding hands it decode and render. Tag registration and
 * the data type check decode the fixed 5-byte map data and size the tag with ElementsFor.
 */
#include "df1/df1drivercalls.h"

#include "common/addressbuffers.h"
#include "common/drivertext.h"
#include "df1/df1datatypes.h"
#include "df1/df1identity.h"
#include "df1/df1mapdata.h"

namespace vxdf1 {

int ValidateAddressBuffers(unsigned char* mapData, char* address)
{
    return vxdriver::ValidateIntoBuffers(
        mapData, address, [](const QString& text) { return ParseDf1Address(text); },
        [](const Df1Address& parsed) { return IsWritable(parsed) ? VX_PLC_ADDRESS_READWRITE : VX_PLC_ADDRESS_READONLY; },
        [](const Df1Address& parsed) { return EncodeMapData(parsed); },
        [](const Df1Address& parsed) { return CanonicalText(parsed); });
}

int RebuildAddressBuffer(char* address, const unsigned char* mapData, int mapLength, const char* errorText)
{
    return vxdriver::RebuildIntoBuffer(
        address, mapData, mapLength, errorText,
        [](const unsigned char* bytes, int length) { return DecodeMapData(bytes, length); },
        [](const Df1Address& decoded) { return CanonicalText(decoded); });
}

int AddTagToPlan(Df1PollPlan& plan, const unsigned char* mapData, int dataType, int valueWidth)
{
    const std::optional<Df1Address> decoded = DecodeMapData(mapData, kMapBytes);
    if (!decoded)
        return 0;
    // A data type that does not fit the address adds nothing to the plan and returns 0, so the
    // mismatch is refused as the tag file is written.
    const int elements = ElementsFor(*decoded, dataType, valueWidth);
    if (elements == 0)
        return 0;
    plan.Add(*decoded, elements);
    return 1;
}

int IsMapDataTypeAllowed(const unsigned char* mapData, int dataType, int valueWidth)
{
    const std::optional<Df1Address> decoded = DecodeMapData(mapData, kMapBytes);
    return decoded && ElementsFor(*decoded, dataType, valueWidth) != 0 ? 1 : 0;
}

int PlcIdsOf(const char* atrPath, std::int32_t* ids, int capacity)
{
    if (atrPath == nullptr || ids == nullptr || capacity < 1)
        return 0;
    // The attribute file describes one link, so the single PLC id is the processor's station
    // address from it; an unreadable or foreign file yields no ids.
    const std::optional<Df1Settings> settings = ReadSettingsFile(vxdriver::TextOf(atrPath, 4096));
    if (!settings)
        return 0;
    ids[0] = settings->stationAddress;
    return 1;
}

}  // namespace vxdf1
