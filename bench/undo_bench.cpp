// Undo on a project at its limits (65 000 messages, 30 000 tags), offscreen:
// undoing the delete of every message (goal: under 200 ms), and the memory a
// history of 100 such deletes holds (goal: under 200 MB; history_mb is the
// growth of peak RSS, held_mb the heap the history holds); the same two for
// tag database steps.
#include <malloc.h>
#include <sys/resource.h>


#include <QApplication>
#include <benchmark/benchmark.h>

#include "app/corvelmarqueeapp.h"
#include "largeproject.h"
#include "ui/main/undo/messagechangecommand.h"
#include "ui/main/undo/messagedeletecommand.h"
#include "ui/main/undo/projectundo.h"
#include "ui/main/undo/tagdatabasecommand.h"

namespace {

double PeakMemoryMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on this platform
}

// The heap in use now: what the history holds, exactly, whatever memory the
// making of the project left free for it to reuse.
double HeapInUseMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

std::vector<std::uint16_t> AllNumbers(const CBZMsgList& list)
{
    return list.DisplayOrder();
}

bool Ready(LargeProject& project, benchmark::State& state)
{
    if (!project.Ready() || !project.App().OpenProjectFile(project.SinglePath()) ||
        project.App().Messages().Count() != kLargeProjectMessages) {
        state.SkipWithError("could not make the project");
        return false;
    }
    return true;
}

void BM_UndoDeleteOfEveryMessage(benchmark::State& state)
{
    LargeProject project;
    if (!Ready(project, state))
        return;
    CCorvelMarqueeApp& app = project.App();
    CProjectUndo undo(app);
    undo.Push(std::make_unique<CMessageDeleteCommand>(app, nullptr, false, AllNumbers(app.Messages()), nullptr));
    for (auto _ : state) {
        undo.Undo();
        if (app.Messages().Count() != kLargeProjectMessages) {
            state.SkipWithError("the messages did not come back");
            break;
        }
        state.PauseTiming();
        undo.Redo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoDeleteOfEveryMessage)->Unit(benchmark::kMillisecond);

// Each step deletes every message and pastes them back, so that the next has
// 65 000 to delete; the pastes hold nothing while they stand.
void BM_HundredDeletesOfEveryMessage(benchmark::State& state)
{
    for (auto _ : state) {
        LargeProject project;
        if (!Ready(project, state))
            return;
        CCorvelMarqueeApp& app = project.App();
        const CBZMsgList source = app.Messages();
        const double before = PeakMemoryMegabytes();
        const double heapBefore = HeapInUseMegabytes();
        CProjectUndo undo(app);
        for (int step = 0; step < 100; ++step) {
            const std::vector<std::uint16_t> numbers = AllNumbers(app.Messages());
            undo.Push(std::make_unique<CMessageDeleteCommand>(app, nullptr, false, numbers, nullptr));
            for (const CBZMsg& message : source.Messages())
                app.Messages().Add(message);
            undo.Push(std::make_unique<CMessageChangeCommand>(QStringLiteral("Paste"), app, nullptr, false, numbers,
                                                              std::vector<CBZMsgList::PlacedMessage>{}, nullptr));
        }
        state.counters["peak_rss_mb"] = PeakMemoryMegabytes();
        state.counters["history_mb"] = PeakMemoryMegabytes() - before;
        state.counters["held_mb"] = HeapInUseMegabytes() - heapBefore;
        state.counters["steps"] = undo.Stack().count();
        // Undone to the start, the list is whole again.
        while (undo.CanUndo())
            undo.Undo();
        if (app.Messages().Count() != kLargeProjectMessages)
            state.SkipWithError("undone to the start, the list is not whole");
    }
}
BENCHMARK(BM_HundredDeletesOfEveryMessage)->Unit(benchmark::kMillisecond)->Iterations(1);

// A tag database OK on 30 000 tags that renamed one: each step holds the
// database replaced, packed. Reports the undo of one such step and the
// memory of a hundred.
CTagDatabaseCommand::Side RenameOneTag(CCorvelMarqueeApp& app, int step)
{
    CTagDatabase copy = app.Tags();
    CTagList tag = copy.Tags()[std::size_t(step) % std::size_t(copy.Size())];
    tag.name = QStringLiteral("RENAMED_%1").arg(step);
    copy.Replace(step % copy.Size(), tag);
    CTagDatabaseCommand::Side before{std::exchange(app.Tags(), std::move(copy)),
                                     app.Options().DefaultTagDataTypeWord(),
                                     app.Options().SecondDefaultTagDataTypeWord(), {}};
    return before;
}

void BM_UndoTagDatabaseStep(benchmark::State& state)
{
    LargeProject project;
    if (!Ready(project, state))
        return;
    CCorvelMarqueeApp& app = project.App();
    CProjectUndo undo(app);
    undo.Push(std::make_unique<CTagDatabaseCommand>(app, nullptr, RenameOneTag(app, 0), std::vector<std::uint16_t>{}),
              true);
    for (auto _ : state) {
        undo.Undo();
        state.PauseTiming();
        undo.Redo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoTagDatabaseStep)->Unit(benchmark::kMillisecond);

void BM_HundredTagDatabaseSteps(benchmark::State& state)
{
    for (auto _ : state) {
        LargeProject project;
        if (!Ready(project, state))
            return;
        CCorvelMarqueeApp& app = project.App();
        const CTagDatabase start = app.Tags();
        const double before = HeapInUseMegabytes();
        CProjectUndo undo(app);
        for (int step = 0; step < 100; ++step)
            undo.Push(std::make_unique<CTagDatabaseCommand>(app, nullptr, RenameOneTag(app, step),
                                                            std::vector<std::uint16_t>{}),
                      true);
        state.counters["history_mb"] = HeapInUseMegabytes() - before;
        state.counters["tags"] = app.Tags().Size();
        while (undo.CanUndo())
            undo.Undo();
        if (!(app.Tags() == start))
            state.SkipWithError("undone to the start, the tags differ");
    }
}
BENCHMARK(BM_HundredTagDatabaseSteps)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
