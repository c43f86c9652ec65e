#pragma once

#include <QList>
#include <QTreeWidget>
#include <span>

class CBZMsgList;

// One column of a message list: its heading and default width in pixels.
struct MessageListColumn {
    const char* heading;
    int defaultWidth;
};

// A message list in report view: grid lines, whole-row selection.
class CKLDProMsgListCtrl final : public QTreeWidget {
    Q_OBJECT
public:
    enum class Kind { Messages, PowerUpMessages };

    CKLDProMsgListCtrl(Kind kind, QWidget* parent = nullptr);

    static std::span<const MessageListColumn> Columns(Kind kind);
    Kind ListKind() const { return m_kind; }

    // Sets the column widths; with useStored false every column takes its default.
    void ApplyColumnWidths(std::span<const int> storedWidths, bool useStored);
    QList<int> CurrentColumnWidths() const;

    // The project's list this control shows; nullptr shows nothing.
    void SetMessageList(CBZMsgList* list) { m_list = list; }
    // Empties the rows and, with refill, fills them again from the list.
    void Refresh(bool refill);

private:
    Kind m_kind;
    CBZMsgList* m_list = nullptr;
};
