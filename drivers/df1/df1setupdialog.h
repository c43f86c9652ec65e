#pragma once

#include <functional>
#include <optional>

#include "df1/df1settings.h"

class QWidget;

namespace vxdf1 {

// The DF1 communication set-up window; save stores what OK accepts (the
// window stays open when it cannot). The settings saved, none when cancelled.
std::optional<Df1Settings> EditSettings(const Df1Settings& settings,
                                        const std::function<bool(const Df1Settings&)>& save, QWidget* parent);

}  // namespace vxdf1
