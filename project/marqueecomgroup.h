#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "project/marqueecominfo.h"

// One entry of a project's list of network marquees: a single marquee with
// its address, or a named group of single marquees given by identifier.
// Messages name their destination by the identifier.
class CMarqueeComGroup {
public:
    // The member count of a record is one byte.
    static constexpr std::size_t kMaxMembers = 255;

    CMarqueeComGroup() = default;
    CMarqueeComGroup(const CMarqueeComGroup&) = default;
    CMarqueeComGroup(CMarqueeComGroup&&) = default;
    CMarqueeComGroup& operator=(const CMarqueeComGroup&) = default;
    CMarqueeComGroup& operator=(CMarqueeComGroup&&) = default;
    virtual ~CMarqueeComGroup() = default;
    bool operator==(const CMarqueeComGroup&) const = default;

    static CMarqueeComGroup Marquee(std::uint16_t identifier, const QString& name, const CMarqueeComInfo& address);
    static CMarqueeComGroup Group(std::uint16_t identifier, const QString& name, std::vector<std::uint16_t> members);

    bool IsGroup() const { return !members.empty(); }

    // The record the group file and the marquee share. None when it cannot
    // be written: more than 255 members, or a name with a 0 or with a
    // character outside Latin-1.
    std::optional<QByteArray> BuildRecord() const;
    // Fills the entry from the record at the start of bytes and gives the
    // number of bytes it took; false, the entry unchanged, when the bytes end
    // early or do not hold a record.
    bool ParseRecord(std::span<const std::uint8_t> bytes, std::size_t& used);

    QString name;
    std::vector<std::uint16_t> members;
    // Only for a single marquee.
    CMarqueeComInfo address;
    std::uint16_t identifier = 0;
};
