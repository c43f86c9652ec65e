#pragma once

#include <QString>
#include <vector>

#include "platform/spreadsheetreader.h"

class CZipEntryStream;
class CXmlChunkReader;

// Reads the first sheet of an Office Open XML workbook: shared strings and
// strings written inline alike, as Excel, LibreOffice and the spreadsheet
// writing libraries produce them.
class CXlsxReader final {
public:
    explicit CXlsxReader(CZipEntryStream& archive) : m_archive(archive) {}

    SpreadsheetReadStatus ReadFirstSheet(const SpreadsheetRowSink& sink);

private:
    struct Parts {
        QString sheet;
        QString sharedStrings;
    };
    bool FindParts(Parts* parts);
    bool ReadSharedStrings(const QString& entry);
    SpreadsheetReadStatus ReadSheet(const QString& entry, const SpreadsheetRowSink& sink);
    QString StringItemText(CXmlChunkReader& xml);

    CZipEntryStream& m_archive;
    std::vector<QString> m_sharedStrings;
};

// The zero-based column of a cell reference such as "AB12"; -1 when it has none.
int XlsxColumnOfReference(QStringView reference);
