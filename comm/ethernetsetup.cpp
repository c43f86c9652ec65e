/*
 * Drives the marquee's Ethernet commands through CCommInterface and wraps them in status texts,
 * message boxes and a timed wait. Status texts go to an optional sink, and the wait after a change
 * counts down kChangeSeconds with the replaceable second wait and the optional progress control.
 * Change is the multi-step path: check the addresses, send the setup text, wait, then for static
 * addressing read the settings back and compare them.
 */
#include "comm/ethernetsetup.h"

#include <algorithm>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/comminterface.h"

namespace {

constexpr quint8 kIdentification = 103;
constexpr quint8 kSecondIdentification = 119;
constexpr quint8 kStaticParametersOption = 1;

bool IsZero(const Ipv4& address)
{
    return std::all_of(address.begin(), address.end(), [](quint8 part) { return part == 0; });
}

}  // namespace

// Until SetStatusSink is called, Status does nothing.
CEthernetSetup::CEthernetSetup(CCorvelMarqueeApp& app, CCommInterface& comm, CTextProgressCtrl* progress)
    : m_app(app), m_comm(comm), m_progress(progress), m_secondWait(WaitOneSecondLettingEventsRun)
{
}

void CEthernetSetup::Status(const QString& text) const
{
    if (m_statusSink)
        m_statusSink(text);
}

std::optional<EthernetDetails> CEthernetSetup::Read()
{
    Status(QStringLiteral("Reading Marquee Ethernet Details..."));
    const std::optional<QByteArray> reply = m_comm.ReadIdentificationBytes(kIdentification);
    // None both when the read fails and when the reply is too short to decode.
    return reply ? EthernetDetails::FromIdentification(*reply) : std::nullopt;
}

std::optional<EthernetDetails> CEthernetSetup::ReadAddresses()
{
    Status(QStringLiteral("Reading Ethernet Details..."));
    const std::optional<QByteArray> reply = m_comm.ReadIdentificationBytes(kSecondIdentification);
    return reply ? EthernetDetails::FromSecondIdentification(*reply) : std::nullopt;
}

void CEthernetSetup::WaitForChange()
{
    Status(QStringLiteral("Changing Ethernet Settings..."));
    CountDownSeconds(kChangeSeconds, m_secondWait, m_progress);
}

bool CEthernetSetup::Change(bool dhcp, const Ipv4& ip, const Ipv4& mask, const Ipv4& gateway)
{
    // DHCP skips the check; static addressing needs all three addresses non-zero.
    if (!dhcp && (IsZero(ip) || IsZero(mask) || IsZero(gateway))) {
        ShowMessage(IDS_ENTER_VALID_IP_ADDRESS, MessageBoxType::Ok | MessageBoxType::IconError);
        return false;
    }
    Status(QStringLiteral("Setting Marquee Ethernet Details..."));
    if (!m_comm.WriteEthernetText(BuildEthernetSetupText(dhcp, ip, mask, gateway)))
        return false;
    WaitForChange();
    // DHCP addresses are not read back, so success here means only that the text was sent.
    if (dhcp) {
        ShowMessage(IDS_ETHERNET_DHCP_SET, MessageBoxType::Ok | MessageBoxType::IconInformation);
        return true;
    }
    if (m_app.GetCommMode() == CommMode::Serial)
        ShowMessage(IDS_EXIT_SETUP_MODE, MessageBoxType::Ok | MessageBoxType::IconInformation);
    Status(QStringLiteral("Reading Ethernet Details..."));
    const std::optional<QByteArray> reply = m_comm.ReadIdentificationBytes(kIdentification);
    const std::optional<EthernetDetails> now = reply ? EthernetDetails::FromIdentification(*reply) : std::nullopt;
    // Any difference fails: a reply that cannot be read or decoded, DHCP still on, or one address
    // unlike the one sent, such as a different mask.
    const bool configured = now && !now->dhcp && now->ip == ip && now->mask == mask && now->gateway == gateway;
    if (configured)
        ShowMessage(IDS_ETHERNET_SETTINGS_CONFIGURED, MessageBoxType::Ok | MessageBoxType::IconInformation);
    else
        ShowMessage(IDS_ERROR_CONFIGURING_ETHERNET, MessageBoxType::Ok | MessageBoxType::IconWarning);
    return configured;
}

bool CEthernetSetup::SendParameters(const Ipv4& ip, const Ipv4& mask, const Ipv4& gateway)
{
    // No zero-address check is made here, unlike Change.
    const bool sent = m_comm.WriteEthernetOption(kStaticParametersOption, BuildEthernetParameters(ip, mask, gateway));
    if (sent)
        ShowMessage(IDS_ETHERNET_PARAMETERS_SENT, MessageBoxType::Ok | MessageBoxType::IconInformation);
    else
        ShowMessage(IDS_ERROR_SENDING_ETHERNET_PARAMETERS, MessageBoxType::Ok | MessageBoxType::IconError);
    return sent;
}
