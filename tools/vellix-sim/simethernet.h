#pragma once

#include <QByteArray>

#include "tools/vellix-sim/simstate.h"

// The marquee's built-in Ethernet: what commands 102 and 118 set, and the
// 20-byte identification of command 103 that reports it: MAC 0..5, mode 6
// (1 DHCP), IP 7..10, subnet mask 11..14, gateway 15..18, then a 0.
namespace simethernet {

inline constexpr int kIdentificationSize = 20;
// The set-up text of command 102: 16 characters behind their length byte.
inline constexpr int kSetupTextSize = 16;

QByteArray Identification(const SimState& state);
// Command 119: MAC 0..5, IP 6..9, subnet mask 10..13, gateway 14..17, then two 0s.
QByteArray SecondIdentification(const SimState& state);
// Command 118 with option 1 (IP, mask, gateway) as the 102 set-up text for
// static addressing; none for another option or a short body.
std::optional<QByteArray> SetupFromParameters(const QByteArray& payload);

}  // namespace simethernet
