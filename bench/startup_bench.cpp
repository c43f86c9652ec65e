// Start-up cost of the application object: construction plus reading every setting.
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/corvelmarqueeapp.h"
#include "app/scripteduserinteraction.h"

namespace {

AppEnvironment ScratchEnvironment(const QTemporaryDir& dir)
{
    AppEnvironment environment;
    environment.programFolder = dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
    environment.programFileName = QStringLiteral("vellix-editor");
    environment.documentsFolder = dir.filePath(QStringLiteral("documents"));
    environment.tempFolder = dir.path();
    environment.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
    return environment;
}

void BM_LoadSettings(benchmark::State& state)
{
    QTemporaryDir dir;
    CScriptedUserInteraction ui;
    {
        CCorvelMarqueeApp first(ScratchEnvironment(dir), ui);
        first.LoadSettings();
        first.SaveSettings();
    }
    for (auto _ : state) {
        CCorvelMarqueeApp app(ScratchEnvironment(dir), ui);
        app.LoadSettings();
        benchmark::DoNotOptimize(app.GroupAndUnit());
    }
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMicrosecond);

}  // namespace
