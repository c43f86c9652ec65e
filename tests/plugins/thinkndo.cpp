// A driver that calls itself a Think-n-Do PLC, for the start-up dialog's map
// file field; it takes no address at all.
#include <cstring>

#include "drivers/api/plcdriverapi.h"

#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

TEST_EXPORT const char* Plc_Name()
{
    return "Think and Do Live";
}

TEST_EXPORT int PlcDetails(PlcDriverDetails* details)
{
    if (details == nullptr)
        return 0;
    std::memset(details, 0, sizeof *details);
    std::strcpy(details->name, Plc_Name());
    std::strcpy(details->manufacturer, "Think & Do");
    std::strcpy(details->fileName, "TNDLIVE");
    details->family = 0x30;
    details->model = 0x01;
    details->attributes[VX_PLC_ATTR_MAP_BYTES] = 4;
    details->attributes[VX_PLC_ATTR_DISCRETE_SIZE] = 1;
    details->attributes[VX_PLC_ATTR_FLAGS] = VX_PLC_FLAG_THINK_N_DO_MAP;
    details->revision = 'A';
    details->subRevision = 1;
    return 1;
}
