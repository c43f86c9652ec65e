// What the transport tests share: writing all of a byte string to a
// descriptor, and a pseudo-terminal standing in for a serial line.
#pragma once

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/framelink.h"

// Writes all of bytes, or stops when the far end is gone; a closed socket
// fails the write instead of raising SIGPIPE.
inline void WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const char* from = bytes.constData() + sent;
        const auto count = size_t(bytes.size() - sent);
        ssize_t written = ::send(fd, from, count, MSG_NOSIGNAL);
        if (written < 0 && errno == ENOTSOCK)
            written = ::write(fd, from, count);
        if (written <= 0)
            return;
        sent += qsizetype(written);
    }
}

// A pseudo-terminal: the code under test opens the terminal end by name, the
// test plays the far end on the controller. The test keeps its own terminal
// descriptor so that the line stays up while the other side closes and opens
// it again.
struct PseudoTerminalPair {
    PseudoTerminalPair()
    {
        int controllerFd = -1;
        int terminalFd = -1;
        char name[128] = {};
        if (::openpty(&controllerFd, &terminalFd, name, nullptr, nullptr) == 0) {
            controller.Reset(controllerFd);
            terminal.Reset(terminalFd);
            terminalName = QString::fromLocal8Bit(name);
        }
    }

    UniqueFd controller;
    UniqueFd terminal;
    QString terminalName;
};
