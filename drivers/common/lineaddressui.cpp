#include "common/lineaddressui.h"

#include <QGroupBox>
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
    QLineEdit* edit = nullptr;
    QLabel* hint = nullptr;
    AddressUiStyle style;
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

}  // namespace

void* AddressUiInit(void* parentWidget, const AddressUiStyle& style)
{
    AddressUiExit();
    auto* parent = static_cast<QWidget*>(parentWidget);
    AddressUi& ui = Ui();
    ui.style = style;
    ui.group = new QGroupBox(style.title, parent);  // owned by parent (or deleted at Exit)
    ui.group->setObjectName(QStringLiteral("plcAddressGroup"));
    auto* layout = new QVBoxLayout(ui.group);
    ui.edit = new QLineEdit(ui.group);
    ui.edit->setObjectName(QStringLiteral("plcAddressEdit"));
    ui.edit->setPlaceholderText(style.placeholder);
    ui.edit->setMaxLength(style.maxLength);
    if (!style.allowedPattern.isEmpty())
        ui.edit->setValidator(new QRegularExpressionValidator(QRegularExpression(style.allowedPattern), ui.edit));
    ui.hint = new QLabel(ui.group);
    ui.hint->setObjectName(QStringLiteral("plcAddressHint"));
    ui.hint->setWordWrap(true);
    layout->addWidget(ui.edit);
    layout->addWidget(ui.hint);
    if (parent && parent->layout())
        parent->layout()->addWidget(ui.group);
    return ui.group.data();
}

void AddressUiSet(const char* address)
{
    if (Alive())
        Ui().edit->setText(TextOf(address));
}

int AddressUiGet(char* address, int capacity)
{
    const QString text = Alive() ? Ui().edit->text().trimmed() : QString();
    return CopyText(address, capacity, text) ? 1 : 0;
}

void AddressUiEnable(int enable)
{
    if (Alive())
        Ui().group->setEnabled(enable != 0);
}

void AddressUiDataType(int dataType)
{
    if (Alive() && Ui().style.hintForDataType)
        Ui().hint->setText(Ui().style.hintForDataType(dataType));
}

void AddressUiSetFocus()
{
    if (Alive())
        Ui().edit->setFocus();
}

void AddressUiExit()
{
    AddressUi& ui = Ui();
    delete ui.group.data();
    ui.group = nullptr;
    ui.edit = nullptr;
    ui.hint = nullptr;
}

}  // namespace vxdriver
