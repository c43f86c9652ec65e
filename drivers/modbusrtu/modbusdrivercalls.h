#pragma once

#include <cstdint>

#include "modbusrtu/modbuspollplan.h"
#include "modbusrtu/modbussettings.h"
#include "drivers/api/plcdriverapi.h"

// The driver's C exports on raw editor buffers, kept out of the plug-in so
// tests reach them without loading the library. Every function refuses null
// pointers and reads the address text no further than VX_PLC_ADDRESS_MAX.
namespace vxmodbus {

// Writes kMapBytes of map data and the canonical text back into address;
// returns a VX_PLC_ADDRESS_* value and leaves both buffers untouched when invalid.
int ValidateAddressBuffers(unsigned char* mapData, char* address);
// On failure copies errorText (or nothing) into address and returns 0.
int RebuildAddressBuffer(char* address, const unsigned char* mapData, int mapLength, const char* errorText);
// Adds the tag to the plan; 0 when the map data does not decode or the type does not fit.
int AddTagToPlan(ModbusPollPlan& plan, const unsigned char* mapData, int dataType, int valueWidth);
// Whether the address of the map data holds a value of dataType (valueWidth
// characters for ASCII_STRING); 0 also when the map data does not decode.
int IsMapDataTypeAllowed(const unsigned char* mapData, int dataType, int valueWidth);
// Station identifiers of the attribute file at atrPath (the slave address).
int PlcIdsOf(const char* atrPath, std::int32_t* ids, int capacity);

}  // namespace vxmodbus
