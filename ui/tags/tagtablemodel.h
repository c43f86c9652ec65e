#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "tags/tagdatabase.h"

class CPlcDriverHost;

// The rows of the tag database editor: a model over the editor's copy of the
// database, showing the tags a filter text accepts in the chosen order. The
// rows hold positions only, so 30 000 tags cost one vector.
class CTagTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        NameColumn,
        TagTypeColumn,
        IndexColumn,
        DataTypeColumn,
        CharactersColumn,
        InitialValueColumn,
        RetentiveColumn,
        AddressColumn,
        ColumnCount
    };

    CTagTableModel(CTagDatabase& tags, CPlcDriverHost* drivers, QObject* parent = nullptr);

    // Shows PLC tags by their address in the name column.
    void SetNameAsAddress(bool on);
    // Keeps the tags whose name, address or expression holds text (any case).
    void SetFilterText(const QString& text);
    QString FilterText() const { return m_filter; }
    // Orders the rows; only the name, data type and address columns sort.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Takes the database again after an edit, keeping filter and order.
    void Reload();

    // The database position of a row, -1 outside.
    int PositionAt(int row) const;
    // The row showing a database position, -1 when filtered out.
    int RowOfPosition(int position) const;
    // The row of the tag with this index, -1 when none is shown.
    int RowOfTagIndex(std::uint32_t index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The text a cell shows.
    static QString CellText(const CTagList& tag, int column, bool nameAsAddress);

private:
    void Rebuild();

    CTagDatabase& m_tags;
    CPlcDriverHost* m_drivers;
    std::vector<int> m_rows;
    QString m_filter;
    bool m_nameAsAddress = false;
    std::optional<TagSortKey> m_sortKey;
    bool m_ascending = true;
};
