/*
 * One text page (active or inactive) of the message editor. The rich edit control holds the
 * block's body, and the side fields hold its scroll mode, scroll lines, rate, frame rows and
 * display flags. Load fills the widgets from a CBZMsgProp, Validate checks them in a fixed order,
 * and Collect writes them onto a copy of a base block. The editor's signals keep the format
 * combos, the cursor label and the byte count in step. ShowScrollFields enables only the fields
 * that the current scroll mode and the follows-active setting use. Embedded data and non-printable
 * characters come from modal dialogs and go in at the cursor.
 */
#include "ui/messages/pageactivetext.h"

#include <QIntValidator>

#include "base/showmessage.h"
#include "messages/formattedruns.h"
#include "ui/messages/msgembeddatadlg.h"
#include "ui/messages/nonasciichardlg.h"
#include "ui/messages/qzmsgricheditctrl.h"
#include "ui_pageactivetext.h"

namespace {

const char* const kActiveHint = "Active Text will be displayed when Message Trigger condition is True.";
const char* const kInactiveHint = "InActive Text will be displayed when Message Trigger condition is False.";
const char* const kNoInactiveNotice =
    "You have chosen not to include Inactive Text in this message."
    "\n\nIf you want to add Inactive Text, you must choose 'Use Inactive Text Details'"
    " under Message Attributes Page.";

// The colour list's order.
constexpr CharacterColour kColours[] = {CharacterColour::Red, CharacterColour::Yellow, CharacterColour::Green};

// Gives a colour's row in kColours; any other colour falls to row 0, Red.
int ColourRow(CharacterColour colour)
{
    return colour == CharacterColour::Yellow ? 1 : colour == CharacterColour::Green ? 2 : 0;
}

// Surrounding spaces are ignored. Empty or non-numeric text gives nullopt, so callers can tell a
// missing number from 0.
std::optional<int> Number(const QLineEdit* edit)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

CPageActiveText::CPageActiveText(bool inactive, const CTagDatabase& tags, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CPageActiveText>()), m_tags(tags), m_inactive(inactive)
{
    m_ui->setupUi(this);
    setWindowTitle(inactive ? QStringLiteral("Inactive Text") : QStringLiteral("Active Text"));
    m_ui->hintLabel->setText(QString::fromLatin1(inactive ? kInactiveHint : kActiveHint));
    m_ui->noticeLabel->setText(QString::fromLatin1(kNoInactiveNotice));
    // The validators only bound typing to 0..999; empty text still passes them, so Number can fail
    // later and Validate applies the block's own ranges.
    for (QLineEdit* edit : {m_ui->scrollLineEdit, m_ui->rateEdit, m_ui->topEdit, m_ui->bottomEdit, m_ui->upperEdit,
                            m_ui->lowerEdit})
        edit->setValidator(new QIntValidator(0, 999, edit));
    CQzMsgRichEditCtrl& editor = Editor();
    editor.setMinimumHeight(120);
    // Keeps the size, colour and blink combos showing the format at the cursor.
    connect(&editor, &CQzMsgRichEditCtrl::formatChanged, this, [this] { ShowFormat(); });
    connect(&editor, &QTextEdit::textChanged, this, [this] { ShowCursorAndLength(); });
    connect(&editor, &QTextEdit::cursorPositionChanged, this, [this] { ShowCursorAndLength(); });
    connect(&editor, &CQzMsgRichEditCtrl::nonPrintableRequested, this, [this] { EmbedNonPrintable(); });
    connect(&editor, &CQzMsgRichEditCtrl::chipEditRequested, this, [this](const QByteArray& command) { EditChip(command); });
    connect(&editor, &CQzMsgRichEditCtrl::focusEntered, this, [this] { emit editorFocusChanged(true); });
    connect(&editor, &CQzMsgRichEditCtrl::focusLeft, this, [this] { emit editorFocusChanged(false); });
    // activated fires only on a user's choice, so ShowFormat setting these combos never reapplies
    // a format to the editor.
    connect(m_ui->sizeCombo, &QComboBox::activated, this, [this](int row) {
        // Rows count from 0 and sizes from 1, so row 0 applies size 1; ShowFormat subtracts 1 the
        // same way.
        Editor().ApplySize(row + 1);
        Editor().setFocus();
    });
    connect(m_ui->colourCombo, &QComboBox::activated, this, [this](int row) {
        // The clamp keeps the row inside the three entries of kColours.
        Editor().ApplyColour(kColours[std::clamp(row, 0, 2)]);
        Editor().setFocus();
    });
    connect(m_ui->blinkCombo, &QComboBox::activated, this, [this](int row) {
        // Row 1 means blinking; row 0 means steady.
        Editor().ApplyBlink(row == 1);
        Editor().setFocus();
    });
    connect(m_ui->embedButton, &QPushButton::clicked, this, [this] { EmbedData(); });
    connect(m_ui->nonPrintableButton, &QPushButton::clicked, this, [this] { EmbedNonPrintable(); });
    connect(m_ui->scrollCombo, &QComboBox::currentIndexChanged, this, [this] { ShowScrollFields(); });
    connect(m_ui->frameCheck, &QCheckBox::toggled, this, [this] { ShowScrollFields(); });
    // Brings the combos and labels up to date before any block is loaded.
    ShowFormat();
    ShowCursorAndLength();
}

CPageActiveText::~CPageActiveText() = default;

CQzMsgRichEditCtrl& CPageActiveText::Editor() const
{
    return *m_ui->textEdit;
}

void CPageActiveText::Load(const CBZMsgProp& block)
{
    Editor().SetBody(block.Text());
    // The combo row is the mode. ShowScrollFields and Validate both treat 1 as scroll left (it has
    // a scroll line) and 2 as scroll up (top and bottom lines).
    m_ui->scrollCombo->setCurrentIndex(int(block.Mode()));
    m_ui->scrollLineEdit->setText(QString::number(block.ScrollLine()));
    m_ui->rateEdit->setText(QString::number(block.ScrollRate()));
    m_ui->topEdit->setText(QString::number(block.ScrollTopLine()));
    m_ui->bottomEdit->setText(QString::number(block.ScrollBottomLine()));
    m_ui->repeatsCheck->setChecked(block.ScrollRepeats());
    m_ui->clearCheck->setChecked(block.ClearDisplay());
    m_ui->centerCheck->setChecked(block.CenterMessage());
    m_ui->blinkCheck->setChecked(block.Blinks());
    m_ui->frameCheck->setChecked(block.IncludesFrameInfo());
    m_ui->upperEdit->setText(QString::number(block.FrameUpperRow()));
    m_ui->lowerEdit->setText(QString::number(block.FrameLowerRow()));
    // Called explicitly because the widgets' change signals fire only when a value actually
    // changes, and an unchanged mode would leave the old enabling.
    ShowScrollFields();
    ShowCursorAndLength();
}

CBZMsgProp CPageActiveText::Collect(const CBZMsgProp& base) const
{
    // Starting from a copy of base keeps every property that has no field on this page.
    CBZMsgProp block = base;
    block.SetText(Editor().Body());
    // The clamp turns an unselected combo (-1) into mode 0.
    block.SetMode(CBZMsgProp::ScrollMode(std::clamp(m_ui->scrollCombo->currentIndex(), 0, 2)));
    // Only text that parses is written, clamped to 16 bits. An empty rate field leaves base's rate
    // unchanged.
    const auto store = [](const QLineEdit* edit, auto setter) {
        if (const auto value = Number(edit))
            setter(std::uint16_t(std::clamp(*value, 0, 0xFFFF)));
    };
    store(m_ui->scrollLineEdit, [&](std::uint16_t v) { block.SetScrollLine(v); });
    store(m_ui->rateEdit, [&](std::uint16_t v) { block.SetScrollRate(v); });
    store(m_ui->topEdit, [&](std::uint16_t v) { block.SetScrollTopLine(v); });
    store(m_ui->bottomEdit, [&](std::uint16_t v) { block.SetScrollBottomLine(v); });
    store(m_ui->upperEdit, [&](std::uint16_t v) { block.SetFrameUpperRow(v); });
    store(m_ui->lowerEdit, [&](std::uint16_t v) { block.SetFrameLowerRow(v); });
    block.SetScrollRepeats(m_ui->repeatsCheck->isChecked());
    block.SetClearDisplay(m_ui->clearCheck->isChecked());
    block.SetCenterMessage(m_ui->centerCheck->isChecked());
    block.SetBlinks(m_ui->blinkCheck->isChecked());
    block.SetIncludesFrameInfo(m_ui->frameCheck->isChecked());
    return block;
}

bool CPageActiveText::Fail(QWidget* field, int messageId, int low, int high)
{
    ShowMessage(messageId, MessageBoxType::IconError, low, high);
    field->setFocus();
    // Only a line edit has text to select; other fields just take the focus.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    return false;
}

bool CPageActiveText::Validate()
{
    // A page showing the notice instead of the editor has nothing to check.
    if (!IsAvailable())
        return true;
    const int bytes = Editor().BodyBytes();
    if (bytes > kMaxBodyBytes) {
        // The limit counts the stored body in bytes, as BodyBytes reports them, not visible
        // characters.
        ShowMessage(IDS_MESSAGE_LENGTH_EXCEEDS_200, MessageBoxType::IconError, bytes);
        Editor().setFocus();
        return false;
    }
    // Unlike in Collect, the index is not clamped here.
    const auto mode = CBZMsgProp::ScrollMode(m_ui->scrollCombo->currentIndex());
    const auto inRange = [](const QLineEdit* edit, int low, int high) {
        const auto value = Number(edit);
        return value && *value >= low && *value <= high;
    };
    constexpr int lo = CBZMsgProp::kMinLine;
    constexpr int hi = CBZMsgProp::kMaxLine;
    // While the page follows the active text, its line fields belong to the active page and are
    // not checked here.
    if (mode == CBZMsgProp::ScrollMode::SCROLL_LEFT && !m_followsActive && !inRange(m_ui->scrollLineEdit, lo, hi))
        return Fail(m_ui->scrollLineEdit, IDS_ERR_MSG_PROP_03_INVALID_SCROLL_LINE, lo, hi);
    if (mode == CBZMsgProp::ScrollMode::SCROLL_UP && !m_followsActive) {
        if (!inRange(m_ui->topEdit, lo, hi))
            return Fail(m_ui->topEdit, IDS_ERR_MSG_PROP_02_INVALID_TOP_LINE, lo, hi);
        if (!inRange(m_ui->bottomEdit, lo, hi))
            return Fail(m_ui->bottomEdit, IDS_ERR_MSG_PROP_01_INVALID_BOTTOM_LINE, lo, hi);
        // Both fields passed inRange above, so both parse here. For example, top 3 with bottom 2
        // fails.
        if (*Number(m_ui->bottomEdit) < *Number(m_ui->topEdit))
            return Fail(m_ui->bottomEdit, IDS_ERR_MSG_10_BOTTOM_LINE_BELOW_TOP_LINE);
    }
    // The rate applies to either scrolling mode, whether or not the page follows the active text.
    if (mode != CBZMsgProp::ScrollMode::NO_SCROLL &&
        !inRange(m_ui->rateEdit, CBZMsgProp::kMinScrollRate, CBZMsgProp::kMaxScrollRate))
        return Fail(m_ui->rateEdit, IDS_ERR_MSG_PROP_04_INVALID_SCROLL_RATE, CBZMsgProp::kMinScrollRate,
                    CBZMsgProp::kMaxScrollRate);
    if (m_ui->frameCheck->isChecked() && !m_followsActive) {
        const auto upper = Number(m_ui->upperEdit);
        const auto lower = Number(m_ui->lowerEdit);
        // A missing row fails, and so does an upper row greater than the lower one, such as 2 and
        // 1; equal rows pass.
        if (!upper || !lower || *upper > *lower)
            return Fail(m_ui->upperEdit, IDS_ERR_MSG_11_UPPER_ROW_BELOW_LOWER_ROW);
    }
    return true;
}

void CPageActiveText::SetAvailable(bool available)
{
    // Stack page 0 holds the editor and page 1 the notice, which IsAvailable relies on.
    m_ui->stack->setCurrentIndex(available ? 0 : 1);
}

bool CPageActiveText::IsAvailable() const
{
    return m_ui->stack->currentIndex() == 0;
}

QString CPageActiveText::CursorText() const
{
    return m_ui->cursorLabel->text();
}

QString CPageActiveText::LengthText() const
{
    return m_ui->lengthLabel->text();
}

void CPageActiveText::ShowFormat()
{
    const CharacterFormat format = Editor().CurrentFormat();
    // Sizes start at 1 and rows at 0, so size 1 selects row 0.
    m_ui->sizeCombo->setCurrentIndex(format.size - 1);
    m_ui->colourCombo->setCurrentIndex(ColourRow(format.colour));
    m_ui->blinkCombo->setCurrentIndex(format.blink ? 1 : 0);
}

void CPageActiveText::ShowCursorAndLength()
{
    m_ui->cursorLabel->setText(
        QString::asprintf("Cursor Position:  Line:%d  Column:%d", Editor().CursorLine(), Editor().CursorColumn()));
    const int bytes = Editor().BodyBytes();
    // Shown as "bytes / limit", for example "57 / 200" if the limit is 200.
    m_ui->lengthLabel->setText(QStringLiteral("%1 / %2").arg(bytes).arg(kMaxBodyBytes));
    // Past the limit the count turns red: apply will refuse it.
    m_ui->lengthLabel->setStyleSheet(bytes > kMaxBodyBytes ? QStringLiteral("color: red; font-weight: bold")
                                                           : QString());
}

void CPageActiveText::SetFrameAndLinesFollowActive(bool follow)
{
    // Updates the field enabling at once instead of waiting for the next mode change.
    m_followsActive = follow;
    ShowScrollFields();
}

void CPageActiveText::ShowScrollFields()
{
    const int mode = m_ui->scrollCombo->currentIndex();
    const bool own = !m_followsActive;
    // Following the active text disables only the line and frame fields; rate and repeats stay the
    // page's own.
    m_ui->scrollLineEdit->setEnabled(own && mode == 1);
    m_ui->rateEdit->setEnabled(mode != 0);
    m_ui->repeatsCheck->setEnabled(mode != 0);
    m_ui->topEdit->setEnabled(own && mode == 2);
    m_ui->bottomEdit->setEnabled(own && mode == 2);
    m_ui->frameCheck->setEnabled(own);
    // Frame rows are editable only while the frame information is included.
    m_ui->upperEdit->setEnabled(own && m_ui->frameCheck->isChecked());
    m_ui->lowerEdit->setEnabled(own && m_ui->frameCheck->isChecked());
}

void CPageActiveText::EmbedData()
{
    CMsgEmbedDataDlg dialog(m_tags, this);
    // Cancelling inserts nothing; the focus goes back to the editor either way.
    if (dialog.exec() == QDialog::Accepted)
        Editor().InsertCommand(dialog.Command());
    Editor().setFocus();
}

void CPageActiveText::EditChip(const QByteArray& command)
{
    CMsgEmbedDataDlg dialog(m_tags, this);
    // The dialog opens filled from the chip's command, and the result replaces that chip instead
    // of being inserted.
    dialog.Load(command);
    if (dialog.exec() == QDialog::Accepted)
        Editor().ReplaceChipAtCursor(dialog.Command());
    Editor().setFocus();
}

void CPageActiveText::EmbedNonPrintable()
{
    CNonAsciiCharDlg dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        Editor().InsertNonPrintable(dialog.Character());
    Editor().setFocus();
}
