#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// Whether this computer is on a marquee's own Wi-Fi access point ("NRX_..."
// networks). Linux has no wireless service library to list networks through,
// so the access point itself is asked over HTTP.
struct WifiCheckResult {
    QString text;
    bool connectedToNrx = false;  // shown with an information icon, else an error icon
};

namespace wificheck {

// The marquee's access point, where the probe goes unless told otherwise.
inline const QString kAccessPointHost = QStringLiteral("192.168.4.1");
inline constexpr quint16 kAccessPointPort = 80;

bool IsNrxAccessPoint(const QString& ssid);
// "NRX WiFi Access Point not available." or the list of access points.
QString AccessPointListText(const QStringList& accessPoints);
// The result of a scan: the connected network, if any, and every visible one.
WifiCheckResult ResultOfScan(const std::optional<QString>& connectedSsid, const QStringList& visibleSsids);
// The SSID in the access point's answer to "GET /wifi/apinfo".
std::optional<QString> SsidFromApInfo(const QByteArray& answer);
// Asks the access point at host:port; connecting may take up to connectTimeout.
WifiCheckResult ProbeAccessPoint(const QString& host = kAccessPointHost, quint16 port = kAccessPointPort,
                                 std::chrono::milliseconds connectTimeout = std::chrono::seconds(10));

// A network adapter as the check sees it.
struct NetworkAdapter {
    bool wireless = false;
    QString ipv4Address;  // "0.0.0.0" or empty when it has none
};

// The computer's adapters: wireless when Qt names them Wi-Fi or the kernel
// lists them under /sys/class/net/NAME/wireless (Linux reports most Wi-Fi
// adapters as Ethernet).
std::vector<NetworkAdapter> SystemAdapters();
// Only a wireless adapter with an address can reach an access point.
bool AnyAdapterQualifies(const std::vector<NetworkAdapter>& adapters);
// The whole check: an empty result at once when no adapter qualifies,
// otherwise what probe finds.
WifiCheckResult CheckNrxWifi(const std::vector<NetworkAdapter>& adapters,
                             const std::function<WifiCheckResult()>& probe);

}  // namespace wificheck
