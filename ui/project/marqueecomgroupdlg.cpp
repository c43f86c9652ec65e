/*
 * Lets the user add, edit, delete and group network marquees in the dialog's own CMarqueeGroups,
 * shown through a model that reads that same object. Each action runs an entry dialog through
 * m_runDialog and changes m_groups. It then calls Reload, which resets the model and reselects the
 * affected identifiers, because a reset drops the selection. Identifiers pass from the view
 * through the model's UserRole. RunMarqueeDatabase swaps the edited set into the application on
 * OK.
 */
#include "ui/project/marqueecomgroupdlg.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <algorithm>
#include <utility>

#include "app/corvelmarqueeapp.h"
#include "ui/main/helptopics.h"
#include "ui/main/undo/projectpartscommand.h"
#include "ui/project/addeditipdlg.h"
#include "ui/project/addeditipgroupdlg.h"
#include "ui/project/marqueegroupsmodel.h"
#include "ui_marqueecomgroupdlg.h"

CMarqueeComGroupDlg::CMarqueeComGroupDlg(CCorvelMarqueeApp& app, QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::CMarqueeComGroupDlg>()),
      m_app(app),
      m_groups(app.Groups()),
      m_model(new CMarqueeGroupsModel(m_groups, this)),
      m_runDialog([](QDialog& dialog) { return dialog.exec() == QDialog::Accepted; })
{
    m_ui->setupUi(this);
    m_ui->entryList->setModel(m_model);
    m_ui->entryList->header()->setSectionResizeMode(QHeaderView::Stretch);
    connect(m_ui->addButton, &QPushButton::clicked, this, &CMarqueeComGroupDlg::AddMarquee);
    connect(m_ui->editButton, &QPushButton::clicked, this, &CMarqueeComGroupDlg::EditSelected);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &CMarqueeComGroupDlg::DeleteSelected);
    connect(m_ui->newGroupButton, &QPushButton::clicked, this, &CMarqueeComGroupDlg::AddSelectedToNewGroup);
    connect(m_ui->entryList, &QTreeView::doubleClicked, this, &CMarqueeComGroupDlg::EditSelected);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &CMarqueeComGroupDlg::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &CMarqueeComGroupDlg::reject);
    InstallDialogHelp(*this, app, helptopic::kMarqueeDatabase, m_ui->buttons);
    resize(560, 320);
}

CMarqueeComGroupDlg::~CMarqueeComGroupDlg() = default;

void CMarqueeComGroupDlg::Reload(const std::vector<std::uint16_t>& select)
{
    m_model->Reload();
    Select(select);
}

void CMarqueeComGroupDlg::Select(const std::vector<std::uint16_t>& identifiers)
{
    QItemSelectionModel* selection = m_ui->entryList->selectionModel();
    selection->clearSelection();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row, 0);
        // Identifiers are stored as int under UserRole and cast back to 16 bits for the
        // comparison; rows not listed stay unselected.
        if (std::ranges::find(identifiers, std::uint16_t(index.data(Qt::UserRole).toInt())) == identifiers.end())
            continue;
        selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current row without touching the selection, so after the loop the
        // last match is current.
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
}

std::vector<std::uint16_t> CMarqueeComGroupDlg::Selected() const
{
    std::vector<std::uint16_t> identifiers;
    QModelIndexList rows = m_ui->entryList->selectionModel()->selectedRows();
    // selectedRows follows click order; sorting by row makes the list follow the display, so
    // front() is the topmost selected entry.
    std::ranges::sort(rows, {}, &QModelIndex::row);
    for (const QModelIndex& index : rows)
        identifiers.push_back(std::uint16_t(index.data(Qt::UserRole).toInt()));
    return identifiers;
}

void CMarqueeComGroupDlg::AddMarquee()
{
    CAddEditIPDlg dialog(m_app, m_groups, std::nullopt, this);
    if (!m_runDialog(dialog))
        return;
    // When AddNew yields no identifier, nothing was added and the list is left as it is.
    if (const std::optional<std::uint16_t> added = m_groups.AddNew(dialog.Entry()))
        Reload({*added});
}

void CMarqueeComGroupDlg::EditSelected()
{
    const std::vector<std::uint16_t> selected = Selected();
    if (selected.empty())
        return;
    const CMarqueeComGroup* entry = m_groups.Find(selected.front());
    if (entry == nullptr)
        return;
    CMarqueeComGroup edited;
    // Groups and single marquees have different entry dialogs, but both return a CMarqueeComGroup
    // that replaces the old entry.
    if (entry->IsGroup()) {
        CAddEditIPGroupDlg dialog(m_app, m_groups, *entry, {}, this);
        if (!m_runDialog(dialog))
            return;
        edited = dialog.Entry();
    } else {
        CAddEditIPDlg dialog(m_app, m_groups, *entry, this);
        if (!m_runDialog(dialog))
            return;
        edited = dialog.Entry();
    }
    m_groups.Replace(edited);
    Reload({edited.identifier});
}

void CMarqueeComGroupDlg::DeleteSelected()
{
    const std::vector<std::uint16_t> selected = Selected();
    // Deletion also receives the project's message lists and marquee kind. Its returned count
    // decides whether a reset is needed, and the reset then selects nothing.
    if (m_groups.DeleteEntries(selected, m_app.Messages(), m_app.PowerUpMessages(), m_app.IsOndrelMarquee()) > 0)
        Reload({});
}

void CMarqueeComGroupDlg::AddSelectedToNewGroup()
{
    std::vector<std::uint16_t> marquees;
    // Only single marquees become initial members of the new group; selected groups and unknown
    // identifiers are dropped.
    for (const std::uint16_t identifier : Selected())
        if (const CMarqueeComGroup* entry = m_groups.Find(identifier); entry != nullptr && !entry->IsGroup())
            marquees.push_back(identifier);
    CAddEditIPGroupDlg dialog(m_app, m_groups, std::nullopt, marquees, this);
    if (!m_runDialog(dialog))
        return;
    if (const std::optional<std::uint16_t> added = m_groups.AddNew(dialog.Entry()))
        Reload({*added});
}

void CMarqueeComGroupDlg::accept()
{
    QDialog::accept();
}

void RunMarqueeDatabase(CCorvelMarqueeApp& app, QWidget* parent, CProjectUndo* undo)
{
    CMarqueeComGroupDlg dialog(app, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CProjectPartsCommand::Parts before;
    // The edited set replaces the application's, and the old set goes into before so the undo
    // command can restore it.
    before.groups = std::exchange(app.Groups(), dialog.Groups());
    app.AttributesModified = true;
    // Without an undo stack or an open project the change is applied but not recorded.
    if (undo && app.IsProjectOpen())
        undo->Push(std::make_unique<CProjectPartsCommand>(QStringLiteral("Marquee Database"), app, parent, std::move(before)),
                   true);
}
