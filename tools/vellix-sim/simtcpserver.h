#pragma once

#include <QHostAddress>
#include <QTcpServer>

#include "tools/vellix-sim/simconnection.h"

// The marquee's Ethernet side: every accepted connection talks to the same
// marquee. A connection dropped on purpose is closed after its last bytes.
class CSimTcpServer : public QObject {
public:
    CSimTcpServer(CSimMarquee& marquee, bool corruptChecksum, CSimSession::StateSaver saveState,
                  SimLinkFaults faults, QObject* parent = nullptr);

    bool Listen(const QHostAddress& address, quint16 port);
    QString ErrorString() const { return m_server.errorString(); }
    QHostAddress Address() const { return m_server.serverAddress(); }
    quint16 Port() const { return m_server.serverPort(); }

private:
    void OnNewConnection();

    QTcpServer m_server;
    CSimMarquee& m_marquee;
    bool m_corruptChecksum;
    CSimSession::StateSaver m_saveState;
    SimLinkFaults m_faults;
};
