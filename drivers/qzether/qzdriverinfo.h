#pragma once

#include <cstdint>

#include "common/driveridentity.h"
#include "qzether/qzmapdata.h"

// Identity of the QZEther Modbus TCP driver, shared by its plug-in and tests.
namespace qz {

inline constexpr vxdriver::DriverIdentity kIdentity{
    .name = "QZEther Modbus TCP",
    .description = "Modbus TCP servers reached through the QZEther option card",
    .family = 0x21,
    .model = 0x01,
    .protocol = 2,
    .stem = "QZMTCP",
    .manufacturer = "QZEther",
    .title = "QZEther Modbus address",
    .helpText = "Address: node:register, where node is a QZEther node id (1-247) from the card's configuration and "
        "register a Modbus reference of 5 or 6 digits:\n"
        "0xxxx coils (read/write), 1xxxx discrete inputs (read only),\n"
        "3xxxx input registers (read only), 4xxxx holding registers (read/write).\n"
        "A bit of a register: 1:40001.3 (bit 0-15).\n"
        "Examples: 1:40001, 2:00017, 1:30010.15, 3:365536",
    .mapBytes = QzMapData::kSize,
    .discreteSize = 1,
    .revision = 'A',
    .subRevision = 1,
};

// Format version of the attribute file body.
inline constexpr std::uint8_t kAtrVersion = 1;

}  // namespace qz
