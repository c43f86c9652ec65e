#pragma once

#include <QString>
#include <array>
#include <cstdint>

// How one network marquee is reached: by its IP address, or by the group and
// unit number it answers to on the marquee network.
class CMarqueeComInfo {
public:
    static constexpr int kDefaultGroup = 1;
    static constexpr int kDefaultUnit = 1;
    static constexpr int kMaxGroup = 15;
    static constexpr int kMaxUnit = 4095;

    CMarqueeComInfo() = default;
    CMarqueeComInfo(const CMarqueeComInfo&) = default;
    CMarqueeComInfo(CMarqueeComInfo&&) = default;
    CMarqueeComInfo& operator=(const CMarqueeComInfo&) = default;
    CMarqueeComInfo& operator=(CMarqueeComInfo&&) = default;
    virtual ~CMarqueeComInfo() = default;
    bool operator==(const CMarqueeComInfo&) const = default;

    static CMarqueeComInfo ByGroupAndUnit(int group, int unit);
    static CMarqueeComInfo ByIp(std::array<std::uint8_t, 4> ipAddress);

    // "a.b.c.d" when reached by IP, else "group-unit".
    QString Text() const;
    // Group in the top 4 bits, unit in the low 12; out-of-range values are
    // cut to their bits, as the marquee would read them.
    std::uint16_t GroupUnitAddress() const;
    void SetGroupUnitAddress(std::uint16_t address);
    bool HasZeroIpAddress() const { return ipAddress == std::array<std::uint8_t, 4>{}; }

    bool byIp = false;
    // First byte first, as written "a.b.c.d".
    std::array<std::uint8_t, 4> ipAddress{};
    int group = kDefaultGroup;
    int unit = kDefaultUnit;
};
