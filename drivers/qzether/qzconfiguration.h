#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "qzether/qznode.h"

// The QZEther card's node table and its configuration file ("Temp.cfg"):
//   [0..3] "QZCF"
//   [4]    format version, 1
//   [5..]  the node table:
//     [0]  node count n, 1..247
//     then n records of 8 bytes:
//     [0]    node id 1..247, unique
//     [1..4] IPv4 address, first octet first
//     [5..6] TCP port, little endian, 1..65535
//     [7]    Modbus unit id 0..255
// The file is exactly 6 + 8n bytes. The attribute file body is the node table alone.
namespace qz {

class QzConfiguration {
public:
    static constexpr int kRecordSize = 8;
    static constexpr std::uint8_t kVersion = 1;

    // One node: id 1 at 192.168.1.20, port 502, unit 1.
    static QzConfiguration Defaults();

    // False, leaving the table as it was, for an invalid node or a taken id.
    bool Add(const QzNode& node);
    const std::vector<QzNode>& Nodes() const { return m_nodes; }
    const QzNode* Find(int nodeId) const;

    QByteArray NodeTable() const;
    static std::optional<QzConfiguration> FromNodeTable(const QByteArray& table);
    QByteArray FileBytes() const;
    static std::optional<QzConfiguration> FromFileBytes(const QByteArray& bytes);

    // The whole file or nothing; an empty table is not written.
    bool Write(const QString& path) const;
    static std::optional<QzConfiguration> Read(const QString& path);

private:
    std::vector<QzNode> m_nodes;
};

}  // namespace qz
