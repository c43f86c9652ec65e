/*
 * Edits one embedded data command of a message: a discrete, numeric or string tag value, a time or
 * date, or a printer or slave string. The kind combo drives the dialog. ShowKindFields shows that
 * kind's form rows, rebuilds the tag model with the kind's filter and refreshes the format lists.
 * FillFormats narrows the numeric formats to those the chosen tag allows. Load parses an existing
 * command into the fields, and accept builds a new command, keeping it in m_command and closing
 * only when that succeeds.
 */
#include "ui/messages/msgembeddatadlg.h"

#include <QListView>

#include "base/showmessage.h"
#include "messages/textbody.h"
#include "tags/tagdatabase.h"
#include "tags/valuetypeutilities.h"
#include "ui/messages/tagchoicemodel.h"
#include "ui_msgembeddatadlg.h"

namespace {

// Indexed by display format number; kDisplayFormatCount must match the array's length.
const char* const kDisplayFormatNames[] = {"Unsigned Decimal", "Signed Decimal", "Octal", "Hex", "Floating Point"};
constexpr int kDisplayFormatCount = 5;
constexpr int kMaxOnOffCharacters = 40;

bool IsTagKind(CMsgEmbedDataDlg::Kind kind)
{
    return kind == CMsgEmbedDataDlg::Discrete || kind == CMsgEmbedDataDlg::Numeric || kind == CMsgEmbedDataDlg::String;
}

// Numeric takes any tag type except discrete, string and NOTHING.
CTagChoiceModel::Filter FilterFor(CMsgEmbedDataDlg::Kind kind)
{
    switch (kind) {
    case CMsgEmbedDataDlg::Discrete:
        return [](const CTagList& tag) { return tag.dataType == DISCRETE; };
    case CMsgEmbedDataDlg::String:
        return [](const CTagList& tag) { return tag.dataType == ASCII_STRING; };
    default:
        return [](const CTagList& tag) {
            return tag.dataType != DISCRETE && tag.dataType != ASCII_STRING && tag.dataType != NOTHING;
        };
    }
}

// The text of a command from offset up to its next 0 byte (or its end).
QByteArray TextAt(const QByteArray& command, qsizetype& offset)
{
    // With no 0 byte the text runs to the end. offset always moves one past the stop, so a
    // following read past the end gives empty text.
    const qsizetype end = command.indexOf('\0', offset);
    const qsizetype stop = end < 0 ? command.size() : end;
    const QByteArray text = command.mid(offset, stop - offset);
    offset = stop + 1;
    return text;
}

}  // namespace

CMsgEmbedDataDlg::CMsgEmbedDataDlg(const CTagDatabase& tags, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CMsgEmbedDataDlg>()), m_tags(tags)
{
    m_ui->setupUi(this);
    // A project can hold 30 000 tags: the combo is not measured by its items.
    m_ui->tagCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_ui->tagCombo->setMinimumContentsLength(30);
    // Uniform item sizes spare the popup from measuring every row.
    if (auto* view = qobject_cast<QListView*>(m_ui->tagCombo->view()))
        view->setUniformItemSizes(true);
    m_ui->onEdit->setMaxLength(kMaxOnOffCharacters);
    m_ui->offEdit->setMaxLength(kMaxOnOffCharacters);
    // Changing the kind rebuilds the fields, while changing the tag only refreshes the numeric
    // formats, which depend on the tag's data type.
    connect(m_ui->kindCombo, &QComboBox::currentIndexChanged, this, [this] { ShowKindFields(); });
    connect(m_ui->tagCombo, &QComboBox::currentIndexChanged, this, [this] { FillFormats(); });
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &CMsgEmbedDataDlg::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &CMsgEmbedDataDlg::reject);
    ShowKindFields();
}

CMsgEmbedDataDlg::~CMsgEmbedDataDlg() = default;

CMsgEmbedDataDlg::Kind CMsgEmbedDataDlg::CurrentKind() const
{
    // Clamped so that an empty combo (-1) reads as the first kind and no index goes past Slave.
    return Kind(std::clamp(m_ui->kindCombo->currentIndex(), 0, int(Slave)));
}

void CMsgEmbedDataDlg::SetKind(Kind kind)
{
    m_ui->kindCombo->setCurrentIndex(int(kind));
    ShowKindFields();
}

void CMsgEmbedDataDlg::ShowKindFields()
{
    const Kind kind = CurrentKind();
    const bool tagKind = IsTagKind(kind);
    QFormLayout* form = m_ui->form;
    form->setRowVisible(m_ui->tagCombo, tagKind);
    form->setRowVisible(m_ui->onEdit, kind == Discrete);
    form->setRowVisible(m_ui->offEdit, kind == Discrete);
    for (QWidget* field : {static_cast<QWidget*>(m_ui->formatCombo), static_cast<QWidget*>(m_ui->digitsSpin),
                           static_cast<QWidget*>(m_ui->fractionSpin), static_cast<QWidget*>(m_ui->paddingCombo)})
        form->setRowVisible(field, kind == Numeric);
    form->setRowVisible(m_ui->timeFormatCombo, kind == Time || kind == Date);
    form->setRowVisible(m_ui->stringEdit, kind == Printer || kind == Slave);
    if (tagKind) {
        // Each tag kind gets a fresh filtered model. The old model is released with deleteLater
        // only after the combo holds the new one.
        auto* model = new CTagChoiceModel(m_tags, FilterFor(kind), this);
        m_ui->tagCombo->setModel(model);
        if (m_tagModel)
            m_tagModel->deleteLater();
        m_tagModel = model;
        // The first matching tag is chosen, or none when no tag has the kind's type.
        m_ui->tagCombo->setCurrentIndex(model->rowCount() > 0 ? 0 : -1);
    }
    if (kind == Time || kind == Date) {
        // The chosen format row is kept across a switch between Time and Date, falling back to row
        // 0 when none was chosen.
        const int keep = m_ui->timeFormatCombo->currentIndex();
        m_ui->timeFormatCombo->clear();
        for (const char* token : kind == Time ? TimeFormatTokens() : DateFormatTokens())
            m_ui->timeFormatCombo->addItem(QString::fromLatin1(token));
        m_ui->timeFormatCombo->setCurrentIndex(std::max(keep, 0));
    }
    FillFormats();
    adjustSize();
}

void CMsgEmbedDataDlg::FillFormats()
{
    if (CurrentKind() != Numeric)
        return;
    // The format value, not its row, is kept so that it survives the rebuild. If the new tag does
    // not allow it, findData misses and row 0 is taken.
    const int keep = m_ui->formatCombo->currentData().isValid() ? m_ui->formatCombo->currentData().toInt() : -1;
    m_ui->formatCombo->clear();
    const CTagList* tag = m_tags.FindTagByIndex(m_tagModel ? m_tagModel->IndexAt(m_ui->tagCombo->currentIndex()) : 0);
    for (int format = 0; format < kDisplayFormatCount; ++format)
        if (!tag || CValueTypeUtilities::IsDisplayFormatAllowed(tag->dataType, format))
            m_ui->formatCombo->addItem(QString::fromLatin1(kDisplayFormatNames[format]), format);
    // Without a kept value, the tag type's default format is chosen, or format 0 when there is no
    // tag.
    const int row = m_ui->formatCombo->findData(keep >= 0 ? keep
                                                          : int(tag ? CValueTypeUtilities::DefaultDisplayFormat(tag->dataType) : 0));
    m_ui->formatCombo->setCurrentIndex(std::max(row, 0));
}

bool CMsgEmbedDataDlg::SelectTag(std::uint32_t tagIndex)
{
    // A tag outside the current kind's filtered model cannot be selected and gives false.
    const int row = m_tagModel ? m_tagModel->RowOfIndex(tagIndex) : -1;
    if (row < 0)
        return false;
    m_ui->tagCombo->setCurrentIndex(row);
    return true;
}

void CMsgEmbedDataDlg::SetTexts(const QString& onText, const QString& offText)
{
    m_ui->onEdit->setText(onText);
    m_ui->offEdit->setText(offText);
}

void CMsgEmbedDataDlg::SetNumberFormat(int displayFormat, int digits, int fractionalDigits, int padding)
{
    const int row = m_ui->formatCombo->findData(displayFormat);
    // A format that is not in the list is added under its number, so the loaded value is kept.
    if (row >= 0)
        m_ui->formatCombo->setCurrentIndex(row);
    else
        m_ui->formatCombo->addItem(QStringLiteral("%1").arg(displayFormat), displayFormat),
            m_ui->formatCombo->setCurrentIndex(m_ui->formatCombo->count() - 1);
    m_ui->digitsSpin->setValue(digits);
    m_ui->fractionSpin->setValue(fractionalDigits);
    // Padding is clamped to 0..2.
    m_ui->paddingCombo->setCurrentIndex(std::clamp(padding, 0, 2));
}

void CMsgEmbedDataDlg::SetFormatNumber(int format)
{
    // Clamped to 0..3.
    m_ui->timeFormatCombo->setCurrentIndex(std::clamp(format, 0, 3));
}

void CMsgEmbedDataDlg::SetStringText(const QString& text)
{
    m_ui->stringEdit->setText(text);
}

void CMsgEmbedDataDlg::Load(const QByteArray& command)
{
    // Byte 2 holds the code and byte 3 starts every kind's fields, so shorter commands are ignored
    // and the dialog stays as it is.
    if (command.size() < 4)
        return;
    const int code = std::uint8_t(command[2]);
    if (code < CODE_DISCRETE_TAG || code > CODE_SLAVE_STRING)
        return;
    // The kind is set first so that the kind's tag model exists before SelectTag searches it.
    // Codes map in order onto kinds from 0.
    SetKind(Kind(code - CODE_DISCRETE_TAG));
    const auto tagIndex = [&] {
        // Little-endian tag index at bytes 3 and 4: bytes 0x34, 0x12 give 0x1234, and a command
        // without byte 4 gives 0.
        return command.size() >= 5 ? std::uint32_t(std::uint8_t(command[3]) | std::uint8_t(command[4]) << 8) : 0u;
    };
    switch (CurrentKind()) {
    case Discrete: {
        SelectTag(tagIndex());
        // The on text starts after the index and ends at a 0 byte, and the off text follows it the
        // same way.
        qsizetype offset = 5;
        const QByteArray on = TextAt(command, offset);
        SetTexts(QString::fromLatin1(on), QString::fromLatin1(TextAt(command, offset)));
        break;
    }
    case Numeric:
        SelectTag(tagIndex());
        // Format, digits, fractional digits and padding sit at bytes 5 to 8; a shorter command
        // keeps the current values.
        if (command.size() >= 9)
            SetNumberFormat(std::uint8_t(command[5]), std::uint8_t(command[6]), std::uint8_t(command[7]),
                            std::uint8_t(command[8]));
        break;
    case String:
        SelectTag(tagIndex());
        break;
    case Time:
    case Date:
        // The time or date format sits at byte 3, which the size check above guarantees.
        SetFormatNumber(std::uint8_t(command[3]));
        break;
    case Printer:
    case Slave: {
        qsizetype offset = 3;
        SetStringText(QString::fromLatin1(TextAt(command, offset)));
        break;
    }
    }
}

QByteArray CMsgEmbedDataDlg::BuildCommand()
{
    const Kind kind = CurrentKind();
    if (IsTagKind(kind)) {
        const std::uint32_t index = m_tagModel ? m_tagModel->IndexAt(m_ui->tagCombo->currentIndex()) : 0;
        // Index 0 means no tag is chosen: the error is shown, focus goes to the combo, and the
        // empty result keeps the dialog open.
        if (index == 0) {
            ShowMessage(IDS_SELECT_EMBEDDED_TAG, MessageBoxType::IconError);
            m_ui->tagCombo->setFocus();
            return {};
        }
        if (kind == Discrete)
            return MakeDiscreteTagCommand(std::uint16_t(index), m_ui->onEdit->text().toLatin1(),
                                          m_ui->offEdit->text().toLatin1());
        if (kind == String)
            return MakeStringTagCommand(std::uint16_t(index));
        int digits = m_ui->digitsSpin->value();
        int fraction = m_ui->fractionSpin->value();
        // AutoSize has no fractional digits of its own.
        if (digits == 0)
            fraction = 0;
        return MakeNumericTagCommand(std::uint16_t(index), std::uint8_t(m_ui->formatCombo->currentData().toInt()),
                                     std::uint8_t(digits), std::uint8_t(fraction),
                                     std::uint8_t(m_ui->paddingCombo->currentIndex()));
    }
    // An empty format combo (-1) gives format 0, for both Time and Date.
    if (kind == Time)
        return MakeTimeCommand(std::max(m_ui->timeFormatCombo->currentIndex(), 0));
    if (kind == Date)
        return MakeDateCommand(std::max(m_ui->timeFormatCombo->currentIndex(), 0));
    const QByteArray text = m_ui->stringEdit->text().toLatin1();
    // When the length check fails, focus returns to the text field and the empty result keeps the
    // dialog open.
    if (!CheckPrinterSlaveStringLength(text)) {
        m_ui->stringEdit->setFocus();
        return {};
    }
    return kind == Printer ? MakePrinterStringCommand(text) : MakeSlaveStringCommand(text);
}

void CMsgEmbedDataDlg::accept()
{
    // An empty command leaves the dialog open for correction.
    m_command = BuildCommand();
    if (!m_command.isEmpty())
        QDialog::accept();
}
