#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// A QZEther Modbus address "node:register": a configured node id (1..247) and
// a Modbus reference of 5 or 6 digits whose first digit is the area:
//   0xxxx coils (read/write), 1xxxx discrete inputs (read only),
//   3xxxx input registers (read only), 4xxxx holding registers (read/write);
// registers 1..9999 in 5 digits, 1..65536 in 6. A register may name one bit,
// "40001.3" (bit 0..15, areas 3 and 4 only).
// Canonical form: the node in plain decimal, the register in 5 digits when it
// is at most 9999, else in 6, e.g. "1:40001", "2:365536", "1:40001.3".
namespace qz {

enum class QzAddressError {
    None,
    Syntax,    // no ':', or characters outside the language
    Node,      // not 1..247 in plain decimal
    Register,  // not 5 or 6 digits, or the register number out of range
    Area,      // first digit not 0, 1, 3 or 4
    Bit,       // bit not 0..15 in plain decimal, or a bit of a coil or input
    TooLong,
};

struct QzParseResult;

class QzAddress {
public:
    static QzParseResult Parse(const QString& text);
    // None when a value is out of range.
    static std::optional<QzAddress> FromParts(int nodeId, int area, int offset, int bit);

    std::uint8_t NodeId() const { return m_nodeId; }
    std::uint8_t Area() const { return m_area; }
    // Register number minus one, 0..65535.
    std::uint16_t Offset() const { return m_offset; }
    // -1 for a whole register or coil.
    int Bit() const { return m_bit; }
    bool IsReadOnly() const { return m_area == 1 || m_area == 3; }
    QString Text() const;

private:
    std::uint8_t m_nodeId = 1;
    std::uint8_t m_area = 4;
    std::uint16_t m_offset = 0;
    int m_bit = -1;
};

struct QzParseResult {
    std::optional<QzAddress> address;
    QzAddressError error = QzAddressError::None;
};

}  // namespace qz
