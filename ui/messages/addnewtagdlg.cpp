/*
 * Creates one internal tag. The type list holds the data types from DISCRETE through
 * FLOATING_PT_32, each with its type number as item data. accept builds a TagEntryInput and runs
 * it through CTagEntryCheck. On success it appends the tag, marks the tags modified and records
 * the new tag's index.
 */
#include "ui/messages/addnewtagdlg.h"

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "tags/tagentrycheck.h"
#include "ui_addnewtagdlg.h"

CAddNewTagDlg::CAddNewTagDlg(CCorvelMarqueeApp& app, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CAddNewTagDlg>()), m_app(app)
{
    m_ui->setupUi(this);
    // A message trigger compares a value: strings and "Nothing" are not offered.
    for (unsigned type = DISCRETE; type <= FLOATING_PT_32; ++type)
        m_ui->typeCombo->addItem(DataTypeDisplayName(type), type);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &CAddNewTagDlg::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &CAddNewTagDlg::reject);
}

CAddNewTagDlg::~CAddNewTagDlg() = default;

void CAddNewTagDlg::SetName(const QString& name)
{
    m_ui->nameEdit->setText(name);
}

void CAddNewTagDlg::SetDataTypeRow(int row)
{
    m_ui->typeCombo->setCurrentIndex(row);
}

void CAddNewTagDlg::accept()
{
    TagEntryInput input;
    input.name = m_ui->nameEdit->text();
    input.tagType = TAG_TYPE_INTERNAL;
    // The type comes from the item data, not the row, so the row order need not match the enum.
    input.dataType = TAG_DATA_TYPE(m_ui->typeCombo->currentData().toUInt());
    CTagDatabase& tags = m_app.Tags();
    TagEntryField fault = TagEntryField::None;
    // The tag editor's own entry rules, so a name refused there is refused here.
    const std::optional<CTagList> tag = CTagEntryCheck(tags, &m_app.PlcDrivers()).Check(input, std::nullopt, fault);
    // A refused entry keeps the dialog open with the name selected for retyping.
    if (!tag) {
        m_ui->nameEdit->setFocus();
        m_ui->nameEdit->selectAll();
        return;
    }
    tags.Append(*tag);
    m_app.TagsModified = true;
    // AddedIndex stays 0 until a tag is accepted.
    m_addedIndex = tag->index;
    QDialog::accept();
}
