/*
 * Builds a form for one tag, fills it from a new-tag template or an existing tag, and on Commit
 * checks the input through CTagEntryCheck before it replaces or appends the tag in the context's
 * database. m_loaded holds the tag last filled or committed; PendingTag lays the form over it, and
 * HasChanges compares against it. The address controls belong to the driver manager:
 * AttachAddressControls initialises them in addressHost for the chosen PLC, and m_addressPlc
 * records which PLC is attached, so every address read and write, and the exit in the destructor,
 * go through the driver. m_position is empty while adding and holds the appended position after
 * the first Commit.
 */
#include "ui/tags/tagentrydialog.h"

#include <QPushButton>

#include "base/showmessage.h"
#include "messages/bzmsglist.h"
#include "tags/plcdrivermanager.h"
#include "tags/tagdatabase.h"
#include "tags/tageditoperations.h"
#include "tags/tagusage.h"
#include "ui/tags/expressiondlg.h"
#include "ui_tagentrydialog.h"

CTagEntryDialog::CTagEntryDialog(TagEditContext context, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CTagEntryDialog>()), m_context(context)
{
    m_ui->setupUi(this);
    // Room for the driver's address hints on one line.
    m_ui->addressGroup->setMinimumWidth(fontMetrics().averageCharWidth() * 56);
    // The expression group gets the same minimum width as the address group.
    m_ui->expressionGroup->setMinimumWidth(fontMetrics().averageCharWidth() * 56);
    // Only types whose bit is set are listed, so SetDataType can miss a type and fall back to the
    // first item.
    for (unsigned type = DISCRETE; type < unsigned(TAG_DATA_TYPE_COUNT); ++type)
        if ((m_context.allowedDataTypes >> type) & 1u)
            m_ui->dataTypeCombo->addItem(DataTypeDisplayName(type), type);
    // The second PLC radio shows only when a driver manager exists and reports a second PLC.
    const bool twoPlcs = m_context.drivers != nullptr && m_context.drivers->HasSecondPlc();
    m_ui->plc2Radio->setVisible(twoPlcs);
    // The navigation and Apply buttons start hidden; CTagDetailsEntryDlg shows them.
    m_ui->previousButton->hide();
    m_ui->nextButton->hide();
    m_ui->applyButton->hide();

    // A switch of radios fires toggled both for the radio turned off and for the one turned on;
    // acting only on "on" rebuilds the controls once.
    for (QRadioButton* radio : {m_ui->plcRadio, m_ui->plc2Radio, m_ui->internalRadio, m_ui->expressionRadio})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ShowTagTypeControls();
        });
    connect(m_ui->dataTypeCombo, &QComboBox::currentIndexChanged, this, [this] { ShowDataTypeControls(); });
    connect(m_ui->defineExpressionButton, &QPushButton::clicked, this, [this] { DefineExpression(); });
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &CTagEntryDialog::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &CTagEntryDialog::reject);
    // The form starts as a new tag, so a plain entry dialog needs no StartEdit call.
    StartNewTag();
}

CTagEntryDialog::~CTagEntryDialog()
{
    // The driver's address UI is exited only if one is attached; m_addressPlc 0 means none.
    if (m_addressPlc != 0 && m_context.drivers != nullptr)
        m_context.drivers->AddressUiExit(m_addressPlc);
}

void CTagEntryDialog::StartNewTag()
{
    m_position.reset();
    setWindowTitle(QStringLiteral("Add New Tag Details"));
    m_ui->heading->setText(QStringLiteral("ADD NEW TAG DETAILS"));
    CTagList tag;
    tag.tagType = TAG_TYPE_INTERNAL;
    tag.dataType = m_context.defaultDataType;
    // A new ASCII tag starts at 2 characters, and other types carry 0.
    tag.numberOfCharacters = tag.dataType == ASCII_STRING ? 2 : 0;
    // One past the highest index in the copy; for example, 41 gives 42.
    tag.index = m_context.tags.HighestTagIndex() + 1;
    Fill(tag);
}

void CTagEntryDialog::StartEdit(int position)
{
    if (position < 0 || position >= m_context.tags.Size())
        return StartNewTag();
    m_position = position;
    setWindowTitle(QStringLiteral("Edit Tag Details"));
    m_ui->heading->setText(QStringLiteral("EDIT TAG DETAILS"));
    Fill(m_context.tags.Tags()[std::size_t(position)]);
}

void CTagEntryDialog::Fill(const CTagList& tag)
{
    // m_loaded keeps the fields the form does not edit, and PendingTag carries them over.
    m_loaded = tag;
    m_ui->nameEdit->setText(tag.name);
    m_ui->indexValue->setText(QString::number(tag.index));
    SetDataType(tag.dataType);
    // Non-ASCII tags show 2 in the disabled spin box, so switching to ASCII starts from 2.
    m_ui->charactersSpin->setValue(tag.dataType == ASCII_STRING ? tag.numberOfCharacters : 2);
    QString initial;
    if (tag.hasInitialValue)
        initial = tag.dataType == ASCII_STRING ? tag.initialString
                                               : CValueTypeUtilities(tag.dataType).BytesToText(tag.initialValue);
    SetInitialValue(tag.hasInitialValue, initial, tag.retentive);
    m_expressionText = tag.expressionText;
    m_operandWords = tag.operandWords;
    m_noWriteTag = tag.noWriteTag;
    m_writeTagIndex = tag.writeTagIndex;
    m_ui->expressionEdit->setText(tag.expressionText);
    // ShowTagTypeControls is also called directly, because setChecked on a radio that is already
    // checked emits no toggled.
    SetTagType(tag.tagType);
    ShowTagTypeControls();
    // The address is set after the controls are attached, because SetAddress writes only into an
    // attached driver UI.
    if (tag.IsPlcTag())
        SetAddress(tag.address);
    m_ui->ioTypeLabel->setText(QStringLiteral("IO Type : ") + IoTypeName(tag.ioType));
    m_ui->nameEdit->setFocus();
    m_ui->nameEdit->selectAll();
}

void CTagEntryDialog::SetName(const QString& name)
{
    m_ui->nameEdit->setText(name);
}

void CTagEntryDialog::SetTagType(std::int32_t type)
{
    switch (type) {
    case TAG_TYPE_PLC: m_ui->plcRadio->setChecked(true); break;
    case TAG_TYPE_PLC2: m_ui->plc2Radio->setChecked(true); break;
    case TAG_TYPE_EXPRESSION: m_ui->expressionRadio->setChecked(true); break;
    // Any other tag type shows as Internal.
    default: m_ui->internalRadio->setChecked(true); break;
    }
}

void CTagEntryDialog::SetDataType(TAG_DATA_TYPE type)
{
    const int row = m_ui->dataTypeCombo->findData(unsigned(type));
    // A type that is not offered selects the first listed type.
    m_ui->dataTypeCombo->setCurrentIndex(row >= 0 ? row : 0);
    // Called directly because setting the same index emits no currentIndexChanged.
    ShowDataTypeControls();
}

void CTagEntryDialog::SetNumberOfCharacters(int count)
{
    m_ui->charactersSpin->setValue(count);
}

void CTagEntryDialog::SetInitialValue(bool on, const QString& text, bool retentive)
{
    m_ui->initialGroup->setChecked(on);
    m_ui->initialValueEdit->setText(text);
    m_ui->retentiveCheck->setChecked(retentive);
}

void CTagEntryDialog::SetExpression(const QString& text, const QList<std::uint16_t>& operandWords, bool noWriteTag,
                                    std::uint32_t writeTagIndex)
{
    m_expressionText = text;
    m_operandWords = operandWords;
    m_noWriteTag = noWriteTag;
    m_writeTagIndex = writeTagIndex;
    m_ui->expressionEdit->setText(text);
}

void CTagEntryDialog::SetAddress(const QString& address)
{
    if (m_addressPlc != 0 && m_context.drivers != nullptr)
        m_context.drivers->AddressUiSet(m_addressPlc, address);
}

std::int32_t CTagEntryDialog::ChosenTagType() const
{
    if (m_ui->plcRadio->isChecked())
        return TAG_TYPE_PLC;
    if (m_ui->plc2Radio->isChecked())
        return TAG_TYPE_PLC2;
    if (m_ui->expressionRadio->isChecked())
        return TAG_TYPE_EXPRESSION;
    return TAG_TYPE_INTERNAL;
}

TAG_DATA_TYPE CTagEntryDialog::ChosenDataType() const
{
    return TAG_DATA_TYPE(m_ui->dataTypeCombo->currentData().toUInt());
}

void CTagEntryDialog::ShowTagTypeControls()
{
    const std::int32_t type = ChosenTagType();
    // 1 for the first PLC, 2 for the second, and 0 for internal and expression tags.
    const int plc = type == TAG_TYPE_PLC ? 1 : type == TAG_TYPE_PLC2 ? 2 : 0;
    m_ui->addressGroup->setVisible(plc != 0);
    m_ui->expressionGroup->setVisible(type == TAG_TYPE_EXPRESSION);
    AttachAddressControls(plc);
    // Resizes the dialog to the groups now visible.
    adjustSize();
}

void CTagEntryDialog::AttachAddressControls(int plc)
{
    CPlcDriverManager* drivers = m_context.drivers;
    // For the same PLC or with no driver manager nothing is rebuilt, so repeated toggles do not
    // reinitialise the driver UI.
    if (plc == m_addressPlc || drivers == nullptr)
        return;
    // Switching PLC 1 to PLC 2 carries the typed address over; with nothing attached it comes from
    // the tag last filled.
    const QString carried = m_addressPlc != 0 ? drivers->AddressUiGet(m_addressPlc) : m_loaded.address;
    if (m_addressPlc != 0)
        drivers->AddressUiExit(m_addressPlc);
    // Cleared before init, so a failed AddressUiInit leaves no PLC marked as attached.
    m_addressPlc = 0;
    if (plc == 0)
        return;
    m_ui->plcNameLabel->setText((plc == 1 ? QStringLiteral("PLC : ") : QStringLiteral("PLC 2: ")) +
                                drivers->PlcName(plc));
    // Only a non-null result counts as attached; otherwise m_addressPlc stays 0 and address calls
    // are skipped.
    if (drivers->AddressUiInit(plc, m_ui->addressHost) != nullptr) {
        m_addressPlc = plc;
        drivers->AddressUiDataType(plc, ChosenDataType());
        drivers->AddressUiSet(plc, carried);
    }
}

void CTagEntryDialog::ShowDataTypeControls()
{
    const bool ascii = ChosenDataType() == ASCII_STRING;
    m_ui->charactersSpin->setEnabled(ascii);
    m_ui->charactersLabel->setEnabled(ascii);
    // An attached driver UI follows data type changes as well.
    if (m_addressPlc != 0 && m_context.drivers != nullptr)
        m_context.drivers->AddressUiDataType(m_addressPlc, ChosenDataType());
}

TagEntryInput CTagEntryDialog::Input() const
{
    TagEntryInput input;
    input.name = m_ui->nameEdit->text();
    input.tagType = ChosenTagType();
    input.dataType = ChosenDataType();
    input.numberOfCharacters = m_ui->charactersSpin->value();
    input.initialValueGroup = m_ui->initialGroup->isChecked();
    input.initialValueText = m_ui->initialValueEdit->text();
    input.retentive = m_ui->retentiveCheck->isChecked();
    // Without an attached address UI the address stays empty.
    if (m_addressPlc != 0 && m_context.drivers != nullptr)
        input.address = m_context.drivers->AddressUiGet(m_addressPlc);
    input.expressionText = m_expressionText;
    input.operandWords = m_operandWords;
    input.noWriteTag = m_noWriteTag;
    input.writeTagIndex = m_writeTagIndex;
    return input;
}

CTagList CTagEntryDialog::PendingTag() const
{
    const TagEntryInput input = Input();
    // Starting from m_loaded keeps the index, IO type, initial value, retentive flag and operand
    // words unchanged.
    CTagList tag = m_loaded;
    tag.name = input.name.trimmed();
    tag.tagType = input.tagType;
    tag.dataType = input.dataType;
    // Non-ASCII tags store 0 characters, whatever the spin box holds.
    tag.numberOfCharacters = input.dataType == ASCII_STRING ? input.numberOfCharacters : 0;
    // Only PLC tags take the typed address; other tags keep m_loaded's address.
    if (tag.IsPlcTag())
        tag.address = input.address.trimmed();
    tag.expressionText = input.expressionText;
    tag.noWriteTag = input.noWriteTag;
    tag.writeTagIndex = input.writeTagIndex;
    return tag;
}

bool CTagEntryDialog::HasChanges() const
{
    const CTagList pending = PendingTag();
    if (CTagEntryCheck::Differs(pending, m_loaded))
        return true;
    const TagEntryInput input = Input();
    // Initial values are not laid over in PendingTag, so only the group's on/off state is compared
    // here besides.
    return input.initialValueGroup != m_loaded.hasInitialValue;
}

void CTagEntryDialog::FocusField(TagEntryField field)
{
    // The name edit is the target for None, and for Address when no driver UI is attached.
    QWidget* target = m_ui->nameEdit;
    switch (field) {
    case TagEntryField::TagType: target = m_ui->internalRadio; break;
    case TagEntryField::DataType: target = m_ui->dataTypeCombo; break;
    case TagEntryField::NumberOfCharacters: target = m_ui->charactersSpin; break;
    case TagEntryField::InitialValue: target = m_ui->initialValueEdit; break;
    case TagEntryField::Address:
        // The driver owns the address widgets, so focus goes through it.
        if (m_addressPlc != 0 && m_context.drivers != nullptr) {
            m_context.drivers->AddressUiSetFocus(m_addressPlc);
            return;
        }
        break;
    case TagEntryField::Expression: target = m_ui->defineExpressionButton; break;
    default: break;
    }
    target->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->selectAll();
}

bool CTagEntryDialog::ConfirmDataTypeChange(const CTagList& before, const CTagList& after)
{
    // No type change, or no messages to check, passes without asking.
    if (before.dataType == after.dataType || m_context.messages == nullptr)
        return true;
    const CBZMsgList noMessages;
    const CTagUsage usage(*m_context.messages, m_context.powerUpMessages ? *m_context.powerUpMessages : noMessages,
                          nullptr);
    if (!usage.UsedByMessage(before.index))
        return true;
    if (ShowMessage(IDS_WARN_CHANGE_TAG_DATATYPE, MessageBoxType::YesNo | MessageBoxType::IconWarning) !=
        MessageBoxButton::Yes)
        return false;
    // The change is recorded only after Yes, with its old and new type, and only when a list was
    // given.
    if (m_context.dataTypeChanges != nullptr)
        m_context.dataTypeChanges->push_back({before.index, before.dataType, after.dataType});
    return true;
}

bool CTagEntryDialog::Commit()
{
    TagEntryField fault = TagEntryField::None;
    const CTagEntryCheck check(m_context.tags, m_context.drivers);
    // Check receives the position being edited (empty for an add) and, on refusal, names the field
    // at fault.
    const std::optional<CTagList> tag = check.Check(Input(), m_position, fault);
    if (!tag) {
        FocusField(fault);
        return false;
    }
    if (m_position) {
        // The confirmation compares the stored tag with the checked one, before anything is
        // written.
        if (!ConfirmDataTypeChange(m_context.tags.Tags()[std::size_t(*m_position)], *tag)) {
            FocusField(TagEntryField::DataType);
            return false;
        }
        // Read before Replace, which overwrites the old name.
        const bool renamed = m_context.tags.Tags()[std::size_t(*m_position)].name != tag->name;
        m_context.tags.Replace(*m_position, *tag);
        // A rename refreshes the expression texts for this tag's index; an unchanged name skips
        // this.
        if (renamed)
            RefreshExpressionTexts(m_context.tags, {tag->index});
    } else {
        m_context.tags.Append(*tag);
        // After appending, the form edits the new tag, so a later Commit replaces it and adds no
        // copy.
        m_position = m_context.tags.Size() - 1;
    }
    m_committedIndex = tag->index;
    // m_loaded becomes the committed tag, so HasChanges is false until the form is edited again.
    m_loaded = *tag;
    m_ui->ioTypeLabel->setText(QStringLiteral("IO Type : ") + IoTypeName(tag->ioType));
    return true;
}

void CTagEntryDialog::accept()
{
    // A refused commit keeps the dialog open, with focus on the field at fault.
    if (Commit())
        QDialog::accept();
}

void CTagEntryDialog::DefineExpression()
{
    CExpressionDlg dialog(m_context.tags, this);
    // Only an edited tag is handed to the expression dialog; a new tag has no position yet.
    if (m_position)
        dialog.SetDefinedTag(m_context.tags.Tags()[std::size_t(*m_position)]);
    dialog.SetExpression(m_operandWords, m_noWriteTag, m_writeTagIndex);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only an accepted expression dialog replaces the stored expression.
    SetExpression(dialog.ExpressionText(), dialog.OperandWords(), dialog.NoWriteTag(), dialog.WriteTagIndex());
}
