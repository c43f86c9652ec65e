#pragma once

#include <QString>
#include <functional>

#include "common/addresscheck.h"

// The QZEther Modbus address as the user types it: verdict, canonical form
// and the reason for a refusal or for a data type the address cannot hold.
namespace qz {

// isConfigured tells whether a node id is on the card (none: every node
// 1-247 passes); a reference without "node:" goes to defaultNode, as
// validation does (0: such a reference is refused).
vxdriver::AddressCheck CheckAddress(const QString& text, int dataType = vxdriver::kNoDataType,
                                    const std::function<bool(int nodeId)>& isConfigured = {}, int defaultNode = 0);

}  // namespace qz
