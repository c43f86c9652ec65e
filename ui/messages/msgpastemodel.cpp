/*
 * Table model over a CMessagePaste's entries, serving either of the paste dialog's two lists. The
 * Clipboard view shows every entry in three columns, including each clipboard message's active
 * text, which the constructor converts once into m_texts. The Conversion view shows only the
 * selected entries in two columns. m_rows maps each table row to an entry index, and Refresh
 * rebuilds it inside a model reset when the paste's entries change.
 */
#include "ui/messages/msgpastemodel.h"

#include "messages/bzmsglist.h"
#include "messages/messagepaste.h"

CMsgPasteModel::CMsgPasteModel(const CMessagePaste& paste, const CBZMsgList& clipboard, View view, QObject* parent)
    : QAbstractTableModel(parent), m_paste(paste), m_view(view)
{
    if (view == View::Clipboard) {
        m_texts.reserve(clipboard.Count());
        // Text i belongs to clipboard message i, and data looks it up by entry index.
        for (const CBZMsg& message : clipboard.Messages())
            m_texts.append(CMessagePaste::EditorText(message.activeText.Text()));
    }
    CollectRows();
}

void CMsgPasteModel::CollectRows()
{
    m_rows.clear();
    const std::vector<PasteEntry>& entries = m_paste.Entries();
    for (std::size_t index = 0; index < entries.size(); ++index)
        if (m_view == View::Clipboard || entries[index].selected)
            m_rows.push_back(int(index));
}

void CMsgPasteModel::Refresh()
{
    // The reset brackets the rebuild, so attached views discard their old rows before m_rows
    // changes size.
    beginResetModel();
    CollectRows();
    endResetModel();
}

int CMsgPasteModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CMsgPasteModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : (m_view == View::Clipboard ? 3 : 2);
}

QVariant CMsgPasteModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const int entryIndex = m_rows[std::size_t(index.row())];
    const PasteEntry& entry = m_paste.Entries()[std::size_t(entryIndex)];
    // An unselected entry has no target number. In the Clipboard view it shows its clipboard
    // number with an empty "Copy Msg To".
    const QString newNumber = entry.selected ? QString::number(entry.newNumber) : QString();
    switch (index.column()) {
    case 0:
        return QString::number(entry.clipboardNumber);
    case 1:
        return newNumber;
    case 2:
        // QStringList::value gives an empty string for an index past the end instead of failing.
        return m_texts.value(entryIndex);
    default:
        return {};
    }
}

QVariant CMsgPasteModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    static const char* const clipboard[] = {"Msg.#", "Copy Msg To", "Copy Msg Text"};
    static const char* const conversion[] = {"Copy MsgNo", "Converted To"};
    if (m_view == View::Clipboard)
        return section >= 0 && section < 3 ? QString::fromLatin1(clipboard[section]) : QVariant();
    return section >= 0 && section < 2 ? QString::fromLatin1(conversion[section]) : QVariant();
}
