#pragma once

#include <optional>

#include "df1/df1settings.h"

class QWidget;

namespace vxdf1 {

// The DF1 communication set-up window; the settings accepted with OK, none
// when cancelled.
std::optional<Df1Settings> EditSettings(const Df1Settings& settings, QWidget* parent);

}  // namespace vxdf1
