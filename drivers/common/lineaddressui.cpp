/*
 * Builds and drives the single address entry group a driver shows in the editor's tag dialog. The
 * group is kept in one function-local static because the PLCAddressUI_* exports carry no handle.
 * Init tears down any earlier group, then creates the caption, line edit, verdict label and hint
 * line. It wires typing to ShowVerdict and leaving the field to TakeCanonicalForm. Set, Get,
 * Enable, DataType and SetFocus first check through the QPointer that the group still exists, so
 * after the dialog has deleted it they do nothing. The style's check and hint callbacks decide
 * every verdict and hint text.
 */
#include "common/lineaddressui.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace vxdriver {

namespace {

// The one group of this driver library; QPointer notices when the editor's
// dialog deletes it with its parent.
struct AddressUi {
    QPointer<QGroupBox> group;
    // These widgets are children of group and are freed with it; they are used only while Alive()
    // holds or from signals tied to the group.
    QLineEdit* edit = nullptr;
    QLabel* status = nullptr;
    QLabel* hint = nullptr;
    AddressUiStyle style;
    // The type last passed to AddressUiDataType; each Init resets it to kNoDataType.
    int dataType = kNoDataType;
};

AddressUi& Ui()
{
    static AddressUi ui;
    return ui;
}

bool Alive()
{
    return !Ui().group.isNull();
}

// Without a driver check, every text gets a Valid verdict built from the trimmed text.
AddressCheck CheckNow()
{
    const AddressUi& ui = Ui();
    if (!ui.style.check)
        return AddressCheck::Valid(ui.edit->text().trimmed());
    // The driver's check receives the text untrimmed.
    return ui.style.check(ui.edit->text(), ui.dataType);
}

// An Empty verdict gives no text at all. A wrong data type shows the canonical address together
// with the reason.
QString StatusText(const AddressCheck& check)
{
    switch (check.verdict) {
    case AddressVerdict::Empty:
        return {};
    case AddressVerdict::Invalid:
        return QStringLiteral("\u2717 Invalid: %1").arg(check.reason);
    case AddressVerdict::WrongDataType:
        return QStringLiteral("\u2717 %1: %2").arg(check.canonical, check.reason);
    case AddressVerdict::Valid:
        break;
    }
    return QStringLiteral("\u2713 Valid: %1").arg(check.canonical);
}

const char* VerdictName(AddressVerdict verdict)
{
    switch (verdict) {
    case AddressVerdict::Empty:
        return "empty";
    case AddressVerdict::Invalid:
        return "invalid";
    case AddressVerdict::WrongDataType:
        return "wrongDataType";
    case AddressVerdict::Valid:
        break;
    }
    return "valid";
}

// Shows the verdict beside the field; colour is never its only sign.
void ShowVerdict()
{
    AddressUi& ui = Ui();
    const AddressCheck check = CheckNow();
    ui.status->setText(StatusText(check));
    // The property gives style sheets a fixed word to select on, whatever text is displayed.
    ui.status->setProperty("verdict", QString::fromLatin1(VerdictName(check.verdict)));
    // A blank field shows green, so it is not presented as an error.
    ui.status->setStyleSheet(check.IsValid() || check.verdict == AddressVerdict::Empty
                                 ? QStringLiteral("color: #1b6e20;")
                                 : QStringLiteral("color: #b00020;"));
    // Screen readers get the same verdict text through the edit's accessible description.
    ui.edit->setAccessibleDescription(ui.status->text());
}

// Leaving the field puts a valid address in the form the driver keeps.
void TakeCanonicalForm()
{
    AddressUi& ui = Ui();
    const AddressCheck check = CheckNow();
    // Only a non-empty canonical form replaces the text, and only when it differs, so an invalid
    // entry stays as typed.
    if (!check.canonical.isEmpty() && check.canonical != ui.edit->text())
        ui.edit->setText(check.canonical);
    // Called even when the text is left alone, since then no textChanged refreshes the label.
    ShowVerdict();
}

}  // namespace

void* AddressUiInit(void* parentWidget, const AddressUiStyle& style)
{
    // Any group from an earlier Init is deleted first, so there is never more than one.
    AddressUiExit();
    auto* parent = static_cast<QWidget*>(parentWidget);
    AddressUi& ui = Ui();
    ui.style = style;
    ui.dataType = kNoDataType;
    ui.group = new QGroupBox(style.title, parent);  // owned by parent (or deleted at Exit)
    ui.group->setObjectName(QStringLiteral("plcAddressGroup"));
    auto* layout = new QVBoxLayout(ui.group);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Add&ress:"), ui.group);
    ui.edit = new QLineEdit(ui.group);
    ui.edit->setObjectName(QStringLiteral("plcAddressEdit"));
    ui.edit->setPlaceholderText(style.placeholder);
    // The default length leaves one byte of the editor's address buffer for the terminator.
    ui.edit->setMaxLength(style.maxLength);
    // Room for the placeholder and a little more, whatever the font.
    ui.edit->setMinimumWidth(ui.edit->fontMetrics().horizontalAdvance(style.placeholder + QStringLiteral("MMMM")));
    // With an empty pattern no validator is installed, and the edit takes any characters.
    if (!style.allowedPattern.isEmpty())
        ui.edit->setValidator(new QRegularExpressionValidator(QRegularExpression(style.allowedPattern), ui.edit));
    // The buddy lets the &r mnemonic in "Add&ress:" move the focus to the edit.
    label->setBuddy(ui.edit);
    ui.status = new QLabel(ui.group);
    ui.status->setObjectName(QStringLiteral("plcAddressStatus"));
    // One line that the window widens for: a wrapped label would be cut off
    // in a dialog laid out before the reason was known.
    ui.status->setWordWrap(false);
    ui.status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(label);
    row->addWidget(ui.edit, 2);
    row->addWidget(ui.status, 3);
    ui.hint = new QLabel(ui.group);
    ui.hint->setObjectName(QStringLiteral("plcAddressHint"));
    ui.hint->setWordWrap(true);
    layout->addLayout(row);
    layout->addWidget(ui.hint);
    // The host's tab order and focus calls take the group's handle.
    ui.group->setFocusProxy(ui.edit);
    // Both connections use the group as their context, so they are dropped when the group is
    // deleted and never call into freed widgets.
    QObject::connect(ui.edit, &QLineEdit::textChanged, ui.group, [] { ShowVerdict(); });
    QObject::connect(ui.edit, &QLineEdit::editingFinished, ui.group, [] { TakeCanonicalForm(); });
    // Gives an initial verdict for the empty field, before any Set.
    ShowVerdict();
    // Without a parent layout, the group is only parented and is not placed in any layout here.
    if (parent && parent->layout())
        parent->layout()->addWidget(ui.group);
    // The editor receives the group widget itself as the control's handle.
    return ui.group.data();
}

void AddressUiSet(const char* address)
{
    if (Alive())
        Ui().edit->setText(TextOf(address));
}

int AddressUiGet(char* address, int capacity)
{
    // When the group is gone, this stays empty and an empty string is copied out.
    QString text;
    if (Alive()) {
        const AddressCheck check = CheckNow();
        text = check.canonical.isEmpty() ? Ui().edit->text().trimmed() : check.canonical;
    }
    // Returns 0 when the text had to be cut to fit capacity, or when there is no room at all.
    return CopyText(address, capacity, text) ? 1 : 0;
}

void AddressUiEnable(int enable)
{
    if (Alive())
        Ui().group->setEnabled(enable != 0);
}

void AddressUiDataType(int dataType)
{
    if (!Alive())
        return;
    AddressUi& ui = Ui();
    // The type is stored before the hint and the verdict refresh, so both use the new type.
    ui.dataType = dataType;
    if (ui.style.hintForDataType)
        ui.hint->setText(ui.style.hintForDataType(dataType));
    ShowVerdict();
}

void AddressUiSetFocus()
{
    if (Alive()) {
        Ui().edit->setFocus(Qt::OtherFocusReason);
        Ui().edit->selectAll();
    }
}

void AddressUiExit()
{
    AddressUi& ui = Ui();
    // Deleting a null pointer does nothing, so Exit is harmless without an Init or after the
    // dialog has already deleted the group.
    delete ui.group.data();
    ui.group = nullptr;
    // The raw child pointers are cleared as well, since they were freed with the group.
    ui.edit = nullptr;
    ui.status = nullptr;
    ui.hint = nullptr;
}

}  // namespace vxdriver
