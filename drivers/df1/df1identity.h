#pragma once

#include <cstdint>

// How the editor's device tables and the marquee know this driver.
namespace vxdf1 {

constexpr std::uint8_t kFamily = 0x01;
constexpr std::uint8_t kModel = 0x01;
constexpr char kDriverName[] = "Allen-Bradley DF1 (SLC 500 / MicroLogix)";
constexpr char kManufacturer[] = "Allen-Bradley";
constexpr char kDriverStem[] = "ABDF1";

}  // namespace vxdf1
