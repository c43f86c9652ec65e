// The recorded exchanges sent again by a bare blocking socket: the floor of
// what the same conversation with a marquee costs without the editor.
#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

#include "transferproxy.h"

class BareReplay {
public:
    explicit BareReplay(quint16 port) : m_port(port) {}

    // Sends every request over one new connection and reads each whole reply
    // by its own header; false (with Error()) when the marquee answered otherwise.
    bool Run(const std::vector<RecordedExchange>& exchanges);
    // Request and reply bytes of the last run.
    quint64 Bytes() const { return m_bytes; }
    const QString& Error() const { return m_error; }

private:
    bool ReadExactly(int fd, qsizetype count);

    quint16 m_port;
    // Kept between exchanges and runs so that a reply costs no allocation.
    std::vector<char> m_reply;
    quint64 m_bytes = 0;
    QString m_error;
    QString m_lastRecv;
};

// The same requests sent through the editor's command layer (CCommInterface
// and its worker thread per command) instead of a bare socket, but without
// the project work around them: the transport's own share of the editor's time.
// The marquee is the one the application object is set to.
class CommandLayerReplay {
public:
    bool Run(const std::vector<RecordedExchange>& exchanges);
    const QString& Error() const { return m_error; }

private:
    // One reply buffer as large as the biggest the editor offers, kept between commands.
    std::vector<quint8> m_reply = std::vector<quint8>(512000);
    QString m_error;
};
