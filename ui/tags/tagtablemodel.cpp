/*
 * Presents the tag database as an eight-column table whose rows are database positions kept in
 * m_rows. Rebuild fills m_rows from the database's sorted order, or from plain position order,
 * then drops the tags the filter does not match. Reload wraps Rebuild in a model reset so that
 * views drop their indexes. data maps a row to a position and formats that tag through CellText.
 * Because the database is held by reference and rows are positions, any edit that adds or removes
 * tags needs Reload before views read again.
 */
#include "ui/tags/tagtablemodel.h"

#include <array>

#include "tags/taglistexport.h"
#include "tags/valuetypeutilities.h"

namespace {

// One heading per Column value, in enum order; headerData indexes it by section.
constexpr std::array<const char*, CTagTableModel::ColumnCount> kHeadings = {
    "Tag Name", "PLC /Int/Exp", "Tag #", "Data Type", "# of Characters", "Initial Value", "Retentive Flag",
    "ADDRESS/EXP"};

QString YesNo(bool on)
{
    return on ? QStringLiteral("YES") : QStringLiteral("NO");
}

}  // namespace

CTagTableModel::CTagTableModel(CTagDatabase& tags, CPlcDriverHost* drivers, QObject* parent)
    : QAbstractTableModel(parent), m_tags(tags), m_drivers(drivers)
{
    Rebuild();
}

void CTagTableModel::SetNameAsAddress(bool on)
{
    if (m_nameAsAddress == on)
        return;
    m_nameAsAddress = on;
    // Only the name column's text changes, so only that column is announced, and nothing is
    // announced when there are no rows.
    if (!m_rows.empty())
        emit dataChanged(index(0, NameColumn), index(rowCount() - 1, NameColumn));
}

void CTagTableModel::SetFilterText(const QString& text)
{
    if (text == m_filter)
        return;
    m_filter = text;
    Reload();
}

void CTagTableModel::sort(int column, Qt::SortOrder order)
{
    switch (column) {
    case NameColumn: m_sortKey = TagSortKey::TagName; break;
    case DataTypeColumn: m_sortKey = TagSortKey::TagDataType; break;
    case AddressColumn: m_sortKey = TagSortKey::TagAddress; break;
    // Any other column keeps the order and direction as they were and skips the reload.
    default: return;
    }
    m_ascending = order == Qt::AscendingOrder;
    Reload();
}

void CTagTableModel::Reload()
{
    beginResetModel();
    Rebuild();
    endResetModel();
}

void CTagTableModel::Rebuild()
{
    std::vector<int> order;
    // With no sort chosen, rows follow database positions 0 to Size-1.
    if (m_sortKey) {
        order = m_tags.SortedOrder(*m_sortKey, m_ascending, m_drivers);
    } else {
        order.resize(std::size_t(m_tags.Size()));
        for (int position = 0; position < m_tags.Size(); ++position)
            order[std::size_t(position)] = position;
    }
    // An empty filter keeps every row, so the whole order is moved in.
    if (m_filter.isEmpty()) {
        m_rows = std::move(order);
        return;
    }
    m_rows.clear();
    const auto tags = m_tags.Tags();
    for (const int position : order) {
        const CTagList& tag = tags[std::size_t(position)];
        // Matches in any case against name, address and expression text; for example, the filter
        // "mot" keeps a tag named MOTOR_1.
        if (tag.name.contains(m_filter, Qt::CaseInsensitive) || tag.address.contains(m_filter, Qt::CaseInsensitive) ||
            tag.expressionText.contains(m_filter, Qt::CaseInsensitive))
            m_rows.push_back(position);
    }
}

int CTagTableModel::PositionAt(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)] : -1;
}

int CTagTableModel::RowOfPosition(int position) const
{
    // Linear search over the shown rows on each call.
    for (int row = 0; row < int(m_rows.size()); ++row)
        if (m_rows[std::size_t(row)] == position)
            return row;
    return -1;
}

int CTagTableModel::RowOfTagIndex(std::uint32_t index) const
{
    // Any position that is not among the shown rows yields -1.
    return RowOfPosition(m_tags.PositionOfIndex(index));
}

int CTagTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent index has no rows and no columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CTagTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString CTagTableModel::CellText(const CTagList& tag, int column, bool nameAsAddress)
{
    switch (column) {
    // Only a PLC tag with a non-empty address shows that address in name mode; other tags keep
    // their name.
    case NameColumn: return nameAsAddress && tag.IsPlcTag() && !tag.address.isEmpty() ? tag.address : tag.name;
    case TagTypeColumn: return TagTypeName(tag.tagType);
    case IndexColumn: return QString::number(tag.index);
    case DataTypeColumn: return CTagDatabase::DataTypeName(tag);
    // The character count is shown only for ASCII string tags and is blank otherwise.
    case CharactersColumn: return tag.dataType == ASCII_STRING ? QString::number(tag.numberOfCharacters) : QString();
    case InitialValueColumn: return InitialValueText(tag);
    // Retentive reads YES only when the tag also has an initial value.
    case RetentiveColumn: return YesNo(tag.hasInitialValue && tag.retentive);
    // Expression tags show their expression text in the address column.
    case AddressColumn: return tag.tagType == TAG_TYPE_EXPRESSION ? tag.expressionText : tag.address;
    default: return {};
    }
}

QVariant CTagTableModel::data(const QModelIndex& index, int role) const
{
    const int position = PositionAt(index.row());
    if (position < 0)
        return {};
    const CTagList& tag = m_tags.Tags()[std::size_t(position)];
    if (role == Qt::DisplayRole)
        return CellText(tag, index.column(), m_nameAsAddress);
    // In name-as-address mode the tooltip gives the real name of a PLC tag, even when an empty
    // address left the cell already showing that name.
    if (role == Qt::ToolTipRole && index.column() == NameColumn && m_nameAsAddress && tag.IsPlcTag())
        return tag.name;
    // Tag number and character count are right-aligned like numbers.
    if (role == Qt::TextAlignmentRole && (index.column() == IndexColumn || index.column() == CharactersColumn))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant CTagTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromLatin1(kHeadings[std::size_t(section)]);
    return QAbstractTableModel::headerData(section, orientation, role);
}
