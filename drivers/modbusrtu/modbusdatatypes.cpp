/*
 * Sizes a tag's value in Modbus items for its address and data type. A result of 0 means the type
 * does not fit, and both IsDataTypeAllowed overloads reduce to that test.
 */
#include "modbusrtu/modbusdatatypes.h"

#include "drivers/api/plcdriverapi.h"

namespace vxmodbus {

namespace {

int RegistersForType(int dataType, int valueWidth)
{
    switch (dataType) {
    case VX_PLC_TYPE_SIGNED_INT_8:
    case VX_PLC_TYPE_UNSIGNED_INT_8:
    case VX_PLC_TYPE_BCD_INT_8:
    case VX_PLC_TYPE_SIGNED_INT_16:
    case VX_PLC_TYPE_UNSIGNED_INT_16:
    case VX_PLC_TYPE_BCD_INT_16:
        return 1;
    case VX_PLC_TYPE_SIGNED_INT_32:
    case VX_PLC_TYPE_UNSIGNED_INT_32:
    case VX_PLC_TYPE_BCD_INT_32:
    case VX_PLC_TYPE_FLOATING_PT_32:
        return 2;
    case VX_PLC_TYPE_ASCII_STRING:
        // Two characters per register, rounded up: width 5 gives 3 registers, and a width of 0 or
        // less gives 1.
        return valueWidth <= 0 ? 1 : (valueWidth + 1) / 2;
    default:
        return 0;
    }
}

}  // namespace

int ItemsFor(const ModbusAddress& address, int dataType, int valueWidth)
{
    if (!IsRegisterArea(address.area) || address.HasBit())
        return dataType == VX_PLC_TYPE_DISCRETE ? 1 : 0;
    const int registers = RegistersForType(dataType, valueWidth);
    // The value may not run past item 65536: a 32-bit tag at 465536 has offset 65535, and 65535 +
    // 2 exceeds 65536.
    if (registers == 0 || int(address.offset) + registers > kMaxItemNumber)
        return 0;
    return registers;
}

bool IsDataTypeAllowed(const ModbusAddress& address, int dataType, int valueWidth)
{
    return ItemsFor(address, dataType, valueWidth) > 0;
}

bool IsDataTypeAllowed(const QString& address, int dataType)
{
    const std::optional<ModbusAddress> parsed = ParseModbusAddress(address);
    return parsed && IsDataTypeAllowed(*parsed, dataType);
}

}  // namespace vxmodbus
