/*
 * Builds the shared set-up window. Fields go into a form layout, an optional body widget sits
 * between the form and a hidden red message line, and Run adds OK and Cancel last before showing
 * the window modally. OK goes through TryAccept, which asks the check callback first and then the
 * save callback. It accepts only when neither refuses; otherwise it shows the message and moves
 * the focus to the widget at fault. Helpers at the end tell whether windows can be shown at all
 * and which window to parent them to.
 */
#include "common/setupdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace vxdriver {

SetupDialog::SetupDialog(const QString& title, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("plcComSetupDialog"));
    m_form = new QFormLayout;
    // Fields keep their natural width instead of stretching across the window.
    m_form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("setupMessage"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #b00020;"));
    // The message line stays hidden until a refusal gives it text.
    m_message->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addWidget(m_message);
}

void SetupDialog::AddBody(QWidget* body)
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // Index 1 places the body after the form at index 0 and before the message line; stretch 1
    // gives it any spare height.
    layout->insertWidget(1, body, 1);
}

QSpinBox* SetupDialog::AddNumber(const QString& label, const QString& objectName, int minimum, int maximum, int value,
                                 const QString& suffix)
{
    auto* box = new QSpinBox(this);
    box->setObjectName(objectName);
    box->setRange(minimum, maximum);
    box->setValue(value);
    box->setSuffix(suffix);
    box->setAccelerated(true);
    m_form->addRow(label, box);
    return box;
}

QComboBox* SetupDialog::AddChoice(const QString& label, const QString& objectName,
                                  const std::vector<std::pair<QString, int>>& items, int value)
{
    auto* box = new QComboBox(this);
    box->setObjectName(objectName);
    for (const auto& [text, itemValue] : items)
        box->addItem(text, itemValue);
    // findData gives -1 for a value not among the items, and the max then picks the first item.
    box->setCurrentIndex(std::max(0, box->findData(value)));
    m_form->addRow(label, box);
    return box;
}

bool SetupDialog::Run()
{
    // Made last, so that Tab reaches OK and Cancel after every field.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK goes through TryAccept rather than straight to accept, so a refusal keeps the window
    // open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { TryAccept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout()->addWidget(buttons);
    return exec() == QDialog::Accepted;
}

std::optional<SetupRefusal> SetupDialog::CheckNumber(QSpinBox* box, const QString& what)
{
    // A spin box keeps its last value while its text is empty or unfinished.
    if (box->hasAcceptableInput())
        return std::nullopt;
    // For example, what "Port" with range 1..65535 gives "Port must be a number from 1 to 65535.",
    // with the focus on the box.
    return SetupRefusal{tr("%1 must be a number from %2 to %3.").arg(what).arg(box->minimum()).arg(box->maximum()),
                        box};
}

void SetupDialog::TryAccept()
{
    // The check runs before the save, so nothing is written while a value is refused. Without a
    // check, the values go straight on to save.
    std::optional<SetupRefusal> refusal = m_check ? m_check() : std::nullopt;
    // A failed save carries no focus target, since no field is at fault.
    if (!refusal && m_save && !m_save())
        refusal
            = SetupRefusal{tr("The settings could not be written to %1; they are not saved.").arg(m_where), nullptr};
    if (!refusal) {
        accept();
        return;
    }
    m_message->setText(refusal->message);
    m_message->show();
    if (refusal->focus != nullptr) {
        refusal->focus->setFocus(Qt::OtherFocusReason);
        // Selecting the whole number in a spin box lets typing replace it.
        if (auto* spin = qobject_cast<QSpinBox*>(refusal->focus))
            spin->selectAll();
    }
}

int ChoiceValue(const QComboBox* box)
{
    // Gives 0 when no item is chosen, because the empty QVariant converts to 0.
    return box->currentData().toInt();
}

bool CanShowWindows()
{
    // With a plain QCoreApplication, or no application at all, the cast yields null and no windows
    // can be shown.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QWidget* DialogParent()
{
    // activeWindow may itself be null when no window of the application is active.
    return CanShowWindows() ? QApplication::activeWindow() : nullptr;
}

}  // namespace vxdriver
