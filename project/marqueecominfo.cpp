/*
 * Describes how to reach one network marquee, either by a four-byte IP address or by a group and
 * unit number. Text and GroupUnitAddress turn that into a display string or a packed 16-bit word,
 * and SetGroupUnitAddress unpacks the word again.
 */
#include "project/marqueecominfo.h"

CMarqueeComInfo CMarqueeComInfo::ByGroupAndUnit(int group, int unit)
{
    CMarqueeComInfo info;
    info.group = group;
    info.unit = unit;
    return info;
}

CMarqueeComInfo CMarqueeComInfo::ByIp(std::array<std::uint8_t, 4> ipAddress)
{
    CMarqueeComInfo info;
    info.byIp = true;
    info.ipAddress = ipAddress;
    return info;
}

QString CMarqueeComInfo::Text() const
{
    if (byIp)
        return QStringLiteral("%1.%2.%3.%4").arg(ipAddress[0]).arg(ipAddress[1]).arg(ipAddress[2]).arg(ipAddress[3]);
    return QStringLiteral("%1-%2").arg(group).arg(unit);
}

std::uint16_t CMarqueeComInfo::GroupUnitAddress() const
{
    // Group 2, unit 5 gives 0x2005; group 17 keeps only 17 & 15 = 1, giving 0x1005.
    return std::uint16_t((unsigned(group) & 15u) << 12 | (unsigned(unit) & 4095u));
}

void CMarqueeComInfo::SetGroupUnitAddress(std::uint16_t address)
{
    group = address >> 12;
    unit = address & 4095;
}
