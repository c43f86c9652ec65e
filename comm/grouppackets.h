#pragma once

#include <QByteArray>
#include <optional>
#include <vector>

#include "project/marqueecomgroup.h"
#include "project/marqueegroups.h"

// The packets of commands 100 (write) and 101 (read) that carry the list of
// network marquees: byte 0 the packet number from 1, byte 1 the flags
// (1 first, 2 last), bytes 2..3 the total number of entries (BE16), byte 4
// the records in this packet, then the records.
namespace grouppackets {

inline constexpr int kPacketSize = 200;
inline constexpr int kHeaderSize = 5;
inline constexpr quint8 kFirstFlag = 1;
inline constexpr quint8 kLastFlag = 2;

// Every packet is kPacketSize bytes; a record goes to the next packet when
// it would not leave the packet under kPacketSize bytes. None when an entry
// cannot be written or a record cannot fit even an empty packet.
std::optional<std::vector<QByteArray>> Build(const CMarqueeGroups& groups);

struct Packet {
    quint8 number = 0;
    quint8 flags = 0;
    quint16 total = 0;
    std::vector<CMarqueeComGroup> entries;
};
// None when the bytes end early or a record is damaged.
std::optional<Packet> Parse(const QByteArray& bytes);

// Collects read packets until the announced total has come.
class Collector {
public:
    // false when the packet contradicts the ones before or brings nothing
    // while entries are still missing.
    bool Add(const Packet& packet);
    bool IsComplete() const { return m_started && m_groups.Count() >= m_total; }
    const CMarqueeGroups& Groups() const { return m_groups; }

private:
    bool m_started = false;
    int m_total = 0;
    CMarqueeGroups m_groups;
};

}  // namespace grouppackets
