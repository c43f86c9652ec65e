/*
 * Picks the button a box answers with when nobody can press one.
 */
#include "base/userinteraction.h"

int DefaultButtonFor(unsigned type)
{
    // Icon bits are masked off first, so YesNo|IconQuestion (36) becomes 4 and answers Yes.
    switch (type & MessageBoxType::ButtonMask) {
    case MessageBoxType::YesNoCancel:
    case MessageBoxType::YesNo:
        return MessageBoxButton::Yes;
    default:
        return MessageBoxButton::Ok;
    }
}
