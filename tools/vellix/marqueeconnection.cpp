/*
 * Turns the connection and address options of the command line into the application's
 * communication settings. A connection text selects localhost, a serial device, or an IPv4 address
 * with a port, and group and unit become one address.
 */
#include "marqueeconnection.h"

#include <QHostAddress>

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "comm/connectionsettings.h"

namespace {
constexpr uint kHighestPort = 65535;
}  // namespace

// The connection the command names becomes the application's, for this run only.
bool UseConnection(CCorvelMarqueeApp& app, const QString& connection)
{
    if (connection == QLatin1String("localhost")) {
        app.SetCommMode(CommMode::LocalHost);
        return true;
    }
    // "serial:" alone, with no device name, is refused.
    if (connection.startsWith(QLatin1String("serial:")) && connection.size() > 7) {
        app.SetCommMode(CommMode::Serial);
        app.SetSerialPortName(connection.mid(7));
        return true;
    }
    if (connection.startsWith(QLatin1String("tcp:"))) {
        const QString hostAndPort = connection.mid(4);
        // The last colon splits host from port: "tcp:localhost:2000" gives host localhost and port
        // 2000. With no colon, colon is -1 and the check below refuses the text.
        const qsizetype colon = hostAndPort.lastIndexOf(QLatin1Char(':'));
        bool portOk = false;
        const uint port = hostAndPort.mid(colon + 1).toUInt(&portOk);
        QHostAddress host(hostAndPort.left(colon));
        if (hostAndPort.left(colon) == QLatin1String("localhost"))
            host = QHostAddress::LocalHost;
        // Only a port that reads as a number outside 1..65535 shows the range message; other
        // malformed texts fail without one.
        if (colon > 0 && portOk && (port == 0 || port > kHighestPort)) {
            ShowMessage(IDS_PORT_NUMBER_OUT_OF_RANGE, MessageBoxType::IconError, 1, int(kHighestPort));
            return false;
        }
        // Host names other than localhost do not parse to an address and are refused, and so are
        // IPv6 addresses.
        if (colon <= 0 || !portOk || host.protocol() != QAbstractSocket::IPv4Protocol)
            return false;
        const quint32 ip = host.toIPv4Address();
        app.SetCommMode(CommMode::Ethernet);
        // The address is stored most significant byte first.
        app.SetEthernetAddress({std::uint8_t(ip >> 24), std::uint8_t(ip >> 16), std::uint8_t(ip >> 8), std::uint8_t(ip)});
        app.SetEthernetPort(port);
        return true;
    }
    return false;
}

bool UseGroupAndUnit(CCorvelMarqueeApp& app, const QString& group, const QString& unit)
{
    if (group.isEmpty() && unit.isEmpty())
        return true;
    const std::optional<std::uint16_t> address =
        connectionsettings::GroupAndUnit(group.isEmpty() ? 1 : group.toInt(), unit.isEmpty() ? 1 : unit.toInt());
    if (!address)
        return false;
    app.SetGroupAndUnit(*address);
    return true;
}
