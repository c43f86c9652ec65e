// Writing a whole project into the simulated marquee, with its refusals and faults.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/commerrortable.h"
#include "comm/marqueeinfo.h"
#include "comm/projectwriter.h"
#include "marqueetransferfixture.h"

namespace {

using ProjectWriteTest = MarqueeTransferTest;

// A tag with an initial value, so that the tag steps send something.
CTagList SpeedTagWithInitialValue()
{
    CTagList tag;
    tag.index = 1;
    tag.name = QStringLiteral("SPEED");
    tag.tagType = TAG_TYPE_INTERNAL;
    tag.dataType = UNSIGNED_INT_16;
    // The initial value flag gives the tag steps something to send; the refusal test appends this
    // tag so that its InitialValuesRefused case has a command to refuse.
    tag.hasInitialValue = true;
    return tag;
}

TEST_F(ProjectWriteTest, FullWriteLeavesTheProjectInTheMarquee)
{
    // The simulator runs with no extra arguments; the port check stops the test before any write
    // if the simulator reports port 0.
    RunningSim sim({});
    ASSERT_NE(sim.Port(), 0);
    UseSim(sim);
    // Three messages and two of the second list. They come back below as numbers 1 to 3, and, when
    // read with true, as 65001 and 65002.
    OpenProject(kOndrel, 3, 2);
    // The seed puts an old program in the marquee, so the write has to clear it before its own
    // messages go in.
    SeedMarquee();
    // Yes answers the flash question the kOndrel write asks, which is why the flash status line is
    // expected below.
    m_test.Ui().QueueAnswers({MessageBoxButton::Yes});

    const ProjectWriteResult result = Write();

    ASSERT_TRUE(result.success) << Joined(Shown()) << '\n' << Joined(m_status);
    EXPECT_EQ(MarqueeMessages(false), (std::vector<quint16>{1, 2, 3}));
    EXPECT_EQ(MarqueeMessages(true), (std::vector<quint16>{65001, 65002}));
    // A second interface reads the marquee after the writer has finished. The checks therefore
    // compare the result with what the marquee itself reports, not with the writer's own view.
    CCommInterface comm;
    const std::optional<MarqueeInfo> info = comm.ReadMarqueeInfo();
    ASSERT_TRUE(info.has_value());
    // The pre-flight count is exactly what the marquee keeps of the project.
    const quint32 used = info->TotalUserMemory() - info->FreeMemory();
    EXPECT_EQ(CProjectWriter::ProjectBytes(App()), used);
    EXPECT_EQ(result.projectBytes, CProjectWriter::ProjectBytes(App()));
    EXPECT_EQ(info->Plc1DriverId(), (std::array<quint8, 2>{kModbusRtu[0], kModbusRtu[1]}));
    // The fields show what the marquee said after the messages went in.
    EXPECT_EQ(result.totalMemory, QString::number(info->TotalUserMemory()));
    EXPECT_EQ(result.freeMemory, QString::number(info->FreeMemory()));
    EXPECT_EQ(result.firmwareRevision, QStringLiteral("C.3"));
    EXPECT_EQ(result.plcLink, QStringLiteral("Connected"));
    // Ondrel marquees have user flash and are asked; they do not wait to settle.
    EXPECT_EQ(Joined(Shown()), Joined({MessageText(IDS_ASK_TRANSFER_PROGRAM_TO_FLASH)}));
    EXPECT_TRUE(m_status.contains(QStringLiteral("Transferring user program to Flash...")));
    // No settle wait for kOndrel, against the 30 counted seconds of the kQuorraV2 test.
    EXPECT_EQ(m_secondsWaited, 0);
    EXPECT_EQ(m_status.last(), QStringLiteral("Operation complete - project written to the Marquee."));
    // On success the bar ends full.
    EXPECT_EQ(m_progress.GetPos(), 100);
}

TEST_F(ProjectWriteTest, EmptyListsSendNoMessagesAndTheWriteGoesOn)
{
    RunningSim sim({});
    UseSim(sim);
    // No messages of either kind, so both messages steps have nothing to send.
    OpenProject(kOndrel, 0, 0);
    SeedMarquee();
    // No to the flash question keeps the flash step out, which the last check confirms.
    m_test.Ui().QueueAnswers({MessageBoxButton::No});

    const ProjectWriteResult result = Write();

    ASSERT_TRUE(result.success) << Joined(Shown());
    // The old program's message went with the clear, and nothing came in its place.
    EXPECT_TRUE(MarqueeMessages(false).empty());
    EXPECT_TRUE(MarqueeMessages(true).empty());
    EXPECT_FALSE(m_status.contains(QStringLiteral("Transferring user program to Flash...")));
}

TEST_F(ProjectWriteTest, QuorraAlwaysCopiesToFlashAndWaitsThirtySeconds)
{
    RunningSim sim({QStringLiteral("--type"), QString::number(kQuorraV2)});
    UseSim(sim);
    OpenProject(kQuorraV2, 1, 0);
    SeedMarquee();

    // Nothing is queued for the UI, so the write must not ask at all, and the empty Shown() check
    // proves that no box appeared.
    const ProjectWriteResult result = Write();

    ASSERT_TRUE(result.success) << Joined(Shown());
    EXPECT_TRUE(Shown().isEmpty()) << Joined(Shown());
    EXPECT_TRUE(m_status.contains(QStringLiteral("Transferring user program to Flash...")));
    EXPECT_TRUE(m_status.contains(QStringLiteral("Finalizing 'Write Program To Marquee'...")));
    // The settle wait is counted in seconds: 30 for this model against 0 for kOndrel.
    EXPECT_EQ(m_secondsWaited, 30);
    EXPECT_EQ(MarqueeMessages(false), (std::vector<quint16>{1}));
}

TEST_F(ProjectWriteTest, PortsMismatchAnsweredContinueWritesTheProject)
{
    RunningSim sim({QStringLiteral("--type"), QString::number(kCorvel)});
    UseSim(sim);
    OpenProject(kCorvel, 1, 0);
    SeedMarquee(PORT_COM2);
    // Ok goes to the E59 ports-mismatch box and lets the write continue; No then declines the
    // flash copy. The refusal table's PortsMismatchAnsweredAbort case answers Cancel to the same
    // box and stops instead.
    m_test.Ui().QueueAnswers({MessageBoxButton::Ok, MessageBoxButton::No});

    const ProjectWriteResult result = Write();

    ASSERT_TRUE(result.success) << Joined(Shown());
    EXPECT_EQ(Joined(Shown()),
              Joined({MessageText(IDS_ERR_E59_PORTS_MISMATCH), MessageText(IDS_ASK_TRANSFER_PROGRAM_TO_FLASH)}));
    EXPECT_EQ(MarqueeMessages(false), (std::vector<quint16>{1}));
}

// Over the QZEther card: its configuration is set up when it was not, the
// card reaches its first panel (here the simulator), and the Ethernet
// configuration is committed at the end.
TEST_F(ProjectWriteTest, TheQZEtherCardCarriesTheWriteAndItsConfiguration)
{
    RunningSim sim({QStringLiteral("--type"), QString::number(kCorvel)});
    App().SetCommMode(CommMode::Ethernet);
    App().SetDeviceType(kCorvel);
    ASSERT_TRUE(App().OpenProjectFile(ProjectFile(), {0x21, 0x01}));
    ASSERT_TRUE(App().Messages().Add(Message(1)));
    // The card's configuration: node 1, the simulator.
    WriteWholeFile(App().TempFolder() + QStringLiteral("Temp.cfg"),
                   B({'Q', 'Z', 'C', 'F', 1, 1, 1, 127, 0, 0, 1, sim.Port() & 0xFF, sim.Port() >> 8, 1}));
    // The card starts unconfigured, so the write has to set it up, which is why the first box
    // shown is the not-configured one.
    ASSERT_FALSE(App().PlcDrivers().IsConfigurationInitialized());
    App().SetCommMode(CommMode::QZEther);
    // Clearing drops any box from the setup, so Shown() holds only what the write showed.
    m_test.Ui().Clear();

    const ProjectWriteResult result = Write();

    EXPECT_TRUE(result.success) << Joined(Shown());
    ASSERT_FALSE(Shown().isEmpty());
    EXPECT_EQ(Shown().first(), MessageText(IDS_ETHERNET_NOT_CONFIGURED));
    EXPECT_TRUE(m_status.contains(QStringLiteral("Sending ethernet configuration data to Marquee...")))
        << Joined(m_status);
    // UseSim comes only now: the write reached the simulator through the card file alone, and the
    // simulator is attached here just to read back what it holds.
    UseSim(sim);
    EXPECT_EQ(MarqueeMessages(false), std::vector<quint16>{1});
}

// Abort during a step: the running command ends with 212 unless the step
// must not be cut short.
class ProjectWriteAbortTest : public ProjectWriteTest {
protected:
    // Builds its own writer rather than using the fixture's Write(), so that it can hook the
    // status sink and abort from inside it.
    ProjectWriteResult WriteAbortingAt(const QString& step)
    {
        CCommInterface comm;
        CProjectWriter writer(App(), comm, &m_progress);
        writer.SetStatusSink([this, &writer, step](const QString& text) {
            m_status << text;
            // The abort is queued 20 ms after the step's status text. It fires only if the writer
            // runs the event loop while the command is in flight.
            if (text == step)
                QTimer::singleShot(20, [&writer] { writer.Abort(); });
        });
        // An empty second wait makes the settle pauses cost nothing.
        writer.SetSecondWait([] {});
        return writer.Write();
    }
};

TEST_F(ProjectWriteAbortTest, AbortEndsTheRunningCommand)
{
    // Every answer takes 100 ms, longer than the 20 ms before the abort, so the abort lands while
    // the attributes command is still running.
    RunningSim sim({QStringLiteral("--delay-ms"), QStringLiteral("100")});
    UseSim(sim);
    OpenProject(kOndrel, 1, 0);
    m_test.Ui().QueueAnswers({MessageBoxButton::No});

    // The boxes are the 212 comm-error box, then the step's C10 message; the status ends on C58.
    EXPECT_FALSE(WriteAbortingAt(QStringLiteral("Writing project attributes to Marquee...")).success);
    EXPECT_EQ(Joined(Shown()),
              Joined({CommErrorBoxText(212, 0, {}, QString::fromUtf8(App().Branding().productName)),
                      MessageText(IDS_ERR_C10_SENDING_PROJECT_ATTRIBUTES)}));
    EXPECT_EQ(m_status.last(), MessageText(IDS_ERR_C58_OPERATION_CANNOT_BE_PERFORMED));
    // The marquee was not seeded, so the empty list shows that no project message went in before
    // the abort stopped the write.
    EXPECT_EQ(MarqueeMessages(false), std::vector<quint16>{});
}

TEST_F(ProjectWriteAbortTest, WarmStartCannotBeAborted)
{
    RunningSim sim({QStringLiteral("--delay-ms"), QStringLiteral("100")});
    UseSim(sim);
    OpenProject(kOndrel, 1, 0);
    m_test.Ui().QueueAnswers({MessageBoxButton::No});

    // The abort timer fires during the warm start, yet the write still succeeds and ends with the
    // completion line.
    EXPECT_TRUE(WriteAbortingAt(QStringLiteral("Warm starting Marquee...")).success) << Joined(Shown());
    EXPECT_EQ(m_status.last(), QStringLiteral("Operation complete - project written to the Marquee."));
}

// The command-line tool against the simulator: exit status, final line and step texts.
struct ToolRun {
    const char* name;
    QStringList simArguments;
    int exitCode;
    // Prefix that the first line of standard output must start with.
    QString firstStdout;
    // Text that standard error must contain somewhere.
    QString stderrHas;
    // Message numbers the marquee holds once the tool has exited.
    std::vector<quint16> messagesLeft;
};

// Lets gtest print a parameter by its name in failure output instead of as raw bytes.
void PrintTo(const ToolRun& run, std::ostream* out)
{
    *out << run.name;
}

class ProjectWriteToolTest : public ProjectWriteTest, public ::testing::WithParamInterface<ToolRun> {};

TEST_P(ProjectWriteToolTest, WritesTheProjectFileAndSaysHowItWent)
{
    const ToolRun& run = GetParam();
    RunningSim sim(run.simArguments);
    UseSim(sim);
    OpenProject(kOndrel, 2, 0);
    App().MessagesModified = true;
    // The tool reads the project from disk, so the project is saved here and closed before the
    // tool runs.
    ASSERT_TRUE(App().SaveProject());
    // With false the seeded program brings no old message 900. WrongModel therefore expects an
    // empty list, and Written expects exactly the project's 1 and 2.
    SeedMarquee(PORT_COM1, false);
    ASSERT_TRUE(App().CloseProject());

    const ToolResult tool = RunTool(ToolWrite(sim.Port()));
    // Trimming drops the final newline, so the last split line is the summary line rather than an
    // empty string.
    const QString out = tool.out.trimmed();
    const QString& err = tool.err;

    EXPECT_EQ(tool.exitCode, run.exitCode) << err.toStdString();
    const QStringList lines = out.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.first().startsWith(run.firstStdout)) << out.toStdString();
    // Every run ends with the marquee's line: connection, outcome, bytes, seconds, verification.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^tcp:127\\.0\\.0\\.1:%1\t%2\t\\d+ bytes\t\\d+\\.\\d\\d s\t-$")
                                       .arg(sim.Port())
                                       .arg(run.exitCode == 0 ? QStringLiteral("written") : QStringLiteral("failed")))
                    .match(lines.last())
                    .hasMatch())
        << lines.last().toStdString();
    EXPECT_TRUE(err.contains(run.stderrHas)) << err.toStdString();
    EXPECT_EQ(MarqueeMessages(false), run.messagesLeft);
}

// Written uses the default simulator, exits 0, and its first line names total memory 2097152. In
// WrongModel, --type 14 makes the simulator report a model other than the project's; the tool
// exits 1 and its first line is already the tcp: summary.
const ToolRun kToolRuns[] = {
    {"Written", {}, 0, QStringLiteral("written: total memory 2097152, free memory "),
     QStringLiteral("Operation complete - project written to the Marquee."), {1, 2}},
    {"WrongModel", {QStringLiteral("--type"), QStringLiteral("14")}, 1, QStringLiteral("tcp:"),
     QStringLiteral("Device connected is not a "), {}},
};

INSTANTIATE_TEST_SUITE_P(ProjectWrite, ProjectWriteToolTest, ::testing::ValuesIn(kToolRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// Each refusal: the simulator's behaviour, the answer to a question, and the
// boxes the user sees.
struct Refusal {
    const char* name;
    QStringList simArguments;
    // Device type of the opened project; together with marqueePort it sets up the ports-mismatch
    // case.
    std::uint8_t projectType;
    std::uint8_t marqueePort;
    // When set, this replaces the fixture's project byte count, so a project larger than the
    // marquee can be posed without building one.
    std::optional<quint32> projectBytes;
    // Built per app because some texts need the app's product name or model name.
    std::function<QStringList(CCorvelMarqueeApp&)> expectedBoxes;
    // What the marquee holds afterwards: the old program (900) unless it was cleared.
    std::vector<quint16> messagesLeft;
    // A marquee that refuses attributes cannot be given a program first.
    bool seeded = true;
};

// The box every refused command shows: status 15, "incorrect format".
QString FormatErrorBox(CCorvelMarqueeApp& app)
{
    return CommErrorBoxText(15, 0, {}, QString::fromUtf8(app.Branding().productName));
}

// The marquee refuses one command of the write with status 15: its box, then
// the step's own message when the step has one.
Refusal Injected(const char* name, int command, std::optional<int> stepMessage, std::vector<quint16> messagesLeft,
                 bool seeded = true)
{
    // The simulator fails the given command with status 15, and the project is kOndrel on
    // PORT_COM1, so only the failing command varies between these cases.
    return {name,
            {QStringLiteral("--fail-command"), QString::number(command), QStringLiteral("--status"), QStringLiteral("15")},
            kOndrel,
            PORT_COM1,
            std::nullopt,
            [stepMessage](CCorvelMarqueeApp& app) {
                QStringList boxes{FormatErrorBox(app)};
                // Steps without a message of their own show only the status box; the C58 line
                // still follows in the status.
                if (stepMessage)
                    boxes << MessageText(*stepMessage);
                return boxes;
            },
            std::move(messagesLeft),
            seeded};
}

void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

class ProjectWriteRefusalTest : public ProjectWriteTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ProjectWriteRefusalTest, StopsWithTheStepMessageAndC58)
{
    const Refusal& refusal = GetParam();
    RunningSim sim(refusal.simArguments);
    UseSim(sim);
    // Two messages, so that a refused step after the messages leaves 1 and 2 behind.
    OpenProject(refusal.projectType, 2, 0);
    // The tag gives the tag database and initial values steps something to send, so their refusals
    // can happen.
    App().Tags().Append(SpeedTagWithInitialValue());
    if (refusal.seeded)
        SeedMarquee(refusal.marqueePort, !refusal.messagesLeft.empty());
    // This is empty for most cases; ProjectLargerThanTheMarquee sets it so the fit check fails.
    m_projectBytes = refusal.projectBytes;
    // Cancel answers any question asked; among these cases only the ports-mismatch one asks, and
    // Cancel stops its write.
    m_test.Ui().QueueAnswers({MessageBoxButton::Cancel});

    const ProjectWriteResult result = Write();

    EXPECT_FALSE(result.success);
    EXPECT_EQ(Joined(Shown()), Joined(refusal.expectedBoxes(App())));
    ASSERT_FALSE(m_status.isEmpty());
    // Compared as std strings so that a mismatch prints readable text.
    EXPECT_EQ(m_status.last().toStdString(), MessageText(IDS_ERR_C58_OPERATION_CANNOT_BE_PERFORMED).toStdString());
    // Every refusal leaves the PLC link reported as not connected.
    EXPECT_EQ(result.plcLink, QStringLiteral("Not Connected"));
    EXPECT_EQ(MarqueeMessages(false), refusal.messagesLeft);
}

// messagesLeft shows where each refused command falls. Refusals up to the clearing leave the
// seeded 900, those from the driver upload to the messages step leave nothing, and from the groups
// step on, the project's messages 1 and 2 are already in. MessageRefused fails with status 6
// instead of 15.
const Refusal kRefusals[] = {
    {"WrongModel", {QStringLiteral("--type"), QStringLiteral("14")}, kOndrel, PORT_COM1, std::nullopt,
     [](CCorvelMarqueeApp& app) {
         // The box names the project's model, kOndrel, not the model the simulator reports.
         return QStringList{MessageText(IDS_DEVICE_CONNECTED_IS_NOT_A, app.Panel().ModelName(kOndrel))};
     },
     {900}},
    {"PortsMismatchAnsweredAbort", {QStringLiteral("--type"), QString::number(kCorvel)}, kCorvel, PORT_COM2, std::nullopt,
     [](CCorvelMarqueeApp&) { return QStringList{MessageText(IDS_ERR_E59_PORTS_MISMATCH)}; }, {900}},
    {"ProjectLargerThanTheMarquee", {}, kOndrel, PORT_COM1, 2097153u,
     [](CCorvelMarqueeApp&) {
         // 2097153 is one byte more than the 2097152 the default simulator offers, so the fit
         // check refuses before anything is cleared and 900 stays.
         return QStringList{QStringLiteral("The project needs 2097153 bytes of marquee memory; the marquee has "
                                           "2097152.\nThe marquee was not cleared.")};
     },
     {900}},
    {"MessageRefused", {QStringLiteral("--fail-command"), QStringLiteral("48"), QStringLiteral("--status"),
                        QStringLiteral("6")},
     kOndrel, PORT_COM1, std::nullopt,
     [](CCorvelMarqueeApp& app) {
         // The command's box, then the step's; the C58 line follows in the status.
         return QStringList{CommErrorBoxText(6, 0, {}, QString::fromUtf8(app.Branding().productName)),
                            MessageText(IDS_ERR_C53_SENDING_MESSAGES)};
     },
     {}},
    // A silent pre-check: only the C58 line says the write stopped.
    {"AttributesPreCheckRefused",
     {QStringLiteral("--fail-command"), QStringLiteral("6"), QStringLiteral("--status"), QStringLiteral("15")},
     kOndrel, PORT_COM1, std::nullopt, [](CCorvelMarqueeApp&) { return QStringList{}; }, {900}},
    Injected("InformationRefused", 18, std::nullopt, {900}),
    Injected("StartOfWriteRefused", 8, std::nullopt, {900}),
    Injected("ClearingRefused", 11, std::nullopt, {900}),
    Injected("DriverUploadRefused", 0xF0, IDS_ERR_C05_UNABLE_TO_UPDATE_PLC_DRIVER, {}),
    Injected("PlcAttributesRefused", 91, IDS_ERR_C07_PLC_ATTRIBUTES_NOT_WRITTEN, {}),
    Injected("TagDatabaseRefused", 97, IDS_ERR_C09_TAGS_NOT_WRITTEN, {}),
    Injected("InitialValuesRefused", 88, std::nullopt, {}),
    Injected("ProjectAttributesRefused", 7, IDS_ERR_C10_SENDING_PROJECT_ATTRIBUTES, {}, false),
    Injected("GroupsRefused", 100, std::nullopt, {1, 2}),
    Injected("PlcStatusRefused", 84, std::nullopt, {1, 2}),
    Injected("WarmStartRefused", 4, std::nullopt, {1, 2}),
};

INSTANTIATE_TEST_SUITE_P(ProjectWrite, ProjectWriteRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Pre-flight: what can be known is checked before the marquee is touched --

class ProjectWritePreflightTest : public ProjectWriteTest {
protected:
    // The simulator keeps its memory in this file, which lets the test compare the marquee before
    // and after a write.
    QString StateFile() const { return m_test.Path(QStringLiteral("marquee.state")); }
    QByteArray MarqueeState() const
    {
        QFile file(StateFile());
        // A missing file reads as empty, which the check before the write rejects.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList SimArguments(const QStringList& more = {}) const
    {
        // Every simulator in these tests gets the state file first, with any further arguments
        // after it.
        return QStringList{QStringLiteral("--state"), StateFile()} + more;
    }
};

struct PreflightRefusal {
    const char* name;
    // Breaks an otherwise valid project. The second argument is the test's program folder, where
    // the driver files live.
    std::function<void(CCorvelMarqueeApp&, const QString& programFolder)> spoil;
    // The one box the refusal must show.
    std::function<QString()> box;
};

void PrintTo(const PreflightRefusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

class ProjectWritePreflightRefusalTest : public ProjectWritePreflightTest,
                                         public ::testing::WithParamInterface<PreflightRefusal> {};

TEST_P(ProjectWritePreflightRefusalTest, LeavesTheMarqueeByteForByteAsItWas)
{
    RunningSim sim(SimArguments());
    UseSim(sim);
    OpenProject(kOndrel, 2, 1);
    SeedMarquee();
    // The snapshot is taken after seeding, so any byte the write changes shows up in the
    // comparison.
    const QByteArray before = MarqueeState();
    ASSERT_FALSE(before.isEmpty());
    GetParam().spoil(App(), m_test.Path(QStringLiteral("program/")));
    // Clears the boxes from setup, so the check sees only what the write showed.
    m_test.Ui().Clear();

    const ProjectWriteResult result = Write();

    EXPECT_FALSE(result.success);
    EXPECT_EQ(Joined(Shown()), Joined({GetParam().box()}));
    // Not even a question went to the marquee before the refusal.
    EXPECT_TRUE(m_status.isEmpty()) << Joined(m_status);
    EXPECT_EQ(MarqueeState(), before);
}

const PreflightRefusal kPreflightRefusals[] = {
    {"NoPlc", [](CCorvelMarqueeApp& app, const QString&) { app.PlcDrivers().DeselectPlc(1); },
     [] { return MessageText(IDS_PROJECT_HAS_NO_PLC); }},
    {"DriverFileMissing",
     [](CCorvelMarqueeApp&, const QString& program) {
         // Empties the PLC_Drivers folder, so no driver file is left to upload.
         QDir drivers(program + QStringLiteral("PLC_Drivers"));
         for (const QString& name : drivers.entryList(QDir::Files))
             ASSERT_TRUE(drivers.remove(name));
     },
     [] { return MessageText(IDS_ERR_C05_UNABLE_TO_UPDATE_PLC_DRIVER); }},
    {"MessageRecordTooLong",
     [](CCorvelMarqueeApp& app, const QString&) {
         CBZMsg message;
         message.number = 7;
         // 300 bytes of inactive text in message 7.
         message.inactiveText.SetText(QByteArray(300, 'W'));
         ASSERT_TRUE(app.PowerUpMessages().Add(message));
     },
     [] {
         // 308 is the 300 characters plus the 8 bytes the block adds, over the 255 a record may
         // hold.
         return MessageText(IDS_MESSAGE_RECORD_CANNOT_BE_WRITTEN, MessageText(IDS_WORD_POWERUP_MESSAGE), 7,
                            "InActive Text", 308, 255);  // the 300 characters and the block's own bytes
     }},
};

INSTANTIATE_TEST_SUITE_P(ProjectWrite, ProjectWritePreflightRefusalTest, ::testing::ValuesIn(kPreflightRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// The fit check counts every byte the marquee keeps: a marquee with exactly
// that much user memory takes the project and is full; one byte less is
// refused before clearing, its program untouched.
TEST_F(ProjectWritePreflightTest, AProjectOfExactlyTheUserMemoryFitsAndOneByteMoreIsRefused)
{
    OpenProject(kOndrel, 3, 2);
    App().Tags().Append(SpeedTagWithInitialValue());
    // The writer's own count for the project, taken before any simulator runs.
    const quint32 needed = CProjectWriter::ProjectBytes(App());
    ASSERT_GT(needed, 0u);
    {
        // A simulator with exactly the needed bytes of user memory.
        RunningSim sim(SimArguments({QStringLiteral("--memory"), QString::number(needed)}));
        UseSim(sim);
        // No to the flash question.
        m_test.Ui().QueueAnswers({MessageBoxButton::No});
        ASSERT_TRUE(Write().success) << Joined(Shown()) << '\n' << Joined(m_status);
        CCommInterface comm;
        const std::optional<MarqueeInfo> info = comm.ReadMarqueeInfo();
        ASSERT_TRUE(info.has_value());
        // Free memory of 0 shows that the count matched the marquee's use byte for byte.
        EXPECT_EQ(info->FreeMemory(), 0u);
    }
    // The state file is removed so the second simulator starts from a fresh marquee instead of the
    // full one.
    ASSERT_TRUE(QFile::remove(StateFile()));
    m_status.clear();
    m_test.Ui().Clear();
    {
        RunningSim sim(SimArguments({QStringLiteral("--memory"), QString::number(needed - 1)}));
        UseSim(sim);
        // The seeded program lets an untouched marquee be told apart from a cleared one.
        SeedMarquee();
        const QByteArray before = MarqueeState();
        EXPECT_FALSE(Write().success);
        // For example, with 5000 bytes needed the box names 5000 and 4999.
        EXPECT_EQ(Shown(), QStringList{MessageText(IDS_PROJECT_DOES_NOT_FIT, uint(needed), uint(needed - 1))});
        EXPECT_EQ(MarqueeState(), before);
    }
}

// When the first contact fails the user learns why from the link itself,
// before the general C58 line.
TEST_F(ProjectWriteTest, AFailedFirstContactSaysWhyBeforeC58)
{
    OpenProject(kOndrel, 1, 0);
    quint16 closedPort = 0;
    {
        // The server takes a free local port and is destroyed at the end of the block, leaving a
        // port nobody listens on.
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        closedPort = server.serverPort();
    }
    App().SetCommMode(CommMode::Ethernet);
    App().SetEthernetAddress({127, 0, 0, 1});
    App().SetEthernetPort(closedPort);
    EXPECT_FALSE(Write().success);
    // Three status lines: the link's own reason is second and the general C58 line is last.
    ASSERT_EQ(m_status.size(), 3) << Joined(m_status);
    EXPECT_TRUE(m_status[1].contains(QStringLiteral("Cannot connect to 127.0.0.1:%1: Connection refused.").arg(closedPort)))
        << m_status[1].toStdString();
    EXPECT_EQ(m_status[2], MessageText(IDS_ERR_C58_OPERATION_CANNOT_BE_PERFORMED));

    // A marquee of another address keeps silent: the text names the address asked.
    RunningSim sim({QStringLiteral("--group"), QStringLiteral("2"), QStringLiteral("--unit"), QStringLiteral("5")});
    // Points the connection at the simulator after the closed-port attempt.
    UseSim(sim);
    m_status.clear();
    EXPECT_FALSE(Write().success);
    ASSERT_EQ(m_status.size(), 3) << Joined(m_status);
    EXPECT_TRUE(m_status[1].contains(QStringLiteral("No marquee answered as group 1, unit 1."))) << m_status[1].toStdString();
    // This failure shows no box; its reason appears only in the status.
    EXPECT_TRUE(Shown().isEmpty()) << Joined(Shown());
}

}  // namespace
