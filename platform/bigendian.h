#pragma once

#include <QByteArray>
#include <cstdint>

// A few of the marquee's command images carry numbers most significant byte
// first (message identifiers, the new address, the memory test's value, the
// group count); the rest of the wire is little-endian (drivers/api/littleendian.h).
inline void AppendBE16(QByteArray& out, unsigned value)
{
    out.append(char((value >> 8) & 0xFFu));
    out.append(char(value & 0xFFu));
}

inline void AppendBE32(QByteArray& out, std::uint32_t value)
{
    AppendBE16(out, value >> 16);
    AppendBE16(out, value & 0xFFFFu);
}

// The number at offset; the caller has checked the bytes are there.
inline std::uint16_t BE16At(const QByteArray& bytes, qsizetype offset)
{
    return std::uint16_t((std::uint8_t(bytes[offset]) << 8) | std::uint8_t(bytes[offset + 1]));
}
