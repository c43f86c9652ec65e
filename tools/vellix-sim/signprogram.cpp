/*
 * Decodes the raw records of a SimProgram into what the virtual sign runs: project attributes,
 * ordinary and power-up messages split by identifier, the tag database and the network group
 * entries. A record that does not decode is dropped instead of failing the whole program.
 */
#include "tools/vellix-sim/signprogram.h"

#include <span>

namespace {

constexpr qsizetype kRecordLengthBytes = 3;
constexpr qsizetype kRevisionOffset = 5;
constexpr quint16 kFirstPowerUpIdentifier = kPowerUpNumberOffset + 1;
// Group packets: number, flags, BE16 total, records in the packet, records.
constexpr qsizetype kGroupPacketHeader = 5;

std::optional<SignMessage> DecodeMessage(quint16 identifier, const QByteArray& record)
{
    // The first kRecordLengthBytes bytes are skipped before parsing, so a record no longer than
    // that has no body.
    if (record.size() <= kRecordLengthBytes)
        return std::nullopt;
    SignMessage decoded;
    decoded.identifier = identifier;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(record.constData()) + kRecordLengthBytes,
                                              std::size_t(record.size() - kRecordLengthBytes));
    if (!decoded.message.ParseRecord(bytes))
        return std::nullopt;
    // A record too short to reach kRevisionOffset counts as not network addressed.
    decoded.networkAddressed = record.size() > kRevisionOffset && record[kRevisionOffset] == 1;
    return decoded;
}

std::vector<CMarqueeComGroup> DecodeGroups(const std::map<int, QByteArray>& packets)
{
    std::vector<CMarqueeComGroup> entries;
    // Packets are read in ascending packet number, the order the map keeps.
    for (const auto& [number, packet] : packets) {
        if (packet.size() < kGroupPacketHeader)
            continue;
        // The header's last byte gives the record count. Each parsed record advances past the
        // bytes it used, and the first failure ends the packet but keeps the records before it.
        const int count = quint8(packet[kGroupPacketHeader - 1]);
        std::span<const std::uint8_t> rest(reinterpret_cast<const std::uint8_t*>(packet.constData()) + kGroupPacketHeader,
                                           std::size_t(packet.size() - kGroupPacketHeader));
        for (int i = 0; i < count; ++i) {
            CMarqueeComGroup entry;
            std::size_t used = 0;
            if (!entry.ParseRecord(rest, used))
                break;
            entries.push_back(std::move(entry));
            rest = rest.subspan(used);
        }
    }
    return entries;
}

}  // namespace

SignProgram SignProgram::Decode(const SimProgram& program)
{
    SignProgram decoded;
    const QByteArray& attributes = program.projectAttributes;
    const bool extended = attributes.size() > 2 && attributes[2] > 1;
    // Defaults go in first, so a missing attributes record still leaves defined values.
    decoded.attributes.SetDefaults(false);
    if (!attributes.isEmpty())
        decoded.attributes.ParseRecord(attributes, extended);
    for (const auto& [identifier, record] : program.messages) {
        std::optional<SignMessage> message = DecodeMessage(identifier, record);
        if (!message)
            continue;
        if (identifier >= kFirstPowerUpIdentifier)
            decoded.powerUpMessages.push_back(std::move(*message));
        else
            decoded.messages.push_back(std::move(*message));
    }
    // A tag database that does not parse becomes an empty one.
    decoded.tags = SimTagDatabase::Parse(program.tagDatabase).value_or(SimTagDatabase{});
    decoded.networkEntries = DecodeGroups(program.networkGroupPackets);
    return decoded;
}

const SimTagEntry* SignProgram::FindTag(quint16 index) const
{
    // Later entries of the same index win, as for the widths.
    for (auto entry = tags.entries.rbegin(); entry != tags.entries.rend(); ++entry)
        if (entry->index == index)
            return &*entry;
    return nullptr;
}

const SimTagEntry* SignProgram::FindTagByName(const QByteArray& name) const
{
    // Compares as Latin-1 text without regard to case and returns the first match.
    for (const SimTagEntry& entry : tags.entries)
        if (QString::fromLatin1(entry.name).compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}
