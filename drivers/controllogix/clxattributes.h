#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The PLCs a ControlLogix project talks to, kept in its attribute file (frame
// and header as vxdriver::AtrFile: identifiers 0x01/0x20, version 1, stem
// "CLXENIP"). Body, all the marquee needs to open the connections:
//   [0]  PLC count n, 1..255
//   then n records of 8 bytes, in the order they were added:
//   [0]  station identifier 1..255, unique in the file
//   [1..4] IPv4 address, first octet first
//   [5]  backplane slot of the controller, 0..16
//   [6..7] requested packet interval in ms, little endian, 1..65535
// Text form, one PLC per line or ';'-separated: "id=a.b.c.d/slot[@rpi]",
// e.g. "1=192.168.1.10/0;2=10.0.0.5/3@50".
namespace clx {

struct ClxPlc {
    std::uint8_t stationId = 1;
    std::array<std::uint8_t, 4> ipv4{192, 168, 1, 10};
    std::uint8_t slot = 0;
    std::uint16_t rpiMs = 100;

    bool operator==(const ClxPlc&) const = default;
};

class ClxAttributes {
public:
    static constexpr int kRecordSize = 8;
    static constexpr int kMaxSlot = 16;

    // One PLC: station 1 at 192.168.1.10, slot 0, 100 ms.
    static ClxAttributes Defaults();

    // False, leaving the list as it was, when the station is taken or a value is out of range.
    bool Add(const ClxPlc& plc);
    const std::vector<ClxPlc>& Plcs() const { return m_plcs; }
    bool Contains(int stationId) const;

    QByteArray Body() const;
    static std::optional<ClxAttributes> FromBody(const QByteArray& body);
    QString ToText() const;
    static std::optional<ClxAttributes> FromText(const QString& text);

    // Whole attribute files; Read refuses files of other drivers.
    bool Write(const QString& atrPath) const;
    static std::optional<ClxAttributes> Read(const QString& atrPath);

private:
    std::vector<ClxPlc> m_plcs;
};

}  // namespace clx
