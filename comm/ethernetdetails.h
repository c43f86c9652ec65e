#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

using Ipv4 = std::array<quint8, 4>;

// The Ethernet settings a marquee with built-in Ethernet reports.
struct EthernetDetails {
    std::array<quint8, 6> mac{};
    bool dhcp = false;
    Ipv4 ip{};
    Ipv4 mask{};
    Ipv4 gateway{};

    // The identification string of command 103: MAC 0..5, 6 is 1 for DHCP,
    // IP 7..10, mask 11..14, gateway 15..18. None when shorter than that.
    static std::optional<EthernetDetails> FromIdentification(const QByteArray& reply);
    // The reply of command 119: MAC 0..5, IP 6..9, mask 10..13, gateway
    // 14..17; it does not name the mode.
    static std::optional<EthernetDetails> FromSecondIdentification(const QByteArray& reply);

    // Six "%02X" joined by "-".
    QString MacText() const;
    QString ModeText() const { return dhcp ? QStringLiteral("DHCP") : QStringLiteral("Static"); }
    // Four "%u" joined by ".".
    static QString AddressText(const Ipv4& address);
    // "a.b.c.d" with each part 0..255; none otherwise.
    static std::optional<Ipv4> ParseAddress(const QString& text);

    bool operator==(const EthernetDetails&) const = default;
};

// Command 102's 16 characters: 0 DHCP flag, 1 static flag, 2..5 IP, 6 static
// flag, 7..10 mask, 11 static flag, 12..15 gateway.
QByteArray BuildEthernetSetupText(bool dhcp, const Ipv4& ip, const Ipv4& mask, const Ipv4& gateway);
// Command 118 after its option byte 1: IP, mask, gateway and four 0 bytes.
QByteArray BuildEthernetParameters(const Ipv4& ip, const Ipv4& mask, const Ipv4& gateway);
