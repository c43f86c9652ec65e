/*
 * Lists the tags a filter accepts as a flat Qt model. Reload records the database positions of
 * accepted tags, and each row maps to one of those positions for names, indexes and lookups.
 */
#include "ui/messages/tagchoicemodel.h"

#include "tags/tagdatabase.h"

CTagChoiceModel::CTagChoiceModel(const CTagDatabase& tags, Filter filter, QObject* parent)
    : QAbstractListModel(parent), m_tags(tags), m_filter(std::move(filter))
{
    Reload();
}

void CTagChoiceModel::Reload()
{
    beginResetModel();
    m_positions.clear();
    const auto all = m_tags.Tags();
    // Positions are pushed in increasing order, so m_positions stays sorted, which RowOfIndex's
    // binary search needs; a null filter takes every tag.
    for (std::size_t position = 0; position < all.size(); ++position)
        if (!m_filter || m_filter(all[position]))
            m_positions.push_back(int(position));
    endResetModel();
}

int CTagChoiceModel::RowOfIndex(std::uint32_t tagIndex) const
{
    const int position = m_tags.PositionOfIndex(tagIndex);
    if (position < 0)
        return -1;
    // Example: with positions {0, 3, 7}, position 3 gives row 1, and position 5 finds 7 and gives
    // -1.
    const auto found = std::lower_bound(m_positions.begin(), m_positions.end(), position);
    return found != m_positions.end() && *found == position ? int(found - m_positions.begin()) : -1;
}

std::uint32_t CTagChoiceModel::IndexAt(int row) const
{
    // Rows outside the model give index 0.
    if (row < 0 || row >= int(m_positions.size()))
        return 0;
    return m_tags.Tags()[std::size_t(m_positions[std::size_t(row)])].index;
}

int CTagChoiceModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_positions.size());
}

QVariant CTagChoiceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_positions.size()))
        return {};
    const CTagList& tag = m_tags.Tags()[std::size_t(m_positions[std::size_t(index.row())])];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return tag.name;
    if (role == Qt::UserRole)
        return QVariant::fromValue(tag.index);
    return {};
}
