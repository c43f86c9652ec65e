#pragma once

#include <QByteArray>
#include <cstdint>

// Multi-byte numbers in driver files, least significant byte first.
namespace vxdriver {

// Appends the low byteCount bytes of value.
void AppendLittleEndian(QByteArray& out, std::uint32_t value, int byteCount);
// The byteCount bytes at offset; the caller has checked they are there.
std::uint32_t LittleEndianAt(const QByteArray& bytes, int offset, int byteCount);

}  // namespace vxdriver
