// The list of network marquees and groups on the marquee.
#include "comm/comminterface.h"
#include "comm/grouppackets.h"
#include "project/marqueegroups.h"

namespace {

constexpr quint8 kWriteGroups = 100;
constexpr quint8 kReadGroups = 101;
constexpr quint32 kGroupPacketCapacity = 240;
// Packet numbers are one byte; a list needing more packets cannot be read.
constexpr int kMaxPackets = 255;

}  // namespace

// Nothing is sent when grouppackets::Build returns no packets. Packets go out in order, and the
// first failed one ends the write; packets already sent are not taken back.
bool CCommInterface::WriteGroups(const CMarqueeGroups& groups)
{
    const std::optional<std::vector<QByteArray>> packets = grouppackets::Build(groups);
    if (!packets)
        return false;
    for (const QByteArray& packet : *packets) {
        if (!Exchange(kWriteGroups, packet))
            return false;
    }
    return true;
}

std::optional<CMarqueeGroups> CCommInterface::ReadGroups()
{
    grouppackets::Collector collector;
    // Packets are asked for by number, 1, 2, 3 and so on, until the collector reports the list
    // complete or packet 255 has been asked for.
    for (int number = 1; number <= kMaxPackets && !collector.IsComplete(); ++number) {
        QByteArray request;
        request.append(char(number));
        // The second request byte is 1 only in the first request and 0 in every later one.
        request.append(char(number == 1 ? 1 : 0));
        QByteArray reply;
        if (!Exchange(kReadGroups, request, kGroupPacketCapacity, &reply))
            return std::nullopt;
        const std::optional<grouppackets::Packet> packet = grouppackets::Parse(reply);
        // A reply that does not parse, or that the collector refuses, ends the read with nothing
        // rather than a partial list.
        if (!packet || !collector.Add(*packet))
            return std::nullopt;
    }
    // Asking for 255 packets without completing the list also yields nothing.
    if (!collector.IsComplete())
        return std::nullopt;
    return collector.Groups();
}
