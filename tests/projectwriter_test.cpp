// Writing a whole project into the simulated marquee, with its refusals and faults.
#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

#include "app/messageids.h"
#include "app/showmessage.h"
#include "comm/commerrortable.h"
#include "comm/comminterface.h"
#include "comm/marqueeinfo.h"
#include "comm/projectwriter.h"
#include "messages/bzmsg.h"
#include "messages/bzmsglist.h"
#include "platform/recordingprogress.h"
#include "project/projectattributes.h"
#include "simprocess.h"
#include "testsupport.h"

namespace {

constexpr PlcIdentifier kModbusRtu{0x10, 0x01};
constexpr std::uint8_t kOndrel = 209;
constexpr std::uint8_t kQuorraV2 = 210;
// A marquee whose ports the project chooses (the networked families have fixed ones).
constexpr std::uint8_t kCorvel = 14;

// Texts joined into one readable string, for comparisons that print well.
std::string Joined(const QStringList& texts)
{
    return texts.join(QLatin1Char('\n')).toStdString();
}

class ProjectWriteTest : public ::testing::Test {
protected:
    ProjectWriteTest()
    {
        InstallBuiltPlcDrivers(m_test.Path(QStringLiteral("program/")));
        // The marquee-side driver files the write uploads.
        const QDir built(QStringLiteral(VELLIX_BUILT_PROGRAM_DIR "/PLC_Drivers"));
        QDir().mkpath(m_test.Path(QStringLiteral("program/PLC_Drivers")));
        for (const QString& name : built.entryList(QDir::Files))
            QFile::link(built.filePath(name), m_test.Path(QStringLiteral("program/PLC_Drivers/") + name));
        App().InitInstance({});
        m_test.Ui().Clear();
    }

    CCorvelMarqueeApp& App() { return m_test.App(); }
    QStringList Shown() { return m_test.Ui().ShownTexts(); }

    // A project for deviceType with the given numbers of messages and power-up messages.
    void OpenProject(std::uint8_t deviceType, int messages, int powerUpMessages)
    {
        App().SetDeviceType(deviceType);
        ASSERT_TRUE(App().OpenProjectFile(ProjectFile(), kModbusRtu));
        for (int number = 1; number <= messages; ++number)
            ASSERT_TRUE(App().Messages().Add(Message(number)));
        for (int number = 1; number <= powerUpMessages; ++number)
            ASSERT_TRUE(App().PowerUpMessages().Add(Message(number)));
        m_test.Ui().Clear();
    }

    QString ProjectFile() const { return m_test.Path(QStringLiteral("documents/line.vlx")); }

    static CBZMsg Message(int number)
    {
        CBZMsg message;
        message.number = std::uint16_t(number);
        message.activeText.SetText(QStringLiteral("LINE %1 STOPPED").arg(number).toLatin1());
        return message;
    }

    void UseSim(const RunningSim& sim)
    {
        App().SetCommMode(CommMode::Ethernet);
        App().SetEthernetAddress({127, 0, 0, 1});
        App().SetEthernetPort(sim.Port());
    }

    // A marquee that already runs a program: attributes with the given port and, when it
    // can store one, message 900.
    void SeedMarquee(std::uint8_t computerPort = PORT_COM1, bool withMessage = true)
    {
        CProjectAttributes attributes = App().Attributes();
        attributes.SetPort(PortRole::COMPUTER_INTERFACE, computerPort);
        CCommInterface comm;
        ASSERT_TRUE(comm.WriteProjectAttributes(attributes.BuildRecord(App().IsExtendedDevice())));
        if (withMessage) {
            ASSERT_TRUE(comm.WriteMessage(Message(900), false, App().Tags()));
        }
    }

    ProjectWriteResult Write()
    {
        CCommInterface comm;
        CProjectWriter writer(App(), comm, &m_progress);
        writer.SetStatusSink([this](const QString& text) { m_status << text; });
        writer.SetSecondWait([this] { ++m_secondsWaited; });
        if (m_projectBytes)
            writer.SetSizeOfProject([bytes = *m_projectBytes] { return bytes; });
        return writer.Write();
    }

    std::vector<quint16> MarqueeMessages(bool powerUp)
    {
        CCommInterface comm;
        return comm.ListMessages(powerUp).value_or(std::vector<quint16>{});
    }

    TestApplication m_test;
    CRecordingProgress m_progress;
    QStringList m_status;
    int m_secondsWaited = 0;
    std::optional<quint32> m_projectBytes;
};

TEST_F(ProjectWriteTest, FullWriteLeavesTheProjectInTheMarquee)
{
    RunningSim sim({});
    ASSERT_NE(sim.Port(), 0);
    UseSim(sim);
    OpenProject(kOndrel, 3, 2);
    SeedMarquee();
    m_test.Ui().QueueAnswers({MessageBoxButton::Yes});

    const ProjectWriteResult result = Write();

    ASSERT_TRUE(result.success) << Joined(Shown()) << '\n' << Joined(m_status);
    EXPECT_EQ(MarqueeMessages(false), (std::vector<quint16>{1, 2, 3}));
    EXPECT_EQ(MarqueeMessages(true), (std::vector<quint16>{65001, 65002}));
    CCommInterface comm;
    const std::optional<MarqueeInfo> info = comm.ReadMarqueeInfo();
    ASSERT_TRUE(info.has_value());
    // The pre-flight count is the part of the program the project's own images make up.
    const quint32 used = info->TotalUserMemory() - info->FreeMemory();
    EXPECT_GT(CProjectWriter::ProjectBytes(App()), 0u);
    EXPECT_LE(CProjectWriter::ProjectBytes(App()), used);
    EXPECT_EQ(info->Plc1DriverId(), (std::array<quint8, 2>{kModbusRtu[0], kModbusRtu[1]}));
    // The fields show what the marquee said after the messages went in.
    EXPECT_EQ(result.totalMemory, QString::number(info->TotalUserMemory()));
    EXPECT_EQ(result.freeMemory, QString::number(info->FreeMemory()));
    EXPECT_EQ(result.firmwareRevision, QStringLiteral("C.3"));
    EXPECT_EQ(result.plcLink, QStringLiteral("Connected"));
    // Ondrel marquees have user flash and are asked; they do not wait to settle.
    EXPECT_EQ(Joined(Shown()), Joined({MessageText(IDS_ASK_TRANSFER_PROGRAM_TO_FLASH)}));
    EXPECT_TRUE(m_status.contains(QStringLiteral("Transferring user program to Flash...")));
    EXPECT_EQ(m_secondsWaited, 0);
    EXPECT_EQ(m_status.last(), QStringLiteral("Operation complete - project written to the Marquee."));
    EXPECT_EQ(m_progress.GetPos(), 100);
}

TEST_F(ProjectWriteTest, EmptyListsSendNoMessagesAndTheWriteGoesOn)
{
    RunningSim sim({});
    UseSim(sim);
    OpenProject(kOndrel, 0, 0);
    SeedMarquee();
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

    const ProjectWriteResult result = Write();

    ASSERT_TRUE(result.success) << Joined(Shown());
    EXPECT_TRUE(Shown().isEmpty()) << Joined(Shown());
    EXPECT_TRUE(m_status.contains(QStringLiteral("Transferring user program to Flash...")));
    EXPECT_TRUE(m_status.contains(QStringLiteral("Finalizing 'Write Program To Marquee'...")));
    EXPECT_EQ(m_secondsWaited, 30);
    EXPECT_EQ(MarqueeMessages(false), (std::vector<quint16>{1}));
}

TEST_F(ProjectWriteTest, PortsMismatchAnsweredContinueWritesTheProject)
{
    RunningSim sim({QStringLiteral("--type"), QString::number(kCorvel)});
    UseSim(sim);
    OpenProject(kCorvel, 1, 0);
    SeedMarquee(PORT_COM2);
    m_test.Ui().QueueAnswers({MessageBoxButton::Ok, MessageBoxButton::No});

    const ProjectWriteResult result = Write();

    ASSERT_TRUE(result.success) << Joined(Shown());
    EXPECT_EQ(Joined(Shown()),
              Joined({MessageText(IDS_ERR_E59_PORTS_MISMATCH), MessageText(IDS_ASK_TRANSFER_PROGRAM_TO_FLASH)}));
    EXPECT_EQ(MarqueeMessages(false), (std::vector<quint16>{1}));
}

// The command-line tool against the simulator: exit status, final line and step texts.
struct ToolRun {
    const char* name;
    QStringList simArguments;
    int exitCode;
    QString lastStdout;
    QString stderrHas;
    std::vector<quint16> messagesLeft;
};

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
    ASSERT_TRUE(App().SaveProject());
    SeedMarquee(PORT_COM1, false);
    ASSERT_TRUE(App().CloseProject());

    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_test.Path(QStringLiteral("home")));
    environment.insert(QStringLiteral("TMPDIR"), m_test.Path(QStringLiteral("temp")));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(VELLIX_BUILT_PROGRAM_DIR "/vellix"),
               {QStringLiteral("--no"), QStringLiteral("marquee"), QStringLiteral("write"), ProjectFile(),
                QStringLiteral("--connection"), QStringLiteral("tcp:127.0.0.1:%1").arg(sim.Port())});
    ASSERT_TRUE(tool.waitForFinished(60000));
    const QString out = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    const QString err = QString::fromUtf8(tool.readAllStandardError());

    EXPECT_EQ(tool.exitCode(), run.exitCode) << err.toStdString();
    EXPECT_TRUE(out.split(QLatin1Char('\n')).last().startsWith(run.lastStdout)) << out.toStdString();
    EXPECT_TRUE(err.contains(run.stderrHas)) << err.toStdString();
    EXPECT_EQ(MarqueeMessages(false), run.messagesLeft);
}

const ToolRun kToolRuns[] = {
    {"Written", {}, 0, QStringLiteral("written: total memory 2097152, free memory "),
     QStringLiteral("Operation complete - project written to the Marquee."), {1, 2}},
    {"WrongModel", {QStringLiteral("--type"), QStringLiteral("14")}, 1, QStringLiteral("write failed"),
     QStringLiteral("Device connected is not a "), {}},
};

INSTANTIATE_TEST_SUITE_P(ProjectWrite, ProjectWriteToolTest, ::testing::ValuesIn(kToolRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// Each refusal: the simulator's behaviour, the answer to a question, and the
// boxes the user sees.
struct Refusal {
    const char* name;
    QStringList simArguments;
    std::uint8_t projectType;
    std::uint8_t marqueePort;
    std::optional<quint32> projectBytes;
    std::function<QStringList(CCorvelMarqueeApp&)> expectedBoxes;
    // What the marquee holds afterwards: the old program (900) unless it was cleared.
    std::vector<quint16> messagesLeft;
};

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
    OpenProject(refusal.projectType, 2, 0);
    SeedMarquee(refusal.marqueePort, !refusal.messagesLeft.empty());
    m_projectBytes = refusal.projectBytes;
    m_test.Ui().QueueAnswers({MessageBoxButton::Cancel});

    const ProjectWriteResult result = Write();

    EXPECT_FALSE(result.success);
    EXPECT_EQ(Joined(Shown()), Joined(refusal.expectedBoxes(App())));
    ASSERT_FALSE(m_status.isEmpty());
    EXPECT_EQ(m_status.last().toStdString(), MessageText(IDS_ERR_C58_OPERATION_CANNOT_BE_PERFORMED).toStdString());
    EXPECT_EQ(result.plcLink, QStringLiteral("Not Connected"));
    EXPECT_EQ(MarqueeMessages(false), refusal.messagesLeft);
}

const Refusal kRefusals[] = {
    {"WrongModel", {QStringLiteral("--type"), QStringLiteral("14")}, kOndrel, PORT_COM1, std::nullopt,
     [](CCorvelMarqueeApp& app) {
         return QStringList{MessageText(IDS_DEVICE_CONNECTED_IS_NOT_A, app.Panel().ModelName(kOndrel))};
     },
     {900}},
    {"PortsMismatchAnsweredAbort", {QStringLiteral("--type"), QString::number(kCorvel)}, kCorvel, PORT_COM2, std::nullopt,
     [](CCorvelMarqueeApp&) { return QStringList{MessageText(IDS_ERR_E59_PORTS_MISMATCH)}; }, {900}},
    {"ProjectLargerThanTheMarquee", {}, kOndrel, PORT_COM1, 2097153u,
     [](CCorvelMarqueeApp&) {
         return QStringList{QStringLiteral("The project needs 2097153 bytes of marquee memory; the marquee has "
                                           "2097152.\nThe marquee was not cleared.")};
     },
     {900}},
    {"MessageRefused", {QStringLiteral("--fail-command"), QStringLiteral("48"), QStringLiteral("--status"),
                        QStringLiteral("6")},
     kOndrel, PORT_COM1, std::nullopt,
     [](CCorvelMarqueeApp& app) {
         // The command's box, then the step's; the C58 line follows in the status.
         return QStringList{CommErrorBoxText(6, 0, {}, 0, QString::fromUtf8(app.Branding().productName)),
                            MessageText(IDS_ERR_C53_SENDING_MESSAGES)};
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(ProjectWrite, ProjectWriteRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
