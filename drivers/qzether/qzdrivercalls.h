#pragma once

#include <cstdint>
#include <functional>

// The buffer-level work behind the plug-in's address exports, kept with the
// address language so that it is tested without loading the plug-in. Buffers
// follow drivers/api/plcdriverapi.h: addresses VX_PLC_ADDRESS_MAX bytes, map data
// QzMapData::kSize bytes.
namespace qz {

class QzDriverCalls {
public:
    // Checks the address and that its node is configured; on success writes
    // the map data and the canonical address back and tells the access. A
    // plain Modbus reference without "node:" goes to defaultNode (0: refused),
    // so a serial Modbus project's tags carry over to the card.
    static int Validate(unsigned char* mapData, char* address, const std::function<bool(int nodeId)>& isConfigured,
                        int defaultNode = 0);
    static int ReBuild(char* address, const unsigned char* mapData, int mapLength, const char* errorText);
    // Node ids of the attribute file, at most capacity; how many were written.
    static int NodeIds(const char* atrPath, std::int32_t* ids, int capacity);
};

}  // namespace qz
