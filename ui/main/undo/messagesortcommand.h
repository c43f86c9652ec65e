#pragma once

#include <QUndoCommand>
#include <functional>
#include <vector>

class CBZMsgList;

// Sorting one of the project's lists. It keeps the order before the sort:
// the numbers and the sort state, nothing of the messages.
class CMessageSortCommand final : public QUndoCommand {
public:
    // sort: sorts the list as the user asked; changed: the views follow the list.
    CMessageSortCommand(CBZMsgList& list, std::function<void()> sort, std::function<void()> changed);

    void redo() override;
    void undo() override;

private:
    CBZMsgList& m_list;
    std::function<void()> m_sort;
    std::function<void()> m_changed;
    std::vector<std::uint16_t> m_before;
    int m_sortColumn = 0;
    bool m_ascending = true;
};
