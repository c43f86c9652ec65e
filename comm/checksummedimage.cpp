#include "comm/checksummedimage.h"

#include "platform/serialcomm.h"

namespace {

void AppendLe16(QByteArray& bytes, quint32 value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char((value >> 8) & 0xFF));
}

}  // namespace

QByteArray BuildChecksummedImage(const QByteArray& body, quint32 lengthField)
{
    QByteArray image;
    image.reserve(body.size() + 8);
    if (lengthField > 0xFFFF) {
        AppendLe16(image, 0);
        AppendLe16(image, lengthField & 0xFFFF);
        AppendLe16(image, lengthField >> 16);
    } else {
        AppendLe16(image, lengthField);
    }
    image.append(body);
    quint16 crc = 0;
    CSerialComm::CalculateChecksum(1, reinterpret_cast<const quint8*>(image.constData()),
                                   quint32(image.size()), &crc);
    AppendLe16(image, crc);
    return image;
}

QByteArray BuildChecksummedImage(const QByteArray& body)
{
    return BuildChecksummedImage(body, quint32(body.size()));
}
