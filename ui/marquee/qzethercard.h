#pragma once

class CPlcDriverManager;

// The PLC (1 or 2) whose driver reaches the marquee through the QZEther card
// and keeps its configuration; 0 when the project has none.
int QZEtherCardPlc(const CPlcDriverManager& drivers);

class CCorvelMarqueeApp;

// The card's own configuration window, then the card PLC's tags checked as
// after any communication set-up; nothing when the project has no card PLC.
void ConfigureQZEtherCard(CCorvelMarqueeApp& app);
