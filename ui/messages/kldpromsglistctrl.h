#pragma once

#include <QList>
#include <QPointer>
#include <QTableView>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "messages/msgfindreplace.h"
#include "ui/messages/messagelistcolumns.h"

class CBZMsgList;
class CCorvelMarqueeApp;
class CMessageListModel;
class CPropMsgFindReplaceSheet;
class CProjectUndo;
class QMenu;

// A message list in report view: grid lines, whole-row and extended
// selection, a model over the project's list. It deletes, copies, sorts,
// finds and replaces itself; what opens another window (the message editor,
// the paste dialog, the preview) it asks for with a signal, and offers the
// command only while someone listens.
class CKLDProMsgListCtrl final : public QTableView {
    Q_OBJECT
public:
    enum class Kind { Messages, PowerUpMessages };

    CKLDProMsgListCtrl(Kind kind, QWidget* parent = nullptr);
    ~CKLDProMsgListCtrl() override;

    static std::span<const MessageListColumn> Columns(Kind kind);
    Kind ListKind() const { return m_kind; }

    // Sets the column widths; with useStored false every column takes its
    // default, wide enough for its heading.
    void ApplyColumnWidths(std::span<const int> storedWidths, bool useStored);
    QList<int> CurrentColumnWidths() const;
    // The width a column takes when no width is stored.
    int DefaultColumnWidth(int column) const;

    // The application whose tags, marquee groups, clipboard and modified flag
    // the list uses; until one is set, the application object of the process.
    void SetApplication(CCorvelMarqueeApp* app);
    // The project's list this control shows; nullptr shows nothing.
    void SetMessageList(CBZMsgList* list);
    // Where deletes are kept for Undo; none: they are final.
    void SetUndo(CProjectUndo* undo) { m_undo = undo; }
    // Empties the rows and, with refill, shows them again from the list.
    void Refresh(bool refill);
    CMessageListModel& Model() const { return *m_model; }

    // Message numbers of the selected rows, in list order.
    std::vector<int> SelectedNumbers() const;
    // Commands of the list, as the context menu and the keys run them.
    void DeleteSelected();
    void CopySelected();
    // Sorts by a column (0: the number) when there is more than one row;
    // again by the same column reverses the order.
    void SortByColumn(int column);
    void ShowFind(bool replace);
    // Find, replace and replace all with the sheet's texts and options.
    void FindNext(const MsgFindOptions& options);
    void ReplaceCurrent(const MsgFindOptions& options, const QString& replacement);
    void ReplaceAll(const MsgFindOptions& options, const QString& replacement);
    CPropMsgFindReplaceSheet* FindSheet() const;

    // The context menu as it would open now.
    std::unique_ptr<QMenu> CreateContextMenu();

signals:
    // Add Message...: the selection is already cleared.
    void addMessageRequested();
    // Properties..., a double-click or Enter on a row.
    void openMessageRequested(int number);
    void pasteMessagesRequested();
    void previewMessageRequested(int number);
    // Messages were deleted or their texts replaced: the totals and the title follow.
    void messagesChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CCorvelMarqueeApp* App() const;
    bool IsPowerUp() const { return m_kind == Kind::PowerUpMessages; }
    bool IsListened(const QMetaMethod& signal) const;
    // "Paste Messages..." has a list, something to paste and someone to open the paste dialog.
    bool CanPaste() const;
    // The number of the current row while it is selected, else -1.
    int CurrentNumber() const;
    std::vector<int> SelectedRows() const;
    void SelectRow(int row);
    void MarkModified();
    void OnHeaderClicked(int column);

    Kind m_kind;
    CBZMsgList* m_list = nullptr;
    CCorvelMarqueeApp* m_app = nullptr;
    CProjectUndo* m_undo = nullptr;
    CMessageListModel* m_model;
    QPointer<CPropMsgFindReplaceSheet> m_findSheet;
    std::optional<MsgFindHit> m_lastHit;
};
