// Reads arbitrary bytes as a message CSV file, ordinary and power-up, and as
// tab-separated rows pasted from another program. Besides memory errors it
// traps when the report's counts disagree with the clipboard, when a message
// read does not fill every column of its row, or when its row reads back as
// another number.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzzapplication.h"
#include "messages/bzmsglist.h"
#include "messages/kldproexcelutil.h"
#include "messages/messagetextrows.h"
#include "platform/textprogressctrl.h"
#include "tags/tagdatabase.h"

namespace {

// One internal tag of each listed data type with indexes 1 to 6, so imported rows can name tags of
// every kind.
CTagDatabase MakeTags()
{
    struct Row {
        std::uint32_t index;
        const char* name;
        TAG_DATA_TYPE type;
    };
    const Row rows[] = {{1, "Pump", DISCRETE},        {2, "Level", UNSIGNED_INT_16}, {3, "Temp", FLOATING_PT_32},
                        {4, "Tank", BCD_INT_16},      {5, "Count", SIGNED_INT_8},    {6, "Name", ASCII_STRING}};
    CTagDatabase tags;
    for (const Row& row : rows) {
        CTagList tag;
        tag.index = row.index;
        tag.name = QString::fromLatin1(row.name);
        tag.tagType = TAG_TYPE_INTERNAL;
        tag.dataType = row.type;
        tags.Append(tag);
    }
    return tags;
}

// Each message on the clipboard is written back as a row; the row must have exactly the layout's
// column count, and reading it must keep the message number.
void Check(const CKLDProExcelUtil& util, const MessageImportReport& report, const CBZMsgList& clipboard)
{
    // Every counted row must be imported or refused, and the clipboard can hold at most the
    // imported ones.
    if (report.imported + report.refused != report.rows || clipboard.Count() > report.imported)
        __builtin_trap();
    for (const CBZMsg& message : clipboard.Messages()) {
        const QStringList row = util.Codec().Row(message);
        if (row.size() != util.Codec().Layout().count)
            __builtin_trap();
        const CMessageRowCodec::ReadResult read = util.Codec().Read(row);
        // A read that yields no message is not treated as a fault; only a message with a different
        // number is.
        if (read.message && read.message->number != message.number)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzApplication application;
    static const CTagDatabase tags = MakeTags();
    // Group numbers 1 and 2 exist, so group columns can name a known group or an unknown one.
    static const QHash<std::uint32_t, QString> groups{{1, QStringLiteral("Master")}, {2, QStringLiteral("Hall")}};
    if (size < 1)
        return 0;
    // Bit 0 selects power-up, bit 1 network addressing and bit 2 pasted rows; 0x05 imports
    // power-up tab rows, and higher bits are ignored.
    const std::uint8_t selector = data[0];
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const bool powerUp = (selector & 1) != 0;
    const bool network = (selector & 2) != 0;
    CKLDProExcelUtil util(tags, groups, network, powerUp);
    CBZMsgList clipboard;
    if ((selector & 4) != 0) {
        const MessageImportReport report = util.ImportRows(SplitTabSeparatedText(QString::fromUtf8(input)), clipboard);
        Check(util, report, clipboard);
        return 0;
    }
    // The CSV import reads from a path, so the input goes into a file in the scratch folder, which
    // Truncate clears from the run before.
    const QString path = application.Path(QStringLiteral("input.csv"));
    QFile file(path);
    // A short write skips this input rather than importing only part of it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
        return 0;
    file.close();
    // No report means the file was refused, and nothing is checked.
    if (const std::optional<MessageImportReport> report = util.ImportCsv(path, clipboard))
        Check(util, *report, clipboard);
    return 0;
}
