#pragma once

#include <cstdint>

// Identity of the QZEther Modbus TCP driver, shared by its plug-in and tests.
namespace qz {

inline constexpr std::uint8_t kFamily = 0x21;
inline constexpr std::uint8_t kModel = 0x01;
inline constexpr char kStem[] = "QZMTCP";
inline constexpr char kName[] = "QZEther Modbus TCP";
inline constexpr char kManufacturer[] = "QZEther";
inline constexpr std::uint8_t kProtocolOptionCard = 2;
inline constexpr std::uint8_t kAtrVersion = 1;

}  // namespace qz
