#pragma once

#include <QAbstractTableModel>

class CMarqueeGroups;

// The network marquees and groups as "Name" and "Address" columns; a
// group's address is its members' names.
class CMarqueeGroupsModel final : public QAbstractTableModel {
public:
    explicit CMarqueeGroupsModel(const CMarqueeGroups& groups, QObject* parent = nullptr);

    // The list changed as a whole.
    void Reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const CMarqueeGroups& m_groups;
};
