#include "comm/serialportlist.h"

#include "platform/serialcomm.h"

SerialPortSelection RefreshSerialPorts(const QStringList& ports, const QString& selected)
{
    SerialPortSelection selection{ports, selected};
    if (ports.isEmpty())
        selection.shown = {kNoPortsText};
    else if (ports.size() == 1 || !ports.contains(selected))
        selection.selected = ports.first();
    return selection;
}

CSerialPortWatcher::CSerialPortWatcher(int intervalMs, QObject* parent) : QObject(parent)
{
    m_ports = CSerialComm::m_arrCOMPortNames;
    connect(&m_timer, &QTimer::timeout, this, &CSerialPortWatcher::Poll);
    m_timer.start(intervalMs);
}

void CSerialPortWatcher::Poll()
{
    // A connection object lists the ports when it is made.
    const CSerialComm lister;
    const QStringList ports = CSerialComm::m_arrCOMPortNames;
    if (ports == m_ports)
        return;
    m_ports = ports;
    emit PortsChanged(m_ports);
}
