#pragma once

#include "platform/spreadsheetreader.h"

class CZipEntryStream;

// Reads the first table of an OpenDocument spreadsheet (.ods).
class COdsReader final {
public:
    explicit COdsReader(CZipEntryStream& archive) : m_archive(archive) {}

    SpreadsheetReadStatus ReadFirstSheet(const SpreadsheetRowSink& sink);

private:
    CZipEntryStream& m_archive;
};
