#pragma once

#include "base/userinteraction.h"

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
