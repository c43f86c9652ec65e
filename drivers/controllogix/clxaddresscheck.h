#pragma once

#include <QString>
#include <functional>

#include "common/addresscheck.h"

// The ControlLogix address as the user types it: verdict, canonical form and
// the reason for a refusal or for a data type the address cannot hold.
namespace clx {

// isMapped tells whether a station id is in the project's PLC list; without
// it every station 1-255 passes.
vxdriver::AddressCheck CheckAddress(const QString& text, int dataType = vxdriver::kNoDataType,
                                    const std::function<bool(int stationId)>& isMapped = {});

}  // namespace clx
