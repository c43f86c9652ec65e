// Reads arbitrary sheet XML as a workbook or an OpenDocument spreadsheet.
// The archive around it is made valid each time, so the fuzzer spends its
// effort on the XML rather than on ZIP checksums. Input: one selector byte
// ('o' for OpenDocument), then the sheet part, then after a NUL byte the
// shared strings part of a workbook.
#include <zip.h>

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "fuzzapplication.h"
#include "platform/spreadsheetreader.h"

namespace {

const char kWorkbook[] = R"(<workbook xmlns:r="r"><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>)";
const char kRelationships[] =
    R"(<Relationships><Relationship Id="rId1" Type="t/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="t/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";

// The bytes must outlive the archive's closing, which reads them.
bool AddPart(zip_t* archive, const char* name, const QByteArray& bytes)
{
    zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (!source)
        return false;
    if (zip_file_add(archive, name, source, ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(source);
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzApplication application;
    if (size < 1)
        return 0;
    const bool openDocument = data[0] == 'o';
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const qsizetype split = input.indexOf('\0');
    const QByteArray sheet = split < 0 ? input : input.left(split);
    const QByteArray strings = split < 0 ? QByteArray() : input.mid(split + 1);

    const QString path = application.Path(QStringLiteral("input.zip"));
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return 0;
    const bool packed = openDocument ? AddPart(archive, "content.xml", sheet)
                                     : AddPart(archive, "xl/workbook.xml", QByteArray::fromRawData(kWorkbook, sizeof kWorkbook - 1))
                                           && AddPart(archive, "xl/_rels/workbook.xml.rels", QByteArray::fromRawData(kRelationships, sizeof kRelationships - 1))
                                           && AddPart(archive, "xl/worksheets/sheet1.xml", sheet)
                                           && AddPart(archive, "xl/sharedStrings.xml", strings);
    if (!packed || zip_close(archive) != 0) {
        zip_discard(archive);
        return 0;
    }
    qsizetype cells = 0;
    ReadSpreadsheetRows(path, [&cells](int rowNumber, const QStringList& row) {
        if (rowNumber < 1 || row.isEmpty() || row.size() > 16384)
            __builtin_trap();
        cells += row.size();
        return true;
    });
    return 0;
}
