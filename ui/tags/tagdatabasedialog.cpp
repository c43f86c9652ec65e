/*
 * Edits a separate tag database that starts equal to the application's and is written back only on
 * OK. Add, edit, delete, duplicate and rename all act on m_copy through the table model's
 * positions, then reload the model. Data-type changes made on the entry page collect in
 * m_dataTypeChanges and are applied to the messages only at accept. accept pushes one undo command
 * covering tags, default data types and adjusted messages when an undo stack was set, and reject
 * asks before dropping changes.
 */
#include "ui/tags/tagdatabasedialog.h"

#include <QHeaderView>
#include <QScreen>
#include <QShortcut>
#include <QPushButton>
#include <algorithm>
#include <set>
#include <utility>

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "platform/textprogressctrl.h"
#include "tags/tagdatatypechange.h"
#include "tags/tageditoperations.h"
#include "tags/tagusage.h"
#include "ui/main/undo/projectundo.h"
#include "ui/main/undo/tagdatabasecommand.h"
#include "ui/marquee/onlineeditdialogs.h"
#include "ui/tags/dlgduplicatetags.h"
#include "ui/tags/tagcrossreferencedlg.h"
#include "ui/tags/tagdefaultdatatypedlg.h"
#include "ui/tags/tagdetailsentrydlg.h"
#include "ui/tags/tagnamereplacedlg.h"
#include "ui/tags/tagprogresswindow.h"
#include "ui/tags/tagtablemodel.h"
#include "ui_tagdatabasedialog.h"

// The two defaults are read once here, so AskDefaultDataType can change them without touching the
// options before OK.
CTagDatabaseDialog::CTagDatabaseDialog(CCorvelMarqueeApp& app, QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::CTagDatabaseDialog>()),
      m_app(app),
      m_copy(app.Tags()),
      m_firstDefault(app.Options().DefaultTagDataType()),
      m_secondDefault(app.Options().SecondDefaultTagDataType())
{
    m_ui->setupUi(this);
    m_model = std::make_unique<CTagTableModel>(m_copy, &app.PlcDrivers());
    m_model->SetNameAsAddress(app.Options().TagNameAsAddress());
    m_ui->tagTable->setModel(m_model.get());
    m_ui->tagTable->verticalHeader()->hide();
    // Rows are six pixels taller than the font.
    m_ui->tagTable->verticalHeader()->setDefaultSectionSize(m_ui->tagTable->fontMetrics().height() + 6);
    m_ui->tagTable->horizontalHeader()->setSectionsClickable(true);
    m_ui->tagTable->horizontalHeader()->setSortIndicatorShown(true);
    m_ui->tagTable->horizontalHeader()->setStretchLastSection(true);
    m_ui->tagTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ui->tagTable->setWordWrap(false);
    const QFontMetrics metrics = m_ui->tagTable->fontMetrics();
    int widestType = 0;
    for (unsigned type = DISCRETE; type < unsigned(TAG_DATA_TYPE_COUNT); ++type)
        widestType = std::max(widestType, metrics.horizontalAdvance(DataTypeDisplayName(type)));
    int total = 0;
    for (int column = 0; column < CTagTableModel::ColumnCount; ++column) {
        const QString heading = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        int content = 0;
        // Name width is two thirds of the longest tag name in 'N's, and address width is 24 'N's.
        // Each column takes the larger of its content and heading-plus-font-height, plus 12: a
        // heading 60 wide at font height 16 with no content gives 88. The sum feeds sizeHint.
        if (column == CTagTableModel::NameColumn)
            content = metrics.horizontalAdvance(QString(kMaxTagNameLength * 2 / 3, u'N'));
        else if (column == CTagTableModel::DataTypeColumn)
            content = widestType;
        else if (column == CTagTableModel::AddressColumn)
            content = metrics.horizontalAdvance(QString(24, u'N'));
        const int width = std::max(content, metrics.horizontalAdvance(heading) + metrics.height()) + 12;
        m_ui->tagTable->setColumnWidth(column, width);
        total += width;
    }
    m_columnsWidth = total;
    // Column -1 shows no sort indicator until a heading is clicked.
    m_ui->tagTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(m_ui->tagTable->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Only name, data type and address sort; clicks on other headings are ignored. The order
        // is the one the header's indicator shows after the click.
        if (column != CTagTableModel::NameColumn && column != CTagTableModel::DataTypeColumn &&
            column != CTagTableModel::AddressColumn)
            return;
        QHeaderView* header = m_ui->tagTable->horizontalHeader();
        m_model->sort(column, header->sortIndicatorOrder());
        UpdateCount();
    });

    CPlcDriverManager& drivers = app.PlcDrivers();
    m_ui->plc1Label->setText(QStringLiteral("PLC : ") + drivers.PlcName(1));
    m_ui->plc2Label->setText(QStringLiteral("PLC 2: ") + drivers.PlcName(2));
    // The second PLC label appears only when a second PLC is set up.
    m_ui->plc2Label->setVisible(drivers.HasSecondPlc());

    connect(m_ui->filterEdit, &QLineEdit::textChanged, this, &CTagDatabaseDialog::SetFilterText);
    connect(m_ui->tagTable, &QTableView::doubleClicked, this, [this] { Edit(); });
    // The keys a list answers to: Delete removes, F2 edits, Insert adds.
    const auto onTable = [this](QKeySequence key, auto action) {
        auto* shortcut = new QShortcut(key, m_ui->tagTable);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    onTable(QKeySequence::Delete, [this] { DeleteSelected(); });
    onTable(QKeySequence(Qt::Key_F2), [this] { Edit(); });
    onTable(QKeySequence(Qt::Key_Insert), [this] { Add(); });
    connect(m_ui->addButton, &QPushButton::clicked, this, [this] { Add(); });
    connect(m_ui->editButton, &QPushButton::clicked, this, [this] { Edit(); });
    connect(m_ui->deleteButton, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(m_ui->deleteUnusedButton, &QPushButton::clicked, this, [this] { DeleteUnused(); });
    connect(m_ui->duplicateButton, &QPushButton::clicked, this, [this] { AskDuplicate(); });
    connect(m_ui->replaceButton, &QPushButton::clicked, this, [this] { AskReplace(); });
    connect(m_ui->crossReferenceButton, &QPushButton::clicked, this, [this] { ShowCrossReference(); });
    connect(m_ui->defaultTypeButton, &QPushButton::clicked, this, [this] { AskDefaultDataType(); });
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &CTagDatabaseDialog::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &CTagDatabaseDialog::reject);
    UpdateCount();
}

CTagDatabaseDialog::~CTagDatabaseDialog() = default;

// wanted replaces the table's own hint width with the summed column widths plus 24. With layout
// 600, table hint 400 and columns 900 it is 1124. The result never falls below the layout hint and
// otherwise stays within nine tenths of the screen; height asks for at least 20 rows.
QSize CTagDatabaseDialog::sizeHint() const
{
    // Wide enough to show every column, where the screen allows.
    const QSize layoutHint = QDialog::sizeHint();
    const int wanted = layoutHint.width() - m_ui->tagTable->sizeHint().width() + m_columnsWidth + 24;
    // Without a screen a fixed 1600 by 1000 area is assumed.
    const QRect available = screen() ? screen()->availableGeometry() : QRect(0, 0, 1600, 1000);
    const int tall = std::max(layoutHint.height(), m_ui->tagTable->verticalHeader()->defaultSectionSize() * 20);
    return {std::clamp(wanted, layoutHint.width(), std::max(layoutHint.width(), available.width() * 9 / 10)),
            std::min(tall, std::max(layoutHint.height(), available.height() * 9 / 10))};
}

// The entry page works on m_copy and records any data-type change into m_dataTypeChanges. Its
// default type is the dialog's current first default, not the saved option.
TagEditContext CTagDatabaseDialog::Context()
{
    TagEditContext context{m_copy};
    context.drivers = &m_app.PlcDrivers();
    context.messages = &m_app.Messages();
    context.powerUpMessages = &m_app.PowerUpMessages();
    context.attributes = &m_app.Attributes();
    context.defaultDataType = m_firstDefault;
    context.dataTypeChanges = &m_dataTypeChanges;
    return context;
}

// Rows are sorted before mapping, so positions come in display order whatever order the rows were
// selected in.
std::vector<int> CTagDatabaseDialog::SelectedPositions() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : m_ui->tagTable->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::ranges::sort(rows);
    std::vector<int> positions;
    for (const int row : rows)
        positions.push_back(m_model->PositionAt(row));
    return positions;
}

void CTagDatabaseDialog::SelectRows(const std::vector<int>& rows)
{
    QItemSelection selection;
    for (const int row : rows)
        selection.select(m_model->index(row, 0), m_model->index(row, CTagTableModel::ColumnCount - 1));
    // The new selection replaces the old, and the first row becomes current without changing the
    // selection.
    m_ui->tagTable->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.empty())
        m_ui->tagTable->selectionModel()->setCurrentIndex(m_model->index(rows.front(), 0),
                                                          QItemSelectionModel::NoUpdate);
}

void CTagDatabaseDialog::SetFilterText(const QString& text)
{
    // Setting the box raises textChanged, which calls back here with equal text, so the guard ends
    // the loop.
    if (m_ui->filterEdit->text() != text)
        m_ui->filterEdit->setText(text);
    m_model->SetFilterText(text);
    UpdateCount();
}

void CTagDatabaseDialog::Reload(std::uint32_t selectIndex)
{
    m_model->Reload();
    // selectIndex 0 reloads without selecting; a tag the filter hides gives row -1 and leaves the
    // selection alone.
    if (selectIndex != 0)
        if (const int row = m_model->RowOfTagIndex(selectIndex); row >= 0) {
            SelectRows({row});
            m_ui->tagTable->scrollTo(m_model->index(row, 0));
        }
    UpdateCount();
}

void CTagDatabaseDialog::UpdateCount()
{
    // Shown rows against the whole database, e.g. "12 of 40 tags" when the filter hides 28.
    m_ui->countLabel->setText(QStringLiteral("%1 of %2 tags").arg(m_model->rowCount()).arg(m_copy.Size()));
}

// The page gets the positions of the rows now shown, in display order, so it steps through them as
// the table shows them; an edit starts at the current row.
std::unique_ptr<CTagDetailsEntryDlg> CTagDatabaseDialog::MakeEntryPage(bool edit)
{
    std::vector<int> rows;
    rows.reserve(std::size_t(m_model->rowCount()));
    for (int row = 0; row < m_model->rowCount(); ++row)
        rows.push_back(m_model->PositionAt(row));
    auto page = std::make_unique<CTagDetailsEntryDlg>(Context(), std::move(rows), this);
    const QModelIndex current = m_ui->tagTable->currentIndex();
    if (edit && current.isValid())
        page->StartEditRow(current.row());
    return page;
}

void CTagDatabaseDialog::Add()
{
    const std::unique_ptr<CTagDetailsEntryDlg> page = MakeEntryPage(false);
    page->exec();
    // Selects the tag the page reports as committed; 0 reloads without selecting.
    Reload(page->CommittedIndex());
}

void CTagDatabaseDialog::Edit()
{
    if (!m_ui->tagTable->currentIndex().isValid())
        return;
    const std::unique_ptr<CTagDetailsEntryDlg> page = MakeEntryPage(true);
    page->exec();
    Reload(page->CommittedIndex());
}

void CTagDatabaseDialog::DeleteSelected()
{
    // Usage covers messages, power-up messages, attributes and the expression tags in m_copy, so
    // tags used only by an expression in the copy count as used. The table reloads only when
    // something was deleted.
    CTagUsage usage(m_app.Messages(), m_app.PowerUpMessages(), &m_app.Attributes());
    usage.AddExpressionTags(m_copy);
    if (DeleteSelectedTags(m_copy, SelectedPositions(), usage) > 0)
        Reload();
}

void CTagDatabaseDialog::DeleteUnused()
{
    CTagUsage usage(m_app.Messages(), m_app.PowerUpMessages(), &m_app.Attributes());
    usage.AddExpressionTags(m_copy);
    if (DeleteUnusedTags(m_copy, usage) > 0)
        Reload();
}

void CTagDatabaseDialog::DuplicateSelected(int count)
{
    const std::vector<int> positions = SelectedPositions();
    if (positions.empty())
        return;
    // Only the first selected tag is duplicated, count times; the last copy added is then
    // selected.
    const DuplicateResult result = DuplicateTag(m_copy, positions.front(), count);
    Reload(result.added.empty() ? 0 : result.added.back());
}

void CTagDatabaseDialog::ReplaceInSelected(const QString& find, const QString& replacement, bool matchCase)
{
    if (ReplaceInTagNames(m_copy, SelectedPositions(), find, replacement, matchCase).replaced > 0) {
        // Positions are read again before the model reloads, while rows still map to them, so the
        // same tags are reselected after renaming moves their rows. A renamed tag the filter now
        // hides drops out of the selection.
        const std::vector<int> keep = SelectedPositions();
        m_model->Reload();
        std::vector<int> rows;
        for (const int position : keep)
            if (const int row = m_model->RowOfPosition(position); row >= 0)
                rows.push_back(row);
        SelectRows(rows);
        UpdateCount();
    }
}

void CTagDatabaseDialog::AskDuplicate()
{
    // Without a selection the dialog is not opened.
    if (SelectedPositions().empty())
        return;
    CDlgDuplicateTags dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        DuplicateSelected(dialog.Count());
}

void CTagDatabaseDialog::AskReplace()
{
    // Without a selection the dialog is not opened.
    if (SelectedPositions().empty())
        return;
    CTagNameReplaceDlg dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        ReplaceInSelected(dialog.FindText(), dialog.ReplaceText(), dialog.MatchCase());
}

void CTagDatabaseDialog::ShowCrossReference()
{
    // Built on m_copy, so unsaved edits are what is cross-referenced; the first selected tag is
    // preselected by its index.
    CTagCrossReferenceDlg dialog(m_copy, m_app.Messages(), m_app.PowerUpMessages(), &m_app.Attributes(), this);
    const std::vector<int> positions = SelectedPositions();
    if (!positions.empty())
        dialog.SelectTag(m_copy.Tags()[std::size_t(positions.front())].index);
    dialog.exec();
}

// The new defaults stay in the dialog until accept writes them to the options.
void CTagDatabaseDialog::AskDefaultDataType()
{
    CTagDefaultDatatypeDlg dialog(this);
    dialog.SetDefaults(m_firstDefault, m_secondDefault);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_firstDefault = dialog.First();
    m_secondDefault = dialog.Second();
}

// Each recorded change adjusts the limits of messages that use the tag; LetCallerEventsRun runs
// pending events between changes. Messages are marked modified only when some limit changed, and
// the list is cleared so a change is never applied twice.
void CTagDatabaseDialog::ApplyDataTypeChanges()
{
    if (m_dataTypeChanges.empty())
        return;
    CTagProgressWindow progressWindow(QString::fromLatin1(kChangingTagDataTypeTitle), this);
    int changed = 0;
    for (const TagDataTypeChange& change : m_dataTypeChanges) {
        changed += AdjustMessageLimitsForDataType(m_app.Messages(), change.index, change.from, change.to,
                                                  &progressWindow.Bar());
        CTextProgressCtrl::LetCallerEventsRun();
    }
    if (changed > 0)
        m_app.MessagesModified = true;
    m_dataTypeChanges.clear();
}

void CTagDatabaseDialog::accept()
{
    // tagsChanged is taken before anything here alters the application's database.
    const bool tagsChanged = !(m_copy == m_app.Tags());
    CTagDatabaseCommand::Side before{std::nullopt, m_app.Options().DefaultTagDataTypeWord(),
                                     m_app.Options().SecondDefaultTagDataTypeWord(), {}};
    std::vector<std::uint16_t> adjusted;
    // The messages triggered by a retyped tag are copied before ApplyDataTypeChanges adjusts them,
    // so undo can restore their old limits; copying after would save the adjusted values.
    if (m_undo && !m_dataTypeChanges.empty()) {
        std::set<std::uint32_t> changedTags;
        for (const TagDataTypeChange& change : m_dataTypeChanges)
            changedTags.insert(change.index);
        for (const CBZMsg& message : m_app.Messages().Messages())
            if (changedTags.contains(message.triggerTag))
                adjusted.push_back(message.number);
        before.messages = m_app.Messages().CopyByNumbers(adjusted);
    }
    ApplyDataTypeChanges();
    if (tagsChanged) {
        // The database left behind is what Undo brings back.
        if (m_undo)
            before.tags = std::exchange(m_app.Tags(), m_copy);
        else
            m_app.Tags() = m_copy;
        m_app.TagsModified = true;
    }
    if (m_firstDefault != m_app.Options().DefaultTagDataType() ||
        m_secondDefault != m_app.Options().SecondDefaultTagDataType()) {
        m_app.Options().SetDefaultTagDataType(m_firstDefault);
        m_app.Options().SetSecondDefaultTagDataType(m_secondDefault);
        m_app.AttributesModified = true;
    }
    // Compared as the words before holds, so undo records a change exactly when a stored default
    // moved.
    const bool defaultsChanged = before.firstDefault != m_app.Options().DefaultTagDataTypeWord() ||
                                 before.secondDefault != m_app.Options().SecondDefaultTagDataTypeWord();
    // An undo command is pushed only when tags, defaults or message limits actually changed.
    if (m_undo && (tagsChanged || defaultsChanged || !adjusted.empty()))
        m_undo->Push(std::make_unique<CTagDatabaseCommand>(m_app, parentWidget(), std::move(before), std::move(adjusted)), true);
    QDialog::accept();
}

void CTagDatabaseDialog::reject()
{
    // Pending data-type changes count as changes even when the tags compare equal; any answer but
    // Yes leaves the dialog open.
    const bool changed = !(m_copy == m_app.Tags()) || !m_dataTypeChanges.empty();
    if (changed &&
        ShowMessage(IDS_ASK_DISCARD_TAG_DATABASE_CHANGES, MessageBoxType::YesNo | MessageBoxType::IconQuestion) !=
            MessageBoxButton::Yes)
        return;
    QDialog::reject();
}

// undo may be null, and then no undo command is pushed. Cancel returns false with nothing sent or
// refreshed.
bool RunTagDatabaseDialog(CCorvelMarqueeApp& app, QWidget* parent, CProjectUndo* undo)
{
    CTagDatabaseDialog dialog(app, parent);
    dialog.SetUndo(undo);
    const bool taken = dialog.exec() == QDialog::Accepted;
    if (!taken)
        return false;
    // On-line, the marquee gets the changed database at once rather than
    // with the next message sent, which may never come.
    if (app.GetEditMode() == EditMode::Online && app.TagsModified)
        SendTagDatabaseOnline(app, parent);
    app.RefreshViews(true);
    return true;
}
