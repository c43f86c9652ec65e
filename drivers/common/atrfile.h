#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "common/driveridentity.h"
#include "drivers/api/plcattributefile.h"

// A driver's PLC attribute file (".atr" / ".ats"), framed as the editor reads
// it (drivers/api/plcattributefile.h).
namespace vxdriver {

using AtrFile = PlcAttributeFile;

QByteArray AtrFileBytes(const AtrFile& file);
// None when the bytes are not a whole, intact attribute file.
std::optional<AtrFile> ParseAtrFile(const QByteArray& bytes);

// Writes the file whole or not at all.
bool WriteAtrFile(const QString& path, const AtrFile& file);
std::optional<AtrFile> ReadAtrFile(const QString& path);

// A file framed for the driver with this identity.
AtrFile AtrFileFor(const DriverIdentity& identity, const QByteArray& body, std::uint8_t version = 1);
// The body of a file written for this identity and, when one is given, in
// this format version; none for another driver's file.
std::optional<QByteArray> BodyFor(const AtrFile& file, const DriverIdentity& identity,
                                  std::optional<std::uint8_t> version);
// ReadAtrFile, then BodyFor.
std::optional<QByteArray> ReadAtrBody(const QString& path, const DriverIdentity& identity,
                                      std::optional<std::uint8_t> version);

// Whether the file at path was written by the driver with these identifiers.
bool IsAtrFileFor(const QString& path, std::uint8_t family, std::uint8_t model);

}  // namespace vxdriver
