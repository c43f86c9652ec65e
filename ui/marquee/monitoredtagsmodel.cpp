/*
 * Table model for the monitored tags, one row per tag with its name, last value and read time.
 * SetTags replaces the row list and carries over the value and time of tags whose index is already
 * shown. UpdateValues writes a poll's values into rows found by tag index and signals one changed
 * range. Views read the model through rowCount, data and headerData.
 */
#include "ui/marquee/monitoredtagsmodel.h"

#include <algorithm>

void CMonitoredTagsModel::SetTags(const std::vector<MonitoredTag>& tags)
{
    std::vector<Row> rows;
    rows.reserve(tags.size());
    for (const MonitoredTag& tag : tags) {
        // Rows are matched by the tag's index, so a tag that stays in the list keeps its last
        // value across the reset, and a new tag starts blank.
        const auto kept = std::find_if(m_rows.begin(), m_rows.end(), [&tag](const Row& row) { return row.tag.index == tag.index; });
        rows.push_back(kept == m_rows.end() ? Row{tag, {}, {}} : *kept);
    }
    // A full reset, because rows may be added, removed and reordered at once.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void CMonitoredTagsModel::UpdateValues(const std::vector<MonitoredValue>& values)
{
    // first starts past the end and last at -1, so when nothing matches, last stays below first
    // and nothing is signalled.
    int first = int(m_rows.size());
    int last = -1;
    for (const MonitoredValue& value : values) {
        const auto row = std::find_if(m_rows.begin(), m_rows.end(), [&value](const Row& r) { return r.tag.index == value.index; });
        // Values for tags not in the list are skipped.
        if (row == m_rows.end())
            continue;
        row->value = row->tag.ValueText(value.value);
        row->readTime = MonitorReadTimeText(value.readTime);
        // The range spans the lowest and highest matched rows: matches at rows 2 and 5 signal rows
        // 2 to 5 of the value and read-time columns, so rows 3 and 4 are repainted too.
        const int at = int(row - m_rows.begin());
        first = std::min(first, at);
        last = std::max(last, at);
    }
    // One change for the poll: the view repaints once, not once a tag.
    if (last >= first)
        emit dataChanged(index(first, ValueColumn), index(last, ReadTimeColumn));
}

const MonitoredTag* CMonitoredTagsModel::TagAt(int row) const
{
    // Any row out of range, negative ones included, gives null.
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[std::size_t(row)].tag : nullptr;
}

int CMonitoredTagsModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CMonitoredTagsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CMonitoredTagsModel::data(const QModelIndex& index, int role) const
{
    // Only display text is given; every other role gets an empty variant.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Row& row = m_rows[std::size_t(index.row())];
    switch (index.column()) {
    case NameColumn:
        return row.tag.name;
    case ValueColumn:
        return row.value;
    case ReadTimeColumn:
        return row.readTime;
    default:
        return {};
    }
}

QVariant CMonitoredTagsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return QStringLiteral("Tag Name");
    case ValueColumn:
        return QStringLiteral("Value");
    case ReadTimeColumn:
        return QStringLiteral("Read Time");
    default:
        return {};
    }
}
