/*
 * Carries one connection through the tag monitor's cycles: Poll registers the list when told it
 * changed or on its first call, then reads each value request and stamps that reply's values with
 * one time.
 */
#include "comm/tagmonitorpoller.h"

#include <utility>

#include "comm/comminterface.h"
#include "comm/tagmonitorpackets.h"

CTagMonitorPoller::CTagMonitorPoller(CCommInterface& comm, Clock now) : m_comm(comm), m_now(std::move(now)) {}

bool CTagMonitorPoller::Register(std::span<const MonitoredTag> tags)
{
    const std::vector<QByteArray> packets = tags.empty() ? std::vector<QByteArray>{tagmonitorpackets::EmptyRegistration()}
                                                         : tagmonitorpackets::BuildRegistration(tags);
    for (const QByteArray& packet : packets) {
        if (!m_comm.MonitorRegisters(packet))
            return false;
    }
    // An empty list sends only the empty registration and leaves nothing for EndRegistration to
    // end.
    m_registered = !tags.empty();
    return true;
}

bool CTagMonitorPoller::Poll(std::span<const MonitoredTag> tags, bool changed, std::vector<MonitoredValue>& values)
{
    if ((changed || std::exchange(m_firstPoll, false)) && !Register(tags))
        return false;
    for (const tagmonitorpackets::ValueRequest& request : tagmonitorpackets::BuildValueRequests(tags)) {
        std::optional<QByteArray> reply = m_comm.ReadTagValues(request.packet);
        if (!reply)
            return false;
        const QDateTime readTime = m_now();
        // Bytes past the expected reply are cut before parsing, so they can never be read as
        // further tags.
        reply->truncate(request.expectedReply);
        for (MonitoredValue& value : tagmonitorpackets::ParseValueReply(*reply, tags)) {
            value.readTime = readTime;
            values.push_back(std::move(value));
        }
    }
    return true;
}

bool CTagMonitorPoller::EndRegistration()
{
    if (!m_registered)
        return true;
    // Cleared before sending, so a failed send is not retried by a later call.
    m_registered = false;
    return m_comm.MonitorRegisters(tagmonitorpackets::EmptyRegistration()).has_value();
}
