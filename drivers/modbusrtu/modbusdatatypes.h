#pragma once

#include <QString>

#include "modbusrtu/modbusaddress.h"

// Which tag data types (editor numbering, VX_PLC_TYPE_*) an address can hold.
// ValidatePlc has no data type, so the check is made here: FormConfigAttributes
// refuses a mismatch, and the host may call it when a tag is saved.
//   coils, discrete inputs, register bits: DISCRETE only;
//   a register: 8- and 16-bit types in one register; 32-bit types and float
//   in two (so the next register must exist); ASCII_STRING two characters per
//   register (valueWidth characters, at least one register).
namespace vxmodbus {

// Registers (or coils/inputs) the value occupies; 0 when the type does not fit the address.
int ItemsFor(const ModbusAddress& address, int dataType, int valueWidth = 0);
bool IsDataTypeAllowed(const ModbusAddress& address, int dataType, int valueWidth = 0);
// False also when the address does not parse.
bool IsDataTypeAllowed(const QString& address, int dataType);

}  // namespace vxmodbus
