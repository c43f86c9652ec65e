/*
 * Parses the joined tag database image of command 97 into its header counts and its entries, and
 * derives each index's type and width. Parse reads the counts from the header. It then asks a
 * CEntryReader for exactly as many entries per group as the header announces, in the fixed order
 * internal, PLC 1, PLC 2, expression. The reader crosses into the next packet by reading that
 * packet's entry-count byte once the current packet is used up. Parse succeeds only when the
 * reader stops at the image's last byte with no announced entry left untaken.
 */
#include "tools/vellix-sim/simtagdatabase.h"

#include <array>
#include <utility>

#include "drivers/api/littleendian.h"

namespace {

constexpr qsizetype kHeaderSize = 26;
// The first packet's entry count is the header's last byte, so entries start right after it at
// kHeaderSize.
constexpr qsizetype kFirstPacketEntriesOffset = 25;
constexpr qsizetype kEntryFixedBytes = 5;
// The smallest entry: its fixed bytes and an empty name's 0 byte.
constexpr qsizetype kSmallestEntry = kEntryFixedBytes + 1;

// Walks the entries, crossing from packet to packet by their entry counts.
class CEntryReader {
public:
    CEntryReader(const QByteArray& image, qsizetype at, int entriesInPacket)
        : m_image(image), m_at(at), m_entriesLeft(entriesInPacket)
    {
    }

    std::optional<SimTagEntry> Next(SimTagGroup group, int mapBytes)
    {
        // When a packet runs out, the next byte is taken as the following packet's entry count.
        // For example, after the first packet's 3 entries, a byte of 2 opens a packet of two more.
        // A count of 0 makes the loop read the next byte as a count too.
        while (m_entriesLeft == 0) {
            if (m_at >= m_image.size())
                return std::nullopt;
            m_entriesLeft = quint8(m_image[m_at++]);
        }
        if (m_image.size() - m_at < kEntryFixedBytes)
            return std::nullopt;
        SimTagEntry entry;
        entry.group = group;
        entry.index = U16At(m_image, m_at);
        entry.ioType = quint8(m_image[m_at + 2]);
        entry.dataType = quint8(m_image[m_at + 3]);
        entry.width = quint8(m_image[m_at + 4]);
        m_at += kEntryFixedBytes;
        // Only PLC tags carry map data, and its length is the header's map byte count for that
        // PLC. Internal tags carry none.
        if (group == SimTagGroup::Plc1 || group == SimTagGroup::Plc2) {
            if (m_image.size() - m_at < mapBytes)
                return std::nullopt;
            entry.mapData = m_image.mid(m_at, mapBytes);
            m_at += mapBytes;
        } else if (group == SimTagGroup::Expression) {
            // An expression's length is not stored in the entry. Read reports it through size, and
            // a failed read fails the whole parse.
            entry.expression = SimCompiledExpression::Read(m_image, m_at);
            if (!entry.expression)
                return std::nullopt;
            m_at += entry.expression->size;
        }
        // The name runs to the next 0 byte. Without one, the entry is cut short and is refused.
        const qsizetype nameEnd = m_image.indexOf('\0', m_at);
        if (nameEnd < 0)
            return std::nullopt;
        entry.name = m_image.mid(m_at, nameEnd - m_at);
        m_at = nameEnd + 1;
        --m_entriesLeft;
        return entry;
    }

    // Every entry the packets announce was taken and nothing follows them.
    bool AtEnd() const { return m_entriesLeft == 0 && m_at == m_image.size(); }
    qsizetype Remaining() const { return m_image.size() - m_at; }

private:
    const QByteArray& m_image;
    qsizetype m_at;
    int m_entriesLeft;
};

}  // namespace

std::optional<SimTagDatabase> SimTagDatabase::Parse(const QByteArray& image)
{
    SimTagDatabase database;
    // An empty image is a valid empty database with all counts zero. A non-empty one must hold the
    // whole header and start with 0.
    if (image.isEmpty())
        return database;
    if (image.size() < kHeaderSize || image[0] != 0)
        return std::nullopt;
    SimTagCounts& counts = database.counts;
    counts.highestIndex = U16At(image, 1);
    counts.internalTags = U16At(image, 3);
    counts.plc1Tags = U16At(image, 5);
    counts.plc1MapBytes = quint8(image[7]);
    counts.plc2Tags = U16At(image, 8);
    counts.plc2MapBytes = quint8(image[10]);
    // Bytes 13 to 24, the three LE32 sizes, are not read.
    counts.expressionTags = U16At(image, 11);

    const std::array<std::pair<SimTagGroup, int>, 4> groups = {{
        {SimTagGroup::Internal, counts.internalTags},
        {SimTagGroup::Plc1, counts.plc1Tags},
        {SimTagGroup::Plc2, counts.plc2Tags},
        {SimTagGroup::Expression, counts.expressionTags},
    }};
    CEntryReader reader(image, kHeaderSize, quint8(image[kFirstPacketEntriesOffset]));
    // Counts the data cannot hold reserve no more than the data allows.
    const qsizetype announced = qsizetype(counts.internalTags) + counts.plc1Tags + counts.plc2Tags +
                                counts.expressionTags;
    // The reservation is capped by what the bytes could hold. For example, a header announcing
    // 65535 tags with 60 bytes left reserves only 60 / 6 = 10 entries.
    database.entries.reserve(std::size_t(qMin(announced, reader.Remaining() / kSmallestEntry)));
    for (const auto& [group, count] : groups) {
        const int mapBytes = group == SimTagGroup::Plc1   ? counts.plc1MapBytes
                             : group == SimTagGroup::Plc2 ? counts.plc2MapBytes
                                                          : 0;
        // The header's counts decide how many entries each group takes. The packets' counts only
        // mark where count bytes sit, so the two must agree, or Next fails or AtEnd is false.
        for (int i = 0; i < count; ++i) {
            std::optional<SimTagEntry> entry = reader.Next(group, mapBytes);
            if (!entry)
                return std::nullopt;
            database.entries.push_back(std::move(*entry));
        }
    }
    // This refuses an image whose packets announce more entries than the header counts, or that
    // has bytes after the last entry.
    if (!reader.AtEnd())
        return std::nullopt;
    return database;
}

std::map<quint16, SimTagWidth> SimTagDatabase::Widths() const
{
    std::map<quint16, SimTagWidth> widths;
    for (const SimTagEntry& entry : entries)
        widths[entry.index] = {entry.dataType, entry.width};
    return widths;
}
