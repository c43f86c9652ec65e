/*
 * Reports whether no column of either message list has a width set.
 */
#include "app/windowplacement.h"

#include <algorithm>

bool ListColumnWidths::AllZero() const
{
    const auto isZero = [](int width) { return width == 0; };
    return std::ranges::all_of(messages, isZero) && std::ranges::all_of(powerUp, isZero);
}
