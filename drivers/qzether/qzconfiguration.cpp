/*
 * Holds the card's node list and converts it to and from the node table and the configuration
 * file. Add keeps nodes valid and ids unique. NodeTable and FromNodeTable write and read the
 * counted 8-byte records, and the file forms put the magic and version before the table. Reading
 * rebuilds the list through Add, so a table with a bad or repeated node is refused whole.
 */
#include "qzether/qzconfiguration.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace qz {

namespace {

const QByteArray kMagic("QZCF");
constexpr int kFileHeaderSize = 5;  // magic and version, before the node table
// No valid file comes near this; larger ones are not read at all.
constexpr qint64 kMaxFileSize = kFileHeaderSize + 1 + QzNode::kMaxId * QzConfiguration::kRecordSize;

}  // namespace

QzConfiguration QzConfiguration::Defaults()
{
    QzConfiguration configuration;
    configuration.Add(QzNode{});
    return configuration;
}

bool QzConfiguration::Add(const QzNode& node)
{
    if (!node.IsValid() || Find(node.nodeId) != nullptr)
        return false;
    m_nodes.push_back(node);
    return true;
}

const QzNode* QzConfiguration::Find(int nodeId) const
{
    const auto found =
        std::find_if(m_nodes.begin(), m_nodes.end(), [nodeId](const QzNode& node) { return node.nodeId == nodeId; });
    return found == m_nodes.end() ? nullptr : &*found;
}

QByteArray QzConfiguration::NodeTable() const
{
    // The count byte leads the records. Each record is the id, four octets, the port's low byte
    // then high byte, and the unit.
    QByteArray table(1, char(m_nodes.size()));
    for (const QzNode& node : m_nodes) {
        table.append(char(node.nodeId));
        for (const std::uint8_t octet : node.ipv4)
            table.append(char(octet));
        table.append(char(node.port & 0xFF));
        table.append(char(node.port >> 8));
        table.append(char(node.unitId));
    }
    return table;
}

std::optional<QzConfiguration> QzConfiguration::FromNodeTable(const QByteArray& table)
{
    if (table.isEmpty())
        return std::nullopt;
    const int count = std::uint8_t(table[0]);
    // The size must match the count exactly: 2 nodes need 1 + 2 × 8 = 17 bytes, so one byte too
    // many or too few refuses the table.
    if (count == 0 || table.size() != 1 + qsizetype(count) * kRecordSize)
        return std::nullopt;
    QzConfiguration configuration;
    for (int i = 0; i < count; ++i) {
        const auto at = [&](int offset) { return std::uint8_t(table[1 + i * kRecordSize + offset]); };
        // The port bytes are little endian, so 0xF6 then 0x01 give 502.
        const QzNode node{at(0), {at(1), at(2), at(3), at(4)}, std::uint16_t(at(5) | (at(6) << 8)), at(7)};
        // A record that Add refuses, because it is invalid or its id repeats, refuses the whole
        // table.
        if (!configuration.Add(node))
            return std::nullopt;
    }
    return configuration;
}

QByteArray QzConfiguration::FileBytes() const
{
    return kMagic + char(kVersion) + NodeTable();
}

std::optional<QzConfiguration> QzConfiguration::FromFileBytes(const QByteArray& bytes)
{
    // Bytes 0-3 must be the magic and byte 4 the version; the rest must be a node table.
    if (bytes.size() < kFileHeaderSize || !bytes.startsWith(kMagic) || std::uint8_t(bytes[4]) != kVersion)
        return std::nullopt;
    return FromNodeTable(bytes.mid(kFileHeaderSize));
}

bool QzConfiguration::Write(const QString& path) const
{
    if (m_nodes.empty())
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(FileBytes());
    return out.commit();
}

std::optional<QzConfiguration> QzConfiguration::Read(const QString& path)
{
    QFile in(path);
    // A file larger than 1982 bytes, the size of a 247-node file (5 + 1 + 247 × 8), is refused
    // before reading.
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxFileSize)
        return std::nullopt;
    return FromFileBytes(in.read(kMaxFileSize + 1));
}

}  // namespace qz
