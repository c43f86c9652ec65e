/*
 * Decides whether the computer is on an access point whose SSID has the NRX_ prefix. ResultOfScan
 * judges a list of visible networks, and ProbeAccessPoint asks the access point itself over HTTP
 * for its SSID. CheckNrxWifi calls the probe only when SystemAdapters shows an up, wireless
 * adapter with a real IPv4 address. Each path returns text for the user plus whether the
 * connection counts as success.
 */
#include "comm/wificheck.h"

#include <QFileInfo>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <algorithm>

#include "base/messageids.h"
#include "base/showmessage.h"

namespace wificheck {

namespace {

constexpr int kMinimumSsidLength = 10;
constexpr int kMaximumSsidLength = 49;
constexpr int kReads = 3;
constexpr int kReadBytes = 1024;
constexpr int kReadTimeoutMs = 3000;
const QByteArray kSsidKey = QByteArrayLiteral("{ \"ap_ssid\": \"");

WifiCheckResult Failure(const QString& text)
{
    return {text, false};
}

}  // namespace

bool IsNrxAccessPoint(const QString& ssid)
{
    // Both tests are needed: "NRX_" is 4 characters, so 6 more must follow, e.g. "NRX_123456"
    // qualifies and "NRX_12345" does not.
    return ssid.startsWith(QLatin1String("NRX_")) && ssid.size() >= kMinimumSsidLength;
}

QString AccessPointListText(const QStringList& accessPoints)
{
    if (accessPoints.isEmpty())
        return MessageText(IDS_WIFI_NRX_NOT_AVAILABLE);
    if (accessPoints.size() == 1)
        return MessageText(IDS_WIFI_AVAILABLE_ACCESS_POINT, accessPoints.first());
    QString lines;
    for (const QString& accessPoint : accessPoints)
        lines += QLatin1Char('\t') + accessPoint + QLatin1Char('\n');
    return MessageText(IDS_WIFI_AVAILABLE_ACCESS_POINTS, lines);
}

WifiCheckResult ResultOfScan(const std::optional<QString>& connectedSsid, const QStringList& visibleSsids)
{
    QStringList accessPoints;
    // Duplicates are dropped, and the order in which SSIDs were first seen is kept.
    for (const QString& ssid : visibleSsids)
        if (IsNrxAccessPoint(ssid) && !accessPoints.contains(ssid))
            accessPoints.append(ssid);
    const QString list = AccessPointListText(accessPoints);
    // A connection counts only when the connected SSID is itself a qualifying visible access
    // point; being on any other network fails but still lists the access points available.
    if (connectedSsid && accessPoints.contains(*connectedSsid))
        return {MessageText(IDS_WIFI_CONNECTED_TO_NRX, *connectedSsid), true};
    if (connectedSsid)
        return Failure(MessageText(IDS_WIFI_CONNECTED_NOT_NRX, *connectedSsid, list));
    if (!accessPoints.isEmpty())
        return Failure(MessageText(IDS_WIFI_NOT_CONNECTED_TO_NRX, list));
    return Failure(list);
}

std::optional<QString> SsidFromApInfo(const QByteArray& answer)
{
    const qsizetype key = answer.indexOf(kSsidKey);
    if (key < 0)
        return std::nullopt;
    const qsizetype start = key + kSsidKey.size();
    const qsizetype end = answer.indexOf('"', start);
    if (end < 0)
        return std::nullopt;
    // The SSID is the bytes up to the next quote, cut to kMaximumSsidLength bytes before UTF-8
    // decoding.
    return QString::fromUtf8(answer.mid(start, std::min<qsizetype>(end - start, kMaximumSsidLength)));
}

WifiCheckResult ProbeAccessPoint(const QString& host, quint16 port, std::chrono::milliseconds connectTimeout)
{
    QTcpSocket socket;
    socket.connectToHost(host, port);
    // A host that does not accept the connection within connectTimeout is reported as the access
    // point being unavailable.
    if (!socket.waitForConnected(int(connectTimeout.count())))
        return Failure(MessageText(IDS_WIFI_NRX_NOT_AVAILABLE));
    socket.write("GET /wifi/apinfo HTTP/1.1\r\n\r\n");
    socket.waitForBytesWritten(kReadTimeoutMs);
    // This makes at most kReads waits of kReadTimeoutMs each (3 x 3000 ms), so a peer that stays
    // silent ends the loop after about 9 seconds.
    for (int read = 0; read < kReads; ++read) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(kReadTimeoutMs))
            break;
        const QByteArray answer = socket.read(kReadBytes);
        // Only the first read that opens the JSON object is looked at.
        if (!answer.contains('{'))
            continue;
        if (const std::optional<QString> ssid = SsidFromApInfo(answer))
            return {MessageText(IDS_WIFI_CONNECTED_TO_NRX, *ssid), true};
        break;
    }
    return Failure(MessageText(IDS_WIFI_NRX_NOT_AVAILABLE));
}

std::vector<NetworkAdapter> SystemAdapters()
{
    std::vector<NetworkAdapter> adapters;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        if (!interface.flags().testFlag(QNetworkInterface::IsUp))
            continue;
        NetworkAdapter adapter;
        // The sysfs path catches adapters that Qt does not type as Wi-Fi; where the path is
        // absent, the test adds nothing.
        adapter.wireless = interface.type() == QNetworkInterface::Wifi
            || QFileInfo::exists(QStringLiteral("/sys/class/net/%1/wireless").arg(interface.name()));
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                adapter.ipv4Address = entry.ip().toString();
                // Only the first IPv4 address is kept; an adapter with none keeps an empty string.
                break;
            }
        }
        adapters.push_back(adapter);
    }
    return adapters;
}

bool AnyAdapterQualifies(const std::vector<NetworkAdapter>& adapters)
{
    return std::any_of(adapters.begin(), adapters.end(), [](const NetworkAdapter& adapter) {
        return adapter.wireless && !adapter.ipv4Address.isEmpty()
            && adapter.ipv4Address != QLatin1String("0.0.0.0");
    });
}

WifiCheckResult CheckNrxWifi(const std::vector<NetworkAdapter>& adapters,
                             const std::function<WifiCheckResult()>& probe)
{
    if (!AnyAdapterQualifies(adapters))
        return {};
    return probe();
}

}  // namespace wificheck
