/*
 * Presents a CMarqueeGroups it only references: one row per entry, with two columns (name and
 * address text) and the entry's identifier under Qt::UserRole. It holds no copy, so whoever
 * changes the set must call Reload, which resets the whole model.
 */
#include "ui/project/marqueegroupsmodel.h"

#include "project/marqueegroups.h"

CMarqueeGroupsModel::CMarqueeGroupsModel(const CMarqueeGroups& groups, QObject* parent)
    : QAbstractTableModel(parent), m_groups(groups)
{
}

void CMarqueeGroupsModel::Reload()
{
    beginResetModel();
    endResetModel();
}

int CMarqueeGroupsModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : m_groups.Count();
}

int CMarqueeGroupsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant CMarqueeGroupsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_groups.Count())
        return {};
    const CMarqueeComGroup& entry = m_groups.Entries()[std::size_t(index.row())];
    if (role == Qt::UserRole)
        return int(entry.identifier);
    if (role != Qt::DisplayRole)
        return {};
    return index.column() == 0 ? entry.name : m_groups.AddressText(entry);
}

QVariant CMarqueeGroupsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("Name") : QStringLiteral("Address");
}
