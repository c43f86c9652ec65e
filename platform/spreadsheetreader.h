#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What became of reading a spreadsheet.
enum class SpreadsheetReadStatus {
    Read,            // every row was handed over (or the sink stopped early)
    CannotOpen,      // missing, unreadable, or not a ZIP archive
    NotSpreadsheet,  // a ZIP archive, but neither a workbook nor an OpenDocument sheet
    Damaged,         // the sheet's XML or the archive breaks off or is malformed
};

// Hands over the rows of the first sheet of an .xlsx workbook or an .ods
// spreadsheet, in order, one at a time: the cell texts from column A on, the
// trailing empty cells cut off. Rows without any text are skipped; rowNumber
// counts sheet rows from 1, so gaps show. The sink returns false to stop.
// Numbers come back as a person reads them ("12", "0.3"), booleans as
// "TRUE"/"FALSE". The sheet is streamed, never held whole.
using SpreadsheetRowSink = std::function<bool(int rowNumber, const QStringList& cells)>;
SpreadsheetReadStatus ReadSpreadsheetRows(const QString& path, const SpreadsheetRowSink& sink);

// Whether a file name asks for a spreadsheet rather than CSV text.
bool IsSpreadsheetFileName(const QString& path);
