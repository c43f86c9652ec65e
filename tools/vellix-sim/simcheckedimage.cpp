/*
 * Checks that an image written whole by the editor arrived complete: its declared length, in short
 * or long form, must equal its actual size, and its last two bytes must match a checksum over
 * every byte before them.
 */
#include "tools/vellix-sim/simcheckedimage.h"

#include "drivers/api/littleendian.h"
#include "platform/serialcomm.h"

namespace {

constexpr int kChecksumSize = 2;

qsizetype DeclaredLength(const QByteArray& image)
{
    if (image.size() < 2)
        return -1;
    const qsizetype shortLength = U16At(image, 0);
    // A nonzero first word is the length itself.
    if (shortLength != 0)
        return shortLength;
    if (image.size() < 6)
        return -1;
    // A long length that would fit in 16 bits is refused with -1, just like an image too short to
    // hold its length field.
    const qsizetype longLength = U32At(image, 2);
    // The long form is only used for what the short one cannot hold.
    return longLength > 0xFFFF ? longLength : -1;
}

}  // namespace

bool CSimCheckedImage::IsIntact(const QByteArray& image)
{
    const qsizetype length = DeclaredLength(image);
    // The length field takes 6 bytes in the long form and 2 in the short one, and the checksum
    // needs 2 more, so a short-form image has at least 4 bytes.
    const qsizetype lengthFieldSize = image.size() >= 2 && U16At(image, 0) == 0 ? 6 : 2;
    if (length != image.size() || length < lengthFieldSize + kChecksumSize)
        return false;
    quint16 crc = 0;
    // The checksum of kind 1 covers every byte but the last two and is compared with the
    // little-endian word stored there.
    CSerialComm::CalculateChecksum(1, reinterpret_cast<const quint8*>(image.constData()),
                                   quint32(length - kChecksumSize), &crc);
    return crc == U16At(image, length - kChecksumSize);
}
