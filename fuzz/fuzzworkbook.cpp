/*
 * Writes fuzz input into a spreadsheet archive through libzip. The first input byte is skipped,
 * and the rest splits at its first NUL into sheet XML and shared strings. A workbook gets fixed
 * workbook and relationship parts that point at sheet1.xml and sharedStrings.xml; an OpenDocument
 * file gets only content.xml.
 */
#include "fuzzworkbook.h"

#include <zip.h>

#include <QFile>

namespace {

// The sizeof - 1 used below drops each array's closing NUL from the part.
const char kWorkbook[] = R"(<workbook xmlns:r="r"><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>)";
const char kRelationships[] =
    R"(<Relationships><Relationship Id="rId1" Type="t/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="t/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";

// The bytes must outlive the archive's closing, which reads them.
bool AddPart(zip_t* archive, const char* name, const QByteArray& bytes)
{
    // The last argument 0 leaves the buffer to the caller; once zip_file_add succeeds, the archive
    // owns the source.
    zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (!source)
        return false;
    // On failure the source stays with the caller, so it is freed here.
    if (zip_file_add(archive, name, source, ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(source);
        return false;
    }
    return true;
}

}  // namespace

bool PackFuzzWorkbook(const QString& path, bool openDocument, const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return false;
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    // For input "ab\0cd" the sheet is "ab" and the strings "cd"; with no NUL the strings part is
    // empty.
    const qsizetype split = input.indexOf('\0');
    const QByteArray sheet = split < 0 ? input : input.left(split);
    const QByteArray strings = split < 0 ? QByteArray() : input.mid(split + 1);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    // && stops at the first part that fails. sheet and strings live until zip_close, and the fixed
    // parts borrow static arrays.
    const bool packed =
        openDocument ? AddPart(archive, "content.xml", sheet)
                     : AddPart(archive, "xl/workbook.xml", QByteArray::fromRawData(kWorkbook, sizeof kWorkbook - 1))
                           && AddPart(archive, "xl/_rels/workbook.xml.rels",
                                      QByteArray::fromRawData(kRelationships, sizeof kRelationships - 1))
                           && AddPart(archive, "xl/worksheets/sheet1.xml", sheet)
                           && AddPart(archive, "xl/sharedStrings.xml", strings);
    // After a failed zip_close the archive is still open, so zip_discard frees it without writing.
    if (!packed || zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return true;
}
