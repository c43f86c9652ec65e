/*
 * Converts between dotted-decimal text and four-byte addresses. Parsing checks each octet
 * character by character and takes exactly four plain decimal octets.
 */
#include "common/ipv4address.h"

#include <QList>

namespace vxdriver {

std::optional<Ipv4Address> ParseIpv4(QStringView text)
{
    const QList<QStringView> octets = text.split(u'.');
    if (octets.size() != 4)
        return std::nullopt;
    Ipv4Address address{};
    for (int i = 0; i < 4; ++i) {
        const QStringView octet = octets[i];
        if (octet.isEmpty() || octet.size() > 3 || (octet.size() > 1 && octet.front() == u'0'))
            return std::nullopt;
        int value = 0;
        for (const QChar c : octet) {
            if (c.unicode() < u'0' || c.unicode() > u'9')
                return std::nullopt;
            value = value * 10 + (c.unicode() - u'0');
        }
        // Three digits can still exceed a byte, so "256" is refused here.
        if (value > 255)
            return std::nullopt;
        address[std::size_t(i)] = std::uint8_t(value);
    }
    return address;
}

QString Ipv4Text(const Ipv4Address& address)
{
    return QStringLiteral("%1.%2.%3.%4").arg(address[0]).arg(address[1]).arg(address[2]).arg(address[3]);
}

}  // namespace vxdriver
