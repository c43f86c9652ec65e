#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// Packs fuzz input into a valid workbook (.xlsx) or OpenDocument spreadsheet
// at path, so that the fuzzers spend their effort on the XML and not on ZIP
// checksums. Input: one selector byte (bit 2 or the letter 'o' for
// OpenDocument; the rest is the caller's), then the sheet part, then after a
// NUL byte the shared strings part of a workbook. False when nothing was written.
bool PackFuzzWorkbook(const QString& path, bool openDocument, const std::uint8_t* data, std::size_t size);
