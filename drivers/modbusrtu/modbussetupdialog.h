#pragma once

#include <functional>
#include <optional>

#include "modbusrtu/modbussettings.h"

class QWidget;

namespace vxmodbus {

// The Modbus RTU communication set-up window; save stores what OK
// accepts (the window stays open when it cannot). The settings saved, none
// when cancelled.
std::optional<ModbusSettings> EditSettings(const ModbusSettings& settings,
                                           const std::function<bool(const ModbusSettings&)>& save, QWidget* parent);

}  // namespace vxmodbus
