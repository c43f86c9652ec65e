#pragma once

#include "base/userinteraction.h"

class QWidget;

// The window a box or dialog belongs over: the open modal dialog, else the
// active window, else the visible main window.
QWidget* DialogParent();

// Shows every message in a modal message box over the active window.
class CWidgetUserInteraction final : public CUserInteraction {
public:
    int ShowMessageBox(const QString& text, unsigned type) override;
    int ShowTwoChoiceBox(const QString& title, const QString& text, unsigned icon, const QString& okText,
                         const QString& cancelText) override;
    int ShowThreeChoiceBox(const QString& title, const QString& text, unsigned icon, const QString& yesText,
                           const QString& noText, const QString& cancelText) override;
    // A save-file dialog in the current folder that asks before replacing a file.
    QString AskSaveFileName(const QString& title, const QString& filter, const QString& defaultSuffix) override;
};
