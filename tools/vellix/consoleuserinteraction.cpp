/*
 * Prints each message box's text to stderr and returns the configured answer, mapped onto the
 * buttons the box offers.
 */
#include "consoleuserinteraction.h"

#include <cstdio>

int CConsoleUserInteraction::ShowMessageBox(const QString& text, unsigned type)
{
    if (m_beforeShowing)
        m_beforeShowing();
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    switch (type & MessageBoxType::ButtonMask) {
    case MessageBoxType::YesNo:
        // A Yes/No box gives Yes only when the answer is Yes; any other answer, or none, gives No.
        return m_answer.value_or(MessageBoxButton::No) == MessageBoxButton::Yes ? MessageBoxButton::Yes
                                                                                 : MessageBoxButton::No;
    case MessageBoxType::YesNoCancel:
        return m_answer.value_or(MessageBoxButton::Cancel);
    case MessageBoxType::OkCancel:
        // Only Cancel or no answer cancels; a Yes or No answer confirms as Ok.
        return m_answer.value_or(MessageBoxButton::Cancel) == MessageBoxButton::Cancel ? MessageBoxButton::Cancel
                                                                                      : MessageBoxButton::Ok;
    default:
        return MessageBoxButton::Ok;
    }
}
