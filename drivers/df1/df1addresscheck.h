#pragma once

#include <QString>

#include "common/addresscheck.h"

// The DF1 data table address as the user types it: verdict, canonical form
// and the reason for a refusal ("file type N holds integers; word 0-255") or
// for a data type the address cannot hold.
namespace vxdf1 {

vxdriver::AddressCheck CheckAddress(const QString& text, int dataType = vxdriver::kNoDataType);

}  // namespace vxdf1
