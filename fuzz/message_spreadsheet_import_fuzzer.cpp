// Reads arbitrary sheet XML as a workbook or an OpenDocument spreadsheet of
// messages, ordinary or power-up. The archive around it is made valid each
// time, so the effort goes into the rows. Input: one selector byte (bit 0
// power-up, bit 1 network addressing, bit 2 OpenDocument), then the sheet
// part, then after a NUL byte the shared strings part of a workbook. Traps
// when the report's counts disagree with the clipboard.
#include <cstddef>
#include <cstdint>

#include "fuzzapplication.h"
#include "fuzzworkbook.h"
#include "messages/bzmsglist.h"
#include "messages/kldproexcelutil.h"
#include "tags/tagdatabase.h"

namespace {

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
    const QString path = application.Path(openDocument ? QStringLiteral("input.ods") : QStringLiteral("input.xlsx"));
    if (!PackFuzzWorkbook(path, openDocument, data, size))
        return 0;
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
