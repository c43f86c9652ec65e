// Reads arbitrary sheet XML as a workbook or an OpenDocument spreadsheet.
// The archive around it is made valid each time, so the fuzzer spends its
// effort on the XML rather than on ZIP checksums. Input: one selector byte
// ('o' for OpenDocument), then the sheet part, then after a NUL byte the
// shared strings part of a workbook.
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "fuzzapplication.h"
#include "fuzzworkbook.h"
#include "platform/spreadsheetreader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzApplication application;
    if (size < 1)
        return 0;
    const QString path = application.Path(QStringLiteral("input.zip"));
    if (!PackFuzzWorkbook(path, data[0] == 'o', data, size))
        return 0;
    qsizetype cells = 0;
    ReadSpreadsheetRows(path, [&cells](int rowNumber, const QStringList& row) {
        if (rowNumber < 1 || row.isEmpty() || row.size() > 16384)
            __builtin_trap();
        cells += row.size();
        return true;
    });
    return 0;
}
