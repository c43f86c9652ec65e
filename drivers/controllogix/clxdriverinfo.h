#pragma once

#include <cstdint>

// Identity of the ControlLogix EtherNet/IP driver, shared by its plug-in and tests.
namespace clx {

inline constexpr std::uint8_t kFamily = 0x01;
inline constexpr std::uint8_t kModel = 0x20;
inline constexpr char kStem[] = "CLXENIP";
inline constexpr char kName[] = "Allen-Bradley ControlLogix EtherNet/IP";
inline constexpr char kManufacturer[] = "Allen-Bradley";
inline constexpr std::uint8_t kProtocolEthernet = 1;
inline constexpr std::uint8_t kAtrVersion = 1;

}  // namespace clx
