#pragma once

#include <cstdint>

// How the editor's device tables and the marquee know this driver.
namespace vxmodbus {

constexpr std::uint8_t kFamily = 0x10;
constexpr std::uint8_t kModel = 0x01;
constexpr char kDriverName[] = "Modbus RTU";
constexpr char kManufacturer[] = "Modicon";
constexpr char kDriverStem[] = "MODRTU";

}  // namespace vxmodbus
