/*
 * Runs the Configure dialog, which edits the group and unit word and the connection choice. The
 * word keeps the group in its top four bits and the unit in its low twelve: 0x3005 shows group 3
 * and unit 5. A stored group of 0 shows as 1. m_shownIndex remembers the last connection the
 * dialog let through, so a refused pick in the list falls back to it. Nothing reaches the app
 * until accept, which stores the word, the mode and, for a serial choice, the port name.
 */
#include "ui/marquee/configdlg.h"

#include <QRegularExpressionValidator>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "ui/marquee/ipportdlg.h"
#include "ui/marquee/modemsetupdlg.h"
#include "ui/marquee/qzethercard.h"
#include "ui_configdlg.h"

namespace {

constexpr int kHighestGroup = 15;
constexpr int kUnitBits = 12;
constexpr int kUnitMask = 0x0FFF;

}  // namespace

CConfigDlg::CConfigDlg(CCorvelMarqueeApp& app, QWidget* parent, QStringList serialPorts)
    : QDialog(parent),
      m_app(app),
      m_ui(std::make_unique<Ui::CConfigDlg>()),
      m_choices(connectionsettings::ConfigureChoices(app.Panel(), app.DeviceType(), serialPorts)),
      m_modemConnected([] { return false; }),
      m_hangUpModem([] {})
{
    m_ui->setupUi(this);
    // The list holds groups 1 to 15 in order, so the index is always the group minus 1.
    for (int group = 1; group <= kHighestGroup; ++group)
        m_ui->comboGroup->addItem(QString::number(group));
    // The validator limits the text to at most five digits. accept checks the range through
    // GroupAndUnit.
    m_ui->editUnit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), m_ui->editUnit));
    const std::uint16_t word = app.GroupAndUnit();
    // The group is the word shifted right by 12, for example 0x3005 >> 12 = 3, and max raises 0 to
    // 1.
    SetGroup(std::max(1, word >> kUnitBits));
    SetUnitText(QString::number(word & kUnitMask));

    for (const auto& choice : m_choices)
        m_ui->comboConnection->addItem(choice.text);
    const CommMode stored = connectionsettings::ModeForFamily(app.Panel(), app.DeviceType(), app.GetCommMode());
    int index = 0;
    for (int i = 0; i < int(m_choices.size()); ++i) {
        const auto& choice = m_choices[std::size_t(i)];
        const bool serialMatch = choice.mode == CommMode::Serial && choice.text == app.SerialPortName();
        // A serial entry matches only if its text is the stored port name. If nothing matches, the
        // first entry is shown.
        if (choice.mode == stored && (stored != CommMode::Serial || serialMatch)) {
            index = i;
            break;
        }
    }
    m_shownIndex = index;
    m_ui->comboConnection->setCurrentIndex(index);
    ShowAction();

    connect(m_ui->comboConnection, &QComboBox::activated, this, &CConfigDlg::OnConnectionChosen);
    connect(m_ui->buttonAction, &QPushButton::clicked, this, &CConfigDlg::OnAction);
}

CConfigDlg::~CConfigDlg() = default;

void CConfigDlg::SetModemLine(std::function<bool()> isConnected, std::function<void()> hangUp)
{
    m_modemConnected = std::move(isConnected);
    m_hangUpModem = std::move(hangUp);
}

void CConfigDlg::SetGroup(int group)
{
    // Values outside 1 to 15 are clamped first, so 0 shows group 1 and 20 shows group 15.
    m_ui->comboGroup->setCurrentIndex(std::clamp(group, 1, kHighestGroup) - 1);
}

void CConfigDlg::SetUnitText(const QString& text)
{
    m_ui->editUnit->setText(text);
}

void CConfigDlg::ChooseConnection(int index)
{
    m_ui->comboConnection->setCurrentIndex(index);
    OnConnectionChosen(index);
}

int CConfigDlg::ConnectionIndex() const
{
    return m_ui->comboConnection->currentIndex();
}

QString CConfigDlg::ActionCaption() const
{
    return m_ui->buttonAction->text();
}

bool CConfigDlg::ActionShown() const
{
    return !m_ui->buttonAction->isHidden();
}

CommMode CConfigDlg::ChosenMode() const
{
    return m_choices[std::size_t(ConnectionIndex())].mode;
}

void CConfigDlg::OnConnectionChosen(int index)
{
    const CommMode previous = m_choices[std::size_t(m_shownIndex)].mode;
    const CommMode chosen = m_choices[std::size_t(index)].mode;
    bool refused = false;
    // The modem question is asked only when leaving Modem for another kind while a line is open.
    // Yes hangs up the line.
    if (previous == CommMode::Modem && chosen != CommMode::Modem && m_modemConnected()) {
        refused = ShowMessage(IDS_ASK_HANG_UP_MODEM_FOR_SELECTION, MessageBoxType::YesNo | MessageBoxType::IconQuestion) !=
                  MessageBoxButton::Yes;
        if (!refused)
            m_hangUpModem();
    }
    // The QZEther check runs only when QZEther is newly chosen and the modem question has not
    // already refused the change.
    if (!refused && chosen == CommMode::QZEther && previous != CommMode::QZEther)
        refused = !connectionsettings::MayChooseQZEther(QZEtherCardPlc(m_app.PlcDrivers()) != 0);
    if (refused) {
        // After a refusal, the list shows the last accepted entry again and the action button
        // stays as it was.
        m_ui->comboConnection->setCurrentIndex(m_shownIndex);
        return;
    }
    m_shownIndex = index;
    ShowAction();
}

void CConfigDlg::ShowAction()
{
    const CommMode mode = ChosenMode();
    // Only QZEther, Modem and Lantronix have something to set up. For every other kind the button
    // is hidden.
    const bool shown = mode == CommMode::QZEther || mode == CommMode::Modem || mode == CommMode::Lantronix;
    m_ui->buttonAction->setVisible(shown);
    if (shown)
        m_ui->buttonAction->setText(connectionsettings::ActionCaption(mode));
}

void CConfigDlg::OnAction()
{
    switch (ChosenMode()) {
    case CommMode::Lantronix: {
        CIPPortDlg dialog(m_app, this);
        dialog.exec();
        break;
    }
    case CommMode::Modem:
        // An open line must be hung up before the modem is set up. Any answer other than Yes
        // leaves the setup closed.
        if (m_modemConnected()) {
            if (ShowMessage(IDS_ASK_HANG_UP_MODEM_FOR_SETUP, MessageBoxType::YesNo | MessageBoxType::IconQuestion) !=
                MessageBoxButton::Yes)
                break;
            m_hangUpModem();
        }
        ShowModemSetUpDlg(this);
        break;
    case CommMode::QZEther:
        ConfigureQZEtherCard(m_app);
        break;
    default:
        break;
    }
}

void CConfigDlg::accept()
{
    bool numeric = false;
    // Empty or unreadable text counts as unit 0. GroupAndUnit still decides whether that is
    // allowed.
    const int unit = m_ui->editUnit->text().toInt(&numeric);
    const std::optional<std::uint16_t> word =
        connectionsettings::GroupAndUnit(m_ui->comboGroup->currentIndex() + 1, numeric ? unit : 0);
    // A rejected word keeps the dialog open with the unit text selected, and nothing is stored.
    if (!word) {
        m_ui->editUnit->setFocus();
        m_ui->editUnit->selectAll();
        return;
    }
    m_app.SetGroupAndUnit(*word);
    const auto& choice = m_choices[std::size_t(ConnectionIndex())];
    m_app.SetCommMode(choice.mode);
    // For a serial choice, the entry's text is the port name.
    if (choice.mode == CommMode::Serial)
        m_app.SetSerialPortName(choice.text);
    QDialog::accept();
}
