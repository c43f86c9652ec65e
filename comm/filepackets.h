#pragma once

#include <QByteArray>
#include <vector>

// The packets of command 104 that carry a file: byte 0 the packet number
// from 1, byte 1 the flags (1 first, 2 last), byte 2 the data bytes in this
// packet, then always kDataSize data bytes, zero-filled past the file's end.
namespace filepackets {

inline constexpr int kDataSize = 200;
inline constexpr int kHeaderSize = 3;
inline constexpr int kPacketSize = kHeaderSize + kDataSize;
inline constexpr char kFirstFlag = 1;
inline constexpr char kLastFlag = 2;

// An empty file still goes as one packet, first and last, of no data.
std::vector<QByteArray> Build(const QByteArray& file);

}  // namespace filepackets
