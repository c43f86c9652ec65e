/*
 * Shows the virtual sign's program tags as a two-column table of name and current value, read from
 * the sign on every data call rather than kept here. Only the row count is cached in m_rows, and
 * it changes only through Refresh. Refresh resets the model when the program's tag count moved,
 * and otherwise marks the value column as repainted. An edit to the value column goes to the sign
 * by tag name and, when the sign accepts it, also runs Refresh.
 */
#include "tools/vellix-sim/signtagmodel.h"

#include <algorithm>

#include "tags/tagdatatype.h"
#include "tools/vellix-sim/virtualsign.h"

CSignTagModel::CSignTagModel(CVirtualSign& sign, QObject* parent) : QAbstractTableModel(parent), m_sign(sign)
{
    // The row count is taken once here; a later program reaches the view only through Refresh,
    // which compares against this count.
    m_rows = int(m_sign.Program().tags.entries.size());
}

int CSignTagModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int CSignTagModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QString CSignTagModel::ValueText(int row) const
{
    const SimTagEntry& entry = m_sign.Program().tags.entries[std::size_t(row)];
    // String tags show their characters up to their width or first 0; every other type is decoded
    // from the tag store's bytes.
    if (entry.dataType == ASCII_STRING)
        return QString::fromLatin1(m_sign.Tags().Text(entry.index));
    const SignValue value = m_sign.Tags().Value(entry.index);
    if (entry.dataType == DISCRETE)
        return value.IsTrue() ? QStringLiteral("ON") : QStringLiteral("OFF");
    // Floats print with 7 significant digits, enough for a 32-bit float: 0.1f, held as the double
    // 0.100000001490116, shows as 0.1.
    return value.isFloat ? QString::number(value.real, 'g', 7) : QString::number(value.whole);
}

QVariant CSignTagModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against both the cached count and the program's current tag count, so a
    // program swapped in before Refresh runs is never indexed past its end.
    if (!index.isValid() || index.row() >= std::min<int>(m_rows, int(m_sign.Program().tags.entries.size())) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.column() == kName)
        return QString::fromLatin1(m_sign.Program().tags.entries[std::size_t(index.row())].name);
    return ValueText(index.row());
}

QVariant CSignTagModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == kName ? tr("Tag") : tr("Value");
}

Qt::ItemFlags CSignTagModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags itemFlags = QAbstractTableModel::flags(index);
    if (index.column() == kValue)
        itemFlags |= Qt::ItemIsEditable;
    return itemFlags;
}

bool CSignTagModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the value column takes edits, and the row must still exist in the current program.
    if (role != Qt::EditRole || index.column() != kValue || index.row() >= int(m_sign.Program().tags.entries.size()))
        return false;
    const QString name = QString::fromLatin1(m_sign.Program().tags.entries[std::size_t(index.row())].name);
    // The sign parses the text for the tag's type; text it refuses leaves the store as it was and
    // the edit fails.
    if (!m_sign.SetTag(name, value.toString()))
        return false;
    // Refresh, not a one-cell dataChanged, since setting one tag can recompute expression tags in
    // other rows.
    Refresh();
    return true;
}

void CSignTagModel::Refresh()
{
    const int rows = int(m_sign.Program().tags.entries.size());
    // A different tag count means a different program, so the whole model resets and the view
    // drops its stale rows.
    if (rows != m_rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    // With the same count only values may have moved, so the whole value column is marked changed;
    // an empty table emits nothing, as index(-1, ...) would be invalid.
    if (m_rows > 0)
        emit dataChanged(index(0, kValue), index(m_rows - 1, kValue), {Qt::DisplayRole});
}
