/*
 * Opens the file as a ZIP archive and chooses the Office Open XML or OpenDocument reader by the
 * index entry the archive holds, passing the caller's sink straight through. Only
 * IsSpreadsheetFileName looks at the name, and only at its extension.
 */
#include "platform/spreadsheetreader.h"

#include <QFileInfo>

#include "platform/odsreader.h"
#include "platform/xlsxreader.h"
#include "platform/zipentrystream.h"

SpreadsheetReadStatus ReadSpreadsheetRows(const QString& path, const SpreadsheetRowSink& sink)
{
    CZipEntryStream archive;
    if (!archive.OpenArchive(path))
        return SpreadsheetReadStatus::CannotOpen;
    // The contents decide, not the extension: a workbook saved under another
    // name still reads.
    if (archive.HasEntry(QStringLiteral("xl/workbook.xml")))
        return CXlsxReader(archive).ReadFirstSheet(sink);
    // This is checked after the workbook entry, so an archive that holds both is read as a
    // workbook.
    if (archive.HasEntry(QStringLiteral("content.xml")))
        return COdsReader(archive).ReadFirstSheet(sink);
    return SpreadsheetReadStatus::NotSpreadsheet;
}

bool IsSpreadsheetFileName(const QString& path)
{
    // Case is ignored, so "Book.XLSX" counts. A name without a dot has an empty suffix and gives
    // false.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("xlsx") || suffix == QLatin1String("ods");
}
