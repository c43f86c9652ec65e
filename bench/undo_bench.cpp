// Undo on a project at its limits (65 000 messages), offscreen: undoing the
// delete of every message (goal: under 200 ms), and the memory a history of
// 100 such deletes holds (goal: under 200 MB, reported as peak RSS).
#include <sys/resource.h>

#include <QApplication>
#include <benchmark/benchmark.h>

#include "app/corvelmarqueeapp.h"
#include "largeproject.h"
#include "ui/main/undo/messagechangecommand.h"
#include "ui/main/undo/messagedeletecommand.h"
#include "ui/main/undo/projectundo.h"

namespace {

double PeakMemoryMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on this platform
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
        state.counters["steps"] = undo.Stack().count();
        // Undone to the start, the list is whole again.
        while (undo.CanUndo())
            undo.Undo();
        if (app.Messages().Count() != kLargeProjectMessages)
            state.SkipWithError("undone to the start, the list is not whole");
    }
    state.counters["message_bytes"] = double(sizeof(CBZMsgList::PlacedMessage));
}
BENCHMARK(BM_HundredDeletesOfEveryMessage)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
