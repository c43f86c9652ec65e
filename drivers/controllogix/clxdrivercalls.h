#pragma once

#include <cstdint>

// The buffer-level work behind the plug-in's address exports, kept with the
// address language so that it is tested without loading the plug-in. Buffers
// follow drivers/api/plcdriverapi.h: addresses VX_PLC_ADDRESS_MAX bytes, map data
// ClxMapData::kSize bytes.
namespace clx {

class ClxDriverCalls {
public:
    // Checks the address and that its station is in the attribute file; on
    // success writes the map data and the canonical address back.
    static int Validate(unsigned char* mapData, char* address, const char* atrPath);
    static int ReBuild(char* address, const unsigned char* mapData, int mapLength, const char* errorText);
    // Station ids of the attribute file, at most capacity; how many were written.
    static int StationIds(const char* atrPath, std::int32_t* ids, int capacity);
};

}  // namespace clx
