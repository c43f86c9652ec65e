// Reads arbitrary sheet XML as a workbook or an OpenDocument spreadsheet of
// messages, ordinary or power-up. The archive around it is made valid each
// time, so the effort goes into the rows. Input: one selector byte (bit 0
// power-up, bit 1 network addressing, bit 2 OpenDocument), then the sheet
// part, then after a NUL byte the shared strings part of a workbook. Traps
// when the report's counts disagree with the clipboard.
#include <zip.h>

#include <QByteArray>
#include <QFile>
#include <cstddef>
#include <cstdint>

#include "fuzzapplication.h"
#include "messages/bzmsglist.h"
#include "messages/kldproexcelutil.h"
#include "tags/tagdatabase.h"

namespace {

const char kWorkbook[] = R"(<workbook xmlns:r="r"><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>)";
const char kRelationships[] =
    R"(<Relationships><Relationship Id="rId1" Type="t/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="t/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";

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

CTagDatabase MakeTags()
{
    CTagDatabase tags;
    const TAG_DATA_TYPE types[] = {DISCRETE, UNSIGNED_INT_16, SIGNED_INT_32, FLOATING_PT_32};
    for (std::uint32_t index = 1; index <= 4; ++index) {
        CTagList tag;
        tag.index = index;
        tag.name = QStringLiteral("T%1").arg(index);
        tag.tagType = TAG_TYPE_INTERNAL;
        tag.dataType = types[index - 1];
        tags.Append(tag);
    }
    return tags;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzApplication application;
    static const CTagDatabase tags = MakeTags();
    if (size < 1)
        return 0;
    const std::uint8_t selector = data[0];
    const bool openDocument = (selector & 4) != 0;
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const qsizetype split = input.indexOf('\0');
    const QByteArray sheet = split < 0 ? input : input.left(split);
    const QByteArray strings = split < 0 ? QByteArray() : input.mid(split + 1);

    const QString path = application.Path(openDocument ? QStringLiteral("input.ods") : QStringLiteral("input.xlsx"));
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
    CKLDProExcelUtil util(tags, {{1, QStringLiteral("Master")}}, (selector & 2) != 0, (selector & 1) != 0);
    CBZMsgList clipboard;
    if (const std::optional<MessageImportReport> report = util.ImportSpreadsheet(path, clipboard)) {
        if (report->imported + report->refused != report->rows || clipboard.Count() > report->imported)
            __builtin_trap();
    } else if (clipboard.Count() != 0) {
        __builtin_trap();
    }
    return 0;
}
