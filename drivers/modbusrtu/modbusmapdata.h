#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "modbusrtu/modbusaddress.h"

// Map data of a Modbus tag, 4 bytes:
//   [0] area digit (0 coil, 1 discrete input, 3 input register, 4 holding register)
//   [1] offset low byte  } 0-based item number, little endian
//   [2] offset high byte }
//   [3] bit of the register 0-15, or 0xFF for none (always 0xFF for coils and inputs)
namespace vxmodbus {

constexpr int kMapBytes = 4;
using ModbusMapData = std::array<std::uint8_t, kMapBytes>;

ModbusMapData EncodeMapData(const ModbusAddress& address);
// None when the bytes do not describe an address ParseModbusAddress accepts.
std::optional<ModbusAddress> DecodeMapData(const std::uint8_t* bytes, int length);

// Area, then item number, then bit (the whole register before its bits);
// bytes that do not decode sort after those that do, byte by byte.
int CompareMapData(const std::uint8_t* first, const std::uint8_t* second);

}  // namespace vxmodbus
