/*
 * Widget-free rules behind the connection panel: each connection mode maps to a display name, an
 * action caption and, for the network modes, the address in use, and each marquee family decides
 * which modes are kept and offered. The input checks reject a value with a message box and a false
 * or empty result. StoreIpAndPort writes accepted values into the app's settings and flags the
 * Lantronix server for reset when they change.
 */
#include "comm/connectionsettings.h"

#include "base/messageids.h"
#include "base/showmessage.h"
#include "platform/serialcomm.h"

namespace connectionsettings {

namespace {

constexpr std::array<std::uint8_t, 4> kLocalHost{127, 0, 0, 1};
constexpr std::array<std::uint8_t, 4> kNrxWiFiAccessPoint{192, 168, 4, 1};
constexpr std::uint32_t kMarqueePort = 10001;
constexpr int kHighestGroup = 15;
constexpr int kHighestUnit = 4095;
constexpr std::uint32_t kHighestPort = 65535;

}  // namespace

// QZEther and Ethernet share the name "Ethernet"; Serial and any value outside the cases fall
// through to the port name.
QString ConnectionName(CommMode mode, const QString& serialPortName)
{
    switch (mode) {
    case CommMode::Ethernet:
    case CommMode::QZEther:
        return QStringLiteral("Ethernet");
    case CommMode::LocalHost:
        return QStringLiteral("LocalHost");
    case CommMode::NrxWiFi:
        return QStringLiteral("NRX WiFi");
    case CommMode::Modem:
        return QStringLiteral("Modem");
    case CommMode::Lantronix:
        return QStringLiteral("Lantronix");
    case CommMode::Serial:
        break;
    }
    return serialPortName;
}

QString ActionCaption(CommMode mode)
{
    switch (mode) {
    case CommMode::Ethernet:
    case CommMode::Lantronix:
        return QStringLiteral("Specify IP/Port...");
    case CommMode::Modem:
        return QStringLiteral("Configure Modem...");
    case CommMode::QZEther:
        return QStringLiteral("Select Panel...");
    case CommMode::LocalHost:
        return QStringLiteral("Local Host IP");
    case CommMode::NrxWiFi:
        return QStringLiteral("Check NRX WiFi");
    case CommMode::Serial:
        break;
    }
    return {};
}

// QZEther, Modem and Serial are not network kinds, so AddressLine leaves them empty even where the
// name reads "Ethernet".
bool IsNetworkKind(CommMode mode)
{
    return mode == CommMode::Ethernet || mode == CommMode::LocalHost || mode == CommMode::NrxWiFi ||
           mode == CommMode::Lantronix;
}

std::pair<std::array<std::uint8_t, 4>, std::uint32_t> NetworkAddress(CommMode mode,
                                                                     const std::array<std::uint8_t, 4>& storedIp,
                                                                     std::uint32_t storedPort)
{
    // LocalHost and NRX WiFi ignore the stored values and always use the marquee port 10001.
    if (mode == CommMode::LocalHost)
        return {kLocalHost, kMarqueePort};
    if (mode == CommMode::NrxWiFi)
        return {kNrxWiFiAccessPoint, kMarqueePort};
    return {storedIp, storedPort};
}

QString AddressLine(CommMode mode, const std::array<std::uint8_t, 4>& storedIp, std::uint32_t storedPort)
{
    if (!IsNetworkKind(mode))
        return {};
    const auto [ip, port] = NetworkAddress(mode, storedIp, storedPort);
    return FormatPrintf("[%d.%d.%d.%d/%d]", int(ip[0]), int(ip[1]), int(ip[2]), int(ip[3]), int(port));
}

bool ShowsRadioButtons(const CPanel& panel, std::uint8_t deviceType)
{
    return panel.IsQuorraMarquee(deviceType) || panel.IsOndrelMarquee(deviceType);
}

CommMode ModeForFamily(const CPanel& panel, std::uint8_t deviceType, CommMode stored)
{
    // Quorra and Ondrel have no QZEther card, and Corvel is offered QZEther rather than plain
    // Ethernet, so a stored mode the family cannot use falls back to Serial.
    if (ShowsRadioButtons(panel, deviceType) && stored == CommMode::QZEther)
        return CommMode::Serial;
    if (panel.IsCorvelMarquee(deviceType) && stored == CommMode::Ethernet)
        return CommMode::Serial;
    return stored;
}

std::vector<ConnectionChoice> ConfigureChoices(const CPanel& panel, std::uint8_t deviceType,
                                               const QStringList& serialPorts)
{
    std::vector<ConnectionChoice> choices;
    // The Configure dialog offers COM1 when the system lists no port.
    for (const QString& port : serialPorts.isEmpty() ? QStringList{QStringLiteral("COM1")} : serialPorts)
        choices.push_back({port, CommMode::Serial});
    // Corvel's "Ethernet" entry is the QZEther mode; the list runs serial ports first, then
    // Ethernet, Modem and Lantronix where the family has them.
    if (panel.IsCorvelMarquee(deviceType)) {
        choices.push_back({QStringLiteral("Ethernet"), CommMode::QZEther});
        choices.push_back({QStringLiteral("Modem"), CommMode::Modem});
    }
    if (panel.IsCorvelMarquee(deviceType) || panel.IsZentraMarquee(deviceType))
        choices.push_back({QStringLiteral("Lantronix"), CommMode::Lantronix});
    return choices;
}

std::optional<std::uint16_t> GroupAndUnit(int group, int unit)
{
    // Unit is checked first, so with both out of range only the unit message appears.
    if (unit < 1 || unit > kHighestUnit) {
        ShowMessage(IDS_ERR_M23_UNIT_NUMBER_OUT_OF_RANGE, MessageBoxType::IconError);
        return std::nullopt;
    }
    if (group < 1 || group > kHighestGroup) {
        ShowMessage(IDS_GROUP_NUMBER_OUT_OF_RANGE, MessageBoxType::IconError, 1, kHighestGroup);
        return std::nullopt;
    }
    // Group 2, unit 5 gives 0x2005; the top values 15 and 4095 give 0xFFFF, so the result always
    // fits 16 bits.
    return std::uint16_t((group << 12) | unit);
}

bool StoreIpAndPort(CCorvelMarqueeApp& app, const std::array<std::uint8_t, 4>& ip, std::uint32_t port)
{
    // An all-zero address is refused before the port is looked at.
    if (ip == std::array<std::uint8_t, 4>{0, 0, 0, 0}) {
        ShowMessage(IDS_ENTER_VALID_IP_ADDRESS, MessageBoxType::IconError);
        return false;
    }
    if (port < 1 || port > kHighestPort) {
        ShowMessage(IDS_PORT_NUMBER_OUT_OF_RANGE, MessageBoxType::IconError, 1, kHighestPort);
        return false;
    }
    // Compared with the stored values before they are overwritten; this function only ever sets
    // the flag, never clears it.
    if (ip != app.EthernetAddress() || port != app.EthernetPort())
        CSerialComm::m_bResetLantronixServer = true;
    app.SetEthernetAddress(ip);
    app.SetEthernetPort(port);
    return true;
}

bool MayChooseQZEther(bool projectHasQZEtherConfiguration)
{
    if (!projectHasQZEtherConfiguration)
        ShowMessage(IDS_ETHERNET_NOT_SUPPORTED, MessageBoxType::IconInformation);
    return projectHasQZEtherConfiguration;
}

}  // namespace connectionsettings
