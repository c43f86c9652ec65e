/*
 * Accepts TCP connections and gives each its own CSimConnection to the one shared marquee, along
 * with the checksum, state-saver and fault settings fixed at construction. Each socket deletes
 * itself after it disconnects, and its connection goes with it as the socket's child.
 */
#include "tools/vellix-sim/simtcpserver.h"

#include <QTcpSocket>
#include <utility>

CSimTcpServer::CSimTcpServer(CSimMarquee& marquee, bool corruptChecksum, CSimSession::StateSaver saveState,
                             SimLinkFaults faults, QObject* parent)
    : QObject(parent),
      m_marquee(marquee),
      m_corruptChecksum(corruptChecksum),
      m_saveState(std::move(saveState)),
      m_faults(faults)
{
    connect(&m_server, &QTcpServer::newConnection, this, &CSimTcpServer::OnNewConnection);
}

bool CSimTcpServer::Listen(const QHostAddress& address, quint16 port)
{
    return m_server.listen(address, port);
}

void CSimTcpServer::OnNewConnection()
{
    // The loop takes every pending connection, because one newConnection signal can stand for
    // several.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // deleteLater waits until control is back in the event loop, so the socket is not deleted
        // while its own signal is still being delivered.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The connection object is the socket's child and goes with it.
        new CSimConnection(socket, m_marquee, m_corruptChecksum, m_saveState, m_faults,
                           [socket] { socket->disconnectFromHost(); }, socket);
    }
}
