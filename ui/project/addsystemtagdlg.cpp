/*
 * Adds one internal tag through CAttributesEdit. The type combo offers only the data types that
 * the object type's rules accept. accept checks the trimmed name, asks the edit to add the tag,
 * and keeps its index for AddedIndex. Every refusal leaves the dialog open.
 */
#include "ui/project/addsystemtagdlg.h"

#include "base/showmessage.h"
#include "project/attributesedit.h"
#include "tags/tagcategory.h"
#include "ui_addsystemtagdlg.h"

CAddSystemTagDlg::CAddSystemTagDlg(CAttributesEdit& edit, int objectType, const QString& roleLabel, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CAddSystemTagDlg>()), m_edit(edit)
{
    m_ui->setupUi(this);
    m_ui->roleLabel->setText(roleLabel);
    const TagObjectRules rules = RulesForObjectType(objectType);
    // Walks every data type from DISCRETE to ASCII_STRING and lists only those the object type
    // accepts, with the type value as item data.
    for (unsigned type = DISCRETE; type <= ASCII_STRING; ++type)
        if (rules.Accepts(type))
            m_ui->typeCombo->addItem(DataTypeDisplayName(type), type);
    const int preferred = m_ui->typeCombo->findData(unsigned(DefaultDataTypeFor(objectType, DISCRETE, DISCRETE)));
    // findData gives -1 when the default type is not offered; max turns that into the first listed
    // type.
    m_ui->typeCombo->setCurrentIndex(std::max(preferred, 0));
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &CAddSystemTagDlg::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &CAddSystemTagDlg::reject);
}

CAddSystemTagDlg::~CAddSystemTagDlg() = default;

void CAddSystemTagDlg::SetName(const QString& name)
{
    m_ui->nameEdit->setText(name);
}

void CAddSystemTagDlg::accept()
{
    const QString name = m_ui->nameEdit->text().trimmed();
    // Shows the error and puts focus back on the name with its text selected; returning it keeps
    // each check below to one line.
    const auto refuse = [this](MessageId id, auto... arguments) {
        ShowMessage(id, MessageBoxType::IconError, arguments...);
        m_ui->nameEdit->setFocus();
        m_ui->nameEdit->selectAll();
    };
    // The order of checks sets which message appears first: empty, then too long, then a name the
    // tag snapshot already has.
    if (name.isEmpty())
        return refuse(IDS_ERR_T03_TAG_NAME_EMPTY);
    if (name.size() > kMaxTagNameLength)
        return refuse(IDS_TAG_NAME_TOO_LONG, kMaxTagNameLength);
    if (m_edit.Tags().FindTagByName(name))
        return refuse(IDS_ERR_T01_TAG_NAME_EXISTS);
    const std::uint32_t index =
        m_edit.AddInternalTag(name, TAG_DATA_TYPE(m_ui->typeCombo->currentData().toUInt()));
    // An index of 0 from AddInternalTag means no tag was added; the dialog stays open and
    // AddedIndex stays 0.
    if (index == 0) {
        ShowMessage(IDS_ERR_T11_TAG_INDEX_LIMIT, MessageBoxType::IconError);
        return;
    }
    m_addedIndex = index;
    QDialog::accept();
}
