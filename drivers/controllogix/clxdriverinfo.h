/*
 * Constants that identify the ControlLogix driver to the shared driver code: a DriverIdentity with
 * its names, family and model codes, file stem, help text and map data size, plus the version byte
 * of the attribute file body. ClxAttributes passes both to the shared attribute-file helpers when
 * writing and reading.
 */
#pragma once

#include <cstdint>

#include "common/driveridentity.h"
#include "controllogix/clxmapdata.h"

// Identity of the ControlLogix EtherNet/IP driver, shared by its plug-in and tests.
namespace clx {

// kIdentity and kAtrVersion go to AtrFileFor when writing and ReadAtrBody when reading, so both
// sides use the same values. mapBytes follows ClxMapData::kSize. The help text repeats the rules
// of ClxAddress::Parse and must change with them.
inline constexpr vxdriver::DriverIdentity kIdentity{
    .name = "Allen-Bradley ControlLogix EtherNet/IP",
    .description = "ControlLogix and CompactLogix controllers, symbolic tags over EtherNet/IP",
    .family = 0x01,
    .model = 0x20,
    .protocol = 1,
    .stem = "CLXENIP",
    .manufacturer = "Allen-Bradley",
    .title = "ControlLogix tag",
    .helpText = "Address: id>TagName, where id is the station identifier of a PLC in the project's "
        "PLC list (1-255) and TagName a Logix tag.\n"
        "Controller scope: 1>Motor_Speed\n"
        "Program scope: 1>Program:MainProgram.Fill_Level\n"
        "Array elements (up to 3 dimensions): 1>Recipe[3], 1>Grid[2,5]\n"
        "Structure members: 1>Tank.Level, 1>Line[2].Station.Count\n"
        "Bit of an integer (0-31, last): 1>Status.5\n"
        "Names start with a letter or '_', hold letters, digits and single '_', do not end "
        "with '_' and have at most 40 characters between dots.",
    .mapBytes = ClxMapData::kSize,
    .discreteSize = 1,
    .revision = 'A',
    .subRevision = 1,
};

// Format version of the attribute file body.
inline constexpr std::uint8_t kAtrVersion = 1;

}  // namespace clx
