#pragma once

#include <QDateTime>
#include <functional>
#include <span>
#include <vector>

#include "comm/monitoredtag.h"

class CCommInterface;

// One poll of the tag monitor over a connection: registers the tags with the
// marquee when the list changed (command 85), then asks for their values
// (command 56) and reads the replies.
class CTagMonitorPoller {
public:
    using Clock = std::function<QDateTime()>;

    explicit CTagMonitorPoller(CCommInterface& comm, Clock now = &QDateTime::currentDateTime);

    // False, leaving values as far as they came, when a command failed.
    bool Poll(std::span<const MonitoredTag> tags, bool changed, std::vector<MonitoredValue>& values);
    // The empty registration, when tags had been registered; true otherwise.
    bool EndRegistration();
    bool HasRegistered() const { return m_registered; }

private:
    bool Register(std::span<const MonitoredTag> tags);

    CCommInterface& m_comm;
    Clock m_now;
    bool m_registered = false;
    // The first poll always registers: the marquee may hold another list.
    bool m_firstPoll = true;
};
