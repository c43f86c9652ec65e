#pragma once

#include <optional>

#include "modbusrtu/modbussettings.h"

class QWidget;

namespace vxmodbus {

// The Modbus RTU communication set-up window; the settings accepted with OK,
// none when cancelled.
std::optional<ModbusSettings> EditSettings(const ModbusSettings& settings, QWidget* parent);

}  // namespace vxmodbus
