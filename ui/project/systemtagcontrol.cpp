/*
 * Lets one system tag role of the project attributes name one of the snapshot's tags, or none,
 * through a combo box backed by CSystemTagModel. The model keeps the positions, in the tag list,
 * of the tags whose data type the role's object type accepts, and shows them after a leading
 * "(none)" row. Row r therefore stands for position m_positions[r-1], and row 0 stands for tag
 * index 0. Attach must come first: it sets the edit, role and model that the other methods use.
 * Picking a row or adding a tag writes the chosen index back through SetSystemTag.
 */
#include "ui/project/systemtagcontrol.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <algorithm>

#include "project/attributesedit.h"
#include "tags/tagcategory.h"
#include "ui/project/addsystemtagdlg.h"

CSystemTagModel::CSystemTagModel(const CAttributesEdit& edit, AttributeTag role, QObject* parent)
    : QAbstractListModel(parent), m_edit(edit), m_role(role)
{
    Reload();
}

void CSystemTagModel::Reload()
{
    // The reset brackets the rebuild, so a view on this model drops its old rows before the
    // positions change.
    beginResetModel();
    m_positions.clear();
    // Positions are pushed in increasing order, which the binary search in RowOfIndex depends on.
    const TagObjectRules rules = RulesForObjectType(m_edit.ObjectType(m_role));
    const auto all = m_edit.Tags().Tags();
    for (std::size_t position = 0; position < all.size(); ++position)
        if (rules.Accepts(all[position].dataType))
            m_positions.push_back(int(position));
    endResetModel();
}

int CSystemTagModel::RowOfIndex(std::uint32_t tagIndex) const
{
    // Tag index 0 means no tag and maps to the "(none)" row.
    if (tagIndex == 0)
        return 0;
    const int position = m_edit.Tags().PositionOfIndex(tagIndex);
    // With positions {2, 5, 9}, a tag at position 5 is found at offset 1 and gets row 2. A tag at
    // position 4, or a negative position, gets row 0.
    const auto found = std::lower_bound(m_positions.begin(), m_positions.end(), position);
    return position >= 0 && found != m_positions.end() && *found == position ? 1 + int(found - m_positions.begin())
                                                                             : 0;
}

std::uint32_t CSystemTagModel::IndexAt(int row) const
{
    // Row 0, negative rows and rows past the end all give tag index 0, that is, no tag.
    if (row < 1 || row > int(m_positions.size()))
        return 0;
    return m_edit.Tags().Tags()[std::size_t(m_positions[std::size_t(row - 1)])].index;
}

int CSystemTagModel::rowCount(const QModelIndex& parent) const
{
    // One row more than the accepted tags, for "(none)" at the top.
    return parent.isValid() ? 0 : 1 + int(m_positions.size());
}

QVariant CSystemTagModel::data(const QModelIndex& index, int role) const
{
    // A row equal to the size is still valid, because row 0 is the extra one.
    if (!index.isValid() || index.row() > int(m_positions.size()))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (index.row() == 0)
        return QStringLiteral("(none)");
    return m_edit.Tags().Tags()[std::size_t(m_positions[std::size_t(index.row() - 1)])].name;
}

CSystemTagControl::CSystemTagControl(QWidget* parent)
    : QWidget(parent), m_list(new QComboBox(this)), m_add(new QPushButton(QStringLiteral("Add New Tag..."), this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_list, 1);
    row->addWidget(m_add);
    m_list->setMinimumContentsLength(20);
    m_list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setFocusProxy(m_list);
    connect(m_add, &QPushButton::clicked, this, &CSystemTagControl::AddNewTag);
    // activated is emitted only for a user's choice and not for setCurrentIndex, so Reload does
    // not write back.
    connect(m_list, &QComboBox::activated, this, [this](int row) {
        if (m_edit != nullptr)
            m_edit->SetSystemTag(m_role, std::uint16_t(m_model->IndexAt(row)));
    });
}

void CSystemTagControl::Attach(CAttributesEdit& edit, AttributeTag role, const QString& label)
{
    m_edit = &edit;
    m_role = role;
    m_label = label;
    m_model = new CSystemTagModel(edit, role, this);
    m_list->setModel(m_model);
    Reload();
}

void CSystemTagControl::Reload()
{
    if (m_edit == nullptr)
        return;
    m_model->Reload();
    // A reference that is not among the accepted tags shows as "(none)".
    m_list->setCurrentIndex(m_model->RowOfIndex(m_edit->Attributes().TagReference(m_role)));
}

void CSystemTagControl::SelectTag(std::uint32_t tagIndex)
{
    const int row = m_model->RowOfIndex(tagIndex);
    m_list->setCurrentIndex(row);
    // Writes the index of the row actually shown, so an index without a row stores 0.
    m_edit->SetSystemTag(m_role, std::uint16_t(m_model->IndexAt(row)));
}

std::uint32_t CSystemTagControl::SelectedTag() const
{
    // Gives 0 before Attach.
    return m_model == nullptr ? 0 : m_model->IndexAt(m_list->currentIndex());
}

void CSystemTagControl::AddNewTag()
{
    if (m_edit == nullptr)
        return;
    CAddSystemTagDlg dialog(*m_edit, m_edit->ObjectType(m_role), m_label, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Reload first, so the new tag has a row when SelectTag looks it up.
    m_model->Reload();
    SelectTag(dialog.AddedIndex());
    emit tagAdded();
}
