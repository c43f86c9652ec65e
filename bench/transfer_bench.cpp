// Writing a project of 5000 messages, 50 power-up messages and 3000 tags into
// the simulated marquee and reading it back through the editor, against the
// same request/reply exchanges sent by a bare blocking socket: the ratio of
// the two is what the editor adds to the conversation itself. The exchanges
// sent through the command layer alone tell the transport's share from the
// project work's; TRANSFER_BREAKDOWN=1 prints the recorded run by command.
//
// BM_WriteOverSerialLine writes the same project through a pseudo-terminal
// line to the simulator pacing it as a UART at 115 200 baud would, and tells
// the bytes on the wire, the seconds and the fraction of the line rate reached.
//
// It has a main of its own: the simulator and the editor, made once, must be
// gone before the Qt application object is.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <optional>

#include "benchsimulator.h"
#include "nullmodemcable.h"
#include "transferbreakdown.h"
#include "transferproject.h"
#include "transferproxy.h"
#include "transferreplay.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// The request and reply bytes of a recorded conversation.
quint64 WireBytes(const std::vector<RecordedExchange>& exchanges)
{
    quint64 bytes = 0;
    for (const RecordedExchange& exchange : exchanges)
        bytes += quint64(exchange.request.size() + exchange.replyBytes);
    return bytes;
}

// The simulator, the editor with its project, and one write and read-back
// recorded through the proxy: what both benchmarks share.
class TransferSetup {
public:
    TransferSetup() : m_editor(TransferProjectSize{}) { m_error = Prepare(); }

    const QString& Error() const { return m_error; }
    TransferEditor& Editor() { return m_editor; }
    quint16 MarqueePort() const { return m_simulator.Port(); }
    const std::vector<RecordedExchange>& Exchanges() const { return m_exchanges; }
    quint64 Bytes() const { return m_bytes; }
    quint32 ProjectBytes() const { return m_projectBytes; }
    int Connections() const { return m_connections; }

private:
    QString Prepare()
    {
        if (!m_editor.Error().isEmpty())
            return m_editor.Error();
        if (m_simulator.Port() == 0)
            return QStringLiteral("the simulator did not start");
        m_projectBytes = m_editor.ProjectBytes();
        {
            const RecordingProxy proxy(m_simulator.Port());
            if (proxy.Port() == 0)
                return QStringLiteral("the proxy did not start");
            m_editor.UseMarquee(proxy.Port());
            const Clock::time_point writeStart = Clock::now();
            if (!m_editor.Write())
                return QStringLiteral("recorded write failed: ") + m_editor.Shown().join(QLatin1Char('|'));
            const Clock::time_point writeEnd = Clock::now();
            if (!m_editor.CloseProject())
                return QStringLiteral("the project did not close");
            const Clock::time_point readStart = Clock::now();
            if (!m_editor.ReadBack())
                return QStringLiteral("recorded read-back failed: ") + m_editor.Shown().join(QLatin1Char('|'));
            const Clock::time_point readEnd = Clock::now();
            m_exchanges = proxy.Exchanges();
            if (qEnvironmentVariableIsSet("TRANSFER_BREAKDOWN"))
                PrintPhases(m_exchanges, {writeStart, writeEnd, readStart, readEnd});
            m_connections = proxy.Connections();
        }
        m_editor.UseMarquee(m_simulator.Port());
        m_bytes = WireBytes(m_exchanges);
        if (qEnvironmentVariableIsSet("TRANSFER_BREAKDOWN"))
            PrintBreakdownByCommand(m_exchanges);
        if (m_exchanges.empty())
            return QStringLiteral("nothing was recorded");
        return {};
    }

    BenchSimulator m_simulator;
    TransferEditor m_editor;
    std::vector<RecordedExchange> m_exchanges;
    quint64 m_bytes = 0;
    quint32 m_projectBytes = 0;
    int m_connections = 0;
    QString m_error;
};

// Mean seconds per iteration of each side's last run, for the ratio.
struct Timings {
    std::optional<double> editor;
    std::optional<double> bare;
};

// The library copies the text before the temporary goes.
void Skip(benchmark::State& state, const QString& why)
{
    state.SkipWithError(why.toStdString().c_str());
}

void SetExchangeCounters(benchmark::State& state, const TransferSetup& setup)
{
    state.counters["exchanges"] = double(setup.Exchanges().size());
    state.counters["bytes"] = double(setup.Bytes());
}

struct EditorSeconds {
    double write = 0;
    double readBack = 0;
    double Total() const { return write + readBack; }
};

// One write and read-back through the editor; reopening the project the
// read-back replaced and closing it before the read are not part of the transfer.
std::optional<EditorSeconds> WriteAndReadBackOnce(TransferEditor& editor, QString& error)
{
    if (!editor.OpenProject()) {
        error = QStringLiteral("the project did not open again");
        return std::nullopt;
    }
    EditorSeconds seconds;
    const Clock::time_point writeStart = Clock::now();
    const bool written = editor.Write();
    seconds.write = Seconds(Clock::now() - writeStart);
    if (!written) {
        error = QStringLiteral("write failed: ") + editor.Shown().join(QLatin1Char('|'));
        return std::nullopt;
    }
    if (!editor.CloseProject()) {
        error = QStringLiteral("the project did not close");
        return std::nullopt;
    }
    const Clock::time_point readStart = Clock::now();
    const bool read = editor.ReadBack();
    seconds.readBack = Seconds(Clock::now() - readStart);
    if (!read) {
        error = QStringLiteral("read-back failed: ") + editor.Shown().join(QLatin1Char('|'));
        return std::nullopt;
    }
    return seconds;
}

std::optional<double> BareOnce(BareReplay& replay, const TransferSetup& setup, QString& error)
{
    const Clock::time_point start = Clock::now();
    if (!replay.Run(setup.Exchanges())) {
        error = replay.Error();
        return std::nullopt;
    }
    return Seconds(Clock::now() - start);
}

void WriteAndReadBack(benchmark::State& state, TransferSetup& setup, Timings& timings)
{
    if (!setup.Error().isEmpty()) {
        Skip(state, setup.Error());
        return;
    }
    EditorSeconds total;
    for (auto _ : state) {
        QString error;
        const std::optional<EditorSeconds> seconds = WriteAndReadBackOnce(setup.Editor(), error);
        if (!seconds) {
            Skip(state, error);
            break;
        }
        state.SetIterationTime(seconds->Total());
        total.write += seconds->write;
        total.readBack += seconds->readBack;
    }
    if (state.error_occurred())
        return;
    const double iterations = double(state.iterations());
    SetExchangeCounters(state, setup);
    state.counters["write_s"] = total.write / iterations;
    state.counters["read_s"] = total.readBack / iterations;
    state.counters["project_bytes"] = double(setup.ProjectBytes());
    state.counters["connections"] = double(setup.Connections());
    timings.editor = total.Total() / iterations;
}

void BareSocket(benchmark::State& state, const TransferSetup& setup, Timings& timings)
{
    if (!setup.Error().isEmpty()) {
        Skip(state, setup.Error());
        return;
    }
    BareReplay replay(setup.MarqueePort());
    double total = 0;
    for (auto _ : state) {
        QString error;
        const std::optional<double> seconds = BareOnce(replay, setup, error);
        if (!seconds) {
            Skip(state, error);
            break;
        }
        state.SetIterationTime(*seconds);
        total += *seconds;
    }
    if (state.error_occurred())
        return;
    SetExchangeCounters(state, setup);
    timings.bare = total / double(state.iterations());
    if (timings.editor) {
        state.counters["editor_s"] = *timings.editor;
        state.counters["bare_s"] = *timings.bare;
        state.counters["ratio"] = *timings.editor / *timings.bare;
    }
}

// The recorded requests through CCommInterface::SendCommand: the editor's
// transport alone, to tell its cost from that of the project work.
void CommandLayer(benchmark::State& state, const TransferSetup& setup, const Timings& timings)
{
    if (!setup.Error().isEmpty()) {
        Skip(state, setup.Error());
        return;
    }
    CommandLayerReplay replay;
    double total = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!replay.Run(setup.Exchanges())) {
            Skip(state, replay.Error());
            break;
        }
        const double seconds = Seconds(Clock::now() - start);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    if (state.error_occurred())
        return;
    SetExchangeCounters(state, setup);
    const double mean = total / double(state.iterations());
    if (timings.bare)
        state.counters["over_bare_us_each"] = (mean - *timings.bare) * 1e6 / double(setup.Exchanges().size());
}

// Both sides one after the other in each iteration, so that a machine busy
// with something else slows both alike: the ratio to trust.
void EditorOverBare(benchmark::State& state, TransferSetup& setup)
{
    if (!setup.Error().isEmpty()) {
        Skip(state, setup.Error());
        return;
    }
    BareReplay replay(setup.MarqueePort());
    double editor = 0;
    double bare = 0;
    for (auto _ : state) {
        QString error;
        const std::optional<EditorSeconds> editorSeconds = WriteAndReadBackOnce(setup.Editor(), error);
        const std::optional<double> bareSeconds =
            editorSeconds ? BareOnce(replay, setup, error) : std::optional<double>();
        if (!bareSeconds) {
            Skip(state, error);
            break;
        }
        state.SetIterationTime(editorSeconds->Total() + *bareSeconds);
        editor += editorSeconds->Total();
        bare += *bareSeconds;
    }
    if (state.error_occurred())
        return;
    const double iterations = double(state.iterations());
    state.counters["editor_s"] = editor / iterations;
    state.counters["bare_s"] = bare / iterations;
    state.counters["ratio"] = editor / bare;
}

constexpr int kDefaultLineBaud = 115200;

// VELLIX_LINE_BAUD runs the line at another rate.
int LineBaud()
{
    bool ok = false;
    const int baud = qEnvironmentVariableIntValue("VELLIX_LINE_BAUD", &ok);
    return ok && baud > 0 ? baud : kDefaultLineBaud;
}

// One write over a serial line at LineBaud(): the line's use is the bytes it
// carried, both ways, against what it could carry in the time taken.
void WriteOverSerialLine(benchmark::State& state, TransferSetup& setup)
{
    const int lineBaud = LineBaud();
    if (!setup.Error().isEmpty()) {
        Skip(state, setup.Error());
        return;
    }
    const NullModemCable line;
    if (!line.EditorSide().IsOpen() || !line.MarqueeSide().IsOpen()) {
        Skip(state, QStringLiteral("no pseudo-terminals"));
        return;
    }
    const BenchSimulator marquee({QStringLiteral("--serial"), line.MarqueeSide().DeviceName(), QStringLiteral("--baud"),
                                  QString::number(lineBaud)});
    TransferEditor& editor = setup.Editor();
    double seconds = 0;
    quint64 bytes = 0;
    for (auto _ : state) {
        if (!editor.OpenProject()) {
            Skip(state, QStringLiteral("the project did not open again"));
            break;
        }
        editor.UseSerialPort(line.EditorSide().DeviceName());
        const quint64 before = line.BytesCarried();
        const Clock::time_point start = Clock::now();
        const bool written = editor.Write();
        const double taken = Seconds(Clock::now() - start);
        const quint64 carried = line.BytesCarried() - before;
        editor.UseMarquee(setup.MarqueePort());
        if (!written || !editor.CloseProject()) {
            Skip(state, QStringLiteral("write over the serial line failed: ") + editor.Shown().join(QLatin1Char('|')));
            break;
        }
        state.SetIterationTime(taken);
        seconds += taken;
        bytes += carried;
    }
    if (state.error_occurred())
        return;
    const double iterations = double(state.iterations());
    const double lineRate = double(lineBaud) / 10.0;  // bytes a second
    state.counters["wire_bytes"] = double(bytes) / iterations;
    state.counters["seconds"] = seconds / iterations;
    state.counters["line_rate_fraction"] = double(bytes) / lineRate / seconds;
    std::printf("serial line at %d baud: %llu bytes on the wire in %.2f s, %.3f of the line rate\n", lineBaud,
                static_cast<unsigned long long>(bytes / quint64(state.iterations())), seconds / iterations,
                double(bytes) / lineRate / seconds);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication qtApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TransferSetup setup;
    Timings timings;
    // All timed by hand: the editor's work runs on its worker threads, and
    // reopening the project between iterations is left out.
    benchmark::RegisterBenchmark("BM_WriteAndReadBack",
                                 [&](benchmark::State& state) { WriteAndReadBack(state, setup, timings); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(5.0);
    benchmark::RegisterBenchmark("BM_BareSocket", [&](benchmark::State& state) { BareSocket(state, setup, timings); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("BM_CommandLayerReplay",
                                 [&](benchmark::State& state) { CommandLayer(state, setup, timings); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("BM_EditorOverBare", [&](benchmark::State& state) { EditorOverBare(state, setup); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
    benchmark::RegisterBenchmark("BM_WriteOverSerialLine",
                                 [&](benchmark::State& state) { WriteOverSerialLine(state, setup); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    if (timings.editor && timings.bare)
        std::printf("editor %.3f s, bare socket %.3f s, ratio (editor / bare) %.2f\n", *timings.editor, *timings.bare,
                    *timings.editor / *timings.bare);
    benchmark::Shutdown();
    return 0;
}
