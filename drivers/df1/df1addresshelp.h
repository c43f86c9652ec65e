#pragma once

// The address syntax page the editor's PLC help shows (Markdown), written for
// the plant engineer who types the addresses.
namespace vxdf1 {

const char* AddressHelpPage();

}  // namespace vxdf1
