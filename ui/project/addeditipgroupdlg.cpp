/*
 * Lets the user name a group of network marquees and tick its members in a two-column list of the
 * single entries held by CMarqueeGroups. The constructor fills a QStandardItemModel with one row
 * per non-group entry and stores each entry's identifier on its name item. Members and Entry read
 * the ticks back from that model. accept builds the entry and passes it to
 * CMarqueeGroups::CheckGroupEntry; the dialog closes only when the check passes, and otherwise
 * focus moves to the field the check reports.
 */
#include "ui/project/addeditipgroupdlg.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <algorithm>

#include "ui/main/helptopics.h"
#include "ui_addeditipgroupdlg.h"

namespace {
// Role under which each name item carries its entry's identifier, so reading the ticks back does
// not depend on row order matching the entry list.
constexpr int kIdentifierRole = Qt::UserRole;
}

CAddEditIPGroupDlg::CAddEditIPGroupDlg(CCorvelMarqueeApp& app, const CMarqueeGroups& groups,
                                       std::optional<CMarqueeComGroup> editing,
                                       const std::vector<std::uint16_t>& chosen, QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::CAddEditIPGroupDlg>()),
      m_groups(groups),
      m_editing(std::move(editing)),
      m_model(new QStandardItemModel(0, 2, this))
{
    m_ui->setupUi(this);
    if (m_editing)
        setWindowTitle(QStringLiteral("Edit Marquee Group"));
    m_model->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Address")});
    // When editing, the group's own members decide the ticks and chosen is ignored; a new group
    // starts with the chosen identifiers ticked.
    const std::vector<std::uint16_t>& members = m_editing ? m_editing->members : chosen;
    for (const CMarqueeComGroup& entry : groups.Entries()) {
        // Groups are left out, so only single marquees can be ticked as members.
        if (entry.IsGroup())
            continue;
        auto* name = new QStandardItem(entry.name);
        name->setCheckable(true);
        name->setEditable(false);
        name->setData(int(entry.identifier), kIdentifierRole);
        name->setCheckState(std::ranges::find(members, entry.identifier) != members.end() ? Qt::Checked
                                                                                          : Qt::Unchecked);
        auto* address = new QStandardItem(entry.address.Text());
        address->setEditable(false);
        m_model->appendRow({name, address});
    }
    m_ui->memberList->setModel(m_model);
    m_ui->memberList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_ui->nameEdit->setText(m_editing ? m_editing->name : QString());
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &CAddEditIPGroupDlg::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &CAddEditIPGroupDlg::reject);
    InstallDialogHelp(*this, app, helptopic::kMarqueeGroup, m_ui->buttons);
}

CAddEditIPGroupDlg::~CAddEditIPGroupDlg() = default;

std::vector<std::uint16_t> CAddEditIPGroupDlg::Members() const
{
    std::vector<std::uint16_t> members;
    // Only column 0 carries the checkbox and identifier; the result follows row order, e.g. ticked
    // rows 0 and 2 holding identifiers 7 and 3 give {7, 3}.
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (const QStandardItem* item = m_model->item(row); item->checkState() == Qt::Checked)
            members.push_back(std::uint16_t(item->data(kIdentifierRole).toInt()));
    return members;
}

void CAddEditIPGroupDlg::SetMember(std::uint16_t identifier, bool member)
{
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (QStandardItem* item = m_model->item(row); item->data(kIdentifierRole).toInt() == identifier)
            item->setCheckState(member ? Qt::Checked : Qt::Unchecked);
}

CMarqueeComGroup CAddEditIPGroupDlg::Entry() const
{
    // Copying the edited entry keeps its identifier and every field not set below; a new group
    // starts from a default-built entry.
    CMarqueeComGroup entry = m_editing.value_or(CMarqueeComGroup{});
    entry.name = m_ui->nameEdit->text().trimmed();
    entry.members = Members();
    return entry;
}

void CAddEditIPGroupDlg::accept()
{
    const CMarqueeComGroup entry = Entry();
    // The edited identifier goes to the check alongside name and members, none when adding.
    const std::optional<std::uint16_t> edited =
        m_editing ? std::optional<std::uint16_t>(m_editing->identifier) : std::nullopt;
    CMarqueeGroups::EntryField field = CMarqueeGroups::EntryField::NONE;
    if (m_groups.CheckGroupEntry(entry.name, entry.members, edited, &field)) {
        QDialog::accept();
        return;
    }
    // The check reports which field failed: members send focus to the list, and anything else goes
    // to the name with its text selected for retyping.
    if (field == CMarqueeGroups::EntryField::MEMBERS) {
        m_ui->memberList->setFocus();
        return;
    }
    m_ui->nameEdit->setFocus();
    m_ui->nameEdit->selectAll();
}
