/*
 * Parses and prints QZEther Modbus addresses. Parse checks the text piece by piece: length, the
 * node before the colon, the area digit and register number, then an optional bit after a dot. It
 * stops at the first fault with that fault's error kind, then hands the numbers to FromParts,
 * which rechecks every range and stores the register as a zero-based offset. Text turns the stored
 * parts back into the canonical form, so every spelling of an address prints one way.
 */
#include "qzether/qzaddress.h"

#include "qzether/qznode.h"
#include "drivers/api/plcdriverapi.h"

namespace qz {

namespace {

bool IsAllDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    return true;
}

// Plain decimal without leading zeros, 0..maximum.
std::optional<int> PlainDecimal(QStringView text, int maximum)
{
    // Plain decimal means no sign and no leading zero except "0" itself. At most five digits are
    // allowed, so toInt stays far below int's limit. "007" and "" give none.
    if (!IsAllDigits(text) || text.size() > 5 || (text.size() > 1 && text.front() == u'0'))
        return std::nullopt;
    const int value = text.toInt();
    return value <= maximum ? std::optional<int>(value) : std::nullopt;
}

bool HasBits(int area)
{
    return area == 3 || area == 4;
}

}  // namespace

QzParseResult QzAddress::Parse(const QString& text)
{
    if (text.size() >= VX_PLC_ADDRESS_MAX)
        return {std::nullopt, QzAddressError::TooLong};
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return {std::nullopt, QzAddressError::Syntax};
    const std::optional<int> node = PlainDecimal(QStringView(text).left(colon), QzNode::kMaxId);
    if (!node || *node < QzNode::kMinId)
        return {std::nullopt, QzAddressError::Node};

    const QStringView reference = QStringView(text).mid(colon + 1);
    const qsizetype dot = reference.indexOf(u'.');
    const QStringView digits = dot < 0 ? reference : reference.left(dot);
    if (!IsAllDigits(digits))
        return {std::nullopt, digits.isEmpty() ? QzAddressError::Register : QzAddressError::Syntax};
    if (digits.size() != 5 && digits.size() != 6)
        return {std::nullopt, QzAddressError::Register};
    const int area = digits.front().unicode() - u'0';
    if (area != 0 && area != 1 && area != 3 && area != 4)
        return {std::nullopt, QzAddressError::Area};
    const int number = digits.mid(1).toInt();
    // The digit count sets the range: "40000" gives 0 and fails, while "465536" gives 65536 and
    // passes as offset 65535.
    const int highest = digits.size() == 5 ? 9999 : 65536;
    if (number < 1 || number > highest)
        return {std::nullopt, QzAddressError::Register};

    int bit = -1;
    if (dot >= 0) {
        const std::optional<int> value = PlainDecimal(reference.mid(dot + 1), 15);
        // A bit after a coil or discrete input, as in "1:00001.2", is refused even when the bit
        // number itself is valid.
        if (!value || !HasBits(area))
            return {std::nullopt, QzAddressError::Bit};
        bit = *value;
    }
    // The offset is the number minus one, so "1:400001" stores area 4, offset 0, and prints back
    // as "1:40001".
    return {FromParts(*node, area, number - 1, bit), QzAddressError::None};
}

std::optional<QzAddress> QzAddress::FromParts(int nodeId, int area, int offset, int bit)
{
    const bool areaOk = area == 0 || area == 1 || HasBits(area);
    const bool bitOk = bit == -1 || (HasBits(area) && bit >= 0 && bit <= 15);
    if (nodeId < QzNode::kMinId || nodeId > QzNode::kMaxId || !areaOk || offset < 0 || offset > 65535 || !bitOk)
        return std::nullopt;
    QzAddress address;
    address.m_nodeId = std::uint8_t(nodeId);
    address.m_area = std::uint8_t(area);
    address.m_offset = std::uint16_t(offset);
    address.m_bit = bit;
    return address;
}

QString QzAddress::Text() const
{
    const int number = m_offset + 1;
    // The padded width excludes the area digit. Register 1 of area 4 prints "4" then "0001", while
    // 10000 prints "4" then "10000", giving 5 or 6 register digits.
    const int width = number <= 9999 ? 4 : 5;
    QString text = QString::number(m_nodeId) + u':' + QString::number(m_area) +
                   QStringLiteral("%1").arg(number, width, 10, QChar(u'0'));
    if (m_bit >= 0)
        text += u'.' + QString::number(m_bit);
    return text;
}

}  // namespace qz
