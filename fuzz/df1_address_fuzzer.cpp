// Fuzzes the DF1 data table address language through the driver's buffer calls.
#include <cstddef>
#include <cstdint>

#include "addresslanguagefuzz.h"
#include "df1/df1datatypes.h"
#include "df1/df1drivercalls.h"
#include "df1/df1mapdata.h"

namespace {

// Puts the DF1 driver's address calls under one type as static members, so the shared
// addressfuzz::Run template can take the DF1 language as its argument; the Modbus RTU fuzzer has a
// struct of the same shape.
struct Language {
    static constexpr int kMapBytes = vxdf1::kMapBytes;
    static int Validate(unsigned char* map, char* address) { return vxdf1::ValidateAddressBuffers(map, address); }
    // auto keeps whatever type the DF1 decoder returns, so this struct never has to name it.
    static auto Decode(const unsigned char* map, int length) { return vxdf1::DecodeMapData(map, length); }
    static QString Text(const vxdf1::Df1Address& address) { return vxdf1::CanonicalText(address); }
    static int Rebuild(char* address, const unsigned char* map, int length, const char* error)
    {
        return vxdf1::RebuildAddressBuffer(address, map, length, error);
    }
    static int Compare(const unsigned char* a, const unsigned char* b) { return vxdf1::CompareMapData(a, b); }
    static bool IsDataTypeAllowed(const vxdf1::Df1Address& address, int dataType, int width)
    {
        return vxdf1::IsDataTypeAllowed(address, dataType, width);
    }
};

}  // namespace

// Each input goes whole to the shared runner, with the DF1 language chosen by the template
// argument.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return addressfuzz::Run<Language>(data, size);
}
