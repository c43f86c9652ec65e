#pragma once

#include <QString>

#include "common/addresscheck.h"

// The Modbus RTU address as the user types it: verdict, 6-digit canonical
// form and the reason for a refusal or a data type the address cannot hold.
namespace vxmodbus {

vxdriver::AddressCheck CheckAddress(const QString& text, int dataType = vxdriver::kNoDataType);

}  // namespace vxmodbus
