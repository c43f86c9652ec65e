#pragma once

#include "ui/main/maincommands.h"

// A message text editor that takes the main window's text formatting
// commands while it has the focus, and says which of them it allows.
class CTextFormatTarget {
public:
    virtual ~CTextFormatTarget() = default;
    virtual bool ColourAndSizeAllowed() const = 0;
    virtual bool BlinkAndFieldAllowed() const = 0;
    // One of the commands of the Format menu.
    virtual void ApplyFormatCommand(MainCommand id) = 0;
};
