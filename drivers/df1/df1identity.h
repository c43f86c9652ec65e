/*
 * Declares the constant identity record the editor and the marquee use to recognise this driver:
 * its names, family and model codes, address help text, map data size and revision. Its mapBytes
 * is taken from kMapBytes, so the record and the map data format cannot disagree on the size.
 */
#pragma once

#include "common/driveridentity.h"
#include "df1/df1mapdata.h"

// How the editor's device tables and the marquee know this driver.
namespace vxdf1 {

inline constexpr vxdriver::DriverIdentity kIdentity{
    .name = "Allen-Bradley DF1 (SLC 500 / MicroLogix)",
    .description = "DF1 serial link to SLC 500 and MicroLogix data tables",
    .family = 0x01,
    .model = 0x01,
    .protocol = 0,
    .stem = "ABDF1",
    .manufacturer = "Allen-Bradley",
    .title = "Allen-Bradley DF1 Address",
    .helpText = "SLC 500 / MicroLogix data table addresses (f file 3-255, e element 0-255):\n"
        "O:e I:e S:e, Bf:e Nf:e Lf:e, with /b for a bit (0-15, L 0-31): N7:0/3, O:0/1.\n"
        "Bf/b: bit b of the whole bit file (B3/16 is B3:1/0).\n"
        "Tf:e.ACC .PRE .EN .TT .DN   Cf:e.ACC .PRE .CU .CD .DN .OV .UN\n"
        "Rf:e.LEN .POS .EN .DN .ER ...   Ff:e float, STf:e string, Af:e ASCII.\n"
        "I: and S: are read only, as are timer, counter and control status bits.",
    .mapBytes = kMapBytes,
    .discreteSize = 1,
    .revision = 'A',
    .subRevision = 1,
};

}  // namespace vxdf1
