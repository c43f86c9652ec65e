/*
 * Splits a file into fixed-size packets, each with a sequence number, first/last flags and its
 * data count, zero-padded to kPacketSize.
 */
#include "comm/filepackets.h"

#include <algorithm>

namespace filepackets {

std::vector<QByteArray> Build(const QByteArray& file)
{
    std::vector<QByteArray> packets;
    qsizetype offset = 0;
    // As a do-while, an empty file still yields one packet, count 0, flagged first and last.
    do {
        const qsizetype count = std::min<qsizetype>(kDataSize, file.size() - offset);
        QByteArray packet(kPacketSize, '\0');
        packet[0] = char((packets.size() + 1) & 0xFF);
        char flags = packets.empty() ? kFirstFlag : 0;
        if (offset + count >= file.size())
            flags = char(flags | kLastFlag);
        packet[1] = flags;
        packet[2] = char(count);
        std::copy_n(file.constData() + offset, count, packet.data() + kHeaderSize);
        packets.push_back(packet);
        offset += count;
    } while (offset < file.size());
    return packets;
}

}  // namespace filepackets
