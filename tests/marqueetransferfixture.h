// A test application with the built PLC drivers and their marquee-side
// files, talking to a simulated marquee: what write and read tests share.
#pragma once

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

#include "comm/comminterface.h"
#include "comm/projectwriter.h"
#include "messages/bzmsg.h"
#include "messages/bzmsglist.h"
#include "platform/recordingprogress.h"
#include "project/projectattributes.h"
#include "simprocess.h"
#include "testsupport.h"

constexpr PlcIdentifier kModbusRtu{0x10, 0x01};
constexpr std::uint8_t kOndrel = 209;
constexpr std::uint8_t kQuorraV2 = 210;
// A marquee whose ports the project chooses (the networked families have fixed ones).
constexpr std::uint8_t kCorvel = 14;

// Texts joined into one readable string, for comparisons that print well.
inline std::string Joined(const QStringList& texts)
{
    return texts.join(QLatin1Char('\n')).toStdString();
}

class MarqueeTransferTest : public ::testing::Test {
protected:
    MarqueeTransferTest()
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

    // The project file with that many messages, saved and closed for the tool to write.
    void SaveProjectFile(int messages)
    {
        OpenProject(kOndrel, messages, 0);
        App().MessagesModified = true;
        ASSERT_TRUE(App().SaveProject());
        ASSERT_TRUE(App().CloseProject());
    }

    // The tool's arguments to write the project file into the marquee on port.
    QStringList ToolWrite(quint16 port, bool verify = false) const
    {
        QStringList arguments{QStringLiteral("--no"), QStringLiteral("marquee"), QStringLiteral("write"), ProjectFile(),
                              QStringLiteral("--connection"), QStringLiteral("tcp:127.0.0.1:%1").arg(port)};
        if (verify)
            arguments << QStringLiteral("--verify");
        return arguments;
    }

    // Starts the command-line tool with this test's home and temporary folders.
    void StartTool(QProcess& tool, const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_test.Path(QStringLiteral("home")));
        environment.insert(QStringLiteral("TMPDIR"), m_test.Path(QStringLiteral("temp")));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(VELLIX_BUILT_PROGRAM_DIR "/vellix"), arguments);
    }

    struct ToolResult {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // Runs the tool to its end.
    ToolResult RunTool(const QStringList& arguments)
    {
        QProcess tool;
        StartTool(tool, arguments);
        if (!tool.waitForFinished(120000))
            return {};
        return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
                QString::fromUtf8(tool.readAllStandardError())};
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

