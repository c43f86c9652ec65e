#pragma once
// vellix-sim as a process for tests, and the controlling side of a
// pseudo-terminal for tests of serial lines.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/commframe.h"

inline constexpr int kBoundMs = 10000;

// vellix-sim running for one test; ended with SIGTERM.
class RunningSim {
public:
    explicit RunningSim(const QStringList& extraArguments)
    {
        m_process.setProgram(QStringLiteral(VELLIX_SIM_PROGRAM));
        m_process.setArguments(QStringList{"--listen", "127.0.0.1:0"} + extraArguments);
        m_process.start();
        WaitForOutput("\n");
    }
    ~RunningSim()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kBoundMs);
        }
    }
    // True once the program has printed text.
    bool WaitForOutput(const QByteArray& text)
    {
        while (!m_output.contains(text) && m_process.waitForReadyRead(kBoundMs))
            m_output += m_process.readAllStandardOutput();
        return m_output.contains(text);
    }
    quint16 Port() const
    {
        const QByteArray line = m_output.left(m_output.indexOf('\n'));
        return line.startsWith("listening on 127.0.0.1:") ? quint16(line.mid(line.lastIndexOf(':') + 1).toUInt()) : 0;
    }
    // True when SIGTERM ended the program cleanly.
    bool Stop()
    {
        m_process.terminate();
        return m_process.waitForFinished(kBoundMs) && m_process.exitStatus() == QProcess::NormalExit &&
               m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

// The controlling side of a pseudo-terminal, standing in for the editor's
// serial port.
class PseudoTerminal {
public:
    PseudoTerminal() : m_fd(::posix_openpt(O_RDWR | O_NOCTTY))
    {
        if (m_fd >= 0 && (::grantpt(m_fd) != 0 || ::unlockpt(m_fd) != 0)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~PseudoTerminal()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    QString DeviceName() const { return QString::fromLocal8Bit(::ptsname(m_fd)); }
    bool Write(const QByteArray& bytes) const
    {
        return ::write(m_fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    // Reads until a whole reply has come, or nothing more comes.
    QByteArray ReadReply() const
    {
        QByteArray received;
        while (commframe::ParseReply(received).state == commframe::ParseState::NeedMore) {
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, kBoundMs) <= 0)
                break;
            char buffer[256];
            const ssize_t count = ::read(m_fd, buffer, sizeof buffer);
            if (count <= 0)
                break;
            received.append(buffer, count);
        }
        return received;
    }

private:
    int m_fd;
};

