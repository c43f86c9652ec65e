#pragma once

#include <optional>

#include "controllogix/clxattributes.h"

class QWidget;

namespace clx {

// The ControlLogix communication set-up window: the table of stations
// (station number, IP address, backplane slot, RPI). The stations accepted
// with OK, none when cancelled.
std::optional<ClxAttributes> EditStations(const ClxAttributes& attributes, QWidget* parent);

}  // namespace clx
