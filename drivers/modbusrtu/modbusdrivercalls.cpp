#include "modbusrtu/modbusdrivercalls.h"

#include <cstring>

#include "common/drivertext.h"
#include "modbusrtu/modbusdatatypes.h"
#include "modbusrtu/modbusidentity.h"
#include "modbusrtu/modbusmapdata.h"

namespace vxmodbus {

int ValidateAddressBuffers(unsigned char* mapData, char* address)
{
    if (mapData == nullptr || address == nullptr)
        return VX_PLC_ADDRESS_INVALID;
    const std::optional<ModbusAddress> parsed = ParseModbusAddress(vxdriver::TextOf(address, VX_PLC_ADDRESS_MAX));
    if (!parsed)
        return VX_PLC_ADDRESS_INVALID;
    const ModbusMapData bytes = EncodeMapData(*parsed);
    std::memcpy(mapData, bytes.data(), bytes.size());
    vxdriver::CopyText(address, VX_PLC_ADDRESS_MAX, CanonicalText(*parsed));
    return IsWritable(*parsed) ? VX_PLC_ADDRESS_READWRITE : VX_PLC_ADDRESS_READONLY;
}

int RebuildAddressBuffer(char* address, const unsigned char* mapData, int mapLength, const char* errorText)
{
    if (address == nullptr)
        return 0;
    const std::optional<ModbusAddress> decoded = DecodeMapData(mapData, mapLength);
    if (!decoded) {
        vxdriver::CopyText(address, VX_PLC_ADDRESS_MAX, vxdriver::TextOf(errorText, VX_PLC_ADDRESS_MAX));
        return 0;
    }
    vxdriver::CopyText(address, VX_PLC_ADDRESS_MAX, CanonicalText(*decoded));
    return 1;
}

int AddTagToPlan(ModbusPollPlan& plan, const unsigned char* mapData, int dataType, int valueWidth)
{
    const std::optional<ModbusAddress> decoded = DecodeMapData(mapData, kMapBytes);
    if (!decoded)
        return 0;
    const int items = ItemsFor(*decoded, dataType, valueWidth);
    if (items == 0)
        return 0;
    plan.Add(*decoded, items);
    return 1;
}

const char* AddressHelpText()
{
    return "Modbus RTU addresses, 5-digit (40001) or 6-digit (400001) form:\n"
           "0xxxxx coils (read/write), 1xxxxx discrete inputs (read only),\n"
           "3xxxxx input registers (read only), 4xxxxx holding registers (read/write).\n"
           "Numbers 1-9999 in the 5-digit form, 1-65536 in the 6-digit form.\n"
           "A bit of a register: 400001.3 (bits 0-15). Addresses are shown in the 6-digit form.\n"
           "32-bit and float tags use the register and the next one.";
}

int FillDriverDetails(PlcDriverDetails* details)
{
    if (details == nullptr)
        return 0;
    *details = PlcDriverDetails{};
    vxdriver::CopyText(details->name, VX_PLC_NAME_MAX, QByteArray(kDriverName));
    vxdriver::CopyText(details->description, VX_PLC_TEXT_MAX,
                       QByteArrayLiteral("Modbus RTU master on a serial line: coils, inputs and registers"));
    details->family = kFamily;
    details->model = kModel;
    details->protocol = 0;
    vxdriver::CopyText(details->fileName, VX_PLC_NAME_MAX, QByteArray(kDriverStem));
    vxdriver::CopyText(details->manufacturer, VX_PLC_NAME_MAX, QByteArray(kManufacturer));
    vxdriver::CopyText(details->title, VX_PLC_TEXT_MAX, QByteArrayLiteral("Modbus RTU Address"));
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
    const std::optional<ModbusSettings> settings = ReadSettingsFile(vxdriver::TextOf(atrPath, 4096));
    if (!settings)
        return 0;
    ids[0] = settings->slaveAddress;
    return 1;
}

}  // namespace vxmodbus
