// A project at the message limit: saving and loading 65000 messages (the
// file in number order either way or shuffled), sorting them by a text column
// and by number, removing them one by one, and adding and finding after a
// text sort.
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <numeric>
#include <random>
#include <benchmark/benchmark.h>

#include "app/corvelmarqueeapp.h"
#include "app/scripteduserinteraction.h"
#include "messages/bzmsglist.h"
#include "messages/textbody.h"
#include "tags/tagdatabase.h"

namespace {

constexpr int kMessageCount = 65000;
constexpr int kActiveTextColumn = 2;

CTagDatabase Tags()
{
    CTagDatabase tags;
    for (std::uint32_t index = 1; index <= 100; ++index) {
        CTagList tag;
        tag.index = index;
        tag.name = QStringLiteral("TANK %1 LEVEL").arg(index);
        tag.tagType = TAG_TYPE_INTERNAL;
        tag.dataType = UNSIGNED_INT_16;
        tags.Append(tag);
    }
    return tags;
}

// About 40 bytes per text with one embedded tag, numbers ascending as a file holds them.
CBZMsgList LargeList()
{
    CBZMsgList list;
    for (int number = 1; number <= kMessageCount; ++number) {
        CBZMsg message;
        message.number = std::uint16_t(number);
        message.triggerTag = std::uint32_t(number % 100 + 1);
        const std::uint16_t tag = std::uint16_t((number * 7) % 100 + 1);
        message.activeText.SetText(QByteArray("LINE ") + QByteArray::number((number * 7919) % 65000) +
                                   " LEVEL HIGH: " + MakeNumericTagCommand(tag, 0, 0, 0, 0) + " LITRES");
        message.inactiveText.SetText(QByteArray("LINE ") + QByteArray::number(number) +
                                     " LEVEL NORMAL " + MakeNumericTagCommand(tag, 0, 4, 1, 1) + " L");
        list.Add(message);
    }
    return list;
}

class Scratch {
public:
    Scratch() : m_app(AppEnvironment::InScratchFolder(m_dir.path()), m_ui) {}
    QString ProjectPath() const { return m_dir.filePath(QStringLiteral("plant.klq")); }

private:
    QTemporaryDir m_dir;
    CScriptedUserInteraction m_ui;
    CCorvelMarqueeApp m_app;
};

void BM_Save65000Messages(benchmark::State& state)
{
    Scratch scratch;
    const CTagDatabase tags = Tags();
    const CBZMsgList list = LargeList();
    for (auto _ : state)
        if (!list.Save(scratch.ProjectPath(), false, tags, false))
            state.SkipWithError("save failed");
}
BENCHMARK(BM_Save65000Messages)->Unit(benchmark::kMillisecond);

void BM_Load65000Messages(benchmark::State& state)
{
    Scratch scratch;
    if (!LargeList().Save(scratch.ProjectPath(), false, Tags(), false))
        state.SkipWithError("save failed");
    for (auto _ : state) {
        CBZMsgList list;
        if (!list.Load(scratch.ProjectPath(), false) || list.Count() != kMessageCount)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_Load65000Messages)->Unit(benchmark::kMillisecond);

// Sorting by the number column reverses the list, which holds ascending numbers.
void BM_SortByColumn(benchmark::State& state, int column)
{
    const CTagDatabase tags = Tags();
    const CBZMsgList base = LargeList();
    CBZMsgList list;
    for (auto _ : state) {
        state.PauseTiming();
        list = base;  // the old copy goes while the clock is stopped
        state.ResumeTiming();
        list.SortByColumn(column, false, tags, {});
    }
}
BENCHMARK_CAPTURE(BM_SortByColumn, ActiveText, kActiveTextColumn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortByColumn, Number, 0)->Unit(benchmark::kMillisecond);

// The order in which a file holds its records: as written after sorting by
// number either way, or after sorting by some other column.
enum class FileOrder { Ascending, Descending, Shuffled };

std::vector<std::uint16_t> Numbers(FileOrder order)
{
    std::vector<std::uint16_t> numbers(kMessageCount);
    std::iota(numbers.begin(), numbers.end(), std::uint16_t(1));
    if (order == FileOrder::Descending)
        std::ranges::reverse(numbers);
    if (order == FileOrder::Shuffled)
        std::ranges::shuffle(numbers, std::mt19937(65000));
    return numbers;
}

void BM_LoadInOrder(benchmark::State& state, FileOrder order)
{
    Scratch scratch;
    const CTagDatabase tags = Tags();
    const CBZMsgList list = LargeList();
    QByteArray file;
    for (const std::uint16_t number : Numbers(order)) {
        const CBZMsg message = list.GetCopyByNumber(number);
        file += *message.BuildRecord(false, MessageRecordContext::For(message, tags, false));
    }
    QFile out(MessageFilePath(scratch.ProjectPath(), false));
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
        state.SkipWithError("cannot write the file");
    out.close();
    for (auto _ : state) {
        CBZMsgList loaded;
        if (!loaded.Load(scratch.ProjectPath(), false) || loaded.Count() != kMessageCount)
            state.SkipWithError("load failed");
    }
}
BENCHMARK_CAPTURE(BM_LoadInOrder, Ascending, FileOrder::Ascending)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadInOrder, Descending, FileOrder::Descending)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadInOrder, Shuffled, FileOrder::Shuffled)->Unit(benchmark::kMillisecond);

// Every message removed by its number, in no particular order, from a list
// ordered by number and from one ordered by a text column.
void BM_RemoveOneByOne(benchmark::State& state, int sortColumn)
{
    const CTagDatabase tags = Tags();
    CBZMsgList base = LargeList();
    if (sortColumn != 0)
        base.SortByColumn(sortColumn, false, tags, {});
    const std::vector<std::uint16_t> numbers = Numbers(FileOrder::Shuffled);
    CBZMsgList list;
    for (auto _ : state) {
        state.PauseTiming();
        list = base;
        state.ResumeTiming();
        for (const std::uint16_t number : numbers)
            if (!list.RemoveByNumber(number))
                state.SkipWithError("remove failed");
    }
}
BENCHMARK_CAPTURE(BM_RemoveOneByOne, ByNumber, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RemoveOneByOne, ByActiveText, kActiveTextColumn)->Unit(benchmark::kMillisecond);

// After sorting by a text column: a thousand messages added, then every
// number looked up.
void BM_AddAndFindAfterTextSort(benchmark::State& state)
{
    constexpr int kAdded = 1000;
    const CTagDatabase tags = Tags();
    const std::vector<std::uint16_t> numbers = Numbers(FileOrder::Shuffled);
    CBZMsgList base = LargeList();
    std::vector<CBZMsg> added;
    for (int i = 0; i < kAdded; ++i) {
        added.push_back(base.GetCopyByNumber(numbers[std::size_t(i)]));
        base.RemoveByNumber(numbers[std::size_t(i)]);
    }
    base.SortByColumn(kActiveTextColumn, false, tags, {});
    CBZMsgList list;
    for (auto _ : state) {
        state.PauseTiming();
        list = base;
        state.ResumeTiming();
        for (const CBZMsg& message : added)
            if (!list.Add(message))
                state.SkipWithError("add failed");
        for (const std::uint16_t number : numbers)
            if (!list.FindByNumber(number))
                state.SkipWithError("find failed");
    }
}
BENCHMARK(BM_AddAndFindAfterTextSort)->Unit(benchmark::kMillisecond);

}  // namespace
