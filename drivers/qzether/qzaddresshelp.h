#pragma once

// The address syntax page the editor's PLC help shows (Markdown), written for
// the plant engineer who types the addresses.
namespace qz {

const char* AddressHelpPage();

}  // namespace qz
