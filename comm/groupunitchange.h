#pragma once

#include <QtGlobal>

class CCommInterface;
class CCorvelMarqueeApp;

// "Set Group and Unit Number": every marquee on the line takes the new
// address (command 99 to address 0), which becomes the editor's own.
namespace groupunitchange {

inline constexpr int kHighestGroup = 15;
inline constexpr int kHighestUnit = 4095;

// False, after M31, for group 0 with unit 0 (that addresses every unit).
bool Accepts(int group, int unit);
// The address of command 99: group × 4096 + (unit AND 4095).
quint16 AddressOf(int group, int unit);
// Sends the new address and keeps it as the application's; on failure the
// application keeps the address it had. Shows nothing but the command
// layer's messages.
bool Apply(CCorvelMarqueeApp& app, CCommInterface& comm, int group, int unit);
// The outcome box after Apply.
void ShowOutcome(bool changed);

}  // namespace groupunitchange
