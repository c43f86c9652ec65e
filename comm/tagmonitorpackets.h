#pragma once

#include <QByteArray>
#include <optional>
#include <span>
#include <vector>

#include "comm/monitoredtag.h"

// The packets of the tag monitor: the registration of command 85 and the
// value requests of command 56, and the reading of 56's reply.
namespace tagmonitorpackets {

// A packet may hold so much that its size, or its reply, stays within this.
inline constexpr int kPacketLimit = 250;
// Room kept free in a registration packet before a tag is added.
inline constexpr int kRegistrationRoom = 12;
// Room kept free after a value request's expected reply.
inline constexpr int kReplyRoom = 10;

// Byte 0 the number of tags, then LE16 index per tag; a new packet begins
// when the one so far plus kRegistrationRoom would pass kPacketLimit.
std::vector<QByteArray> BuildRegistration(std::span<const MonitoredTag> tags);
// The registration of no tag: ends monitoring on the marquee.
QByteArray EmptyRegistration();

struct ValueRequest {
    QByteArray packet;  // byte 0 the number of tags, then BE16 index per tag
    int expectedReply = 0;
    // The tags it asks for, as positions in the list it was built from.
    std::vector<std::size_t> positions;
};
// Closed before the expected reply plus kReplyRoom would pass kPacketLimit.
std::vector<ValueRequest> BuildValueRequests(std::span<const MonitoredTag> tags);

// The reply to one request, read from byte 1: BE16 index and the value
// (its type's width, or a string's characters up to a 0 byte) per tag. An
// index not among tags, or a value cut short, ends the reading: what came
// before it counts.
std::vector<MonitoredValue> ParseValueReply(const QByteArray& reply, std::span<const MonitoredTag> tags);

}  // namespace tagmonitorpackets
