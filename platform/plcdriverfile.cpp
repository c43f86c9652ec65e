/*
 * Builds and checks driver files. Bytes lays out the 16-byte header followed by the payload, Parse
 * accepts only a whole file whose length and byte sum agree, and ReadHeader checks just the header
 * against the file's size. FindNewest lists a folder's matching files, reads each header and keeps
 * the one with the highest revision for the given family and model.
 */
#include "platform/plcdriverfile.h"

#include <QDir>
#include <QFile>
#include <numeric>

#include "drivers/api/littleendian.h"
#include "platform/panel.h"

namespace {

const QByteArray kMagic = QByteArrayLiteral("VXDR");

std::uint32_t ByteSum(const QByteArray& bytes)
{
    // Every byte is added as unsigned, and the sum wraps modulo 2^32.
    return std::accumulate(bytes.begin(), bytes.end(), std::uint32_t{0},
                           [](std::uint32_t sum, char c) { return sum + std::uint8_t(c); });
}

std::optional<PlcDriverFile> ParseHeader(const QByteArray& header)
{
    // Only the magic and the identifier bytes are read here; callers check the length and the sum.
    if (header.size() < PlcDriverFile::kHeaderSize || !header.startsWith(kMagic))
        return std::nullopt;
    PlcDriverFile file;
    file.family = std::uint8_t(header[4]);
    file.model = std::uint8_t(header[5]);
    file.revision = header[6];
    file.subRevision = std::uint8_t(header[7]);
    return file;
}

}  // namespace

QByteArray PlcDriverFile::Bytes() const
{
    QByteArray out = kMagic;
    AppendU8(out, family);
    AppendU8(out, model);
    AppendU8(out, std::uint8_t(revision));
    AppendU8(out, subRevision);
    AppendU32(out, std::uint32_t(payload.size()));
    AppendU32(out, ByteSum(payload));
    return out + payload;
}

std::optional<PlcDriverFile> PlcDriverFile::Parse(const QByteArray& bytes)
{
    std::optional<PlcDriverFile> file = ParseHeader(bytes);
    // The length field must equal the number of bytes after the header exactly, so a truncated or
    // extended file fails.
    if (!file || U32At(bytes, 8) != std::uint32_t(bytes.size() - kHeaderSize))
        return std::nullopt;
    file->payload = bytes.mid(kHeaderSize);
    if (ByteSum(file->payload) != U32At(bytes, 12))
        return std::nullopt;
    return file;
}

std::optional<PlcDriverFile> PlcDriverFile::ReadHeader(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = in.read(kHeaderSize);
    std::optional<PlcDriverFile> file = ParseHeader(header);
    // Only the length is checked here; the payload sum is not read.
    if (!file || U32At(header, 8) != std::uint64_t(in.size() - kHeaderSize))
        return std::nullopt;
    return file;
}

QString PlcDriverFile::FindNewest(const QString& folder, const QString& stem, std::uint8_t family,
                                  std::uint8_t model)
{
    const CPanel panel(1);
    QString newestPath;
    std::optional<PlcDriverFile> newest;
    const QDir dir(folder);
    // Names are sorted in ascending order; with the strict comparison below, equal revisions keep
    // the first file in that order.
    for (const QString& name : dir.entryList({stem + QStringLiteral("_*.vdr")}, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        const std::optional<PlcDriverFile> file = ReadHeader(path);
        if (!file || file->family != family || file->model != model)
            continue;
        // For example, ('B', 3) replaces ('B', 2), while ('b', 2) does not replace ('B', 2).
        if (!newest || panel.CompareRevisions(file->revision, file->subRevision, newest->revision,
                                              newest->subRevision) > 0) {
            newest = file;
            newestPath = path;
        }
    }
    return newestPath;
}
