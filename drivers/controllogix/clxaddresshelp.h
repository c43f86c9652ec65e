#pragma once

// The address syntax page the editor's PLC help shows (Markdown), written for
// the plant engineer who types the addresses.
namespace clx {

const char* AddressHelpPage();

}  // namespace clx
