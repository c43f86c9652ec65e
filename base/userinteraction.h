#pragma once

#include <QString>

// Button and icon codes of a message box. The numbers are the ones every
// numbered message of the program is shown with, so they stay as they are.
namespace MessageBoxType {
constexpr unsigned Ok = 0;
constexpr unsigned OkCancel = 1;
constexpr unsigned YesNoCancel = 3;
constexpr unsigned YesNo = 4;
constexpr unsigned ButtonMask = 0x0F;
constexpr unsigned IconError = 16;
constexpr unsigned IconQuestion = 32;
constexpr unsigned IconWarning = 48;
constexpr unsigned IconInformation = 64;
constexpr unsigned IconMask = 0xF0;
}  // namespace MessageBoxType

// The button a message box was closed with.
namespace MessageBoxButton {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
}  // namespace MessageBoxButton

// The button a box of this type answers with when nobody is there to press one:
// the first button it offers.
int DefaultButtonFor(unsigned type);

// Every message and every question to the user goes through this interface:
// the editor shows a message box, the command-line tool prints and answers from
// its flags, tests script the answers and keep the texts.
class CUserInteraction {
public:
    virtual ~CUserInteraction() = default;
    // Shows text with the buttons and icon of type; returns the button pressed.
    virtual int ShowMessageBox(const QString& text, unsigned type) = 0;
    // A box with a title and two buttons of its own ("Continue", "Abort"):
    // Ok stands for the first button and Cancel for the second, so that
    // scripted and printed answers work as for an OK/Cancel box.
    virtual int ShowTwoChoiceBox(const QString& title, const QString& text, unsigned icon, const QString& okText,
                                 const QString& cancelText)
    {
        static_cast<void>(title), static_cast<void>(okText), static_cast<void>(cancelText);
        return ShowMessageBox(text, MessageBoxType::OkCancel | (icon & MessageBoxType::IconMask));
    }
    // A box with a title and three buttons of its own: Yes stands for the
    // first, No for the second and Cancel for the third, so that scripted and
    // printed answers work as for a Yes/No/Cancel box.
    virtual int ShowThreeChoiceBox(const QString& title, const QString& text, unsigned icon, const QString& yesText,
                                   const QString& noText, const QString& cancelText)
    {
        static_cast<void>(title), static_cast<void>(yesText), static_cast<void>(noText), static_cast<void>(cancelText);
        return ShowMessageBox(text, MessageBoxType::YesNoCancel | (icon & MessageBoxType::IconMask));
    }
    // Asks for a file to save to; filter is "Description (*.ext)". Empty when
    // the user cancels, and where nobody can be asked.
    virtual QString AskSaveFileName(const QString& title, const QString& filter, const QString& defaultSuffix)
    {
        static_cast<void>(title), static_cast<void>(filter), static_cast<void>(defaultSuffix);
        return {};
    }
};
