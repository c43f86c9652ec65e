#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "comm/ethernetdetails.h"
#include "comm/secondcountdown.h"

class CCommInterface;
class CCorvelMarqueeApp;
class CTextProgressCtrl;

// Reads and changes the Ethernet settings of a marquee with built-in
// Ethernet (commands 102, 103, 118, 119), with the steps' texts and boxes.
class CEthernetSetup {
public:
    using StatusSink = std::function<void(const QString&)>;
    static constexpr int kChangeSeconds = 15;

    CEthernetSetup(CCorvelMarqueeApp& app, CCommInterface& comm, CTextProgressCtrl* progress = nullptr);

    void SetStatusSink(StatusSink sink) { m_statusSink = std::move(sink); }
    void SetSecondWait(SecondWait wait) { m_secondWait = std::move(wait); }

    // Command 103: MAC, mode and addresses.
    std::optional<EthernetDetails> Read();
    // Command 119: the addresses only.
    std::optional<EthernetDetails> ReadAddresses();
    // Command 102, the wait, and the outcome box; with static addressing every
    // address must be non-zero, and the settings are read back to be checked.
    bool Change(bool dhcp, const Ipv4& ip, const Ipv4& mask, const Ipv4& gateway);
    // Command 118 with the static parameters, and the outcome box.
    bool SendParameters(const Ipv4& ip, const Ipv4& mask, const Ipv4& gateway);

private:
    void Status(const QString& text) const;
    void WaitForChange();

    CCorvelMarqueeApp& m_app;
    CCommInterface& m_comm;
    CTextProgressCtrl* m_progress;
    StatusSink m_statusSink;
    SecondWait m_secondWait;
};
