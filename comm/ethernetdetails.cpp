/*
 * Converts between the marquee's raw Ethernet bytes and EthernetDetails: two reply layouts are
 * decoded after a length check, addresses are shown and parsed as dotted text, and two outgoing
 * blocks are built from the addresses for the setup commands.
 */
#include "comm/ethernetdetails.h"

#include <QStringList>

namespace {

constexpr int kIdentificationBytes = 19;
constexpr int kSecondIdentificationBytes = 18;

// No bounds check: callers pass offsets their own length test covers.
Ipv4 AddressAt(const QByteArray& bytes, int offset)
{
    return {quint8(bytes[offset]), quint8(bytes[offset + 1]), quint8(bytes[offset + 2]), quint8(bytes[offset + 3])};
}

void AppendAddress(QByteArray& out, const Ipv4& address)
{
    for (const quint8 part : address)
        out.append(char(part));
}

}  // namespace

std::optional<EthernetDetails> EthernetDetails::FromIdentification(const QByteArray& reply)
{
    if (reply.size() < kIdentificationBytes)
        return std::nullopt;
    EthernetDetails details;
    for (int i = 0; i < 6; ++i)
        details.mac[std::size_t(i)] = quint8(reply[i]);
    // Only the value 1 means DHCP; any other byte reads as static.
    details.dhcp = quint8(reply[6]) == 1;
    details.ip = AddressAt(reply, 7);
    details.mask = AddressAt(reply, 11);
    details.gateway = AddressAt(reply, 15);
    return details;
}

std::optional<EthernetDetails> EthernetDetails::FromSecondIdentification(const QByteArray& reply)
{
    if (reply.size() < kSecondIdentificationBytes)
        return std::nullopt;
    // This layout carries no mode byte, so dhcp keeps its false default.
    EthernetDetails details;
    // The simulated marquee and the Ondrel family put the MAC first, as 103 does.
    for (std::size_t i = 0; i < details.mac.size(); ++i)
        details.mac[i] = quint8(reply[qsizetype(i)]);
    details.ip = AddressAt(reply, 6);
    details.mask = AddressAt(reply, 10);
    details.gateway = AddressAt(reply, 14);
    return details;
}

QString EthernetDetails::MacText() const
{
    QStringList parts;
    for (const quint8 part : mac)
        parts << QString::asprintf("%02X", part);
    // A MAC of 00 1A 2B 3C 4D 5E reads "00-1A-2B-3C-4D-5E".
    return parts.join(QLatin1Char('-'));
}

QString EthernetDetails::AddressText(const Ipv4& address)
{
    return QString::asprintf("%u.%u.%u.%u", address[0], address[1], address[2], address[3]);
}

std::optional<Ipv4> EthernetDetails::ParseAddress(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    Ipv4 address{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const uint part = parts[i].trimmed().toUInt(&ok);
        if (!ok || part > 255)
            return std::nullopt;
        address[std::size_t(i)] = quint8(part);
    }
    return address;
}

QByteArray BuildEthernetSetupText(bool dhcp, const Ipv4& ip, const Ipv4& mask, const Ipv4& gateway)
{
    // With DHCP the three static flags are 0 and the addresses are still written; a static setup
    // starts 0, 1 and puts 1 before mask and gateway, 16 bytes in all.
    const char staticFlag = dhcp ? 0 : 1;
    QByteArray text;
    text.append(char(dhcp ? 1 : 0));
    text.append(staticFlag);
    AppendAddress(text, ip);
    text.append(staticFlag);
    AppendAddress(text, mask);
    text.append(staticFlag);
    AppendAddress(text, gateway);
    return text;
}

QByteArray BuildEthernetParameters(const Ipv4& ip, const Ipv4& mask, const Ipv4& gateway)
{
    QByteArray text;
    AppendAddress(text, ip);
    AppendAddress(text, mask);
    AppendAddress(text, gateway);
    // Twelve address bytes plus these four zeros make 16 bytes.
    text.append(QByteArray(4, '\0'));
    return text;
}
