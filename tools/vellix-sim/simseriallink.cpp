/*
 * Opens a serial device raw at 8N1 without flow control, at the --baud rate or else 9600. It then
 * gives the port to a CSimConnection, which reads the requests and writes the replies.
 */
#include "tools/vellix-sim/simseriallink.h"

#include <utility>

CSimSerialLink::CSimSerialLink(CSimMarquee& marquee, bool corruptChecksum, CSimSession::StateSaver saveState,
                               SimLinkFaults faults)
    : m_marquee(marquee), m_corruptChecksum(corruptChecksum), m_saveState(std::move(saveState)), m_faults(faults)
{
}

bool CSimSerialLink::Open(const QString& device)
{
    m_port.setPortName(device);
    if (!m_port.open(QIODevice::ReadWrite))
        return false;
    const bool configured = m_port.setBaudRate(m_faults.baud > 0 ? m_faults.baud : QSerialPort::Baud9600) && m_port.setDataBits(QSerialPort::Data8) &&
                            m_port.setParity(QSerialPort::NoParity) && m_port.setStopBits(QSerialPort::OneStop) &&
                            m_port.setFlowControl(QSerialPort::NoFlowControl);
    // If any setting fails, the port is closed again and no connection is made.
    if (!configured) {
        m_port.close();
        return false;
    }
    m_connection = std::make_unique<CSimConnection>(&m_port, m_marquee, m_corruptChecksum, m_saveState, m_faults,
                                                    CSimConnection::BudgetSpent{});
    return true;
}
