#include "ui/main/undo/messagesortcommand.h"

#include "messages/bzmsglist.h"

CMessageSortCommand::CMessageSortCommand(CBZMsgList& list, std::function<void()> sort, std::function<void()> changed)
    : QUndoCommand(QStringLiteral("Sort Messages")), m_list(list), m_sort(std::move(sort)), m_changed(std::move(changed))
{
}

void CMessageSortCommand::redo()
{
    // Sorting by a column again reverses it, so every redo starts from the state it was first done in.
    m_before = m_list.DisplayOrder();
    m_sortColumn = m_list.SortColumn();
    m_ascending = m_list.Ascending();
    m_sort();
    if (m_changed)
        m_changed();
}

void CMessageSortCommand::undo()
{
    m_list.RestoreOrder(m_before, m_sortColumn, m_ascending);
    m_before = {};
    if (m_changed)
        m_changed();
}
