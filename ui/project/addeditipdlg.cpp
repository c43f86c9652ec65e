/*
 * A dialog to add or edit one marquee address entry, reached either by IP address or by group and
 * unit. The constructor fills the fields from the entry being edited or from a default entry, and
 * ShowAddressKind enables only the fields of the chosen kind. accept builds the entry and has the
 * group set check it before closing; on failure the dialog stays open with the failing field
 * selected.
 */
#include "ui/project/addeditipdlg.h"

#include <QIntValidator>
#include <QRegularExpressionValidator>
#include <QPushButton>

#include "ui/main/helptopics.h"
#include "ui_addeditipdlg.h"

namespace {

QString IpText(const std::array<std::uint8_t, 4>& ip)
{
    // An address of four zero bytes shows as an empty field rather than as 0.0.0.0.
    if (ip == std::array<std::uint8_t, 4>{})
        return {};
    return QStringLiteral("%1.%2.%3.%4").arg(ip[0]).arg(ip[1]).arg(ip[2]).arg(ip[3]);
}

// The four bytes of a whole dotted address; anything less reads as 0.0.0.0,
// which the entry check refuses.
std::array<std::uint8_t, 4> IpBytes(const QString& text)
{
    std::array<std::uint8_t, 4> ip{};
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    // The entry validator also accepts partial text such as "192.168", which has two parts and so
    // reads as all zeros here.
    if (parts.size() != 4)
        return {};
    for (int part = 0; part < 4; ++part) {
        bool number = false;
        const int value = parts[part].toInt(&number);
        if (!number || value < 0 || value > 255)
            return {};
        ip[std::size_t(part)] = std::uint8_t(value);
    }
    return ip;
}

}  // namespace

CAddEditIPDlg::CAddEditIPDlg(CCorvelMarqueeApp& app, const CMarqueeGroups& groups,
                             std::optional<CMarqueeComGroup> editing, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CAddEditIPDlg>()), m_groups(groups), m_editing(std::move(editing))
{
    m_ui->setupUi(this);
    // Combo row r holds group r + 1 as its data, which Address reads back and the clamp below
    // relies on: group 3 is row 2.
    for (int group = 1; group <= CMarqueeComInfo::kMaxGroup; ++group)
        m_ui->groupCombo->addItem(QString::number(group), group);
    m_ui->unitEdit->setValidator(new QIntValidator(0, 99999, m_ui->unitEdit));
    // Up to four numbers of 0-255 with dots between them.
    static const QRegularExpression kIpText(
        QStringLiteral("((25[0-5]|2[0-4][0-9]|1?[0-9]?[0-9])\\.){0,3}(25[0-5]|2[0-4][0-9]|1?[0-9]?[0-9])?"));
    m_ui->ipEdit->setValidator(new QRegularExpressionValidator(kIpText, m_ui->ipEdit));
    m_ui->ipEdit->setPlaceholderText(QStringLiteral("192.168.0.10"));
    const CMarqueeComGroup shown = m_editing.value_or(CMarqueeComGroup{});
    if (m_editing)
        setWindowTitle(QStringLiteral("Edit Marquee Address"));
    m_ui->nameEdit->setText(shown.name);
    m_ui->byIpRadio->setChecked(shown.address.byIp);
    m_ui->byGroupRadio->setChecked(!shown.address.byIp);
    m_ui->ipEdit->setText(IpText(shown.address.ipAddress));
    // A group outside 1 to kMaxGroup shows as the nearest end, so 0 shows group 1.
    m_ui->groupCombo->setCurrentIndex(std::clamp(shown.address.group, 1, CMarqueeComInfo::kMaxGroup) - 1);
    m_ui->unitEdit->setText(QString::number(shown.address.unit));
    connect(m_ui->byIpRadio, &QRadioButton::toggled, this, &CAddEditIPDlg::ShowAddressKind);
    ShowAddressKind();
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &CAddEditIPDlg::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &CAddEditIPDlg::reject);
    InstallDialogHelp(*this, app, helptopic::kMarqueeAddress, m_ui->buttons);
}

CAddEditIPDlg::~CAddEditIPDlg() = default;

void CAddEditIPDlg::ShowAddressKind()
{
    const bool byIp = m_ui->byIpRadio->isChecked();
    m_ui->ipEdit->setEnabled(byIp);
    m_ui->groupCombo->setEnabled(!byIp);
    m_ui->unitEdit->setEnabled(!byIp);
}

CMarqueeComInfo CAddEditIPDlg::Address() const
{
    CMarqueeComInfo address;
    address.byIp = m_ui->byIpRadio->isChecked();
    address.ipAddress = IpBytes(m_ui->ipEdit->text());
    address.group = m_ui->groupCombo->currentData().toInt();
    // toInt gives 0 for an empty unit field.
    address.unit = m_ui->unitEdit->text().toInt();
    return address;
}

CMarqueeComGroup CAddEditIPDlg::Entry() const
{
    // Starting from the edited entry keeps its other fields, such as its identifier; members are
    // cleared.
    CMarqueeComGroup entry = m_editing.value_or(CMarqueeComGroup{});
    entry.name = m_ui->nameEdit->text().trimmed();
    entry.members.clear();
    entry.address = Address();
    return entry;
}

void CAddEditIPDlg::accept()
{
    const CMarqueeComGroup entry = Entry();
    // The identifier is passed only when editing; a new entry passes none.
    const std::optional<std::uint16_t> edited =
        m_editing ? std::optional<std::uint16_t>(m_editing->identifier) : std::nullopt;
    CMarqueeGroups::EntryField field = CMarqueeGroups::EntryField::NONE;
    if (m_groups.CheckMarqueeEntry(entry.name, entry.address, edited, &field)) {
        QDialog::accept();
        return;
    }
    // Only an IP address or unit failure focuses those fields; any other field reported, NONE
    // included, focuses the name, and the dialog stays open.
    QLineEdit* const offending = field == CMarqueeGroups::EntryField::IP_ADDRESS ? m_ui->ipEdit
                                 : field == CMarqueeGroups::EntryField::UNIT     ? m_ui->unitEdit
                                                                                 : m_ui->nameEdit;
    offending->setFocus();
    offending->selectAll();
}
