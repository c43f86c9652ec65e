/*
 * Presents one message list as a flat Qt table. Its row count is a snapshot taken at Reset, not
 * the list's live count. Cells are looked up in the list on demand: display text comes from
 * CBZMsgList::ColumnText. For ordinary messages, a column-0 icon and tooltip flag a trigger tag
 * that the tag database lacks. After a source change no rows show until Reset(true).
 */
#include "ui/messages/messagelistmodel.h"

#include "messages/bzmsglist.h"
#include "ui/messages/messagelistcolumns.h"

// Resources of a static library are registered by hand, outside any namespace.
static void InitMessageListIcons()
{
    // Registering here makes the bundled icons available before the fallbacks below load them.
    Q_INIT_RESOURCE(messagelisticons);
}

CMessageListModel::CMessageListModel(bool powerUp, QObject* parent) : QAbstractTableModel(parent), m_powerUp(powerUp)
{
    InitMessageListIcons();
    // A desktop theme icon is preferred, and the bundled SVG is used when the theme has none.
    m_readyIcon = QIcon::fromTheme(QStringLiteral("text-x-generic"), QIcon(QStringLiteral(":/messages/icons/message.svg")));
    m_missingTagIcon = QIcon::fromTheme(QStringLiteral("dialog-warning"),
                                        QIcon(QStringLiteral(":/messages/icons/message-untriggered.svg")));
}

void CMessageListModel::SetSource(const CBZMsgList* list, const CTagDatabase* tags)
{
    beginResetModel();
    m_list = list;
    m_tags = tags;
    // A new source shows no rows until Reset(true) takes its count.
    m_rows = 0;
    endResetModel();
}

void CMessageListModel::SetGroupNames(QHash<std::uint32_t, QString> groupNames)
{
    m_groupNames = std::move(groupNames);
    // Only display text depends on group names, so only that role is announced, over the whole
    // table; with no rows nothing is emitted.
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1), {Qt::DisplayRole});
}

void CMessageListModel::Reset(bool showRows)
{
    beginResetModel();
    // A null list gives zero rows, so the row checks elsewhere run before any use of m_list.
    m_rows = showRows && m_list ? m_list->Count() : 0;
    endResetModel();
}

int CMessageListModel::MessageNumber(int row) const
{
    // The live count is checked as well as the snapshot, because the list may have shrunk since
    // the reset.
    if (row < 0 || row >= m_rows || row >= m_list->Count())
        return -1;
    return m_list->At(row).number;
}

CMessageListModel::RowState CMessageListModel::RowStateOf(int row) const
{
    // Power-up rows and rows out of range are always Ready.
    if (m_powerUp || row < 0 || row >= m_rows || row >= m_list->Count())
        return RowState::Ready;
    return Tags().FindTagByIndex(m_list->At(row).triggerTag) ? RowState::Ready : RowState::TriggerTagMissing;
}

int CMessageListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int CMessageListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(MessageListColumns(m_powerUp).size());
}

QVariant CMessageListModel::data(const QModelIndex& index, int role) const
{
    // The list may have shrunk since the last reset: such rows show nothing.
    if (!index.isValid() || index.row() >= m_rows || index.row() >= m_list->Count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return CBZMsgList::ColumnText(m_list->At(index.row()), index.column(), m_powerUp, Tags(), m_groupNames);
    case Qt::DecorationRole:
        if (index.column() != 0)
            return {};
        // Only column 0 carries the state icon.
        return RowStateOf(index.row()) == RowState::Ready ? m_readyIcon : m_missingTagIcon;
    case Qt::ToolTipRole:
        if (index.column() == 0 && RowStateOf(index.row()) == RowState::TriggerTagMissing)
            return QStringLiteral("The trigger tag is not in the tag database.");
        return {};
    default:
        return {};
    }
}

QVariant CMessageListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const auto columns = MessageListColumns(m_powerUp);
    if (orientation != Qt::Horizontal || section < 0 || section >= int(columns.size()))
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(columns[std::size_t(section)].heading);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}
