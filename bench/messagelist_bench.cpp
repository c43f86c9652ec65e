// A project at the message limit: saving and loading 65000 messages, and
// sorting them by a text column and by number.
#include <QTemporaryDir>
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
        list.SortByColumn(column, false, tags);
    }
}
BENCHMARK_CAPTURE(BM_SortByColumn, ActiveText, kActiveTextColumn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortByColumn, Number, 0)->Unit(benchmark::kMillisecond);

}  // namespace
