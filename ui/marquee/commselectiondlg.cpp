/*
 * Builds the connection panel. Each radio button's group id is its CommMode value. A click goes to
 * OnRadioChosen, which may ask about the modem line or refuse QZEther before it stores the mode in
 * the app. ShowKind then matches the checked button, the Tab focus, the port list or action
 * button, and the caption to a mode. ApplyFamily must run after construction and again whenever
 * the device family changes. Each time the panel changes the app's mode, it emits CommModeChanged;
 * it also emits it after an accepted Configuration dialog. A port watcher polls every kPortPollMs,
 * and RebuildPorts refills the list and the stored port name.
 */
#include "ui/marquee/commselectiondlg.h"

#include <QButtonGroup>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/connectionsettings.h"
#include "ui/marquee/configdlg.h"
#include "ui/marquee/ipportdlg.h"
#include "ui/marquee/modemsetupdlg.h"
#include "ui/marquee/qzethercard.h"
#include "ui_commselectiondlg.h"

namespace {

// The panel keeps its size while the kind changes what it shows.
void KeepPlaceWhenHidden(QWidget& widget, bool keep)
{
    QSizePolicy policy = widget.sizePolicy();
    policy.setRetainSizeWhenHidden(keep);
    widget.setSizePolicy(policy);
}

}  // namespace

CCommSelectionDlg::CCommSelectionDlg(CCorvelMarqueeApp& app, QWidget* parent,
                                     CSerialPortWatcher::PortSource portSource)
    : QWidget(parent),
      m_app(app),
      m_ui(std::make_unique<Ui::CCommSelectionDlg>()),
      m_radios(new QButtonGroup(this)),
      m_portWatcher(kPortPollMs, std::move(portSource)),
      // No modem line outlives the operation that dialled it.
      m_modemConnected([] { return false; }),
      m_hangUpModem([] {}),
      m_wifiCheck(&CheckThisComputerForNrxWifi)
{
    m_ui->setupUi(this);
    // The ids are the CommMode values, so idClicked hands OnRadioChosen a mode, and RadioFor and
    // ShowKind find a button by its mode.
    m_radios->addButton(m_ui->radioSerial, int(CommMode::Serial));
    m_radios->addButton(m_ui->radioEthernet, int(CommMode::Ethernet));
    m_radios->addButton(m_ui->radioLocalHost, int(CommMode::LocalHost));
    m_radios->addButton(m_ui->radioWiFi, int(CommMode::NrxWiFi));
    m_radios->addButton(m_ui->radioModem, int(CommMode::Modem));
    m_radios->addButton(m_ui->radioQZEther, int(CommMode::QZEther));

    connect(m_radios, &QButtonGroup::idClicked, this, &CCommSelectionDlg::OnRadioChosen);
    connect(m_ui->comboPort, &QComboBox::activated, this, &CCommSelectionDlg::OnPortChosen);
    connect(m_ui->buttonAction, &QPushButton::clicked, this, &CCommSelectionDlg::OnAction);
    connect(m_ui->buttonConfiguration, &QPushButton::clicked, this, &CCommSelectionDlg::OnConfiguration);

    // The first RebuildPorts fills the list before any poll, and ApplyFamily then sets what is
    // shown and settles the mode.
    connect(&m_portWatcher, &CSerialPortWatcher::PortsChanged, this, &CCommSelectionDlg::RebuildPorts);
    RebuildPorts(m_portWatcher.Ports());
    ApplyFamily();
}

CCommSelectionDlg::~CCommSelectionDlg() = default;

void CCommSelectionDlg::ApplyFamily()
{
    const bool radios = connectionsettings::ShowsRadioButtons(m_app.Panel(), m_app.DeviceType());
    for (QWidget* widget : {static_cast<QWidget*>(m_ui->radioSerial), static_cast<QWidget*>(m_ui->comboPort),
                            static_cast<QWidget*>(m_ui->radioEthernet), static_cast<QWidget*>(m_ui->radioWiFi),
                            static_cast<QWidget*>(m_ui->radioModem), static_cast<QWidget*>(m_ui->radioLocalHost),
                            static_cast<QWidget*>(m_ui->buttonAction)})
        widget->setVisible(radios);
    // With radio buttons, ShowKind hides either the port list or the action button, so both keep
    // their space and the layout does not move. Without radio buttons, their space collapses.
    KeepPlaceWhenHidden(*m_ui->comboPort, radios);
    KeepPlaceWhenHidden(*m_ui->buttonAction, radios);
    // The card is chosen in the Configure dialog of the families that have one.
    m_ui->radioQZEther->setVisible(false);
    m_ui->buttonConfiguration->setVisible(!radios);
    if (!radios) {
        // Without radio buttons, the Configuration button is the only control left, so it takes
        // the panel's focus.
        setFocusProxy(m_ui->buttonConfiguration);
        return;
    }

    // Lantronix has no button in the group, so the lookup below returns null for it, and the panel
    // then stores and shows Serial.
    CommMode mode = connectionsettings::ModeForFamily(m_app.Panel(), m_app.DeviceType(), m_app.GetCommMode());
    // A kind without a radio button here (Lantronix) would be used while
    // Serial shows; the panel uses what it shows.
    if (m_radios->button(int(mode)) == nullptr)
        mode = CommMode::Serial;
    // The app and the listeners are told only when the mode actually changes.
    if (mode != m_app.GetCommMode()) {
        m_app.SetCommMode(mode);
        emit CommModeChanged();
    }
    ShowKind(mode);
}

void CCommSelectionDlg::PollPorts()
{
    m_portWatcher.Poll();
}

void CCommSelectionDlg::SetModemLine(std::function<bool()> isConnected, std::function<void()> hangUp)
{
    m_modemConnected = std::move(isConnected);
    m_hangUpModem = std::move(hangUp);
}

void CCommSelectionDlg::SetWifiCheck(NrxWifiCheck check)
{
    m_wifiCheck = std::move(check);
}

QAbstractButton& CCommSelectionDlg::RadioFor(CommMode mode) const
{
    return *m_radios->button(int(mode));
}

QAbstractButton& CCommSelectionDlg::ActionButton() const
{
    return *m_ui->buttonAction;
}

QAbstractButton& CCommSelectionDlg::ConfigurationButton() const
{
    return *m_ui->buttonConfiguration;
}

QWidget& CCommSelectionDlg::LastInTabOrder() const
{
    return *m_ui->buttonConfiguration;
}

void CCommSelectionDlg::RebuildPorts(const QStringList& ports)
{
    const SerialPortSelection selection = RefreshSerialPorts(ports, m_app.SerialPortName());
    // The combo's signals are blocked while it is cleared and refilled, so the passing index
    // changes reach no listener.
    const QSignalBlocker quiet(m_ui->comboPort);
    m_ui->comboPort->clear();
    m_ui->comboPort->addItems(selection.shown);
    // indexOf gives -1 when the selected name is not in the list, and max turns that into the
    // first entry.
    m_ui->comboPort->setCurrentIndex(std::max(0, int(selection.shown.indexOf(selection.selected))));
    // "No Ports" is never a port's name: the previous one stays for when it comes back.
    if (!ports.isEmpty())
        m_app.SetSerialPortName(selection.selected);
}

void CCommSelectionDlg::OnPortChosen(int index)
{
    // The "No Ports" placeholder is never stored, so the last real port name survives.
    const QString name = m_ui->comboPort->itemText(index);
    if (name != kNoPortsText)
        m_app.SetSerialPortName(name);
}

bool CCommSelectionDlg::MayHangUpModem()
{
    // If no line is open, there is nothing to ask. A Yes hangs up the line; any other answer keeps
    // it and refuses the change.
    if (!m_modemConnected())
        return true;
    if (ShowMessage(IDS_ASK_HANG_UP_MODEM_FOR_SETUP, MessageBoxType::YesNo | MessageBoxType::IconQuestion) !=
        MessageBoxButton::Yes)
        return false;
    m_hangUpModem();
    return true;
}

void CCommSelectionDlg::OnRadioChosen(int id)
{
    const auto chosen = CommMode(id);
    const CommMode previous = m_app.GetCommMode();
    // Clicking the kind already in use only shows it again, with no question and no signal.
    if (chosen == previous)
        return ShowKind(chosen);
    // The change is refused if the user keeps an open modem line, or if MayChooseQZEther rejects
    // the QZEther card. Its argument tells whether a PLC driver owns a card.
    const bool refused =
        (previous == CommMode::Modem && !MayHangUpModem()) ||
        (chosen == CommMode::QZEther && !connectionsettings::MayChooseQZEther(QZEtherCardPlc(m_app.PlcDrivers()) != 0));
    if (refused)
        return ShowKind(previous);
    m_app.SetCommMode(chosen);
    // On switching to Serial, the port shown in the list becomes the stored port.
    if (chosen == CommMode::Serial)
        OnPortChosen(m_ui->comboPort->currentIndex());
    ShowKind(chosen);
    emit CommModeChanged();
}

void CCommSelectionDlg::ShowKind(CommMode mode)
{
    // A mode with no button here, such as Lantronix reached through OnAction, leaves the checks as
    // they are and clears the focus proxy.
    QAbstractButton* checked = m_radios->button(int(mode));
    if (checked)
        checked->setChecked(true);
    // Tab enters the group at the checked button; the arrows move within it.
    for (QAbstractButton* radio : m_radios->buttons()) {
        // Only the checked radio keeps TabFocus, and the others lose it.
        const Qt::FocusPolicy policy = radio->focusPolicy();
        radio->setFocusPolicy(radio == checked ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                               : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
    setFocusProxy(checked);
    const bool serial = mode == CommMode::Serial;
    const bool radios = connectionsettings::ShowsRadioButtons(m_app.Panel(), m_app.DeviceType());
    // Serial shows the port list and every other kind shows the action button, but only in
    // families with radio buttons.
    m_ui->comboPort->setVisible(radios && serial);
    m_ui->buttonAction->setVisible(radios && !serial);
    QString caption = connectionsettings::ActionCaption(mode);
    // A non-empty address line goes under the caption, on a second line of the button.
    const QString address = connectionsettings::AddressLine(mode, m_app.EthernetAddress(), m_app.EthernetPort());
    if (!address.isEmpty())
        caption += QLatin1Char('\n') + address;
    m_ui->buttonAction->setText(caption);
    // The local marquee's address is fixed: its button only names it.
    m_ui->buttonAction->setEnabled(mode != CommMode::LocalHost);
}

void CCommSelectionDlg::OnAction()
{
    switch (m_app.GetCommMode()) {
    case CommMode::Ethernet:
    case CommMode::Lantronix: {
        // After an accepted address dialog, ShowKind redraws the caption so it shows the new
        // address and port.
        CIPPortDlg dialog(m_app, this);
        if (dialog.exec() == QDialog::Accepted)
            ShowKind(m_app.GetCommMode());
        break;
    }
    case CommMode::Modem:
        // The modem setup dialog opens only once an open line has been hung up or there was none.
        if (MayHangUpModem())
            ShowModemSetUpDlg(this);
        break;
    case CommMode::QZEther:
        ConfigureQZEtherCard(m_app);
        break;
    case CommMode::NrxWiFi:
        ShowNrxWifiCheck(m_wifiCheck);
        break;
    // Serial is set up through the port list, and LocalHost's button is disabled, so neither has
    // an action.
    case CommMode::Serial:
    case CommMode::LocalHost:
        break;
    }
}

void CCommSelectionDlg::OnConfiguration()
{
    // The Configure dialog stores the mode on OK, so listeners are told only then.
    CConfigDlg dialog(m_app, this);
    if (dialog.exec() == QDialog::Accepted)
        emit CommModeChanged();
}
