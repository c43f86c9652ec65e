/*
 * Keeps the port combo in step with the system: a watcher rereads the port list on a timer and
 * signals only on a change, and RefreshSerialPorts turns a list into what the combo shows and
 * selects.
 */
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

QStringList CSerialPortWatcher::SystemPorts()
{
    // A connection object lists the ports when it is made.
    const CSerialComm lister;
    return CSerialComm::m_arrCOMPortNames;
}

CSerialPortWatcher::CSerialPortWatcher(int intervalMs, QObject* parent)
    : CSerialPortWatcher(intervalMs, PortSource(), parent)
{
}

CSerialPortWatcher::CSerialPortWatcher(int intervalMs, PortSource source, QObject* parent)
    : QObject(parent), m_source(source ? std::move(source) : PortSource(&CSerialPortWatcher::SystemPorts))
{
    // The list read here is the baseline, so no signal reports the ports already present at
    // construction.
    m_ports = m_source();
    connect(&m_timer, &QTimer::timeout, this, &CSerialPortWatcher::Poll);
    m_timer.start(intervalMs);
}

void CSerialPortWatcher::Poll()
{
    QStringList ports = m_source();
    if (ports == m_ports)
        return;
    m_ports = std::move(ports);
    emit PortsChanged(m_ports);
}
