#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>

// IPv4 addresses of Ethernet PLCs, first octet first.
namespace vxdriver {

using Ipv4Address = std::array<std::uint8_t, 4>;

// "a.b.c.d", octets in plain decimal 0..255; a leading zero is refused, as
// some tools read it as octal.
std::optional<Ipv4Address> ParseIpv4(QStringView text);
QString Ipv4Text(const Ipv4Address& address);

}  // namespace vxdriver
