/*
 * Converts between the marquee's reply to a PLC attributes read and the attributes file kept on
 * disk, and back into the image a write sends.
 */
#include "comm/plcattributesimage.h"

#include "comm/checksummedimage.h"

namespace plcattributesimage {

std::optional<QByteArray> FromReply(const QByteArray& reply, std::array<quint8, 2> driverId)
{
    QByteArray body = reply.left(reply.size() - kChecksumSize);
    if (reply.size() < kLongReply) {
        if (reply.size() < 2 + kChecksumSize)
            return std::nullopt;
        // A short reply carries an LE16 length that counts the checksum. For example, bytes 0x0C
        // 0x00 announce 12, so the body's field is rewritten to 10.
        const int announced = quint8(reply[0]) | quint8(reply[1]) << 8;
        if (announced < kChecksumSize)
            return std::nullopt;
        const int bodyLength = announced - kChecksumSize;
        body[0] = char(bodyLength & 0xFF);
        body[1] = char(bodyLength >> 8);
    } else {
        // A long reply has its first two bytes zeroed and the LE32 length after them set to the
        // reply size without the checksum. For example, a 70000-byte reply gives 69998.
        const auto bodyLength = quint32(reply.size() - kChecksumSize);
        body[0] = 0;
        body[1] = 0;
        for (int i = 0; i < 4; ++i)
            body[2 + i] = char((bodyLength >> (8 * i)) & 0xFF);
    }
    // The header is all zeros except the driver id in its first two bytes.
    QByteArray file(kHeaderSize, '\0');
    file[0] = char(driverId[0]);
    file[1] = char(driverId[1]);
    file.append(body);
    return file;
}

std::optional<QByteArray> ForWrite(const QByteArray& file)
{
    if (file.size() < kHeaderSize)
        return std::nullopt;
    return BuildChecksummedImage(file.mid(kHeaderSize));
}

}  // namespace plcattributesimage
