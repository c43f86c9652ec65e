/*
 * Builds and seals the length-prefixed, CRC-terminated images the marquee takes.
 * BuildChecksummedImage wraps a body, SealChecksummedImage fills the slots of an image that is
 * already laid out, and both compute the checksum through ChecksumOf.
 */
#include "comm/checksummedimage.h"

#include "drivers/api/littleendian.h"
#include "platform/serialcomm.h"

namespace {

constexpr int kChecksumSize = 2;

quint16 ChecksumOf(const QByteArray& bytes, qsizetype length)
{
    quint16 crc = 0;
    CSerialComm::CalculateChecksum(1, reinterpret_cast<const quint8*>(bytes.constData()), quint32(length), &crc);
    return crc;
}

}  // namespace

QByteArray BuildChecksummedImage(const QByteArray& body)
{
    // The choice is made on the short-form size. A 100-byte body gives a total of 104 written as
    // LE16. A 70000-byte body gives 0 followed by LE32 70008.
    const bool longForm = body.size() + 2 + kChecksumSize > 0xFFFF;
    const quint32 total = quint32(body.size() + (longForm ? 6 : 2) + kChecksumSize);
    QByteArray image;
    image.reserve(qsizetype(total));
    if (longForm) {
        AppendU16(image, 0);
        AppendU32(image, total);
    } else {
        AppendU16(image, total);
    }
    image.append(body);
    AppendU16(image, ChecksumOf(image, image.size()));
    return image;
}

QByteArray SealChecksummedImage(QByteArray image)
{
    if (image.size() < 2 + kChecksumSize || image.size() > 0xFFFF)
        return {};
    image[0] = char(image.size() & 0xFF);
    image[1] = char((image.size() >> 8) & 0xFF);
    // The CRC covers every byte before its own slot, including the length just written.
    const quint16 crc = ChecksumOf(image, image.size() - kChecksumSize);
    image[image.size() - 2] = char(crc & 0xFF);
    image[image.size() - 1] = char(crc >> 8);
    return image;
}
