#include "tags/tagimage.h"

#include "base/showmessage.h"
#include "drivers/api/littleendian.h"
#include "tags/plcdriverhost.h"
#include "tags/tagfile.h"

namespace {

// Bytes of an entry besides its name and extra bytes: index, IO type, data
// type, width and the name's 0 byte.
constexpr int kEntryFixedBytes = 6;
constexpr int kCountOffset = 25;
constexpr int kValueBytesOffset = 17;
constexpr int kInitialValueEntryFixedBytes = 3;

// What follows the fixed fields of an entry.
QByteArray ExtraBytesOf(const CTagList& tag, CPlcDriverHost& drivers)
{
    if (tag.IsPlcTag())
        return CTagFile::FittedMapData(tag, drivers);
    if (tag.tagType == TAG_TYPE_EXPRESSION)
        return tag.compiledExpression;
    return {};
}

}  // namespace

std::optional<std::vector<QByteArray>> CTagImage::BuildTagDatabasePackets(const CTagDatabase& database,
                                                                          CPlcDriverHost& drivers)
{
    const CTagFile::TagGroups groups = CTagFile::GroupsInFileOrder(database, drivers);
    std::vector<QByteArray> packets;
    if (groups[0].empty() && groups[1].empty() && groups[2].empty() && groups[3].empty())
        return packets;

    std::uint32_t compiledBytes = 0;
    std::uint32_t nameBytes = 0;
    for (const auto& group : groups) {
        for (const CTagList& tag : group) {
            if (tag.tagType == TAG_TYPE_EXPRESSION)
                compiledBytes += std::uint32_t(tag.compiledExpression.size());
            nameBytes += std::uint32_t(tag.name.toLatin1().size() + 1);
        }
    }

    QByteArray packet;
    AppendU8(packet, 0);
    AppendU16(packet, database.HighestTagIndex());
    AppendU16(packet, unsigned(groups[0].size()));
    AppendU16(packet, unsigned(groups[1].size()));
    AppendU8(packet, unsigned(CTagFile::MapBytesOf(1, drivers)));
    AppendU16(packet, unsigned(groups[2].size()));
    AppendU8(packet, unsigned(CTagFile::MapBytesOf(2, drivers)));
    AppendU16(packet, unsigned(groups[3].size()));
    AppendU32(packet, compiledBytes);
    AppendU32(packet, 0);  // value bytes, known once every entry is placed
    AppendU32(packet, nameBytes);
    AppendU8(packet, 0);

    qsizetype countOffset = kCountOffset;
    unsigned entries = 0;
    std::uint32_t valueBytes = 0;
    int lastWidth = 0;
    // The width of the last entry of the first packet, counted once more in
    // the header's value bytes when the image needs more than one packet.
    std::optional<int> widthBeforeFirstCut;

    for (const auto& group : groups) {
        for (const CTagList& tag : group) {
            const int width = tag.ValueWidth();
            if (width <= 0 || width > 0xFF) {
                ShowMessage(IDS_ERR_T08_UNABLE_TO_GET_DATATYPE, MessageBoxType::IconError);
                return std::nullopt;
            }
            const QByteArray name = tag.name.toLatin1();
            const QByteArray extra = ExtraBytesOf(tag, drivers);
            // An entry too large for any packet still travels, alone.
            if (entries > 0 && name.size() + extra.size() + packet.size() + kEntryFixedBytes >= kPacketLimit) {
                packet[countOffset] = char(entries);
                packets.push_back(packet);
                if (!widthBeforeFirstCut)
                    widthBeforeFirstCut = lastWidth;
                packet = QByteArray(1, '\0');
                countOffset = 0;
                entries = 0;
            }
            AppendU16(packet, tag.index);
            AppendU8(packet, tag.ioType);
            AppendU8(packet, tag.dataType);
            AppendU8(packet, unsigned(width));
            packet.append(extra);
            packet.append(name);
            packet.append('\0');
            ++entries;
            valueBytes += std::uint32_t(width);
            lastWidth = width;
        }
    }
    packet[countOffset] = char(entries);
    packets.push_back(packet);

    PutU32(packets.front(), kValueBytesOffset, valueBytes + std::uint32_t(widthBeforeFirstCut.value_or(0)));
    return packets;
}

void CTagImage::BuildInitialValueEntry(const CTagList& tag, QByteArray& buffer)
{
    AppendU16(buffer, tag.index);
    AppendU8(buffer, tag.retentive ? 1 : 0);
    buffer.append(tag.InitialValueBytes());
}

QByteArray CTagImage::BuildInitialValuesImage(const CTagDatabase& database)
{
    QByteArray block(2, '\0');
    for (const CTagList& tag : database.Tags()) {
        if (!tag.hasInitialValue)
            continue;
        // Filling stops at the first entry that would take the block past the
        // marquee's limit, so the length always fits its 16 bits.
        const qsizetype entrySize = kInitialValueEntryFixedBytes + tag.InitialValueBytes().size();
        if (block.size() + entrySize > kMaxInitialValuesBytes)
            break;
        BuildInitialValueEntry(tag, block);
    }
    if (block.size() <= 2)
        return {};
    block[0] = char(block.size() & 0xFF);
    block[1] = char((block.size() >> 8) & 0xFF);
    return block;
}
