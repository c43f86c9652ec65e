// The tag database editor on a project at its limits (30 000 tags), offscreen:
// from its opening to the list painted (goal: under 300 ms), a sort of the
// list by name (goal: under 100 ms), and a search-and-replace over all 30 000
// names (goal: under 200 ms); and one keystroke in the filter box.
#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>

#include "app/corvelmarqueeapp.h"
#include "largeproject.h"
#include "tags/tageditoperations.h"
#include "ui/tags/tagdatabasedialog.h"
#include "ui/tags/tagtablemodel.h"

namespace {

bool OpenLarge(LargeProject& project, benchmark::State& state)
{
    CCorvelMarqueeApp& app = project.App();
    if (!project.Ready() || !app.OpenProjectFile(project.SinglePath()) || app.Tags().Size() != kLargeProjectTags) {
        state.SkipWithError("could not open the project");
        return false;
    }
    return true;
}

void BM_OpenTagEditorOnLargeProject(benchmark::State& state)
{
    LargeProject project;
    if (!OpenLarge(project, state))
        return;
    for (auto _ : state) {
        CTagDatabaseDialog dialog(project.App());
        dialog.resize(dialog.sizeHint());
        dialog.show();
        dialog.repaint();
        if (dialog.Model().rowCount() != kLargeProjectTags) {
            state.SkipWithError("the list does not hold every tag");
            break;
        }
        state.PauseTiming();
        dialog.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    project.App().CloseProject();
}
BENCHMARK(BM_OpenTagEditorOnLargeProject)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SortTagEditorByName(benchmark::State& state)
{
    LargeProject project;
    if (!OpenLarge(project, state))
        return;
    CTagDatabaseDialog dialog(project.App());
    dialog.resize(dialog.sizeHint());
    dialog.show();
    bool ascending = false;
    for (auto _ : state) {
        dialog.Model().sort(CTagTableModel::NameColumn, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        dialog.repaint();
        ascending = !ascending;
    }
    project.App().CloseProject();
}
BENCHMARK(BM_SortTagEditorByName)->Unit(benchmark::kMillisecond)->Iterations(10);

// One keystroke in the filter box: the list narrowed and painted again.
void BM_FilterTagEditorPerKeystroke(benchmark::State& state)
{
    LargeProject project;
    if (!OpenLarge(project, state))
        return;
    CTagDatabaseDialog dialog(project.App());
    dialog.resize(dialog.sizeHint());
    dialog.show();
    const QString typed = QStringLiteral("STATION 42");
    int length = 0;
    for (auto _ : state) {
        length = length % int(typed.size()) + 1;
        dialog.SetFilterText(typed.left(length));
        dialog.repaint();
    }
    project.App().CloseProject();
}
BENCHMARK(BM_FilterTagEditorPerKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ReplaceInAllTagNames(benchmark::State& state)
{
    LargeProject project;
    if (!OpenLarge(project, state))
        return;
    std::vector<int> all(static_cast<std::size_t>(kLargeProjectTags));
    for (int position = 0; position < kLargeProjectTags; ++position)
        all[std::size_t(position)] = position;
    bool forth = true;
    for (auto _ : state) {
        // Back and forth, so that every round renames all 30 000 tags.
        const ReplaceResult result =
            forth ? ReplaceInTagNames(project.App().Tags(), all, QStringLiteral("STATION"), QStringLiteral("POST"))
                  : ReplaceInTagNames(project.App().Tags(), all, QStringLiteral("POST"), QStringLiteral("STATION"));
        if (result.replaced != kLargeProjectTags) {
            state.SkipWithError("not every name was replaced");
            break;
        }
        forth = !forth;
    }
    project.App().CloseProject();
}
BENCHMARK(BM_ReplaceInAllTagNames)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
