/*
 * Converts entries of the network marquee list to and from one record form: a big-endian 16-bit
 * identifier, a zero-terminated Latin-1 name, a kind byte, then either a member count with
 * big-endian member identifiers or an IP flag, a big-endian group and unit address and the IP
 * bytes. CRecordReader walks the bytes with a bounds check on every read, and ParseRecord fills a
 * separate entry that replaces this one only when the whole record has been read.
 */
#include "project/marqueecomgroup.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kKindMarquee = 0;
constexpr std::uint8_t kKindGroup = 1;

// Identifiers and addresses go most significant byte first in these records,
// unlike the rest of the project files.
void AppendBE16(QByteArray& out, unsigned value)
{
    // Example: 0x1234 is appended as 0x12, then 0x34.
    out.append(char((value >> 8) & 0xFFu));
    out.append(char(value & 0xFFu));
}

class CRecordReader {
public:
    explicit CRecordReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t Position() const { return m_position; }
    bool U8(std::uint8_t& value)
    {
        // Every advance is checked first, so the position never passes the size and this unsigned
        // difference cannot wrap.
        if (m_bytes.size() - m_position < 1)
            return false;
        value = m_bytes[m_position++];
        return true;
    }
    bool BE16(std::uint16_t& value)
    {
        if (m_bytes.size() - m_position < 2)
            return false;
        // Example: bytes 0x01, 0x02 read as 0x0102, that is 258.
        value = std::uint16_t(m_bytes[m_position] << 8 | m_bytes[m_position + 1]);
        m_position += 2;
        return true;
    }
    bool Text(QString& text)
    {
        const auto rest = m_bytes.subspan(m_position);
        const auto end = std::find(rest.begin(), rest.end(), std::uint8_t(0));
        // Without a terminating zero the name, and so the record, is incomplete.
        if (end == rest.end())
            return false;
        const std::size_t length = std::size_t(end - rest.begin());
        text = QString::fromLatin1(reinterpret_cast<const char*>(rest.data()), qsizetype(length));
        // The extra 1 steps over the terminating zero.
        m_position += length + 1;
        return true;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

}  // namespace

CMarqueeComGroup CMarqueeComGroup::Marquee(std::uint16_t identifier, const QString& name, const CMarqueeComInfo& address)
{
    CMarqueeComGroup entry;
    entry.identifier = identifier;
    entry.name = name;
    entry.address = address;
    return entry;
}

CMarqueeComGroup CMarqueeComGroup::Group(std::uint16_t identifier, const QString& name,
                                         std::vector<std::uint16_t> members)
{
    CMarqueeComGroup entry;
    entry.identifier = identifier;
    entry.name = name;
    entry.members = std::move(members);
    return entry;
}

std::optional<QByteArray> CMarqueeComGroup::BuildRecord() const
{
    // A 0 inside the name would end it early when read back, and the count must fit its one byte.
    if (members.size() > kMaxMembers || name.contains(QChar(0)))
        return std::nullopt;
    // toLatin1 would change such characters, so the name is refused instead of written altered.
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() > 0xFF; }))
        return std::nullopt;

    QByteArray record;
    AppendBE16(record, identifier);
    record.append(name.toLatin1());
    record.append('\0');
    // An entry with members is written as a group; one with none is written as a marquee with its
    // address.
    if (IsGroup()) {
        record.append(char(kKindGroup));
        record.append(char(members.size()));
        for (const std::uint16_t member : members)
            AppendBE16(record, member);
    } else {
        record.append(char(kKindMarquee));
        record.append(char(address.byIp ? 1 : 0));
        AppendBE16(record, address.GroupUnitAddress());
        // Each byte of ipAddress is written in order; ParseRecord reads back the same number.
        for (const std::uint8_t byte : address.ipAddress)
            record.append(char(byte));
    }
    return record;
}

bool CMarqueeComGroup::ParseRecord(std::span<const std::uint8_t> bytes, std::size_t& used)
{
    CRecordReader reader(bytes);
    CMarqueeComGroup read;
    std::uint8_t kind = 0;
    // Fields are read in the order BuildRecord writes them; any short read fails the whole record.
    if (!reader.BE16(read.identifier) || !reader.Text(read.name) || !reader.U8(kind))
        return false;
    if (kind == kKindGroup) {
        std::uint8_t count = 0;
        // A group without members could not be told from a single marquee.
        if (!reader.U8(count) || count == 0)
            return false;
        read.members.resize(count);
        for (std::uint16_t& member : read.members)
            if (!reader.BE16(member))
                return false;
    } else if (kind == kKindMarquee) {
        std::uint8_t byIp = 0;
        std::uint16_t groupUnit = 0;
        // The IP flag must be exactly 0 or 1; any other byte is not a record.
        if (!reader.U8(byIp) || byIp > 1 || !reader.BE16(groupUnit))
            return false;
        read.address.byIp = byIp == 1;
        read.address.SetGroupUnitAddress(groupUnit);
        for (std::uint8_t& byte : read.address.ipAddress)
            if (!reader.U8(byte))
                return false;
    } else {
        return false;
    }
    *this = std::move(read);
    // used counts the bytes of this record only, so a caller can step to the next record after it.
    used = reader.Position();
    return true;
}
