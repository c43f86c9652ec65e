#pragma once

#include <QString>
#include <array>
#include <cstdint>

// One Modbus TCP server reached through the QZEther card.
namespace qz {

struct QzNode {
    static constexpr int kMinId = 1;
    static constexpr int kMaxId = 247;

    std::uint8_t nodeId = 1;
    std::array<std::uint8_t, 4> ipv4{192, 168, 1, 20};
    std::uint16_t port = 502;
    std::uint8_t unitId = 1;

    bool operator==(const QzNode&) const = default;

    // Node id 1..247 and a port other than 0.
    bool IsValid() const;
    QString Ipv4Text() const;
};

}  // namespace qz
