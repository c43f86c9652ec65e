/*
 * Holds the single constant by which the editor's device tables and the marquee identify this
 * driver: its names, family and model codes, file stem and help text.
 */
#pragma once

#include "common/driveridentity.h"
#include "modbusrtu/modbusmapdata.h"

// How the editor's device tables and the marquee know this driver.
namespace vxmodbus {

// mapBytes is tied to kMapBytes so that the declared map size follows the map data layout. The
// help text repeats the parser's ranges.
inline constexpr vxdriver::DriverIdentity kIdentity{
    .name = "Modbus RTU",
    .description = "Modbus RTU master on a serial line: coils, inputs and registers",
    .family = 0x10,
    .model = 0x01,
    .protocol = 0,
    .stem = "MODRTU",
    .manufacturer = "Modicon",
    .title = "Modbus RTU Address",
    .helpText = "Modbus RTU addresses, 5-digit (40001) or 6-digit (400001) form:\n"
        "0xxxxx coils (read/write), 1xxxxx discrete inputs (read only),\n"
        "3xxxxx input registers (read only), 4xxxxx holding registers (read/write).\n"
        "Numbers 1-9999 in the 5-digit form, 1-65536 in the 6-digit form.\n"
        "A bit of a register: 400001.3 (bits 0-15). Addresses are shown in the 6-digit form.\n"
        "32-bit and float tags use the register and the next one.",
    .mapBytes = kMapBytes,
    .discreteSize = 1,
    .revision = 'A',
    .subRevision = 1,
};

}  // namespace vxmodbus
