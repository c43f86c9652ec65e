/*
 * Runs a simulated marquee: parses the options, loads a saved state if a state file is named, then
 * either writes a snapshot and exits or serves the marquee over TCP and, when asked, a serial
 * device, and in a window build may show the sign. Help and success exit with 0, bad arguments and
 * addresses with 2, failures to read, write, listen or open with 1. The TCP server and serial link
 * share one CSimMarquee and one state saver.
 */
#include <QCoreApplication>
#include <QHostAddress>
#include <cstdio>
#include <memory>

#include "tools/common/signalwatcher.h"
#include "tools/vellix-sim/signheadless.h"
#include "tools/vellix-sim/virtualsign.h"
#include "tools/vellix-sim/simmarquee.h"
#include "tools/vellix-sim/simoptions.h"
#include "tools/vellix-sim/simseriallink.h"
#include "tools/vellix-sim/simstatefile.h"
#include "tools/vellix-sim/simtcpserver.h"
#ifdef VELLIX_SIM_WINDOW
#include <QApplication>

#include "tools/vellix-sim/signwindow.h"
#endif

// vellix-sim: a marquee on TCP (and a serial device), for the editor's
// LocalHost link and for tests.
namespace {

void Say(FILE* stream, const QString& line)
{
    // Flushing makes each line reach a test reading from a pipe at once.
    std::fprintf(stream, "%s\n", qPrintable(line));
    std::fflush(stream);
}

QHostAddress HostAddress(const QString& host)
{
    // "localhost" maps to the loopback address and "*" to any address; any other text is parsed,
    // and text that is not an address gives a null address, which main refuses.
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return QHostAddress(QHostAddress::LocalHost);
    if (host == QStringLiteral("*"))
        return QHostAddress(QHostAddress::Any);
    return QHostAddress(host);
}

std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv, bool window)
{
#ifdef VELLIX_SIM_WINDOW
    // Widget builds need a QApplication to show the window.
    if (window)
        return std::make_unique<QApplication>(argc, argv);
#else
    Q_UNUSED(window);
#endif
    return std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const SimOptions::Parsed parsed = SimOptions::Parse(arguments);
    if (!parsed.help.isEmpty()) {
        Say(stdout, parsed.help);
        return 0;
    }
    if (!parsed.error.isEmpty()) {
        Say(stderr, QStringLiteral("vellix-sim: %1").arg(parsed.error));
        return 2;
    }
    const SimOptions& options = parsed.options;
#ifndef VELLIX_SIM_WINDOW
    if (options.view.window) {
        Say(stderr, QStringLiteral("vellix-sim: this build has no window; use --snapshot"));
        return 2;
    }
#endif
    const std::unique_ptr<QCoreApplication> app = MakeApplication(argc, argv, options.view.window);
    // SIGINT and SIGTERM end the program cleanly, its state saved.
    const CSignalWatcher quitter([] { QCoreApplication::quit(); });

    std::unique_ptr<CSimStateFile> stateFile;
    SimState state;
    // Without a state file the marquee starts from a default SimState and changes live only in
    // memory.
    if (!options.stateFile.isEmpty()) {
        stateFile = std::make_unique<CSimStateFile>(options.stateFile);
        const CSimStateFile::Loaded loaded = stateFile->Load();
        if (!loaded.ok) {
            Say(stderr, QStringLiteral("vellix-sim: cannot read the state file %1").arg(options.stateFile));
            return 1;
        }
        state = loaded.state;
    }
    // The address option overrides the one stored in the state file.
    if (options.address)
        state.address = *options.address;

    CSimMarquee marquee(state, options.settings);
    // Snapshot mode renders and exits before any link opens, so it never saves state.
    if (!options.view.snapshotFile.isEmpty()) {
        const QString error = TakeSignSnapshot(marquee, options.view);
        if (!error.isEmpty()) {
            Say(stderr, QStringLiteral("vellix-sim: %1").arg(error));
            return 1;
        }
        return 0;
    }
    // Both links call this with each changed state; a failed save is reported but serving goes on.
    const CSimSession::StateSaver saveState = [&stateFile](const SimState& changed) {
        if (stateFile && !stateFile->Save(changed))
            Say(stderr, QStringLiteral("vellix-sim: cannot save the state file"));
    };
    const SimLinkFaults faults{options.delayMs, options.dropAfterBytes, options.baud};

    const QHostAddress host = HostAddress(options.listenHost);
    if (host.isNull()) {
        Say(stderr, QStringLiteral("vellix-sim: not an address: %1").arg(options.listenHost));
        return 2;
    }
    CSimTcpServer server(marquee, options.corruptChecksum, saveState, faults);
    if (!server.Listen(host, options.listenPort)) {
        Say(stderr, QStringLiteral("vellix-sim: cannot listen on %1:%2: %3")
                        .arg(options.listenHost)
                        .arg(options.listenPort)
                        .arg(server.ErrorString()));
        return 1;
    }
    // Tests read the port from this line, so it comes first, and they may
    // stop the program as soon as they have read it.
    Say(stdout, QStringLiteral("listening on %1:%2").arg(server.Address().toString()).arg(server.Port()));
    std::unique_ptr<CSimSerialLink> serial;
    if (!options.serialDevice.isEmpty()) {
        serial = std::make_unique<CSimSerialLink>(marquee, options.corruptChecksum, saveState, faults);
        if (!serial->Open(options.serialDevice)) {
            Say(stderr,
                QStringLiteral("vellix-sim: cannot open %1: %2").arg(options.serialDevice, serial->ErrorString()));
            return 1;
        }
        Say(stdout, QStringLiteral("serial on %1").arg(options.serialDevice));
    }
#ifdef VELLIX_SIM_WINDOW
    std::unique_ptr<CVirtualSign> sign;
    std::unique_ptr<CSignWindow> window;
    if (options.view.window) {
        // The sign's clock follows the marquee's own time unless options.view.clock gives a start,
        // from which it then advances with the elapsed milliseconds.
        CVirtualSign::Clock clock = [&marquee](qint64) { return marquee.ClockTime(); };
        if (options.view.clock) {
            const QDateTime start = *options.view.clock;
            clock = [start](qint64 elapsedMs) { return start.addMSecs(elapsedMs); };
        }
        sign = std::make_unique<CVirtualSign>(marquee, options.view.geometry, clock);
        if (const QString error = ApplyTagSettings(*sign, options.view.tagSettings); !error.isEmpty()) {
            Say(stderr, QStringLiteral("vellix-sim: %1").arg(error));
            return 2;
        }
        window = std::make_unique<CSignWindow>(*sign);
        window->show();
    }
#endif
    // Runs until the watcher quits the loop; the window, sign, serial link and server are then
    // destroyed in reverse order of creation.
    return app->exec();
}
