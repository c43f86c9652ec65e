// The tag monitor against the simulated marquee over loopback TCP: polls of
// 100 tags a second, on the window's thread and on the monitor's worker, and
// how late the window's event loop runs while the worker polls.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <thread>

#include "benchsimulator.h"
#include "app/corvelmarqueeapp.h"
#include "app/scripteduserinteraction.h"
#include "comm/comminterface.h"
#include "comm/tagmonitor.h"
#include "comm/tagmonitorpoller.h"
#include "tags/fixedplcdriverhost.h"
#include "tags/tagdatabase.h"
#include "ui/marquee/monitortagsdlg.h"

namespace {

constexpr int kTags = 100;

// An application pointed at the simulator, whose project has 100 internal
// tags of several types, written into the marquee.
struct Editor {
    explicit Editor(quint16 port) : app(AppEnvironment::InScratchFolder(scratch.path()), ui)
    {
        app.SetCommMode(CommMode::Ethernet);
        app.SetEthernetAddress({127, 0, 0, 1});
        app.SetEthernetPort(port);
        const TAG_DATA_TYPE types[] = {UNSIGNED_INT_16, SIGNED_INT_32, DISCRETE, FLOATING_PT_32, ASCII_STRING};
        for (int i = 1; i <= kTags; ++i) {
            CTagList tag;
            tag.index = std::uint32_t(i);
            tag.name = QStringLiteral("TAG%1").arg(i);
            tag.tagType = TAG_TYPE_INTERNAL;
            tag.dataType = types[i % 5];
            tag.numberOfCharacters = tag.dataType == ASCII_STRING ? 12 : 0;
            app.Tags().Append(tag);
            tags.push_back(MonitoredTag::Of(tag));
        }
        CFixedPlcDriverHost noPlc({0, 0}, 0);
        CCommInterface comm;
        written = comm.WriteTagDatabase(app.Tags(), noPlc);
    }
    QTemporaryDir scratch;
    CScriptedUserInteraction ui;
    CCorvelMarqueeApp app;
    std::vector<MonitoredTag> tags;
    bool written = false;
};

// One poll of 100 tags from the window's thread.
void BM_Poll100Tags(benchmark::State& state)
{
    const BenchSimulator simulator;
    Editor editor(simulator.Port());
    if (!editor.written) {
        state.SkipWithError("the tag database was not written");
        return;
    }
    CCommInterface comm;
    CTagMonitorPoller poller(comm);
    std::vector<MonitoredValue> values;
    for (auto _ : state) {
        values.clear();
        if (!poller.Poll(editor.tags, false, values) || values.size() != std::size_t(kTags))
            state.SkipWithError("a poll failed");
    }
    poller.EndRegistration();
    state.counters["polls_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Poll100Tags)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The monitor's worker polling 100 tags back to back for two seconds.
void BM_WorkerPolls100Tags(benchmark::State& state)
{
    const BenchSimulator simulator;
    Editor editor(simulator.Port());
    for (auto _ : state) {
        CTagMonitor monitor;
        for (const MonitoredTag& tag : editor.tags)
            monitor.Add(tag);
        std::atomic<int> polls{0};
        monitor.SetValuesSink([&polls](std::vector<MonitoredValue> values) {
            if (values.size() == std::size_t(kTags))
                ++polls;
        });
        monitor.Start();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        monitor.Stop();
        state.counters["polls_per_second"] = double(polls) / 2.0;
    }
}
BENCHMARK(BM_WorkerPolls100Tags)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The Monitor Tags window with 100 tags monitored: a 10 ms timer on the
// window's thread measures how late each of its ticks runs over 3 seconds,
// while the worker polls and the window takes in the values. The argument is
// the pause between polls: -1 the window's own, 0 back to back.
void BM_WindowLatencyWhileMonitoring(benchmark::State& state)
{
    const BenchSimulator simulator;
    Editor editor(simulator.Port());
    for (auto _ : state) {
        CMonitorTagsDlg dialog(editor.app);
        QStringList names;
        for (const MonitoredTag& tag : editor.tags)
            names << tag.name;
        dialog.AddTags(names);
        if (state.range(0) >= 0)
            dialog.Monitor().SetInterval(std::chrono::milliseconds(state.range(0)));
        dialog.show();
        int updates = 0;
        QObject::connect(&dialog.Model(), &QAbstractItemModel::dataChanged, [&updates] { ++updates; });
        dialog.ToggleMonitoring();
        QElapsedTimer clock;
        clock.start();
        qint64 expected = 10;
        double worst = 0;
        double total = 0;
        int ticks = 0;
        QEventLoop loop;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const double late = double(clock.nsecsElapsed()) / 1e6 - double(expected);
            worst = std::max(worst, late);
            total += std::max(0.0, late);
            ++ticks;
            expected = clock.elapsed() + 10;
            if (clock.elapsed() > 3000)
                loop.quit();
        });
        tick.start(10);
        loop.exec();
        QElapsedTimer end;
        end.start();
        dialog.ToggleMonitoring();
        state.counters["end_click_ms"] = double(end.nsecsElapsed()) / 1e6;
        state.counters["worst_latency_ms"] = worst;
        state.counters["mean_latency_ms"] = ticks ? total / ticks : 0;
        state.counters["window_updates_per_second"] = double(updates) / 3.0;
    }
}
BENCHMARK(BM_WindowLatencyWhileMonitoring)->Arg(-1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
