#pragma once

class CCommInterface;
class CCorvelMarqueeApp;

// With the QZEther connection kind an on-line operation talks through the
// card of the PLC drivers' configuration instead of the configured link.
// False, after C45, when the card's library is not set up.
bool UseOnlineLink(CCorvelMarqueeApp& app, CCommInterface& comm);

// Whether the link can be used without a word: for the tag monitor, which
// checks on the window's thread before its worker connects.
bool OnlineLinkReady(CCorvelMarqueeApp& app);
