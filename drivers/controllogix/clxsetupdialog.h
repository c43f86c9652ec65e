#pragma once

#include <functional>
#include <optional>

#include "controllogix/clxattributes.h"

class QWidget;

namespace clx {

// The ControlLogix communication set-up window: the table of stations
// (station number, IP address, backplane slot, RPI). The stations accepted
// with OK, none when cancelled.
// save stores what OK accepts; the window stays open when it cannot.
std::optional<ClxAttributes> EditStations(const ClxAttributes& attributes,
                                          const std::function<bool(const ClxAttributes&)>& save, QWidget* parent);

}  // namespace clx
