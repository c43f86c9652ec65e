// Printing a project at its limits — 65000 messages — to a PDF file through
// the page painter the editor and "vellix project print" use. The pages go
// to the file as they are drawn; peak_MB tells whether they were kept.
#include <sys/resource.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "largeproject.h"
#include "print/corvelmarqueeprintutil.h"

namespace {

double PeakMemoryMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on this platform
}

void PrintToPdf(benchmark::State& state, const PrintChoices& choices)
{
    LargeProject project;
    if (!project.Ready() || !project.App().OpenProjectFile(project.SinglePath())) {
        state.SkipWithError("could not make the project");
        return;
    }
    state.counters["before_MB"] = PeakMemoryMegabytes();
    const QString pdf = project.Folder() + QStringLiteral("/plant.pdf");
    const CCorvelMarqueePrintUtil printer(PrintSource::FromApplication(project.App()), choices);
    for (auto _ : state) {
        if (!printer.WritePdf(pdf))
            state.SkipWithError("the PDF was not written");
    }
    state.counters["pdf_MB"] = double(QFileInfo(pdf).size()) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = PeakMemoryMegabytes();
    project.App().CloseProject();
}

void BM_PrintLargeProjectMessagesToPdf(benchmark::State& state)
{
    PrintToPdf(state, PrintChoices{});
}
BENCHMARK(BM_PrintLargeProjectMessagesToPdf)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PrintLargeProjectTagsToPdf(benchmark::State& state)
{
    PrintChoices choices;
    choices.printMessages = false;
    choices.printTagDatabase = true;
    PrintToPdf(state, choices);
}
BENCHMARK(BM_PrintLargeProjectTagsToPdf)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    // Fonts need a GUI application; the off-screen platform needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qtApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
