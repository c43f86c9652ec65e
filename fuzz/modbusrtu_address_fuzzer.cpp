// Fuzzes the Modbus RTU address language through the driver's buffer calls.
#include <cstddef>
#include <cstdint>

#include "addresslanguagefuzz.h"
#include "modbusrtu/modbusdatatypes.h"
#include "modbusrtu/modbusdrivercalls.h"
#include "modbusrtu/modbusmapdata.h"

namespace {

// Puts the Modbus RTU driver's address calls under one type as static members, so the shared
// addressfuzz::Run template can take this language as its argument; it mirrors the DF1 struct call
// for call.
struct Language {
    static constexpr int kMapBytes = vxmodbus::kMapBytes;
    static int Validate(unsigned char* map, char* address) { return vxmodbus::ValidateAddressBuffers(map, address); }
    // auto keeps whatever type the Modbus decoder returns, so this struct never has to name it.
    static auto Decode(const unsigned char* map, int length) { return vxmodbus::DecodeMapData(map, length); }
    static QString Text(const vxmodbus::ModbusAddress& address) { return vxmodbus::CanonicalText(address); }
    static int Rebuild(char* address, const unsigned char* map, int length, const char* error)
    {
        return vxmodbus::RebuildAddressBuffer(address, map, length, error);
    }
    static int Compare(const unsigned char* a, const unsigned char* b) { return vxmodbus::CompareMapData(a, b); }
    static bool IsDataTypeAllowed(const vxmodbus::ModbusAddress& address, int dataType, int width)
    {
        return vxmodbus::IsDataTypeAllowed(address, dataType, width);
    }
};

}  // namespace

// Each input goes whole to the shared runner; only the template argument differs from the DF1
// fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return addressfuzz::Run<Language>(data, size);
}
