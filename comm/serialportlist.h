#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

// The port combo's list and selection after the system's ports changed.
struct SerialPortSelection {
    QStringList shown;  // "No Ports" when there is none
    QString selected;   // kept as it was when there is none
};

inline const QString kNoPortsText = QStringLiteral("No Ports");

// One port listed becomes the selection; with several, a selection that is
// gone gives way to the first.
SerialPortSelection RefreshSerialPorts(const QStringList& ports, const QString& selected);

// Tells when serial ports appear or disappear. Linux sends no window message
// for it, so the list is looked at again every interval.
class CSerialPortWatcher final : public QObject {
    Q_OBJECT
public:
    // Where the names come from; the system's ports unless a test says otherwise.
    using PortSource = std::function<QStringList()>;
    static QStringList SystemPorts();

    explicit CSerialPortWatcher(int intervalMs = 1000, QObject* parent = nullptr);
    CSerialPortWatcher(int intervalMs, PortSource source, QObject* parent = nullptr);
    const QStringList& Ports() const { return m_ports; }
    // Looks now; emits PortsChanged when the list differs.
    void Poll();

signals:
    void PortsChanged(const QStringList& ports);

private:
    PortSource m_source;
    QTimer m_timer;
    QStringList m_ports;
};
