#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// vellix-sim on a free loopback port for as long as the object lives. The
// program including this defines VELLIX_SIM_PROGRAM.
class BenchSimulator {
public:
    explicit BenchSimulator(const QStringList& extraArguments = {})
    {
        m_process.start(QStringLiteral(VELLIX_SIM_PROGRAM),
                        QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")} + extraArguments);
        QByteArray output;
        while (!output.contains('\n') && m_process.waitForReadyRead(10000))
            output += m_process.readAllStandardOutput();
        const QByteArray firstLine = output.left(output.indexOf('\n'));
        m_port = quint16(firstLine.mid(firstLine.lastIndexOf(':') + 1).trimmed().toUInt());
        // With a serial device it says so on a second line once the device is open.
        if (extraArguments.contains(QStringLiteral("--serial")))
            while (!output.contains("serial on") && m_process.waitForReadyRead(10000))
                output += m_process.readAllStandardOutput();
    }
    ~BenchSimulator()
    {
        m_process.terminate();
        m_process.waitForFinished(10000);
    }
    BenchSimulator(const BenchSimulator&) = delete;
    BenchSimulator& operator=(const BenchSimulator&) = delete;
    quint16 Port() const { return m_port; }

private:
    QProcess m_process;
    quint16 m_port = 0;
};
