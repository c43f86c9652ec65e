#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QtGlobal>

// vellix-sim on a free loopback port for as long as the object lives. The
// program including this defines VELLIX_SIM_PROGRAM.
class BenchSimulator {
public:
    BenchSimulator()
    {
        m_process.start(QStringLiteral(VELLIX_SIM_PROGRAM), {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")});
        QByteArray output;
        while (!output.contains('\n') && m_process.waitForReadyRead(10000))
            output += m_process.readAllStandardOutput();
        m_port = quint16(output.mid(output.lastIndexOf(':') + 1).trimmed().toUInt());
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
