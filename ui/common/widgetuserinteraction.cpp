/*
 * Shows the core's message requests as Qt message boxes and file dialogs. The core's type bits are
 * turned into a Qt icon and buttons, and the pressed Qt button is turned back into the core's
 * button code. Every box and dialog gets its parent from DialogParent.
 */
#include "ui/common/widgetuserinteraction.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon IconFor(unsigned type)
{
    // Only the icon bits of the type are compared; an icon value the switch does not know gives no
    // icon.
    switch (type & MessageBoxType::IconMask) {
    case MessageBoxType::IconError:
        return QMessageBox::Critical;
    case MessageBoxType::IconQuestion:
        return QMessageBox::Question;
    case MessageBoxType::IconWarning:
        return QMessageBox::Warning;
    case MessageBoxType::IconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsFor(unsigned type)
{
    // Any button set other than the three named ones shows a single OK button.
    switch (type & MessageBoxType::ButtonMask) {
    case MessageBoxType::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageBoxType::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageBoxType::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

int ButtonCode(int pressed, unsigned type)
{
    switch (pressed) {
    case QMessageBox::Yes:
        return MessageBoxButton::Yes;
    case QMessageBox::No:
        return MessageBoxButton::No;
    case QMessageBox::Cancel:
        return MessageBoxButton::Cancel;
    case QMessageBox::Ok:
        return MessageBoxButton::Ok;
    // A box closed without a button gives No for Yes/No boxes and Cancel for all other kinds.
    default:
        // Closed with Escape or the title bar: the safe answer of the box.
        return (type & MessageBoxType::ButtonMask) == MessageBoxType::YesNo ? MessageBoxButton::No
                                                                            : MessageBoxButton::Cancel;
    }
}

}  // namespace

// Right after the main window is shown it is not active yet; a box without a
// parent then may end up behind it, where the user never sees the question.
QWidget* DialogParent()
{
    // An open modal dialog comes first, because a box parented elsewhere would sit under it.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // The visible main window is the last resort; nullptr is returned when none is shown.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && qobject_cast<QMainWindow*>(window))
            return window;
    }
    return nullptr;
}

int CWidgetUserInteraction::ShowMessageBox(const QString& text, unsigned type)
{
    // The application's display name serves as the title of every plain message box.
    QMessageBox box(IconFor(type), QApplication::applicationDisplayName(), text, ButtonsFor(type),
                    DialogParent());
    return ButtonCode(box.exec(), type);
}

int CWidgetUserInteraction::ShowTwoChoiceBox(const QString& title, const QString& text, unsigned icon,
                                             const QString& okText, const QString& cancelText)
{
    QMessageBox box(IconFor(icon), title, text, QMessageBox::NoButton, DialogParent());
    QPushButton* ok = box.addButton(okText, QMessageBox::AcceptRole);
    box.addButton(cancelText, QMessageBox::RejectRole);
    box.exec();
    // Any close other than the OK-text button, including Escape or the title bar, gives Cancel.
    return box.clickedButton() == ok ? MessageBoxButton::Ok : MessageBoxButton::Cancel;
}

int CWidgetUserInteraction::ShowThreeChoiceBox(const QString& title, const QString& text, unsigned icon,
                                               const QString& yesText, const QString& noText, const QString& cancelText)
{
    QMessageBox box(IconFor(icon), title, text, QMessageBox::NoButton, DialogParent());
    QPushButton* yes = box.addButton(yesText, QMessageBox::YesRole);
    QPushButton* no = box.addButton(noText, QMessageBox::NoRole);
    box.addButton(cancelText, QMessageBox::RejectRole);
    // Enter chooses the yes-text button; Escape and closing the box count as Cancel, like the
    // cancel-text button.
    box.setDefaultButton(yes);
    box.exec();
    if (box.clickedButton() == yes)
        return MessageBoxButton::Yes;
    return box.clickedButton() == no ? MessageBoxButton::No : MessageBoxButton::Cancel;
}

QString CWidgetUserInteraction::AskSaveFileName(const QString& title, const QString& filter,
                                                const QString& defaultSuffix)
{
    QFileDialog dialog(DialogParent(), title, QDir::currentPath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // A cancelled dialog returns an empty string, which callers must treat as no file chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
