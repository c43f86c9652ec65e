/*
 * Writes and reads unsigned numbers of up to four bytes, least significant byte first.
 */
#include "common/littleendian.h"

namespace vxdriver {

void AppendLittleEndian(QByteArray& out, std::uint32_t value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

std::uint32_t LittleEndianAt(const QByteArray& bytes, int offset, int byteCount)
{
    std::uint32_t value = 0;
    // Reads from the top byte down: the bytes 0x34 0x12 give 0x1234.
    for (int i = byteCount - 1; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[offset + i]);
    return value;
}

}  // namespace vxdriver
