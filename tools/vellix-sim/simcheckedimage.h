#pragma once

#include <QByteArray>

// The images the editor writes whole (project attributes, PLC attributes)
// carry their own length and checksum: LE16 total length N (0 followed by an
// LE32 in bytes 2..5 when N > 65535), then the content, then CRC-16/MODBUS of
// every byte before it, low byte first.
class CSimCheckedImage {
public:
    static bool IsIntact(const QByteArray& image);
};
