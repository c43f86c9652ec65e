// A project at the message limit through the message files: 65000 messages
// written to CSV and to an .xlsx workbook, and read back from each into the
// message clipboard.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/corvelmarqueeapp.h"
#include "app/scripteduserinteraction.h"
#include "messages/bzmsglist.h"
#include "messages/kldproexcelutil.h"
#include "messages/textbody.h"
#include "platform/spreadsheetreader.h"
#include "tags/tagdatabase.h"

namespace {

// These counts match the large project's message and tag limits.
constexpr int kMessageCount = 65000;
constexpr int kTagCount = 30000;

CTagDatabase Tags()
{
    CTagDatabase tags;
    tags.Reserve(kTagCount);
    for (int position = 0; position < kTagCount; ++position) {
        CTagList tag;
        tag.index = std::uint32_t(position + 1);
        tag.name = QStringLiteral("LINE %1 STATION %2").arg(position / 100).arg(position % 100);
        tag.tagType = TAG_TYPE_INTERNAL;
        // Every seventh tag (positions 0, 7, 14 and so on) is discrete; the rest are 16-bit
        // unsigned.
        tag.dataType = position % 7 == 0 ? DISCRETE : UNSIGNED_INT_16;
        tags.Append(tag);
    }
    return tags;
}

// As the large project holds them: a trigger tag, an embedded value in each text.
CBZMsgList LargeList()
{
    CBZMsgList list;
    for (int number = 1; number <= kMessageCount; ++number) {
        CBZMsg message;
        message.number = std::uint16_t(number);
        message.triggerTag = std::uint32_t(number % kTagCount + 1);
        message.displayCondition = COND_IN_RANGE;
        message.lowLimit = {10, 0, 0, 0};
        message.highLimit = {0, 1, 0, 0};
        // The embedded tag runs from 2 to 30000 and is never tag 1. For example, message 5000
        // gives 35000 % 29999 = 5001, plus 2, which is 5003.
        const auto tag = std::uint16_t((number * 7) % (kTagCount - 1) + 2);
        message.activeText.SetText(QByteArray("LINE ") + QByteArray::number(number) + " LEVEL HIGH: " +
                                   MakeNumericTagCommand(tag, 0, 0, 0, 0) + " LITRES");
        message.inactiveText.SetText(QByteArray("LINE ") + QByteArray::number(number) + " NORMAL " +
                                     MakeNumericTagCommand(tag, 0, 4, 1, 1));
        list.Add(message);
    }
    return list;
}

// The application object lives over the scratch folder for as long as the benchmark runs. Because
// members are built in declaration order, the folder and the interaction exist before the
// application is constructed.
class Scratch {
public:
    Scratch() : m_app(AppEnvironment::InScratchFolder(m_dir.path()), m_ui) {}
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    CScriptedUserInteraction& Ui() { return m_ui; }

private:
    QTemporaryDir m_dir;
    CScriptedUserInteraction m_ui;
    CCorvelMarqueeApp m_app;
};

void BM_Export65000Messages(benchmark::State& state, const char* name)
{
    Scratch scratch;
    const CTagDatabase tags = Tags();
    const CBZMsgList list = LargeList();
    CKLDProExcelUtil util(tags, {}, false, false);
    for (auto _ : state) {
        // Each iteration writes the same file path again.
        if (!util.Export(list, scratch.Path(name)))
            state.SkipWithError("export failed");
        scratch.Ui().Clear();
    }
}
// One routine runs twice, once per captured file name. Export receives only the path, so the
// extension is what separates the CSV run from the workbook run.
BENCHMARK_CAPTURE(BM_Export65000Messages, Csv, "messages.csv")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export65000Messages, Xlsx, "messages.xlsx")->Unit(benchmark::kMillisecond);

void BM_Import65000Messages(benchmark::State& state, const char* name)
{
    Scratch scratch;
    const CTagDatabase tags = Tags();
    CKLDProExcelUtil util(tags, {}, false, false);
    // The file is written once, before timing, so only reading it back is measured.
    if (!util.Export(LargeList(), scratch.Path(name)))
        state.SkipWithError("export failed");
    CBZMsgList clipboard;
    for (auto _ : state) {
        const std::optional<MessageImportReport> report = util.Import(scratch.Path(name), clipboard);
        // The same clipboard is reused, and the count is checked on every iteration. The check
        // therefore holds only if each import leaves exactly 65000 messages in the clipboard
        // rather than adding to earlier ones.
        if (!report || !report->Clean() || clipboard.Count() != kMessageCount) {
            // When the report has lines, its first line becomes the skip message, so the reason
            // for an unclean import is shown.
            state.SkipWithError(report && !report->lines.isEmpty() ? qPrintable(report->lines.first()) : "import failed");
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_Import65000Messages, Csv, "messages.csv")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import65000Messages, Xlsx, "messages.xlsx")->Unit(benchmark::kMillisecond);

// The spreadsheet layer alone: how much of an import is reading the sheet.
void BM_ReadWorkbookRows(benchmark::State& state)
{
    Scratch scratch;
    const CTagDatabase tags = Tags();
    CKLDProExcelUtil util(tags, {}, false, false);
    if (!util.Export(LargeList(), scratch.Path("messages.xlsx")))
        state.SkipWithError("export failed");
    for (auto _ : state) {
        qsizetype cells = 0;
        // The callback counts cells and returns true for every row. The total goes to
        // DoNotOptimize so the read cannot be discarded as unused.
        ReadSpreadsheetRows(scratch.Path("messages.xlsx"), [&cells](int, const QStringList& row) {
            cells += row.size();
            return true;
        });
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(BM_ReadWorkbookRows)->Unit(benchmark::kMillisecond);

}  // namespace
