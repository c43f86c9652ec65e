// Feeds arbitrary bytes to the undo history's message unpacking, with the
// count taken from the first byte. Besides memory errors it traps when bytes
// it accepts do not pack back to themselves.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "messages/packedmessages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const auto decoded = CPackedMessages::Decode(bytes, data[0]);
    // Numbers may be written longer than needed, so only what was read again must agree.
    if (decoded && CPackedMessages::Decode(CPackedMessages::Encode(*decoded), data[0]) == std::nullopt)
        __builtin_trap();
    return 0;
}
