/*
 * Binds the address language to the shared buffer helpers and to the poll plan. Validation and
 * rebuilding hand their parse, access, encode and decode steps to vxdriver. The plan and the type
 * checks decode map data and size the value with ItemsFor.
 */
#include "modbusrtu/modbusdrivercalls.h"

#include "common/addressbuffers.h"
#include "common/drivertext.h"
#include "modbusrtu/modbusdatatypes.h"
#include "modbusrtu/modbusidentity.h"
#include "modbusrtu/modbusmapdata.h"

namespace vxmodbus {

int ValidateAddressBuffers(unsigned char* mapData, char* address)
{
    // Coils and holding registers report read/write; the other areas report read-only.
    return vxdriver::ValidateIntoBuffers(
        mapData, address, [](const QString& text) { return ParseModbusAddress(text); },
        [](const ModbusAddress& parsed) { return IsWritable(parsed) ? VX_PLC_ADDRESS_READWRITE : VX_PLC_ADDRESS_READONLY; },
        [](const ModbusAddress& parsed) { return EncodeMapData(parsed); },
        [](const ModbusAddress& parsed) { return CanonicalText(parsed); });
}

int RebuildAddressBuffer(char* address, const unsigned char* mapData, int mapLength, const char* errorText)
{
    return vxdriver::RebuildIntoBuffer(
        address, mapData, mapLength, errorText,
        [](const unsigned char* bytes, int length) { return DecodeMapData(bytes, length); },
        [](const ModbusAddress& decoded) { return CanonicalText(decoded); });
}

int AddTagToPlan(ModbusPollPlan& plan, const unsigned char* mapData, int dataType, int valueWidth)
{
    // Exactly kMapBytes are read. A null pointer makes DecodeMapData return none.
    const std::optional<ModbusAddress> decoded = DecodeMapData(mapData, kMapBytes);
    if (!decoded)
        return 0;
    const int items = ItemsFor(*decoded, dataType, valueWidth);
    if (items == 0)
        return 0;
    // Every item the value spans is marked, so a 32-bit tag polls both of its registers.
    plan.Add(*decoded, items);
    return 1;
}

int IsMapDataTypeAllowed(const unsigned char* mapData, int dataType, int valueWidth)
{
    const std::optional<ModbusAddress> decoded = DecodeMapData(mapData, kMapBytes);
    return decoded && ItemsFor(*decoded, dataType, valueWidth) != 0 ? 1 : 0;
}

int PlcIdsOf(const char* atrPath, std::int32_t* ids, int capacity)
{
    if (atrPath == nullptr || ids == nullptr || capacity < 1)
        return 0;
    const std::optional<ModbusSettings> settings = ReadSettingsFile(vxdriver::TextOf(atrPath, 4096));
    if (!settings)
        return 0;
    // The slave address is the only station identifier, so at most one entry is written and that
    // count is returned.
    ids[0] = settings->slaveAddress;
    return 1;
}

}  // namespace vxmodbus
