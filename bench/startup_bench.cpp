// Start-up cost of the application object: construction plus reading every setting.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/corvelmarqueeapp.h"
#include "app/scripteduserinteraction.h"

namespace {

void BM_LoadSettings(benchmark::State& state)
{
    QTemporaryDir dir;
    CScriptedUserInteraction ui;
    const AppEnvironment environment = AppEnvironment::InScratchFolder(dir.path());
    {
        CCorvelMarqueeApp first(environment, ui);
        first.LoadSettings();
        first.SaveSettings();
    }
    for (auto _ : state) {
        CCorvelMarqueeApp app(environment, ui);
        app.LoadSettings();
        // The result is kept so that the load is not optimised away.
        benchmark::DoNotOptimize(app.GroupAndUnit());
    }
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMicrosecond);

}  // namespace
