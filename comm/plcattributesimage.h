#pragma once

#include <QByteArray>
#include <array>
#include <optional>

// The PLC attributes file made from the reply to command 92: a 32-byte
// header whose first two bytes are the PLC's driver id, then the reply
// without its trailing checksum, its length field rewritten to the body's
// length. None when the reply is too short to hold its length and checksum.
namespace plcattributesimage {

inline constexpr int kHeaderSize = 32;
inline constexpr int kChecksumSize = 2;
// From this many bytes on the reply's length is the LE32 form.
inline constexpr int kLongReply = 65536;

std::optional<QByteArray> FromReply(const QByteArray& reply, std::array<quint8, 2> driverId);

// What command 91 sends for a PLC attributes file: its body as a
// length-prefixed, checksummed image. None when the file is shorter than its header.
std::optional<QByteArray> ForWrite(const QByteArray& file);

}  // namespace plcattributesimage
