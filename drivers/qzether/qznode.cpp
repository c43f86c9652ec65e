#include "qzether/qznode.h"

#include <QList>

namespace qz {

bool QzNode::IsValid() const
{
    return nodeId >= kMinId && nodeId <= kMaxId && port != 0;
}

QString QzNode::Ipv4Text() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(ipv4[0]).arg(ipv4[1]).arg(ipv4[2]).arg(ipv4[3]);
}

std::optional<std::array<std::uint8_t, 4>> QzNode::ParseIpv4(QStringView text)
{
    const QList<QStringView> octets = text.split(u'.');
    if (octets.size() != 4)
        return std::nullopt;
    std::array<std::uint8_t, 4> ipv4{};
    for (int i = 0; i < 4; ++i) {
        const QStringView octet = octets[i];
        // Leading zeros are refused: some tools read them as octal.
        if (octet.isEmpty() || octet.size() > 3 || (octet.size() > 1 && octet.front() == u'0'))
            return std::nullopt;
        int value = 0;
        for (const QChar c : octet) {
            if (c.unicode() < u'0' || c.unicode() > u'9')
                return std::nullopt;
            value = value * 10 + (c.unicode() - u'0');
        }
        if (value > 255)
            return std::nullopt;
        ipv4[std::size_t(i)] = std::uint8_t(value);
    }
    return ipv4;
}

}  // namespace qz
