/*
 * Lets the user assign a table column to each tag field through one combo box per field. Each item
 * carries its zero-based column number, and "(none)" carries -1. The constructor guesses a mapping
 * from the header row, fills the combos and selects the guess. Toggling the header box refills the
 * combos, keeping each choice, and recounts the rows. Mapping reads the choices back, accept
 * refuses to close without a name column, and the table is held by reference, so it must outlive
 * the dialog.
 */
#include "ui/tags/tagsimportfromexceldlg.h"

#include <QFileInfo>
#include <QPushButton>

#include "base/showmessage.h"
#include "ui_tagsimportfromexceldlg.h"

CTagsImportFromExcelDlg::CTagsImportFromExcelDlg(const QString& fileName, const TagTable& table, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CTagsImportFromExcelDlg>()), m_table(table)
{
    m_ui->setupUi(this);
    // FieldCombo, SetMapping and Mapping index this array by TagListColumn value, so its order has
    // to follow that enum.
    m_combos = {m_ui->nameColumn,         m_ui->dataTypeColumn, m_ui->addressColumn, m_ui->charactersColumn,
                m_ui->initialValueColumn, m_ui->retentiveColumn, m_ui->tagTypeColumn, m_ui->writeTagColumn};
    m_ui->fileLabel->setText(tr("File: %1").arg(QFileInfo(fileName).fileName()));
    m_ui->fileLabel->setToolTip(fileName);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &CTagsImportFromExcelDlg::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &CTagsImportFromExcelDlg::reject);
    // Column titles come from the first row only while the box is checked, and the row count then
    // leaves out that row.
    connect(m_ui->firstRowIsHeader, &QCheckBox::toggled, this, [this] {
        FillCombos();
        ShowRowCount();
    });
    // Only the name, the data type, the address and the tag type matter when only addresses are taken.
    connect(m_ui->onlyAddresses, &QCheckBox::toggled, this, [this](bool only) {
        for (const TagListColumn field : {TagListColumn::NumberOfCharacters, TagListColumn::InitialValue,
                                           TagListColumn::Retentive, TagListColumn::WriteTag})
            FieldCombo(field).setEnabled(!only);
    });
    // FillCombos must run before SetMapping, because SetMapping selects items by data that exists
    // only once the columns are listed.
    const TagImportMapping found = TagImportMapping::FromHeader(m_table.Header());
    m_ui->firstRowIsHeader->setChecked(found.firstRowIsHeader);
    FillCombos();
    SetMapping(found);
    ShowRowCount();
    m_ui->nameColumn->setFocus();
}

CTagsImportFromExcelDlg::~CTagsImportFromExcelDlg() = default;

QString CTagsImportFromExcelDlg::ColumnText(int column, const QString& title)
{
    QString letters;
    // Converts a zero-based column to spreadsheet letters in bijective base 26. Column 27 gives
    // n=28, so (28-1)%26=1 gives B, then n=(28-1)/26=1 gives A, making AB. Column 25 gives Z and
    // column 26 gives AA.
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    // A title of only spaces counts as untitled.
    return title.trimmed().isEmpty() ? tr("Column %1").arg(letters) : tr("Column %1: %2").arg(letters, title.trimmed());
}

QComboBox& CTagsImportFromExcelDlg::FieldCombo(TagListColumn field) const
{
    return *m_combos[std::size_t(field)];
}

void CTagsImportFromExcelDlg::FillCombos()
{
    // The column count is that of the widest row, so ragged rows still offer every column.
    qsizetype columns = 0;
    for (const TagTable::Row& row : m_table.rows)
        columns = std::max(columns, row.cells.size());
    const QStringList header = m_ui->firstRowIsHeader->isChecked() ? m_table.Header() : QStringList();
    for (QComboBox* combo : m_combos) {
        // The current choice is kept by column number across the refill; a number no longer listed
        // falls back to index 0, "(none)".
        const int chosen = combo->currentData().isValid() ? combo->currentData().toInt() : -1;
        combo->clear();
        combo->addItem(tr("(none)"), -1);
        for (int column = 0; column < columns; ++column)
            combo->addItem(ColumnText(column, header.value(column)), column);
        combo->setCurrentIndex(std::max(0, combo->findData(chosen)));
    }
}

void CTagsImportFromExcelDlg::ShowRowCount()
{
    // The header row is subtracted only when there is at least one row, so an empty table shows 0,
    // not -1.
    const qsizetype rows = qsizetype(m_table.rows.size()) - (m_ui->firstRowIsHeader->isChecked() && !m_table.rows.empty() ? 1 : 0);
    m_ui->rowCount->setText(tr("%n row(s) to import.", nullptr, int(rows)));
}

void CTagsImportFromExcelDlg::SetMapping(const TagImportMapping& mapping)
{
    for (int field = 0; field < kTagListColumnCount; ++field) {
        QComboBox* combo = m_combos[std::size_t(field)];
        // A mapped column the combo does not list selects "(none)".
        combo->setCurrentIndex(std::max(0, combo->findData(mapping.columns[std::size_t(field)])));
    }
    m_ui->onlyAddresses->setChecked(mapping.onlyAddresses);
}

TagImportMapping CTagsImportFromExcelDlg::Mapping() const
{
    TagImportMapping mapping;
    for (int field = 0; field < kTagListColumnCount; ++field)
        mapping.columns[std::size_t(field)] = m_combos[std::size_t(field)]->currentData().toInt();
    mapping.onlyAddresses = m_ui->onlyAddresses->isChecked();
    mapping.firstRowIsHeader = m_ui->firstRowIsHeader->isChecked();
    return mapping;
}

void CTagsImportFromExcelDlg::accept()
{
    // Mapping is rebuilt from the combos so the check sees the current choice; on refusal the
    // dialog stays open with focus on the name combo.
    if (Mapping().Column(TagListColumn::Name) < 0) {
        ShowMessage(IDS_TAG_IMPORT_NO_NAME_COLUMN, MessageBoxType::IconWarning);
        m_ui->nameColumn->setFocus();
        return;
    }
    QDialog::accept();
}
