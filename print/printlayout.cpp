/*
 * Builds the page layout from the project's layout values, each clamped so that odd file contents
 * cannot push text off the page.
 */
#include "print/printlayout.h"

#include <algorithm>

namespace {

int Held(std::uint16_t value, int low, int high)
{
    return std::clamp(int(value), low, high);
}

}  // namespace

PrintLayout PrintLayout::FromValues(const PrintLayoutValues& values)
{
    PrintLayout layout;
    layout.pageMargin = Held(values[4], 0, 100);
    layout.blockGap = Held(values[0], 0, 100);
    layout.labelWidth = Held(values[1], 100, 250) + Held(values[3], 0, 100);
    layout.headerLabelWidth = layout.labelWidth;
    layout.fieldIndent = Held(values[36], 0, 100) + 15;
    layout.tagDetailIndent = Held(values[7], 0, 150);
    layout.tagTypeColumn = Held(values[35], 150, 400) + Held(values[34], 0, 100);
    layout.footerGap = Held(values[46], 10, 100);
    // Integer arithmetic: value 35 gives 35 * 10 / 35 = 10 points, and the clamp keeps the size
    // between 6 and 16 points.
    layout.bodyPointSize = Held(values[9], 21, 56) * 10 / 35;
    return layout;
}
