#pragma once

#include <QByteArray>
#include <cstdint>

// Numbers in files and command images go least significant byte first; these
// are the one place that lays them out.
inline void AppendU8(QByteArray& out, unsigned value)
{
    out.append(char(value & 0xFFu));
}

inline void AppendU16(QByteArray& out, unsigned value)
{
    AppendU8(out, value);
    AppendU8(out, value >> 8);
}

inline void AppendU32(QByteArray& out, std::uint32_t value)
{
    AppendU16(out, value & 0xFFFFu);
    AppendU16(out, value >> 16);
}

// The number at offset; the caller has checked the bytes are there.
inline std::uint16_t U16At(const QByteArray& bytes, qsizetype offset)
{
    return std::uint16_t(std::uint8_t(bytes[offset]) | (std::uint8_t(bytes[offset + 1]) << 8));
}

inline std::uint32_t U24At(const QByteArray& bytes, qsizetype offset)
{
    return std::uint32_t(U16At(bytes, offset)) | (std::uint32_t(std::uint8_t(bytes[offset + 2])) << 16);
}

inline std::uint32_t U32At(const QByteArray& bytes, qsizetype offset)
{
    return std::uint32_t(U16At(bytes, offset)) | (std::uint32_t(U16At(bytes, offset + 2)) << 16);
}

// Overwrites four bytes at offset, which must lie inside out.
inline void PutU32(QByteArray& out, qsizetype offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[offset + i] = char((value >> (8 * i)) & 0xFFu);
}
