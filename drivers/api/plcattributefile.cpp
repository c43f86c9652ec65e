/*
 * Bytes writes the 32-byte header and then the body. Parse checks the magic, the length and the
 * byte sum before it takes the fields back. A stem of at most 15 bytes with no 0 in it comes back
 * unchanged.
 */
#include "drivers/api/plcattributefile.h"

#include <numeric>

#include "drivers/api/littleendian.h"

namespace {

constexpr char kMagic[4] = {'V', 'X', 'A', 'T'};
constexpr int kLengthOffset = 8;
constexpr int kSumOffset = 12;
constexpr int kStemOffset = 16;
constexpr int kStemSize = 16;

std::uint32_t ByteSum(const QByteArray& bytes)
{
    // The sum wraps modulo 2^32; for example, body bytes FF 01 give 0x100.
    return std::accumulate(bytes.begin(), bytes.end(), std::uint32_t{0},
                           [](std::uint32_t sum, char c) { return sum + std::uint8_t(c); });
}

}  // namespace

QByteArray PlcAttributeFile::Bytes() const
{
    QByteArray out(kMagic, 4);
    out.append(char(family));
    out.append(char(model));
    out.append(char(version));
    out.append('\0');
    AppendU32(out, std::uint32_t(body.size()));
    AppendU32(out, ByteSum(body));
    // The stem is cut to 15 bytes and padded with zeros to 16, e.g. "abc" becomes abc followed by
    // 13 zero bytes.
    out.append(stem.left(kStemSize - 1).leftJustified(kStemSize, '\0'));
    out.append(body);
    return out;
}

std::optional<PlcAttributeFile> PlcAttributeFile::Parse(const QByteArray& bytes)
{
    if (bytes.size() < kHeaderSize || !bytes.startsWith(QByteArray(kMagic, 4)))
        return std::nullopt;
    // The stored length must equal the byte count after the header exactly; extra or missing bytes
    // reject the file.
    if (U32At(bytes, kLengthOffset) != std::uint32_t(bytes.size() - kHeaderSize))
        return std::nullopt;
    PlcAttributeFile file;
    file.family = std::uint8_t(bytes[4]);
    file.model = std::uint8_t(bytes[5]);
    file.version = std::uint8_t(bytes[6]);
    file.body = bytes.mid(kHeaderSize);
    if (ByteSum(file.body) != U32At(bytes, kSumOffset))
        return std::nullopt;
    // The last of the 16 stem bytes is always its terminator.
    const QByteArray stem = bytes.mid(kStemOffset, kStemSize - 1);
    const qsizetype end = stem.indexOf('\0');
    file.stem = end < 0 ? stem : stem.left(end);
    return file;
}
