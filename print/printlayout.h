#pragma once

#include "project/projectoptions.h"

// Positions on a printed page, in hundredths of an inch, taken from the
// project options' layout values. Each value is held to a range that keeps
// every text on the page, whatever a file holds.
struct PrintLayout {
    int pageMargin = 50;         // value 4: white border kept on every side beyond the printer's own
    int blockGap = 42;           // value 0: space above the separating line of a message block
    int labelWidth = 225;        // values 1 + 3: width of the field labels of a message block
    int headerLabelWidth = 225;  // the same: the section header's labels line up with the fields
    int fieldIndent = 75;        // value 36 (60) + 15: a block's fields stand inside the red line's start
    int tagDetailIndent = 90;    // value 7: indent of a tag's detail lines under its first line
    int tagTypeColumn = 350;     // values 35 + 34: where the "(type)" of a tag line stands; the name wraps before it
    int footerGap = 25;          // value 46: space between the last line of a page and the footer
    int bodyPointSize = 10;      // value 9 (35) / 3.5: the text; the title is half as large again

    static PrintLayout FromValues(const PrintLayoutValues& values);
};
