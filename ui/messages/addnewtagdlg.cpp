#include "ui/messages/addnewtagdlg.h"

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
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
    const QString name = m_ui->nameEdit->text().trimmed();
    const auto refuse = [this](auto... show) {
        (show(), ...);
        m_ui->nameEdit->setFocus();
        m_ui->nameEdit->selectAll();
    };
    if (name.isEmpty())
        return refuse([] { ShowMessage(IDS_ERR_T03_TAG_NAME_EMPTY, MessageBoxType::IconError); });
    if (name.size() > kMaxTagNameLength)
        return refuse([] { ShowMessage(IDS_TAG_NAME_TOO_LONG, MessageBoxType::IconError, kMaxTagNameLength); });
    CTagDatabase& tags = m_app.Tags();
    if (tags.FindTagByName(name))
        return refuse([] { ShowMessage(IDS_ERR_T01_TAG_NAME_EXISTS, MessageBoxType::IconError); });
    const std::uint32_t index = tags.HighestTagIndex() + 1;
    if (index >= kMaxTagIndex) {
        ShowMessage(IDS_ERR_T11_TAG_INDEX_LIMIT, MessageBoxType::IconError);
        return;
    }
    CTagList tag;
    tag.index = index;
    tag.name = name;
    tag.dataType = TAG_DATA_TYPE(m_ui->typeCombo->currentData().toUInt());
    tag.tagType = TAG_TYPE_INTERNAL;
    tags.Append(tag);
    m_app.TagsModified = true;
    m_addedIndex = index;
    QDialog::accept();
}
