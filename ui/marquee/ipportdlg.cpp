/*
 * Edits the TCP address and port the program connects to. The constructor shows the stored values.
 * accept parses the address with ParseAddress, reads the port and passes both to
 * connectionsettings::StoreIpAndPort, closing only when that call accepts them.
 */
#include "ui/marquee/ipportdlg.h"

#include <QRegularExpressionValidator>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/connectionsettings.h"
#include "ui_ipportdlg.h"

CIPPortDlg::CIPPortDlg(CCorvelMarqueeApp& app, QWidget* parent)
    : QDialog(parent), m_app(app), m_ui(std::make_unique<Ui::CIPPortDlg>())
{
    m_ui->setupUi(this);
    // Digits and dots only; what is not four numbers is refused on OK.
    m_ui->editAddress->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,15}")), m_ui->editAddress));
    // Five digits cover 65535 but also let through values up to 99999, so the range is judged on
    // OK.
    m_ui->editPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), m_ui->editPort));
    const auto& ip = app.EthernetAddress();
    SetEntry(QString::asprintf("%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]), QString::number(app.EthernetPort()));
}

CIPPortDlg::~CIPPortDlg() = default;

void CIPPortDlg::SetEntry(const QString& address, const QString& port)
{
    m_ui->editAddress->setText(address);
    m_ui->editPort->setText(port);
}

std::optional<std::array<std::uint8_t, 4>> CIPPortDlg::ParseAddress(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    std::array<std::uint8_t, 4> address{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int value = parts[i].toInt(&ok);
        if (!ok || parts[i].size() > 3 || value < 0 || value > 255)
            return std::nullopt;
        address[std::size_t(i)] = std::uint8_t(value);
    }
    return address;
}

void CIPPortDlg::accept()
{
    const std::optional<std::array<std::uint8_t, 4>> address = ParseAddress(m_ui->editAddress->text());
    if (!address) {
        ShowMessage(IDS_ENTER_VALID_IP_ADDRESS, MessageBoxType::Ok | MessageBoxType::IconError);
        // Focus returns to the address so it can be corrected at once.
        m_ui->editAddress->setFocus();
        return;
    }
    // An empty or over-long port reads as 0 and is refused with the range.
    const std::uint32_t port = m_ui->editPort->text().toUInt();
    // When the store refuses, the dialog stays open with the entry as typed.
    if (!connectionsettings::StoreIpAndPort(m_app, *address, port))
        return;
    QDialog::accept();
}
