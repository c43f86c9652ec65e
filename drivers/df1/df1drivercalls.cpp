#include "df1/df1drivercalls.h"

#include <cstring>

#include "common/drivertext.h"
#include "df1/df1datatypes.h"
#include "df1/df1identity.h"
#include "df1/df1mapdata.h"

namespace vxdf1 {

int ValidateAddressBuffers(unsigned char* mapData, char* address)
{
    if (mapData == nullptr || address == nullptr)
        return VX_PLC_ADDRESS_INVALID;
    const std::optional<Df1Address> parsed = ParseDf1Address(vxdriver::TextOf(address, VX_PLC_ADDRESS_MAX));
    if (!parsed)
        return VX_PLC_ADDRESS_INVALID;
    const Df1MapData bytes = EncodeMapData(*parsed);
    std::memcpy(mapData, bytes.data(), bytes.size());
    vxdriver::CopyText(address, VX_PLC_ADDRESS_MAX, CanonicalText(*parsed));
    return IsWritable(*parsed) ? VX_PLC_ADDRESS_READWRITE : VX_PLC_ADDRESS_READONLY;
}

int RebuildAddressBuffer(char* address, const unsigned char* mapData, int mapLength, const char* errorText)
{
    if (address == nullptr)
        return 0;
    const std::optional<Df1Address> decoded = DecodeMapData(mapData, mapLength);
    if (!decoded) {
        vxdriver::CopyText(address, VX_PLC_ADDRESS_MAX, vxdriver::TextOf(errorText, VX_PLC_ADDRESS_MAX));
        return 0;
    }
    vxdriver::CopyText(address, VX_PLC_ADDRESS_MAX, CanonicalText(*decoded));
    return 1;
}

int AddTagToPlan(Df1PollPlan& plan, const unsigned char* mapData, int dataType, int valueWidth)
{
    const std::optional<Df1Address> decoded = DecodeMapData(mapData, kMapBytes);
    if (!decoded)
        return 0;
    const int elements = ElementsFor(*decoded, dataType, valueWidth);
    if (elements == 0)
        return 0;
    plan.Add(*decoded, elements);
    return 1;
}

const char* AddressHelpText()
{
    return "SLC 500 / MicroLogix data table addresses (f file 3-255, e element 0-255):\n"
           "O:e I:e S:e, Bf:e Nf:e Lf:e, with /b for a bit (0-15, L 0-31): N7:0/3, O:0/1.\n"
           "Bf/b: bit b of the whole bit file (B3/16 is B3:1/0).\n"
           "Tf:e.ACC .PRE .EN .TT .DN   Cf:e.ACC .PRE .CU .CD .DN .OV .UN\n"
           "Rf:e.LEN .POS .EN .DN .ER ...   Ff:e float, STf:e string, Af:e ASCII.\n"
           "I: and S: are read only, as are timer, counter and control status bits.";
}

int FillDriverDetails(PlcDriverDetails* details)
{
    if (details == nullptr)
        return 0;
    *details = PlcDriverDetails{};
    vxdriver::CopyText(details->name, VX_PLC_NAME_MAX, QByteArray(kDriverName));
    vxdriver::CopyText(details->description, VX_PLC_TEXT_MAX,
                       QByteArrayLiteral("DF1 serial link to SLC 500 and MicroLogix data tables"));
    details->family = kFamily;
    details->model = kModel;
    details->protocol = 0;
    vxdriver::CopyText(details->fileName, VX_PLC_NAME_MAX, QByteArray(kDriverStem));
    vxdriver::CopyText(details->manufacturer, VX_PLC_NAME_MAX, QByteArray(kManufacturer));
    vxdriver::CopyText(details->title, VX_PLC_TEXT_MAX, QByteArrayLiteral("Allen-Bradley DF1 Address"));
    vxdriver::CopyText(details->helpText, VX_PLC_HELP_MAX, QByteArray(AddressHelpText()));
    details->attributes[VX_PLC_ATTR_MAP_BYTES] = kMapBytes;
    details->attributes[VX_PLC_ATTR_DISCRETE_SIZE] = 1;
    details->revision = 'A';
    details->subRevision = 1;
    return 1;
}

bool IsOwnDriver(std::uint8_t family, std::uint8_t model)
{
    return family == kFamily && model == kModel;
}

int PlcIdsOf(const char* atrPath, std::int32_t* ids, int capacity)
{
    if (atrPath == nullptr || ids == nullptr || capacity < 1)
        return 0;
    const std::optional<Df1Settings> settings = ReadSettingsFile(vxdriver::TextOf(atrPath, 4096));
    if (!settings)
        return 0;
    ids[0] = settings->stationAddress;
    return 1;
}

}  // namespace vxdf1
