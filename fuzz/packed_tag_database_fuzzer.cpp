// Feeds arbitrary bytes to the undo history's tag database unpacking, with
// the count taken from the first byte. Besides memory errors it traps when a
// database it accepts does not pack back to bytes that read the same.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "tags/packedtagdatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const auto decoded = CPackedTagDatabase::Decode(bytes, data[0]);
    if (!decoded)
        return 0;
    const auto again = CPackedTagDatabase::Decode(CPackedTagDatabase::Encode(*decoded), data[0]);
    if (!again || !(*again == *decoded))
        __builtin_trap();
    return 0;
}
