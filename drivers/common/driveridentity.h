#pragma once

#include <cstdint>

#include "drivers/api/plcdriverapi.h"

// How the editor's device tables and the marquee know a driver: what its
// PlcDetails export reports. Each driver declares one, as a constant.
namespace vxdriver {

struct DriverIdentity {
    const char* name = "";
    const char* description = "";
    std::uint8_t family = 0;
    std::uint8_t model = 0;
    std::uint8_t protocol = 0;  // 0 serial, 1 Ethernet, 2 option card
    const char* stem = "";      // of the marquee-side driver file
    const char* manufacturer = "";
    const char* title = "";     // caption of the address controls
    const char* helpText = "";  // the address syntax
    int mapBytes = 0;
    int discreteSize = 1;
    char revision = 'A';
    std::uint8_t subRevision = 1;

    constexpr bool Is(std::uint8_t otherFamily, std::uint8_t otherModel) const
    {
        return family == otherFamily && model == otherModel;
    }
};

// Clears details and fills them from identity, texts cut to their buffers;
// 0 for a null pointer, else 1.
int FillDetails(PlcDriverDetails* details, const DriverIdentity& identity);

}  // namespace vxdriver
