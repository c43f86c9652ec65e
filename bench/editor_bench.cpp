// The editor as a user meets it, offscreen: from the start of the application
// object to the start-up dialog on screen (goal: under 400 ms), and from the
// dialog's OK on a project at its limits — 65000 messages, 500 power-up
// messages, 30000 tags — to both lists filled and painted (goal: under 500 ms);
// and in that project, the message editor from its opening on a message to
// its pages filled and painted (goal: under 100 ms).
// The process's own start (loading the program and Qt) comes before either.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/corvelmarqueeapp.h"
#include "app/scripteduserinteraction.h"
#include "largeproject.h"
#include "ui/main/editordialogs.h"
#include "ui/main/editorshell.h"
#include "ui/main/kldproview.h"
#include "ui/main/mainframe.h"
#include "ui/messages/kldpromsglistctrl.h"
#include "ui/messages/sheetalarmdetails.h"

namespace {

// The PLC drivers the build made, beside the scratch program as beside the editor.
void InstallBuiltDrivers(const QString& programFolder)
{
    const QDir built(QStringLiteral(VELLIX_BUILT_PROGRAM_DIR "/PLC_DLLs"));
    QDir(programFolder).mkpath(QStringLiteral("PLC_DLLs"));
    for (const QString& name : built.entryList({QStringLiteral("*.so")}, QDir::Files))
        QFile::link(built.filePath(name), QDir(programFolder).filePath(QStringLiteral("PLC_DLLs/") + name));
}

// Notes the moment a dialog first shows, then sends it away as Exit would.
class DialogWatch final : public QObject {
public:
    explicit DialogWatch(QElapsedTimer& clock) : m_clock(clock) { qApp->installEventFilter(this); }
    ~DialogWatch() override { qApp->removeEventFilter(this); }
    qint64 ShownAfterNs() const { return m_shownAfterNs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && dialog && m_shownAfterNs < 0 &&
            QByteArray(dialog->metaObject()->className()) == "CInitialDlg") {
            m_shownAfterNs = m_clock.nsecsElapsed();
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QElapsedTimer& m_clock;
    qint64 m_shownAfterNs = -1;
};

void BM_StartToStartDialog(benchmark::State& state)
{
    QTemporaryDir dir;
    const AppEnvironment environment = AppEnvironment::InScratchFolder(dir.path());
    InstallBuiltDrivers(environment.programFolder);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        DialogWatch watch(clock);
        CScriptedUserInteraction ui;
        CCorvelMarqueeApp app(environment, ui);
        CEditorShell shell(app);
        app.SetShell(&shell);
        InstallEditorDialogs(shell, app);
        if (!app.InitInstance({QStringLiteral("--nosplash")})) {
            state.SkipWithError("start-up failed");
            break;
        }
        while (watch.ShownAfterNs() < 0 && clock.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (watch.ShownAfterNs() < 0) {
            state.SkipWithError("the start-up dialog never showed");
            break;
        }
        state.SetIterationTime(double(watch.ShownAfterNs()) / 1e9);
        QApplication::processEvents();
        app.SetShell(nullptr);
    }
}
BENCHMARK(BM_StartToStartDialog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OpenLargeProjectIntoLists(benchmark::State& state)
{
    LargeProject project;
    if (!project.Ready()) {
        state.SkipWithError("could not make the project");
        return;
    }
    CCorvelMarqueeApp& app = project.App();
    CEditorShell shell(app);
    app.SetShell(&shell);
    shell.CreateMainWindow(false);
    CMainFrame& frame = *shell.MainFrame();
    frame.resize(1280, 900);
    frame.show();
    QApplication::processEvents();

    StartDialogResult choice;
    choice.action = EditMode::Offline;
    choice.existing = true;
    choice.mainPath = app.TempFolder() + QStringLiteral("plant.klq");
    choice.singleFilePath = project.SinglePath();
    for (auto _ : state) {
        const bool opened = app.OpenProjectFromStartDialog(choice);
        frame.View().MessageList().viewport()->repaint();
        frame.View().PowerUpList().viewport()->repaint();
        if (!opened || frame.View().MessageList().model()->rowCount() != kLargeProjectMessages ||
            frame.View().PowerUpList().model()->rowCount() != kLargeProjectPowerUpMessages) {
            state.SkipWithError("the lists were not filled");
            break;
        }
        state.PauseTiming();
        app.CloseProject();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    app.SetShell(nullptr);
}
BENCHMARK(BM_OpenLargeProjectIntoLists)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenMessageEditorInLargeProject(benchmark::State& state)
{
    LargeProject project;
    CCorvelMarqueeApp& app = project.App();
    if (!project.Ready() || !app.OpenProjectFile(project.SinglePath()) ||
        app.Messages().Count() != kLargeProjectMessages) {
        state.SkipWithError("could not open the project");
        return;
    }
    for (auto _ : state) {
        CSheetAlarmDetails sheet(app, false);
        sheet.OpenFor(kLargeProjectMessages / 2);
        sheet.resize(sheet.sizeHint());
        sheet.show();
        sheet.repaint();
        // The text page is what the user looks at next.
        sheet.Tabs().setCurrentIndex(1);
        sheet.repaint();
        if (sheet.IsAdding()) {
            state.SkipWithError("the editor did not find the message");
            break;
        }
        state.PauseTiming();
        sheet.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    app.CloseProject();
}
BENCHMARK(BM_OpenMessageEditorInLargeProject)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
