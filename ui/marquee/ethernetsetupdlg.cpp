/*
 * Edits a marquee's Ethernet settings through modal progress windows. Read fills the fields from
 * the marquee through Show, while Apply and SendParameters take the fields through Addresses and
 * pass them to a step. Every step goes through RunStep, which opens the online link, builds a
 * CEthernetSetup on the progress bar and hands it any second wait given to SetSecondWait, so that
 * call must come before the step it should affect. The static/DHCP radio drives UpdateEnabling,
 * which leaves the address fields usable only for static addresses.
 */
#include "ui/marquee/ethernetsetupdlg.h"

#include <QRegularExpressionValidator>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/ethernetsetup.h"
#include "comm/onlinelink.h"
#include "ui/marquee/onlineoperationdlg.h"
#include "ui_ethernetsetupdlg.h"

CEthernetSetupDlg::CEthernetSetupDlg(CCorvelMarqueeApp& app, QWidget* parent)
    : QDialog(parent), m_app(app), m_ui(std::make_unique<Ui::CEthernetSetupDlg>())
{
    m_ui->setupUi(this);
    for (QLineEdit* edit : {m_ui->editIp, m_ui->editMask, m_ui->editGateway})
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,15}")), edit));
    m_ui->radioDhcp->setChecked(true);
    // toggled fires both when static is chosen and when it is left, so this one connection covers
    // both radios.
    connect(m_ui->radioStatic, &QRadioButton::toggled, this, &CEthernetSetupDlg::UpdateEnabling);
    connect(m_ui->buttonRead, &QPushButton::clicked, this, &CEthernetSetupDlg::Read);
    connect(m_ui->buttonApply, &QPushButton::clicked, this, &CEthernetSetupDlg::Apply);
    connect(m_ui->buttonSendParameters, &QPushButton::clicked, this, &CEthernetSetupDlg::SendParameters);
    // Run once here so the fields start disabled to match the DHCP default set above.
    UpdateEnabling();
}

CEthernetSetupDlg::~CEthernetSetupDlg() = default;

void CEthernetSetupDlg::UpdateEnabling()
{
    const bool isStatic = m_ui->radioStatic->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_ui->editIp, m_ui->editMask, m_ui->editGateway, m_ui->labelIp,
                                                           m_ui->labelMask, m_ui->labelGateway, m_ui->buttonSendParameters})
        widget->setEnabled(isStatic);
}

void CEthernetSetupDlg::Show(const EthernetDetails& details, bool withMacAndMode)
{
    // Ondrel marquees report only the addresses, so the MAC, mode and radio stay as they were.
    // Checking a radio here also re-runs UpdateEnabling through the toggled signal.
    if (withMacAndMode) {
        m_ui->labelMac->setText(details.MacText());
        m_ui->labelMode->setText(details.ModeText());
        (details.dhcp ? m_ui->radioDhcp : m_ui->radioStatic)->setChecked(true);
    }
    m_ui->editIp->setText(EthernetDetails::AddressText(details.ip));
    m_ui->editMask->setText(EthernetDetails::AddressText(details.mask));
    m_ui->editGateway->setText(EthernetDetails::AddressText(details.gateway));
}

bool CEthernetSetupDlg::RunStep(const QString& status, const std::function<bool(CEthernetSetup&)>& step)
{
    COnlineOperationDlg progress(
        status,
        [this, &step](CCommInterface& comm, CTextProgressCtrl& bar) {
            // Without the online link the step never runs and the progress window reports false.
            if (!UseOnlineLink(m_app, comm))
                return false;
            CEthernetSetup setup(m_app, comm, &bar);
            // An empty wait is not passed on, so the set-up keeps its own.
            if (m_secondWait)
                setup.SetSecondWait(m_secondWait);
            return step(setup);
        },
        this);
    // Run is modal and returns only after the lambda has finished, so the step it holds by
    // reference is still alive while it is used.
    return progress.Run();
}

bool CEthernetSetupDlg::Read()
{
    const bool ondrel = m_app.IsOndrelMarquee();
    std::optional<EthernetDetails> details;
    RunStep(ondrel ? QStringLiteral("Reading Ethernet Details...") : QStringLiteral("Reading Marquee Ethernet Details..."),
            [&details, ondrel](CEthernetSetup& setup) {
                // The Ondrel family is read with ReadAddresses, the others with Read.
                details = ondrel ? setup.ReadAddresses() : setup.Read();
                return details.has_value();
            });
    // RunStep's result is not needed: details stays empty whenever the read failed or never ran.
    if (details)
        Show(*details, !ondrel);
    return details.has_value();
}

std::optional<std::array<Ipv4, 3>> CEthernetSetupDlg::Addresses() const
{
    std::array<Ipv4, 3> addresses{};
    const QLineEdit* edits[] = {m_ui->editIp, m_ui->editMask, m_ui->editGateway};
    // Stops at the first field that fails; for example, a mask of "255.255.0" shows one message
    // and returns none even when the gateway is valid.
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<Ipv4> address = EthernetDetails::ParseAddress(edits[i]->text());
        if (!address) {
            ShowMessage(IDS_ENTER_VALID_IP_ADDRESS, MessageBoxType::Ok | MessageBoxType::IconError);
            return std::nullopt;
        }
        addresses[i] = *address;
    }
    return addresses;
}

bool CEthernetSetupDlg::Apply()
{
    const bool dhcp = m_ui->radioDhcp->isChecked();
    std::array<Ipv4, 3> addresses{};
    // With DHCP the fields are not read at all, so half-typed addresses do not block a switch to
    // DHCP.
    if (!dhcp) {
        const std::optional<std::array<Ipv4, 3>> given = Addresses();
        if (!given)
            return false;
        addresses = *given;
    }
    return RunStep(QStringLiteral("Setting Marquee Ethernet Details..."), [dhcp, &addresses](CEthernetSetup& setup) {
        return setup.Change(dhcp, addresses[0], addresses[1], addresses[2]);
    });
}

bool CEthernetSetupDlg::SendParameters()
{
    // Unlike Apply, sending the parameters always needs all three addresses.
    const std::optional<std::array<Ipv4, 3>> addresses = Addresses();
    if (!addresses)
        return false;
    return RunStep(QStringLiteral("Sending Ethernet Parameters..."), [&addresses](CEthernetSetup& setup) {
        return setup.SendParameters((*addresses)[0], (*addresses)[1], (*addresses)[2]);
    });
}
