/*
 * Reads, writes and checks driver attribute files on disk through AtrFile's own byte form. Reading
 * refuses a file that fails to open, exceeds 16 MiB or fails to parse. BodyFor hands out the body
 * only when family, model, stem and, if asked for, the version match. WriteAtrFile uses QSaveFile,
 * so the old file stays in place unless commit succeeds.
 */
#include "common/atrfile.h"

#include <QFile>
#include <QSaveFile>

namespace vxdriver {

QByteArray AtrFileBytes(const AtrFile& file)
{
    return file.Bytes();
}

std::optional<AtrFile> ParseAtrFile(const QByteArray& bytes)
{
    return AtrFile::Parse(bytes);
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
    // Only family and model are compared here, not stem or version.
    return file && file->family == family && file->model == model;
}

}  // namespace vxdriver
