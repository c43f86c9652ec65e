/*
 * Shows a project's message list in a table through a CMessageListModel, mapping each row to a
 * message number, and runs the list's own commands on it. Deletes and sorts go through the undo
 * stack when one is set and an application is available; otherwise they change the list directly
 * and refresh. Text replacement bypasses the history and reports itself through MarkModified.
 * Commands that need another window are emitted as signals and enabled only while
 * isSignalConnected reports a receiver. Find and replace remember the last hit in m_lastHit, which
 * SetMessageList, Refresh and ReplaceAll clear, because its row index goes stale when the rows
 * change.
 */
#include "ui/messages/kldpromsglistctrl.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <algorithm>

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "messages/bzmsglist.h"
#include "ui/main/undo/messagedeletecommand.h"
#include "ui/main/undo/messagesortcommand.h"
#include "ui/main/undo/projectundo.h"
#include "ui/marquee/onlineeditdialogs.h"
#include "ui/messages/messageclipboard.h"
#include "ui/messages/messagelistmodel.h"
#include "ui/messages/propmsgfindpage.h"
#include "ui/messages/propmsgfindreplacesheet.h"

// The model is told whether it lists power-up messages, which picks its column table.
CKLDProMsgListCtrl::CKLDProMsgListCtrl(Kind kind, QWidget* parent)
    : QTableView(parent), m_kind(kind), m_model(new CMessageListModel(kind == Kind::PowerUpMessages, this))
{
    setModel(m_model);
    setShowGrid(true);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setTabKeyNavigation(false);
    setIconSize(QSize(16, 16));
    // Every row is one line high: the view never measures 65000 rows.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are at least as tall as the 16-pixel icons, plus 4 pixels of padding; a 13-pixel font
    // still gives 20-pixel rows.
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height(), 16) + 4);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    // A click on a heading sorts the list itself; view-level sorting stays off so the model's row
    // order is the list's order.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CKLDProMsgListCtrl::OnHeaderClicked);
    // A row without a message number (negative) or a signal with no receiver makes activation do
    // nothing.
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        const int number = m_model->MessageNumber(index.row());
        if (number >= 0 && IsListened(QMetaMethod::fromSignal(&CKLDProMsgListCtrl::openMessageRequested)))
            emit openMessageRequested(number);
    });
    // With useStored false, the empty span is never read, so every column takes its default width.
    ApplyColumnWidths({}, false);
}

CKLDProMsgListCtrl::~CKLDProMsgListCtrl() = default;

std::span<const MessageListColumn> CKLDProMsgListCtrl::Columns(Kind kind)
{
    return MessageListColumns(kind == Kind::PowerUpMessages);
}

int CKLDProMsgListCtrl::DefaultColumnWidth(int column) const
{
    const std::span<const MessageListColumn> columns = Columns(m_kind);
    // A column outside the kind's table gets width 0.
    if (column < 0 || column >= int(columns.size()))
        return 0;
    // Some of the listed widths are narrower than their headings.
    return std::max(columns[std::size_t(column)].defaultWidth, horizontalHeader()->sectionSizeHint(column));
}

// Goes over the kind's column table, not the model. A stored list shorter than the table leaves
// the remaining columns at their defaults, and extra stored widths are ignored: two stored widths
// for four columns set columns 0 and 1 and give columns 2 and 3 their defaults.
void CKLDProMsgListCtrl::ApplyColumnWidths(std::span<const int> storedWidths, bool useStored)
{
    const int count = int(Columns(m_kind).size());
    for (int column = 0; column < count; ++column) {
        const bool stored = useStored && std::size_t(column) < storedWidths.size();
        setColumnWidth(column, stored ? storedWidths[std::size_t(column)] : DefaultColumnWidth(column));
    }
}

// Reads one width per model column, in column order, the form ApplyColumnWidths takes back.
QList<int> CKLDProMsgListCtrl::CurrentColumnWidths() const
{
    QList<int> widths;
    for (int column = 0; column < m_model->columnCount(); ++column)
        widths.append(columnWidth(column));
    return widths;
}

// Reattaching the current list hands the model the new application's tags.
void CKLDProMsgListCtrl::SetApplication(CCorvelMarqueeApp* app)
{
    m_app = app;
    SetMessageList(m_list);
}

// Callers still test the result for null before using it.
CCorvelMarqueeApp* CKLDProMsgListCtrl::App() const
{
    return m_app ? m_app : CCorvelMarqueeApp::Instance();
}

bool CKLDProMsgListCtrl::CanPaste() const
{
    CCorvelMarqueeApp* app = App();
    return m_list != nullptr && app != nullptr && CanPasteMessages(*app, IsPowerUp()) &&
           IsListened(QMetaMethod::fromSignal(&CKLDProMsgListCtrl::pasteMessagesRequested));
}

// The model gets tags only when some application is available; a null list empties it.
void CKLDProMsgListCtrl::SetMessageList(CBZMsgList* list)
{
    m_list = list;
    CCorvelMarqueeApp* app = App();
    m_model->SetSource(list, app ? &app->Tags() : nullptr);
    m_lastHit.reset();
}

void CKLDProMsgListCtrl::Refresh(bool refill)
{
    // The application object may have come after the list was attached.
    SetMessageList(m_list);
    // Group names are set before the reset, so the refilled rows already show them.
    if (CCorvelMarqueeApp* app = App())
        m_model->SetGroupNames(app->Groups().Names());
    m_model->Reset(refill);
    m_lastHit.reset();
}

std::vector<int> CKLDProMsgListCtrl::SelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Sorted ascending, so front() is the topmost selected row, which DeleteSelected uses to place
    // the selection afterwards.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<int> CKLDProMsgListCtrl::SelectedNumbers() const
{
    std::vector<int> numbers;
    // Rows whose model number is negative are skipped, so the result can be shorter than the
    // selection.
    for (const int row : SelectedRows())
        if (const int number = m_model->MessageNumber(row); number >= 0)
            numbers.push_back(number);
    return numbers;
}

int CKLDProMsgListCtrl::CurrentNumber() const
{
    const QModelIndex current = currentIndex();
    // A current index left behind after the selection was cleared counts as no current message.
    if (!current.isValid() || !selectionModel()->isRowSelected(current.row(), {}))
        return -1;
    return m_model->MessageNumber(current.row());
}

void CKLDProMsgListCtrl::MarkModified()
{
    // Replacing texts is not kept in the history; its saved state is gone.
    if (m_undo)
        m_undo->NoteUntrackedEdit();
    if (CCorvelMarqueeApp* app = App())
        app->MessagesModified = true;
    emit messagesChanged();
}

// Deletes the selected messages either through an undo command or directly on the list. In both
// cases the selection then moves to the row now at the first deleted row's position, clamped to
// the last row.
void CKLDProMsgListCtrl::DeleteSelected()
{
    if (m_list == nullptr)
        return;
    const std::vector<int> numbers = SelectedNumbers();
    if (numbers.empty())
        return;
    // Taken before anything is removed: selecting rows 7 to 9 of 10 leaves 7 rows, so row min(7,
    // 6) = 6 becomes selected.
    const int firstRow = SelectedRows().front();
    std::vector<quint16> removed(numbers.begin(), numbers.end());
    // On-line, the project keeps mirroring the marquee: what the marquee
    // still holds stays in the list too.
    if (CCorvelMarqueeApp* app = App(); app && app->GetEditMode() == EditMode::Online)
        removed = DeleteMessagesOnline(*app, this, removed, IsPowerUp());
    if (removed.empty())
        return;
    // On this path the command's callback refreshes and emits messagesChanged, and MarkModified is
    // not called.
    if (CCorvelMarqueeApp* app = App(); app && m_undo) {
        m_undo->Push(std::make_unique<CMessageDeleteCommand>(
            *app, this, IsPowerUp(), std::vector<std::uint16_t>(removed.begin(), removed.end()), [this] {
                Refresh(true);
                emit messagesChanged();
            }));
        if (m_model->rowCount() > 0)
            SelectRow(std::min(firstRow, m_model->rowCount() - 1));
        return;
    }
    // Removes by number, not by row, so the order in which the numbers are removed does not
    // matter.
    for (const quint16 number : removed)
        m_list->RemoveByNumber(number);
    Refresh(true);
    // The row that took the place of the first deleted one carries the selection on.
    if (m_model->rowCount() > 0)
        SelectRow(std::min(firstRow, m_model->rowCount() - 1));
    MarkModified();
}

// The clipboard is emptied first, so a copy replaces what was there. Power-up messages use their
// own clipboard, separate from normal messages. Messages are added in list order.
void CKLDProMsgListCtrl::CopySelected()
{
    CCorvelMarqueeApp* app = App();
    const std::vector<int> numbers = SelectedNumbers();
    if (app == nullptr || m_list == nullptr || numbers.empty())
        return;
    CBZMsgList& clipboard = IsPowerUp() ? app->PowerUpClipboard() : app->MessageClipboard();
    clipboard.RemoveAll();
    for (const int number : numbers)
        clipboard.Add(m_list->GetCopyByNumber(std::uint16_t(number)));
    // And as rows, so that a spreadsheet pastes them into cells.
    PutMessagesOnSystemClipboard(*app, clipboard, IsPowerUp());
}

void CKLDProMsgListCtrl::OnHeaderClicked(int column)
{
    SortByColumn(column);
}

// Fewer than two rows, or no list, leaves the order untouched. The wait cursor stays up for the
// whole sort.
void CKLDProMsgListCtrl::SortByColumn(int column)
{
    if (m_list == nullptr || m_model->rowCount() < 2)
        return;
    setCursor(Qt::WaitCursor);
    // Takes the tags and group names from the model when the sort runs, so the sort keys match the
    // names the rows show.
    const auto sort = [this, column] {
        m_list->SortByColumn(column, IsPowerUp(), m_model->Tags(), m_model->GroupNames());
    };
    // The order is saved with the project, so a sort is an edit to undo.
    if (m_undo && App()) {
        // The command gets the list, the sort to run and a refresh to run afterwards.
        m_undo->Push(std::make_unique<CMessageSortCommand>(*m_list, sort, [this] { Refresh(true); }));
    } else {
        sort();
        Refresh(true);
    }
    unsetCursor();
}

void CKLDProMsgListCtrl::SelectRow(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    // Replaces the selection with the whole row and makes it current, so CurrentNumber and
    // FindNext both see it.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index, QAbstractItemView::EnsureVisible);
}

void CKLDProMsgListCtrl::ShowFind(bool replace)
{
    // The sheet is built once, with its buttons wired to this list. The QPointer goes null if the
    // sheet is destroyed, and the next call builds a new one.
    if (m_findSheet == nullptr) {
        m_findSheet = new CPropMsgFindReplaceSheet(this);
        CPropMsgFindPage& page = m_findSheet->Page();
        // The options and replacement text are read from the page at click time, not when the
        // sheet is opened.
        connect(&page, &CPropMsgFindPage::findNextClicked, this, [this] { FindNext(m_findSheet->Page().Options()); });
        connect(&page, &CPropMsgFindPage::replaceClicked, this,
                [this] { ReplaceCurrent(m_findSheet->Page().Options(), m_findSheet->Page().ReplaceText()); });
        connect(&page, &CPropMsgFindPage::replaceAllClicked, this,
                [this] { ReplaceAll(m_findSheet->Page().Options(), m_findSheet->Page().ReplaceText()); });
    }
    m_findSheet->Open(replace);
}

CPropMsgFindReplaceSheet* CKLDProMsgListCtrl::FindSheet() const
{
    return m_findSheet.data();
}

void CKLDProMsgListCtrl::FindNext(const MsgFindOptions& options)
{
    if (m_list == nullptr || m_model->rowCount() == 0 || options.findText.isEmpty())
        return;
    // The search goes on from the last hit while it is the current row, else from the current row.
    std::optional<MsgFindHit> after = m_lastHit;
    const QModelIndex current = currentIndex();
    if (!after || !current.isValid() || current.row() != after->index)
        after = current.isValid() ? std::optional(MsgFindHit{current.row(), MsgFindField::Number, -1, 0}) : std::nullopt;
    const CMsgFindReplace finder(*m_list, m_model->Tags(), IsPowerUp());
    m_lastHit = finder.FindNext(options, after);
    if (!m_lastHit) {
        // m_lastHit stays empty, so the next search starts from the current row again.
        ShowMessage(IDS_FIND_TEXT_NOT_FOUND, MessageBoxType::IconInformation, options.findText);
        return;
    }
    SelectRow(m_lastHit->index);
}

void CKLDProMsgListCtrl::ReplaceCurrent(const MsgFindOptions& options, const QString& replacement)
{
    if (m_list == nullptr)
        return;
    if (!CMsgFindReplace::IsStorableReplaceText(replacement)) {
        ShowMessage(IDS_FIND_REPLACE_TEXT_NOT_STORABLE, MessageBoxType::IconError);
        return;
    }
    const QModelIndex current = currentIndex();
    // Replaces only while the current row is still the last hit. Otherwise this call just
    // searches, so the first click finds a match and the second one replaces it.
    if (m_lastHit && current.isValid() && current.row() == m_lastHit->index) {
        CMsgFindReplace finder(*m_list, m_model->Tags(), IsPowerUp());
        const MsgFindHit hit = *m_lastHit;
        switch (finder.Replace(hit, options, replacement)) {
        case MsgReplaceOutcome::Replaced:
            // The next search starts behind the new text.
            m_lastHit = MsgFindHit{hit.index, hit.field, hit.start + replacement.size(), -1};
            // Covers every column of the row, so the view repaints all of its cells.
            emit m_model->dataChanged(m_model->index(hit.index, 0),
                                      m_model->index(hit.index, m_model->columnCount() - 1));
            MarkModified();
            break;
        case MsgReplaceOutcome::TooLong:
            ShowMessage(IDS_FIND_REPLACE_TOO_LONG, MessageBoxType::IconError, m_model->MessageNumber(hit.index));
            break;
        case MsgReplaceOutcome::UnstorableText:
        case MsgReplaceOutcome::NotAText:
        // These outcomes show nothing, and the search below still moves on.
        case MsgReplaceOutcome::NoLongerMatches:
            break;
        }
    }
    // Runs after every outcome, including when nothing was replaced.
    FindNext(options);
}

void CKLDProMsgListCtrl::ReplaceAll(const MsgFindOptions& options, const QString& replacement)
{
    if (m_list == nullptr || options.findText.isEmpty())
        return;
    if (!CMsgFindReplace::IsStorableReplaceText(replacement)) {
        ShowMessage(IDS_FIND_REPLACE_TEXT_NOT_STORABLE, MessageBoxType::IconError);
        return;
    }
    CMsgFindReplace finder(*m_list, m_model->Tags(), IsPowerUp());
    const MsgReplaceAllResult result = finder.ReplaceAll(options, replacement);
    // Earlier hit positions are no longer valid once the texts have changed.
    m_lastHit.reset();
    if (result.replaced > 0) {
        if (m_model->rowCount() > 0)
            emit m_model->dataChanged(m_model->index(0, 0),
                                      m_model->index(m_model->rowCount() - 1, m_model->columnCount() - 1));
        MarkModified();
    }
    // The report names both counts, for example 5 replaced and 2 blocks too long. Otherwise it
    // names only the count, which may be 0.
    if (result.tooLongBlocks > 0)
        ShowMessage(IDS_FIND_REPLACED_SOME_TOO_LONG, MessageBoxType::IconInformation, result.replaced,
                    result.tooLongBlocks);
    else
        ShowMessage(IDS_FIND_OCCURRENCES_REPLACED, MessageBoxType::IconInformation, result.replaced);
}

bool CKLDProMsgListCtrl::IsListened(const QMetaMethod& signal) const
{
    return isSignalConnected(signal);
}

std::unique_ptr<QMenu> CKLDProMsgListCtrl::CreateContextMenu()
{
    // Each action's enabled state is computed once, as things stand when the menu is built.
    auto menu = std::make_unique<QMenu>(this);
    const bool hasList = m_list != nullptr;
    const int rows = m_model->rowCount();
    const bool selected = !selectionModel()->selectedRows().isEmpty();
    // Properties and Preview capture this number by value, so they act on the row that was current
    // when the menu opened.
    const int current = CurrentNumber();
    CCorvelMarqueeApp* app = App();

    QAction* add = menu->addAction(QStringLiteral("Add Message..."), this, [this] {
        clearSelection();
        emit addMessageRequested();
    });
    add->setEnabled(hasList && IsListened(QMetaMethod::fromSignal(&CKLDProMsgListCtrl::addMessageRequested)));
    QAction* remove = menu->addAction(QStringLiteral("Delete Messages"), this, &CKLDProMsgListCtrl::DeleteSelected);
    remove->setShortcut(QKeySequence::Delete);
    // Delete is enabled for any selection, even with no list; DeleteSelected itself returns early
    // without one.
    remove->setEnabled(selected);
    QAction* copy = menu->addAction(QStringLiteral("Copy Messages"), this, &CKLDProMsgListCtrl::CopySelected);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(selected && app != nullptr);
    QAction* paste = menu->addAction(QStringLiteral("Paste Messages..."), this, &CKLDProMsgListCtrl::pasteMessagesRequested);
    paste->setShortcut(QKeySequence::Paste);
    paste->setEnabled(CanPaste());
    menu->addSeparator();
    QAction* find = menu->addAction(QStringLiteral("Find..."), this, [this] { ShowFind(false); });
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    find->setEnabled(rows > 0);
    QMenu* sort = menu->addMenu(QStringLiteral("Sort"));
    sort->setEnabled(rows > 1);
    // Column 1 is the tag name of a message, the active text of a power-up message.
    sort->addAction(QStringLiteral("By Msg #"), this, [this] { SortByColumn(0); });
    sort->addAction(QStringLiteral("By Msg Name"), this, [this] { SortByColumn(1); });
    menu->addSeparator();
    QAction* properties = menu->addAction(QStringLiteral("Properties..."), this, [this, current] {
        emit openMessageRequested(current);
    });
    properties->setEnabled(current >= 0 && IsListened(QMetaMethod::fromSignal(&CKLDProMsgListCtrl::openMessageRequested)));
    QAction* preview = menu->addAction(QStringLiteral("Message Preview..."), this, [this, current] {
        emit previewMessageRequested(current);
    });
    preview->setEnabled(current >= 0 && IsListened(QMetaMethod::fromSignal(&CKLDProMsgListCtrl::previewMessageRequested)));
    return menu;
}

void CKLDProMsgListCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // The unique_ptr destroys the menu once exec returns.
    const std::unique_ptr<QMenu> menu = CreateContextMenu();
    menu->exec(event->globalPos());
}

void CKLDProMsgListCtrl::keyPressEvent(QKeyEvent* event)
{
    // Accepts the platform's Delete sequence and also a plain Delete key with no modifiers.
    if (event->matches(QKeySequence::Delete) || (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier)) {
        DeleteSelected();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        CopySelected();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // The key is consumed even when pasting is not possible.
        if (CanPaste())
            emit pasteMessagesRequested();
        return;
    }
    // The modifiers must be exactly Control, so Ctrl+Shift+F and Ctrl+Shift+H fall through to the
    // view.
    const bool control = event->modifiers() == Qt::ControlModifier;
    if (control && event->key() == Qt::Key_F) {
        ShowFind(false);
        return;
    }
    if (control && event->key() == Qt::Key_H) {
        ShowFind(true);
        return;
    }
    // Ctrl+A selects all rows (the view's own select-all).
    QTableView::keyPressEvent(event);
}
