#include "common/atrfile.h"

#include <QFile>
#include <QSaveFile>
#include <numeric>

#include "platform/littleendian.h"
#include "tags/plcdriverapi.h"

namespace vxdriver {

namespace {

constexpr char kMagic[4] = {'V', 'X', 'A', 'T'};
constexpr int kStemOffset = 16;
constexpr int kStemSize = 16;

std::uint32_t ByteSum(const QByteArray& bytes)
{
    return std::accumulate(bytes.begin(), bytes.end(), std::uint32_t{0},
                           [](std::uint32_t sum, char c) { return sum + std::uint8_t(c); });
}

}  // namespace

QByteArray AtrFileBytes(const AtrFile& file)
{
    QByteArray out(kMagic, 4);
    out.append(char(file.family));
    out.append(char(file.model));
    out.append(char(file.version));
    out.append('\0');
    AppendU32(out, std::uint32_t(file.body.size()));
    AppendU32(out, ByteSum(file.body));
    out.append(file.stem.left(kStemSize - 1).leftJustified(kStemSize, '\0'));
    out.append(file.body);
    return out;
}

std::optional<AtrFile> ParseAtrFile(const QByteArray& bytes)
{
    if (bytes.size() < VX_PLC_ATR_HEADER_SIZE || !bytes.startsWith(QByteArray(kMagic, 4)))
        return std::nullopt;
    const std::uint32_t length = U32At(bytes, 8);
    if (length != std::uint32_t(bytes.size() - VX_PLC_ATR_HEADER_SIZE))
        return std::nullopt;
    AtrFile file;
    file.family = std::uint8_t(bytes[4]);
    file.model = std::uint8_t(bytes[5]);
    file.version = std::uint8_t(bytes[6]);
    file.body = bytes.mid(VX_PLC_ATR_HEADER_SIZE);
    if (ByteSum(file.body) != U32At(bytes, 12))
        return std::nullopt;
    const QByteArray stem = bytes.mid(kStemOffset, kStemSize);
    file.stem = stem.left(int(stem.indexOf('\0') < 0 ? kStemSize : stem.indexOf('\0')));
    return file;
}

bool WriteAtrFile(const QString& path, const AtrFile& file)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(AtrFileBytes(file));
    return out.commit();
}

std::optional<AtrFile> ReadAtrFile(const QString& path)
{
    QFile in(path);
    // Attribute files are small; a huge file is not one of ours.
    if (!in.open(QIODevice::ReadOnly) || in.size() > 16 * 1024 * 1024)
        return std::nullopt;
    return ParseAtrFile(in.readAll());
}

AtrFile AtrFileFor(const DriverIdentity& identity, const QByteArray& body, std::uint8_t version)
{
    return AtrFile{identity.family, identity.model, version, QByteArray(identity.stem), body};
}

std::optional<QByteArray> BodyFor(const AtrFile& file, const DriverIdentity& identity,
                                  std::optional<std::uint8_t> version)
{
    if (!identity.Is(file.family, file.model) || file.stem != QByteArray(identity.stem)
        || (version && file.version != *version))
        return std::nullopt;
    return file.body;
}

std::optional<QByteArray> ReadAtrBody(const QString& path, const DriverIdentity& identity,
                                      std::optional<std::uint8_t> version)
{
    const std::optional<AtrFile> file = ReadAtrFile(path);
    return file ? BodyFor(*file, identity, version) : std::nullopt;
}

bool IsAtrFileFor(const QString& path, std::uint8_t family, std::uint8_t model)
{
    const std::optional<AtrFile> file = ReadAtrFile(path);
    return file && file->family == family && file->model == model;
}

}  // namespace vxdriver
