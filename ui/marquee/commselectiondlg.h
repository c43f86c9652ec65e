#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "comm/serialportlist.h"
#include "ui/marquee/nrxwificheck.h"

class CCorvelMarqueeApp;
class QAbstractButton;
class QButtonGroup;
enum class CommMode : int;
namespace Ui {
class CCommSelectionDlg;
}

// The connection panel: how the PC reaches the marquee, placed inside the
// start-up dialog, the write dialog and "Select  COM Port/ Ethernet". A radio
// button changes the connection kind at once; the action button below sets
// up the chosen kind. Families without radio buttons get "Configuration...".
class CCommSelectionDlg final : public QWidget {
    Q_OBJECT
public:
    // How often the serial ports are looked at again.
    static constexpr int kPortPollMs = 2000;

    // The serial port names come from portSource, the system's by default.
    CCommSelectionDlg(CCorvelMarqueeApp& app, QWidget* parent = nullptr, CSerialPortWatcher::PortSource portSource = {});
    ~CCommSelectionDlg() override;

    // Shows what the current device family offers; again after it changed.
    void ApplyFamily();

    // Looks at the ports now instead of at the next tick.
    void PollPorts();
    // A modem line kept open between operations, and how to hang it up.
    void SetModemLine(std::function<bool()> isConnected, std::function<void()> hangUp);
    void SetWifiCheck(NrxWifiCheck check);

    QAbstractButton& RadioFor(CommMode mode) const;
    QAbstractButton& ActionButton() const;
    QAbstractButton& ConfigurationButton() const;
    // The last control of the panel in the Tab order.
    QWidget& LastInTabOrder() const;

signals:
    void CommModeChanged();

private:
    void OnRadioChosen(int id);
    void OnPortChosen(int index);
    void OnAction();
    void OnConfiguration();
    void RebuildPorts(const QStringList& ports);
    void ShowKind(CommMode mode);
    // The modem question before its line is dropped; false keeps it.
    bool MayHangUpModem();

    CCorvelMarqueeApp& m_app;
    std::unique_ptr<Ui::CCommSelectionDlg> m_ui;
    QButtonGroup* m_radios;
    CSerialPortWatcher m_portWatcher;
    std::function<bool()> m_modemConnected;
    std::function<void()> m_hangUpModem;
    NrxWifiCheck m_wifiCheck;
};
