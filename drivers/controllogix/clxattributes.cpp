/*
 * Holds the ControlLogix PLC list and converts it between the binary attribute body, the user's
 * text form and the attribute file. Every PLC enters through Add, so the range checks and unique
 * station ids hold whatever the source. FromBody and FromText rebuild a list record by record and
 * give up on the first bad record. Write and Read wrap the body in the shared attribute-file
 * frame, using the driver identity and kAtrVersion.
 */
#include "controllogix/clxattributes.h"

#include <QStringList>
#include <algorithm>

#include "common/atrfile.h"
#include "common/ipv4address.h"
#include "controllogix/clxdriverinfo.h"

namespace clx {

namespace {

// Plain decimal 0..maximum without leading zeros (no octal look-alikes).
std::optional<int> SmallNumber(QStringView text, int maximum)
{
    // At most five digits bounds the value by 99999, so the int cannot overflow before the maximum
    // check; "0" passes, "00" is refused.
    if (text.isEmpty() || text.size() > 5 || (text.size() > 1 && text.front() == u'0'))
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value > maximum)
        return std::nullopt;
    return value;
}

// "id=a.b.c.d/slot[@rpi]"
std::optional<ClxPlc> PlcOf(QStringView entry)
{
    const qsizetype equals = entry.indexOf(u'=');
    const qsizetype slash = entry.indexOf(u'/');
    if (equals < 0 || slash < equals)
        return std::nullopt;
    const qsizetype at = entry.indexOf(u'@');
    const qsizetype slotEnd = at < 0 ? entry.size() : at;
    if (at >= 0 && at < slash)
        return std::nullopt;
    const std::optional<int> id = SmallNumber(entry.left(equals), 255);
    const auto ipv4 = vxdriver::ParseIpv4(entry.mid(equals + 1, slash - equals - 1));
    const std::optional<int> slot = SmallNumber(entry.mid(slash + 1, slotEnd - slash - 1), 255);
    // Without '@' the interval is ClxPlc's default of 100 ms. A slot up to 255 or an interval of 0
    // gets past this parse, but Add refuses them.
    const std::optional<int> rpi = at < 0 ? std::optional<int>(ClxPlc{}.rpiMs) : SmallNumber(entry.mid(at + 1), 65535);
    if (!id || !ipv4 || !slot || !rpi)
        return std::nullopt;
    return ClxPlc{std::uint8_t(*id), *ipv4, std::uint8_t(*slot), std::uint16_t(*rpi)};
}

}  // namespace

ClxAttributes ClxAttributes::Defaults()
{
    ClxAttributes attributes;
    attributes.Add(ClxPlc{});
    return attributes;
}

bool ClxAttributes::Add(const ClxPlc& plc)
{
    // A refused PLC leaves m_plcs untouched, so callers can keep adding after a false return.
    if (plc.stationId == 0 || plc.slot > kMaxSlot || plc.rpiMs == 0 || Contains(plc.stationId))
        return false;
    m_plcs.push_back(plc);
    return true;
}

bool ClxAttributes::Contains(int stationId) const
{
    return std::any_of(m_plcs.begin(), m_plcs.end(), [stationId](const ClxPlc& plc) { return plc.stationId == stationId; });
}

QByteArray ClxAttributes::Body() const
{
    // The count byte is char(size), which would truncate above 255; Write checks this before
    // calling Body. The default list gives nine bytes: 1, then 1, 192, 168, 1, 10, 0, 100, 0.
    QByteArray body(1, char(m_plcs.size()));
    for (const ClxPlc& plc : m_plcs) {
        body.append(char(plc.stationId));
        for (const std::uint8_t octet : plc.ipv4)
            body.append(char(octet));
        body.append(char(plc.slot));
        // The interval is stored low byte first: 100 ms becomes 100, 0 and 300 ms becomes 44, 1.
        body.append(char(plc.rpiMs & 0xFF));
        body.append(char(plc.rpiMs >> 8));
    }
    return body;
}

std::optional<ClxAttributes> ClxAttributes::FromBody(const QByteArray& body)
{
    if (body.isEmpty())
        return std::nullopt;
    const int count = std::uint8_t(body[0]);
    // The size must match exactly, so a truncated body or one with trailing bytes is refused, as
    // is a count of zero.
    if (count == 0 || body.size() != 1 + qsizetype(count) * kRecordSize)
        return std::nullopt;
    ClxAttributes attributes;
    for (int i = 0; i < count; ++i) {
        const auto at = [&](int offset) { return std::uint8_t(body[1 + i * kRecordSize + offset]); };
        const ClxPlc plc{at(0), {at(1), at(2), at(3), at(4)}, at(5), std::uint16_t(at(6) | (at(7) << 8))};
        // Add refuses repeated stations and out-of-range values, so one bad record rejects the
        // whole body.
        if (!attributes.Add(plc))
            return std::nullopt;
    }
    return attributes;
}

QString ClxAttributes::ToText() const
{
    QStringList lines;
    for (const ClxPlc& plc : m_plcs)
        lines << QStringLiteral("%1=%2/%3@%4")
                     .arg(plc.stationId)
                     .arg(vxdriver::Ipv4Text(plc.ipv4))
                     .arg(plc.slot)
                     .arg(plc.rpiMs);
    // One line per PLC, in list order, always with the "@rpi" part; FromText reads this form back.
    return lines.join(u'\n');
}

std::optional<ClxAttributes> ClxAttributes::FromText(const QString& text)
{
    ClxAttributes attributes;
    // Newlines become ';' so that both separators are accepted, and blank entries, including a
    // trailing ';', are skipped.
    for (const QString& entry : QString(text).replace(u'\n', u';').split(u';')) {
        const QString trimmed = entry.trimmed();
        if (trimmed.isEmpty())
            continue;
        const std::optional<ClxPlc> plc = PlcOf(trimmed);
        if (!plc || !attributes.Add(*plc))
            return std::nullopt;
    }
    // Text with no PLC at all is refused, so an empty or blank string gives no list.
    if (attributes.m_plcs.empty() || attributes.m_plcs.size() > 255)
        return std::nullopt;
    return attributes;
}

bool ClxAttributes::Write(const QString& atrPath) const
{
    // The same bounds FromBody requires, so a list written here can be read back.
    if (m_plcs.empty() || m_plcs.size() > 255)
        return false;
    return vxdriver::WriteAtrFile(atrPath, vxdriver::AtrFileFor(kIdentity, Body(), kAtrVersion));
}

std::optional<ClxAttributes> ClxAttributes::Read(const QString& atrPath)
{
    const std::optional<QByteArray> body = vxdriver::ReadAtrBody(atrPath, kIdentity, kAtrVersion);
    // Whatever ReadAtrBody returns is still checked in full by FromBody.
    return body ? FromBody(*body) : std::nullopt;
}

}  // namespace clx
