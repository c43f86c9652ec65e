/*
 * Builds the packets the poller sends and reads its value replies. Each packet opens with a count
 * byte raised by one per tag, and both builders start a new packet when the size would pass
 * kPacketLimit.
 */
#include "comm/tagmonitorpackets.h"

#include <algorithm>

#include "drivers/api/littleendian.h"
#include "platform/bigendian.h"

namespace tagmonitorpackets {

std::vector<QByteArray> BuildRegistration(std::span<const MonitoredTag> tags)
{
    std::vector<QByteArray> packets;
    QByteArray packet(1, '\0');
    for (const MonitoredTag& tag : tags) {
        // With 119 tags the packet is 239 bytes and 239 + 12 passes 250, so the 120th tag starts a
        // new packet.
        if (packet.size() + kRegistrationRoom > kPacketLimit) {
            packets.push_back(packet);
            packet = QByteArray(1, '\0');
        }
        AppendU16(packet, tag.index);
        packet[0] = char(quint8(packet[0]) + 1);
    }
    // No tags give no packets; the poller sends EmptyRegistration itself for that case.
    if (quint8(packet[0]) > 0)
        packets.push_back(packet);
    return packets;
}

QByteArray EmptyRegistration()
{
    return QByteArray(1, '\0');
}

std::vector<ValueRequest> BuildValueRequests(std::span<const MonitoredTag> tags)
{
    std::vector<ValueRequest> requests;
    // The expected reply starts at 1, counting byte 0 of the reply, which ParseValueReply skips.
    ValueRequest request{QByteArray(1, '\0'), 1, {}};
    for (std::size_t position = 0; position < tags.size(); ++position) {
        const MonitoredTag& tag = tags[position];
        // The positions check lets the first tag into an empty request even when its reply alone
        // would pass the limit, so no request goes out empty.
        if (!request.positions.empty() && request.expectedReply + tag.ReplyBytes() + kReplyRoom > kPacketLimit) {
            requests.push_back(request);
            request = ValueRequest{QByteArray(1, '\0'), 1, {}};
        }
        AppendBE16(request.packet, tag.index);
        request.packet[0] = char(quint8(request.packet[0]) + 1);
        request.expectedReply += tag.ReplyBytes();
        request.positions.push_back(position);
    }
    if (!request.positions.empty())
        requests.push_back(request);
    return requests;
}

std::vector<MonitoredValue> ParseValueReply(const QByteArray& reply, std::span<const MonitoredTag> tags)
{
    std::vector<MonitoredValue> values;
    qsizetype at = 1;
    while (at + 2 <= reply.size()) {
        const quint16 index = BE16At(reply, at);
        at += 2;
        // Tags are matched by index, not order, so with duplicate indices the first listed tag
        // decides the value's type.
        const auto tag = std::find_if(tags.begin(), tags.end(), [index](const MonitoredTag& t) { return t.index == index; });
        if (tag == tags.end())
            break;
        QByteArray value;
        if (tag->IsString()) {
            const qsizetype end = reply.indexOf('\0', at);
            if (end < 0)
                break;
            value = reply.mid(at, end - at);
            at = end + 1;
        } else {
            const int width = tag->ValueWidth();
            if (at + width > reply.size())
                break;
            value = reply.mid(at, width);
            at += width;
        }
        values.push_back(MonitoredValue{index, value, {}});
    }
    return values;
}

}  // namespace tagmonitorpackets
