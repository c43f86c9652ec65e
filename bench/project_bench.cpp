// A project at its limits — 65000 messages, 500 power-up messages, 30000 tags
// and 100 network marquees — opened and saved through the project lifecycle,
// single project file included.
#include <sys/resource.h>

#include <QFileInfo>
#include <benchmark/benchmark.h>

#include "largeproject.h"

namespace {

// Each open is checked against this count, so an open that loads only part of the messages is
// reported as a failure instead of a fast time.
constexpr int kMessages = kLargeProjectMessages;

// ru_maxrss is the peak resident size of the whole process, so the value never falls between calls
// and includes the memory used to build the project before timing.
double PeakMemoryMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on this platform
}

void BM_OpenLargeProject(benchmark::State& state)
{
    LargeProject project;
    if (!project.Ready())
        state.SkipWithError("could not make the project");
    for (auto _ : state) {
        if (!project.App().OpenProjectFile(project.SinglePath()) || project.App().Messages().Count() != kMessages)
            state.SkipWithError("open failed");
        // Closing is left out of the timing so that each round opens into a closed project and
        // measures the open alone.
        state.PauseTiming();
        project.App().CloseProject();
        state.ResumeTiming();
    }
    // The single project file is sized once after the loop. Its size does not change between
    // rounds because opening does not write it.
    state.counters["vlx_MB"] = double(QFileInfo(project.SinglePath()).size()) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = PeakMemoryMegabytes();
}
BENCHMARK(BM_OpenLargeProject)->Unit(benchmark::kMillisecond);

void BM_SaveLargeProject(benchmark::State& state)
{
    LargeProject project;
    if (!project.Ready() || !project.App().OpenProjectFile(project.SinglePath()))
        state.SkipWithError("could not open the project");
    // Every round saves the same open project again, so later rounds write unchanged data.
    for (auto _ : state)
        if (!project.App().SaveProject())
            state.SkipWithError("save failed");
    state.counters["peak_MB"] = PeakMemoryMegabytes();
}
BENCHMARK(BM_SaveLargeProject)->Unit(benchmark::kMillisecond);

}  // namespace
