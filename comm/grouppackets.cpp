/*
 * Builds and reads the packets that carry the network marquee list. Build writes each group's
 * record into fixed 200-byte packets behind a 5-byte header. It sets the first and last flags only
 * once the packet count is known. Parse reads one packet's header and its counted records.
 * Collector adds parsed packets until the announced total is reached.
 */
#include "comm/grouppackets.h"

#include <span>

namespace grouppackets {

namespace {

QByteArray NewPacket(int number, quint16 total)
{
    // Flags (byte 1) and the record count (byte 4) start at zero, and Close and Build fill them in
    // later. The packet number keeps only its low 8 bits, so packet 257 is sent as 1.
    QByteArray packet(kHeaderSize, '\0');
    packet[0] = char(number & 0xFF);
    packet[2] = char(total >> 8);
    packet[3] = char(total & 0xFF);
    return packet;
}

void Close(QByteArray& packet, int records)
{
    packet[4] = char(records);
    // Pads with zeros to exactly kPacketSize.
    packet.append(QByteArray(kPacketSize - packet.size(), '\0'));
}

}  // namespace

std::optional<std::vector<QByteArray>> Build(const CMarqueeGroups& groups)
{
    // The total travels as a big-endian 16-bit value, so more than 65535 entries cannot be sent.
    if (groups.Count() > 0xFFFF)
        return std::nullopt;
    const auto total = quint16(groups.Count());
    std::vector<QByteArray> packets;
    QByteArray packet = NewPacket(1, total);
    int records = 0;
    for (const CMarqueeComGroup& entry : groups.Entries()) {
        const std::optional<QByteArray> record = entry.BuildRecord();
        // A record of 195 bytes or more could never fit even an empty packet, so the whole build
        // fails.
        if (!record || kHeaderSize + record->size() >= kPacketSize)
            return std::nullopt;
        // Example: a 150-byte packet and a 50-byte record reach 200, so the packet is closed. The
        // record count byte also caps a packet at 255 records.
        if (packet.size() + record->size() >= kPacketSize || records == 0xFF) {
            Close(packet, records);
            packets.push_back(packet);
            packet = NewPacket(int(packets.size()) + 1, total);
            records = 0;
        }
        packet.append(*record);
        ++records;
    }
    // The last packet is always pushed. With no groups this gives one packet of 0 records, flagged
    // both first and last (3).
    Close(packet, records);
    packets.push_back(packet);
    packets.front()[1] = char(packets.front()[1] | kFirstFlag);
    packets.back()[1] = char(packets.back()[1] | kLastFlag);
    return packets;
}

std::optional<Packet> Parse(const QByteArray& bytes)
{
    if (bytes.size() < kHeaderSize)
        return std::nullopt;
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                             std::size_t(bytes.size()));
    Packet packet;
    packet.number = data[0];
    packet.flags = data[1];
    packet.total = quint16(data[2] << 8 | data[3]);
    // Reads only the counted records, and the zero padding after them is ignored.
    const int count = data[4];
    std::size_t position = kHeaderSize;
    for (int i = 0; i < count; ++i) {
        CMarqueeComGroup entry;
        std::size_t used = 0;
        if (!entry.ParseRecord(data.subspan(position), used))
            return std::nullopt;
        position += used;
        packet.entries.push_back(std::move(entry));
    }
    return packet;
}

bool Collector::Add(const Packet& packet)
{
    // The first packet fixes the total, and later packets must repeat it. Packet numbers and flags
    // are not checked.
    if (!m_started) {
        m_started = true;
        m_total = packet.total;
    } else if (packet.total != m_total) {
        return false;
    }
    if (packet.entries.empty() && !IsComplete())
        return false;
    // Rejects a packet that would push the count past the announced total.
    if (m_groups.Count() + int(packet.entries.size()) > m_total)
        return false;
    for (const CMarqueeComGroup& entry : packet.entries)
        m_groups.Append(entry);
    return true;
}

}  // namespace grouppackets
