/*
 * Writes a project file into one or many marquees, and reads one marquee back into a file. With
 * one connection, CProjectWriter does the write in this process, optionally followed by a
 * read-back into a separate working set and a program comparison. With several connections,
 * FleetWrite starts this same program once per connection, each with a single --connection, and
 * collects each child's step texts and final result line. Every write ends with an Outcome line on
 * stdout, even when the project cannot be opened. CSignalWatcher routes Ctrl-C to whichever
 * writer, reader or child processes are active at that moment.
 */
#include "marqueetransfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "app/corvelmarqueeapp.h"
#include "comm/comminterface.h"
#include "comm/downloadedproject.h"
#include "comm/programimage.h"
#include "comm/projectreader.h"
#include "comm/projectwriter.h"
#include "tools/common/signalwatcher.h"
#include "consoleprogress.h"
#include "marqueeconnection.h"
#include "progressroom.h"

namespace {

// One result line with connection, result, bytes, seconds and verification separated by tabs; the
// defaults describe a failure, so a line built before anything is known reads as "failed", 0
// bytes, 0.00 s and "-".
struct Outcome {
    QString connection;
    QString result = QStringLiteral("failed");
    quint64 bytes = 0;
    double seconds = 0;
    QString verification = QStringLiteral("-");

    QString Line() const
    {
        return QStringLiteral("%1\t%2\t%3 bytes\t%4 s\t%5")
            .arg(connection, result)
            .arg(bytes)
            .arg(seconds, 0, 'f', 2)
            .arg(verification);
    }
};

// Reads the marquee back into a working set of its own and says how its
// program differs from written (empty when it does not).
QString VerifyReadBack(CCorvelMarqueeApp& app, CCommInterface& comm, CConsoleProgress& progress,
                       const ProgramImage& written, const QString& projectName)
{
    CProjectReader reader(app, comm, &progress);
    reader.SetStatusSink([&progress](const QString& text) { progress.Say(text); });
    const CSignalWatcher interrupt([&reader] { reader.Abort(); });
    // The read-back lands in the application's temporary folder under a name built from the
    // project's base name, apart from the written project file.
    const QString mainPath = app.TempFolder() + QStringLiteral("readback-") + projectName + QStringLiteral(".klq");
    if (!DownloadProject(app, reader, mainPath)) {
        RemoveDownloadedFiles(mainPath);
        return QStringLiteral("read-back failed");
    }
    app.SetCurrentProjectPath(mainPath);
    // The path and offline mode are set before LoadProject loads the project just downloaded, and
    // ProgramImage::Of then reads that project from the application.
    app.SetEditMode(EditMode::Offline);
    if (!app.LoadProject()) {
        RemoveDownloadedFiles(mainPath);
        return QStringLiteral("read-back failed");
    }
    // An empty difference means the read program matches the written one; otherwise the text names
    // the first mismatch.
    const QString difference = ProgramImage::FirstDifference(written, ProgramImage::Of(app));
    app.CloseProject();
    return difference.isEmpty() ? QStringLiteral("verified") : QStringLiteral("differs: ") + difference;
}

// One marquee, in this process.
int WriteOne(CCorvelMarqueeApp& app, const TransferRequest& request)
{
    Outcome outcome;
    // Only the first connection is used here; RunMarqueeWrite sends requests with several
    // connections to FleetWrite instead.
    outcome.connection = request.connections.value(0);
    const QString projectFile = QFileInfo(request.file).absoluteFilePath();
    if (!QFileInfo::exists(projectFile) || !app.OpenProjectFile(projectFile)) {
        std::fprintf(stderr, "vellix: cannot open %s\n", qPrintable(request.file));
        // The failure line is still printed so a FleetWrite parent finds a result line starting
        // with this connection.
        std::printf("%s\n", qPrintable(outcome.Line()));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    CCommInterface comm;
    CConsoleProgress progress;
    const CProgressRoom room(app, progress);
    CProjectWriter writer(app, comm, &progress);
    writer.SetStatusSink([&progress](const QString& text) { progress.Say(text); });
    // Ctrl-C is the Abort button: refused while a step must not be cut short.
    std::optional<CSignalWatcher> interrupt;
    interrupt.emplace([&writer, &progress] {
        progress.Say(writer.CanAbort() ? QStringLiteral("Aborting...")
                                       : QStringLiteral("This step cannot be interrupted; the write goes on."));
        writer.Abort();
    });
    const ProjectWriteResult result = writer.Write();
    interrupt.reset();
    // The written image is taken before CloseProject, while the project is still the
    // application's; without --verify or after a failed write it stays empty.
    const ProgramImage written = result.success && request.verify ? ProgramImage::Of(app) : ProgramImage();
    if (result.success)
        outcome.bytes = result.projectBytes;
    // Cleared on success and failure alike, so the project is closed as unchanged.
    app.MessagesModified = app.TagsModified = app.AttributesModified = false;
    app.CloseProject();
    if (result.success) {
        outcome.result = QStringLiteral("written");
        progress.ClearLine();
        std::printf("written: total memory %s, free memory %s, firmware %s, PLC link %s\n",
                    qPrintable(result.totalMemory), qPrintable(result.freeMemory),
                    qPrintable(result.firmwareRevision), qPrintable(result.plcLink));
        if (request.verify)
            outcome.verification =
                VerifyReadBack(app, comm, progress, written, QFileInfo(projectFile).completeBaseName());
    }
    // The time covers the write and any read-back, counted from just after the project was opened.
    outcome.seconds = double(clock.elapsed()) / 1000.0;
    progress.ClearLine();
    std::printf("%s\n", qPrintable(outcome.Line()));
    const bool verified = !request.verify || outcome.verification == QLatin1String("verified");
    // 0 only when the write succeeded and, with --verify, the read-back compared equal; a
    // differing or failed read-back gives 1.
    return result.success && verified ? 0 : 1;
}

// One process per marquee: each has its own connection, temporary folder and
// answers, and one sign's failure cannot stop another's write.
class FleetWrite {
public:
    explicit FleetWrite(const TransferRequest& request) : m_request(request) {}

    // Starts one child per connection and runs a local event loop until every started child has
    // finished or failed to start. It then prints each member's line in connection order and
    // returns 1 if any member failed.
    int Run()
    {
        QEventLoop loop;
        int running = 0;
        for (const QString& connection : m_request.connections) {
            // Members are heap-allocated so the raw pointer captured by the signal handlers stays
            // valid as the vector grows.
            auto member = std::make_unique<Member>();
            member->connection = connection;
            member->clock.start();
            // A member without a temporary folder is kept without a running process, so it still
            // gets a line at the end.
            if (!member->folder.isValid()) {
                std::fprintf(stderr, "vellix: no temporary folder for %s\n", qPrintable(connection));
                m_members.push_back(std::move(member));
                continue;
            }
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // TMPDIR points each child at its own folder, so the children's temporary files cannot
            // collide.
            environment.insert(QStringLiteral("TMPDIR"), member->folder.path());
            QProcess& process = member->process;
            process.setProcessEnvironment(environment);
            Member* raw = member.get();
            QObject::connect(&process, &QProcess::readyReadStandardError, [raw] { raw->ForwardSteps(false); });
            // running counts started children; each finished signal decrements it after forwarding
            // the remaining stderr, and the last one stops the loop.
            QObject::connect(&process, &QProcess::finished, &loop, [raw, &running, &loop] {
                raw->ForwardSteps(true);
                if (--running == 0)
                    loop.quit();
            });
            QObject::connect(&process, &QProcess::errorOccurred, &loop, [raw, &running, &loop](QProcess::ProcessError error) {
                // Only FailedToStart is counted here, because QProcess emits no finished signal
                // for a process that never started; for other errors finished still follows and
                // does the counting.
                if (error != QProcess::FailedToStart)
                    return;
                raw->failedToStart = true;
                if (--running == 0)
                    loop.quit();
            });
            ++running;
            process.start(QCoreApplication::applicationFilePath(), MemberArguments(connection));
            m_members.push_back(std::move(member));
        }
        // A signal to this process goes on to every marquee's, which abort
        // their writes; their lines are still collected and printed.
        const CSignalWatcher interrupt([this] {
            for (const auto& member : m_members)
                member->process.terminate();
        });
        // If no child started there is nothing to wait for, and exec would never return.
        if (running > 0)
            loop.exec();

        int exitCode = 0;
        for (const auto& member : m_members) {
            const QString line = member->OutcomeLine();
            std::printf("%s\n", qPrintable(line));
            // A member passes only if it started, exited normally and returned 0.
            const bool ok = !member->failedToStart && member->process.exitStatus() == QProcess::NormalExit &&
                            member->process.exitCode() == 0;
            if (!ok)
                exitCode = 1;
        }
        return exitCode;
    }

private:
    struct Member {
        QString connection;
        QProcess process;
        QTemporaryDir folder;
        QElapsedTimer clock;
        QByteArray pendingSteps;
        bool failedToStart = false;

        // Step texts as they come, each marked with the marquee it is about.
        void ForwardSteps(bool all)
        {
            // stderr arrives in arbitrary chunks, so only complete lines are forwarded and the
            // rest waits; pending "Erasing", newline, "Writ" prints "[c] Erasing" and keeps
            // "Writ".
            pendingSteps += process.readAllStandardError();
            qsizetype end = pendingSteps.lastIndexOf('\n');
            if (all)
                end = pendingSteps.size() - 1;
            if (end < 0)
                return;
            for (const QByteArray& line : pendingSteps.left(end + 1).split('\n')) {
                if (!line.isEmpty())
                    std::fprintf(stderr, "[%s] %s\n", qPrintable(connection), line.constData());
            }
            pendingSteps.remove(0, end + 1);
        }

        // The member's own last line; a process that never said how it went failed.
        QString OutcomeLine()
        {
            // Only the last stdout line counts; splitting empty output still yields one empty
            // element, so last() always has something to return.
            const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
            const QString last = QString::fromUtf8(lines.last());
            // The child's line is used only when it starts with this member's connection and a
            // tab; otherwise a failure line with the time since the member was set up is built
            // here.
            if (!failedToStart && last.startsWith(connection + QLatin1Char('\t')))
                return last;
            Outcome outcome;
            outcome.connection = connection;
            outcome.seconds = double(clock.elapsed()) / 1000.0;
            return outcome.Line();
        }
    };

    QStringList MemberArguments(const QString& connection) const
    {
        // The child gets the same global flags, the absolute project path and exactly one
        // connection, so it takes the single-marquee path of RunMarqueeWrite; the address options
        // follow.
        QStringList arguments = m_request.globalFlags;
        arguments << QStringLiteral("marquee") << QStringLiteral("write") << QFileInfo(m_request.file).absoluteFilePath()
                  << QStringLiteral("--connection") << connection;
        if (m_request.verify)
            arguments << QStringLiteral("--verify");
        return arguments + m_request.addressOptions;
    }

    // A reference to the caller's request, which outlives FleetWrite because FleetWrite lives only
    // within RunMarqueeWrite's call.
    const TransferRequest& m_request;
    std::vector<std::unique_ptr<Member>> m_members;
};

}  // namespace

int RunMarqueeWrite(CCorvelMarqueeApp& app, const TransferRequest& request)
{
    if (request.connections.size() > 1)
        return FleetWrite(request).Run();
    if (!UseConnection(app, request.connections.value(0))) {
        std::fprintf(stderr, "vellix: %s is not a connection\n", qPrintable(request.connections.value(0)));
        return 2;
    }
    // The temporary folder is prepared only after the connection has been accepted.
    app.PrepareTempFolder();
    return WriteOne(app, request);
}

int RunMarqueeRead(CCorvelMarqueeApp& app, const TransferRequest& request)
{
    // Reading uses only the first connection.
    if (!UseConnection(app, request.connections.value(0))) {
        std::fprintf(stderr, "vellix: %s is not a connection\n", qPrintable(request.connections.value(0)));
        return 2;
    }
    app.PrepareTempFolder();
    const QString target = QFileInfo(request.file).absoluteFilePath();
    CCommInterface comm;
    CConsoleProgress progress;
    const CProgressRoom room(app, progress);
    CProjectReader reader(app, comm, &progress);
    reader.SetStatusSink([&progress](const QString& text) { progress.Say(text); });
    const CSignalWatcher interrupt([&reader, &progress] {
        progress.Say(QStringLiteral("Aborting..."));
        reader.Abort();
    });
    const bool read = DownloadProjectFile(app, reader, target);
    // The result text is shown on the progress line before it is cleared; the plain result then
    // goes to stdout.
    progress.Say(CProjectReader::ResultText(read));
    progress.ClearLine();
    if (!read) {
        std::printf("read failed\n");
        return 1;
    }
    std::printf("read: %s\n", qPrintable(target));
    return 0;
}
