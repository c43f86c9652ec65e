/*
 * The attributes page of the message editor. It holds the message number, type and scheduling, the
 * trigger tag with its condition and limits, the log, print and slave flags, the inactive-text
 * options and the destination. The destination is either slave group and unit or a named marquee
 * group, fixed by the application's network addressing. Power-up messages hide the type, trigger,
 * flags and text options. Load keeps the limits as raw bytes so they can be shown in whichever
 * type the chosen tag has. Validate checks number, unit and limits in order, and Collect copies
 * the fields onto a base message, keeping values that do not parse.
 */
#include "ui/messages/pagemsgattributes.h"

#include <QButtonGroup>
#include <QIntValidator>
#include <QListView>

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "tags/valuetypeutilities.h"
#include "ui/messages/addnewtagdlg.h"
#include "ui/messages/tagchoicemodel.h"
#include "ui_pagemsgattributes.h"

namespace {

constexpr int kMaxSlaveGroup = 15;
constexpr int kConditionCount = 6;
constexpr int kTagComboCharacters = 30;

// Trigger tags hold a value the marquee can compare.
bool IsTriggerTag(const CTagList& tag)
{
    // Only string tags and NOTHING are excluded; every other data type can trigger.
    return tag.dataType != ASCII_STRING && tag.dataType != NOTHING;
}

// Surrounding spaces are ignored; text that is not a number gives nullopt.
std::optional<int> Number(const QLineEdit* edit)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

CPageMsgAttributes::CPageMsgAttributes(CCorvelMarqueeApp& app, bool powerUp, QWidget* parent)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::CPageMsgAttributes>()),
      m_app(app),
      m_powerUp(powerUp),
      m_network(app.IsNetworkAddressing()),
      m_tagModel(new CTagChoiceModel(app.Tags(), IsTriggerTag, this))
{
    m_ui->setupUi(this);
    // Typing is bounded to 0..99999 only; Validate and Collect apply the real bounds.
    m_ui->numberEdit->setValidator(new QIntValidator(0, 99999, m_ui->numberEdit));
    m_ui->unitEdit->setValidator(new QIntValidator(0, 99999, m_ui->unitEdit));
    // Measuring 30 000 tag names for the combo's width would take longer than the whole sheet.
    m_ui->tagCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The combo is sized for 30 characters instead of its longest tag name.
    m_ui->tagCombo->setMinimumContentsLength(kTagComboCharacters);
    m_ui->tagCombo->setModel(m_tagModel);
    // Uniform item sizes let the list view size all rows from one, instead of measuring every tag.
    if (auto* view = qobject_cast<QListView*>(m_ui->tagCombo->view()))
        view->setUniformItemSizes(true);
    for (int group = 0; group <= kMaxSlaveGroup; ++group)
        m_ui->groupCombo->addItem(QStringLiteral("%1").arg(group, 2, 10, QLatin1Char('0')), group);
    for (const CMarqueeComGroup& entry : app.Groups().Entries())
        m_ui->marqueeGroupCombo->addItem(entry.name, int(entry.identifier));

    // Two choices on one group box: kind and scheduling.
    auto* kind = new QButtonGroup(this);
    // Two separate exclusive groups let the four radios in one box form two independent pairs.
    kind->addButton(m_ui->normalRadio);
    kind->addButton(m_ui->priorityRadio);
    auto* scheduling = new QButtonGroup(this);
    scheduling->addButton(m_ui->timedRadio);
    scheduling->addButton(m_ui->eventRadio);
    const unsigned normalSeconds = app.Attributes().NormalDisplayTime();
    // This label is replaced by ShowTypeFields as soon as a message is loaded.
    m_ui->timedRadio->setText(QString::asprintf("Time based (every %u seconds)", normalSeconds));
    connect(m_ui->priorityRadio, &QRadioButton::toggled, this, [this] { ShowTypeFields(); });
    connect(m_ui->tagCombo, &QComboBox::currentIndexChanged, this, [this] { OnTagChanged(); });
    connect(m_ui->conditionCombo, &QComboBox::currentIndexChanged, this, [this] { OnConditionChanged(); });
    connect(m_ui->addTagButton, &QPushButton::clicked, this, [this] { AddNewTag(); });
    connect(m_ui->inactiveCheck, &QCheckBox::toggled, this, [this](bool on) { OnInactiveToggled(on); });
    connect(m_ui->matchCheck, &QCheckBox::toggled, this, &CPageMsgAttributes::matchFrameLineChanged);

    // Group and unit, or the named marquee or group: never both.
    m_ui->groupLabel->setVisible(!m_network);
    m_ui->groupCombo->setVisible(!m_network);
    m_ui->unitLabel->setVisible(!m_network);
    m_ui->unitEdit->setVisible(!m_network);
    m_ui->marqueeGroupLabel->setVisible(m_network);
    m_ui->marqueeGroupCombo->setVisible(m_network);
    // A power-up message has a number, a destination and its active text only.
    m_ui->typeBox->setVisible(!powerUp);
    m_ui->triggerBox->setVisible(!powerUp);
    m_ui->logCheck->setVisible(!powerUp);
    m_ui->printCheck->setVisible(!powerUp);
    m_ui->slaveCheck->setVisible(!powerUp);
    m_ui->textOptionsBox->setVisible(!powerUp);
}

CPageMsgAttributes::~CPageMsgAttributes() = default;

void CPageMsgAttributes::Load(const CBZMsg& message, bool numberEditable)
{
    // m_loading stops OnInactiveToggled from asking its question while fields are filled.
    m_loading = true;
    m_ui->numberEdit->setText(QString::number(message.number));
    m_ui->numberEdit->setReadOnly(!numberEditable);
    // The type is spread over two radio pairs: MSG_TYPE_TIMED checks Normal and Time based, while
    // MSG_TYPE_EVENT checks Normal and Event based.
    m_ui->priorityRadio->setChecked(message.type == MSG_TYPE_PRIORITY);
    m_ui->normalRadio->setChecked(message.type != MSG_TYPE_PRIORITY);
    m_ui->timedRadio->setChecked(message.type == MSG_TYPE_TIMED);
    m_ui->eventRadio->setChecked(message.type != MSG_TYPE_TIMED);
    // The limits are stored before the tag is chosen, because OnTagChanged renders them in the new
    // tag's type.
    m_lowLimit = message.lowLimit;
    m_highLimit = message.highLimit;
    m_ui->tagCombo->setCurrentIndex(m_tagModel->RowOfIndex(message.triggerTag));
    // Called explicitly because setCurrentIndex signals only when the row changes, and the
    // condition list must match the tag before a condition is set.
    OnTagChanged();
    if (TriggerType() == DISCRETE)
        m_ui->conditionCombo->setCurrentIndex(message.discreteCondition ? 0 : 1);
    else
        m_ui->conditionCombo->setCurrentIndex(message.displayCondition < kConditionCount ? int(message.displayCondition) : 0);
    OnConditionChanged();
    m_ui->logCheck->setChecked(message.log);
    m_ui->printCheck->setChecked(message.print);
    m_ui->slaveCheck->setChecked(message.sendToSlave);
    // The mask keeps the group within the combo's rows 0 to 15.
    m_ui->groupCombo->setCurrentIndex(message.slaveGroup & 0x0F);
    m_ui->unitEdit->setText(QString::number(message.unit));
    // findData gives -1 when the group is not in the list, leaving no selection; Collect then
    // keeps the message's group.
    m_ui->marqueeGroupCombo->setCurrentIndex(m_ui->marqueeGroupCombo->findData(int(message.marqueeGroup)));
    m_ui->inactiveCheck->setChecked(message.allowInactiveText);
    m_ui->matchCheck->setChecked(message.matchFrameLine);
    ShowTypeFields();
    m_loading = false;
}

TAG_DATA_TYPE CPageMsgAttributes::TriggerType() const
{
    const CTagList* tag = m_app.Tags().FindTagByIndex(m_tagModel->IndexAt(m_ui->tagCombo->currentIndex()));
    // With no tag found, such as no selection, the page behaves as for a discrete tag.
    return tag ? tag->dataType : DISCRETE;
}

void CPageMsgAttributes::OnTagChanged()
{
    const TAG_DATA_TYPE type = TriggerType();
    const bool discrete = type == DISCRETE;
    // A two-item list is the discrete one; the other list has six items.
    const bool wasDiscrete = m_ui->conditionCombo->count() == 2;
    // The list is rebuilt only on the first call or on a switch between discrete and other types,
    // so a chosen condition survives a move between two numeric tags.
    if (m_ui->conditionCombo->count() == 0 || discrete != wasDiscrete) {
        // Blocking keeps the clear and refill from running OnConditionChanged on a half-built
        // list; it runs once at the end instead.
        QSignalBlocker block(m_ui->conditionCombo);
        m_ui->conditionCombo->clear();
        if (discrete) {
            m_ui->conditionCombo->addItem(DiscreteConditionText(1));
            m_ui->conditionCombo->addItem(DiscreteConditionText(0));
        } else {
            for (std::uint32_t condition = 0; condition < kConditionCount; ++condition)
                m_ui->conditionCombo->addItem(DisplayConditionText(condition));
            m_ui->conditionCombo->setCurrentIndex(int(COND_OUT_OF_RANGE));
        }
    }
    const CValueTypeUtilities values(type);
    m_ui->tagTypeLabel->setText(discrete ? QString() : DataTypeDisplayName(type));
    // The limit texts are rendered again from the stored bytes in the new tag's type, so a limit
    // typed before the tag changed is replaced.
    m_ui->lowEdit->setText(discrete ? QString() : values.BytesToText(m_lowLimit));
    m_ui->highEdit->setText(discrete ? QString() : values.BytesToText(m_highLimit));
    OnConditionChanged();
}

void CPageMsgAttributes::OnConditionChanged()
{
    const bool discrete = TriggerType() == DISCRETE;
    const int condition = m_ui->conditionCombo->currentIndex();
    m_ui->lowEdit->setEnabled(!discrete);
    m_ui->lowLabel->setEnabled(!discrete);
    // An index of -1 is clamped to condition 0 before ConditionUsesHighLimit decides whether the
    // high limit is used.
    const bool high = !discrete && ConditionUsesHighLimit(std::uint32_t(std::max(condition, 0)));
    m_ui->highEdit->setEnabled(high);
    m_ui->highLabel->setEnabled(high);
}

void CPageMsgAttributes::ShowTypeFields()
{
    // A priority message is always time based, by the priority display time.
    const bool priority = m_ui->priorityRadio->isChecked();
    // Both scheduling radios are disabled for a priority message.
    m_ui->eventRadio->setEnabled(!priority);
    m_ui->timedRadio->setEnabled(!priority);
    const unsigned seconds = priority ? m_app.Attributes().PriorityDisplayTime() : m_app.Attributes().NormalDisplayTime();
    m_ui->timedRadio->setText(QString::asprintf("Time based (every %u seconds)", seconds));
}

void CPageMsgAttributes::OnInactiveToggled(bool on)
{
    // Load sets the checkbox without asking.
    if (m_loading)
        return;
    // Clearing the box asks first. Any answer but Yes restores the check with signals blocked, so
    // this handler does not run again and nothing is emitted.
    if (!on && ShowMessage(IDS_ASK_DISALLOW_INACTIVE_TEXT, MessageBoxType::YesNo | MessageBoxType::IconQuestion) !=
                   MessageBoxButton::Yes) {
        QSignalBlocker block(m_ui->inactiveCheck);
        m_ui->inactiveCheck->setChecked(true);
        return;
    }
    emit inactiveTextChanged(on);
}

std::optional<int> CPageMsgAttributes::TypedNumber() const
{
    return Number(m_ui->numberEdit);
}

void CPageMsgAttributes::FocusNumber()
{
    m_ui->numberEdit->setFocus();
    m_ui->numberEdit->selectAll();
}

std::optional<ValueBytes> CPageMsgAttributes::ReadLimit(const QLineEdit* edit) const
{
    ValueBytes bytes{};
    // The text is parsed in the trigger tag's type; text that does not parse gives nullopt.
    if (!CValueTypeUtilities(TriggerType()).TextToBytes(edit->text().trimmed(), bytes))
        return std::nullopt;
    return bytes;
}

CBZMsg CPageMsgAttributes::Collect(const CBZMsg& base) const
{
    CBZMsg message = base;
    // A number that does not parse or falls outside 0..65535 keeps base's number.
    if (const auto number = TypedNumber(); number && *number >= 0 && *number <= 0xFFFF)
        message.number = std::uint16_t(*number);
    if (!m_powerUp) {
        // A checked priority radio wins over the time or event choice.
        message.type = m_ui->priorityRadio->isChecked() ? MSG_TYPE_PRIORITY
                       : m_ui->timedRadio->isChecked()  ? MSG_TYPE_TIMED
                                                        : MSG_TYPE_EVENT;
        // A trigger tag the list does not offer (gone from the database) stays as it was.
        const bool tagChosen = m_ui->tagCombo->currentIndex() >= 0;
        if (tagChosen)
            message.triggerTag = m_tagModel->IndexAt(m_ui->tagCombo->currentIndex());
        const int condition = std::max(m_ui->conditionCombo->currentIndex(), 0);
        if (tagChosen && TriggerType() == DISCRETE) {
            // Row 0 stores 1 and row 1 stores 0, the reverse of Load's mapping.
            message.discreteCondition = condition == 0 ? 1 : 0;
        } else if (tagChosen) {
            message.displayCondition = std::uint32_t(condition);
            if (const auto low = ReadLimit(m_ui->lowEdit))
                message.lowLimit = *low;
            // The high limit is taken only while its field is enabled, so a condition without one
            // keeps the message's old high limit.
            if (const auto high = ReadLimit(m_ui->highEdit); high && m_ui->highEdit->isEnabled())
                message.highLimit = *high;
        }
        message.log = m_ui->logCheck->isChecked();
        message.print = m_ui->printCheck->isChecked();
        message.sendToSlave = m_ui->slaveCheck->isChecked();
        message.allowInactiveText = m_ui->inactiveCheck->isChecked();
        message.matchFrameLine = m_ui->matchCheck->isChecked();
    }
    // Only the visible destination is collected; the other keeps base's values.
    if (m_network) {
        if (m_ui->marqueeGroupCombo->currentIndex() >= 0)
            message.marqueeGroup = std::uint32_t(m_ui->marqueeGroupCombo->currentData().toInt());
    } else {
        // The row is the group number; with no selection, group 0 is stored.
        message.slaveGroup = std::uint16_t(std::max(m_ui->groupCombo->currentIndex(), 0));
        if (const auto unit = Number(m_ui->unitEdit); unit && *unit >= 0 && *unit <= kMaxUnitNumber)
            message.unit = std::uint16_t(*unit);
    }
    return message;
}

bool CPageMsgAttributes::Validate()
{
    // Empty text, text that is not a number, or a number below 1 is rejected before the upper
    // bound is checked.
    if (m_ui->numberEdit->text().trimmed().isEmpty() || !TypedNumber() || *TypedNumber() < 1) {
        ShowMessage(IDS_SPECIFY_VALID_MESSAGE_NUMBER, MessageBoxType::IconError);
        FocusNumber();
        return false;
    }
    // Power-up messages are checked against their own upper bound.
    if (*TypedNumber() > (m_powerUp ? kMaxPowerUpMessageNumber : kMaxMessageNumber)) {
        ShowMessage(IDS_ERR_MSG_02_TOTAL_MESSAGES_LIMIT, MessageBoxType::IconError);
        FocusNumber();
        return false;
    }
    if (!m_network) {
        const auto unit = Number(m_ui->unitEdit);
        if (!unit || *unit < 0 || *unit > kMaxUnitNumber) {
            ShowMessage(IDS_ERR_MSG_PROP_05_INVALID_UNIT_NUMBER, MessageBoxType::IconError, 0, int(kMaxUnitNumber));
            m_ui->unitEdit->setFocus();
            m_ui->unitEdit->selectAll();
            return false;
        }
    }
    // Limits are checked only for a chosen non-discrete trigger on a normal message. Disabled
    // fields are skipped, so a condition without a high limit ignores that field.
    if (!m_powerUp && TriggerType() != DISCRETE && m_ui->tagCombo->currentIndex() >= 0) {
        const CValueTypeUtilities values(TriggerType());
        for (QLineEdit* edit : {m_ui->lowEdit, m_ui->highEdit}) {
            if (!edit->isEnabled() || ReadLimit(edit))
                continue;
            // The message names the field and gives the tag type's minimum and maximum as text.
            ShowMessage(IDS_LIMIT_NOT_VALID_FOR_TAG_TYPE, MessageBoxType::IconError,
                        edit == m_ui->lowEdit ? "Low Limit" : "High Limit", values.MinValueText(),
                        values.MaxValueText());
            edit->setFocus();
            edit->selectAll();
            return false;
        }
    }
    return true;
}

void CPageMsgAttributes::ReloadTags()
{
    // The tag index is kept instead of the row, because reloading can shift the rows.
    const std::uint32_t chosen = m_tagModel->IndexAt(m_ui->tagCombo->currentIndex());
    m_tagModel->Reload();
    SelectTriggerTag(chosen);
}

void CPageMsgAttributes::SelectTriggerTag(std::uint32_t tagIndex)
{
    m_ui->tagCombo->setCurrentIndex(m_tagModel->RowOfIndex(tagIndex));
}

void CPageMsgAttributes::AddNewTag()
{
    CAddNewTagDlg dialog(m_app, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ReloadTags();
    // After the reload the new tag replaces the previous choice.
    SelectTriggerTag(dialog.AddedIndex());
}
