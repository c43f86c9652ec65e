// The command layer against the simulated marquee over loopback TCP: the
// round trip of one command (18, the marquee's information) and writing 1000
// messages with command 48.
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QTemporaryDir>

#include "benchsimulator.h"
#include "app/corvelmarqueeapp.h"
#include "app/scripteduserinteraction.h"
#include "comm/comminterface.h"
#include "messages/bzmsg.h"
#include "messages/bzmsglist.h"
#include "tags/tagdatabase.h"

namespace {

// An application pointed at the simulator.
struct Editor {
    // Members are built in declaration order, so scratch and ui exist before app receives
    // scratch's path and ui; moving app above them would hand it unbuilt objects.
    explicit Editor(quint16 port) : app(AppEnvironment::InScratchFolder(scratch.path()), ui)
    {
        // These settings point the application's communication at the simulator on loopback, using
        // the port BenchSimulator read from the simulator's first output line.
        app.SetCommMode(CommMode::Ethernet);
        app.SetEthernetAddress({127, 0, 0, 1});
        app.SetEthernetPort(port);
    }
    QTemporaryDir scratch;
    CScriptedUserInteraction ui;
    CCorvelMarqueeApp app;
};

void BM_MarqueeInfoRoundTrip(benchmark::State& state)
{
    // The simulator is declared first, so it is destroyed last and outlives the editor and the
    // interface that talk to it.
    const BenchSimulator simulator;
    Editor editor(simulator.Port());
    CCommInterface comm;
    for (auto _ : state) {
        if (!comm.ReadMarqueeInfo())
            state.SkipWithError("the marquee did not answer");
    }
}
// Five repetitions are run, and only their aggregates (mean, median, deviation) are reported
// instead of each run.
BENCHMARK(BM_MarqueeInfoRoundTrip)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WriteThousandMessages(benchmark::State& state)
{
    const BenchSimulator simulator;
    Editor editor(simulator.Port());
    CBZMsgList messages;
    for (int number = 1; number <= 1000; ++number) {
        CBZMsg message;
        message.number = std::uint16_t(number);
        message.activeText.SetText(QByteArray("LINE ") + QByteArray::number(number) + " STOPPED AT STATION 7");
        messages.Add(message);
    }
    const CTagDatabase tags;
    CCommInterface comm;
    for (auto _ : state) {
        if (!comm.WriteMessages(messages, false, tags))
            state.SkipWithError("the messages were not written");
    }
    // The count is reported per message, so the rate reads as messages written per second.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_WriteThousandMessages)->Unit(benchmark::kMillisecond);

}  // namespace
