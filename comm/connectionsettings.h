#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/corvelmarqueeapp.h"

// What the connection panel and its dialogs show and decide, without widgets:
// names and captions per connection kind, the address line, and the checks
// on what the user enters.
namespace connectionsettings {

// The connection as the "Save Downloaded Project As" dialog names it; the
// serial port's own name for a serial connection.
QString ConnectionName(CommMode mode, const QString& serialPortName);
// The action button's caption; empty for a serial port (the button is hidden).
QString ActionCaption(CommMode mode);
bool IsNetworkKind(CommMode mode);
// The address a network kind talks to: LocalHost and NRX WiFi have fixed ones.
std::pair<std::array<std::uint8_t, 4>, std::uint32_t> NetworkAddress(CommMode mode,
                                                                     const std::array<std::uint8_t, 4>& storedIp,
                                                                     std::uint32_t storedPort);
// "[a.b.c.d/port]" for the network kinds, empty for the others.
QString AddressLine(CommMode mode, const std::array<std::uint8_t, 4>& storedIp, std::uint32_t storedPort);

// The Quorra and Ondrel families get the radio buttons and no QZEther card;
// the others only the "Configuration..." button.
bool ShowsRadioButtons(const CPanel& panel, std::uint8_t deviceType);
CommMode ModeForFamily(const CPanel& panel, std::uint8_t deviceType, CommMode stored);

// The "Configure" dialog's connection list: the serial ports (kind 0), then
// what the family offers.
struct ConnectionChoice {
    QString text;
    CommMode mode;
};
std::vector<ConnectionChoice> ConfigureChoices(const CPanel& panel, std::uint8_t deviceType,
                                               const QStringList& serialPorts);

// Group 1..15 in the top 4 bits, unit 1..4095 in the low 12. M23 for a unit
// out of range; none then.
std::optional<std::uint16_t> GroupAndUnit(int group, int unit);

// "Specify IP/Port" OK: refuses 0.0.0.0 with its message; a changed address
// or port makes the next Lantronix opening reset the server's session.
bool StoreIpAndPort(CCorvelMarqueeApp& app, const std::array<std::uint8_t, 4>& ip, std::uint32_t port);

// Choosing the QZEther card needs the project's QZEther configuration.
bool MayChooseQZEther(bool projectHasQZEtherConfiguration);

}  // namespace connectionsettings
