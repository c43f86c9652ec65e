/*
 * Turns the reference text a user types into an area, a 0-based offset and an optional register
 * bit, and turns such an address back into its 6-digit canonical text. ParseModbusAddress checks
 * the length, the digits before the first dot, the area digit, the item range and then the bit
 * text, and returns none at the first check that fails.
 */
#include "modbusrtu/modbusaddress.h"

namespace vxmodbus {

namespace {

// Longest accepted text after trimming: "465536.15".
constexpr int kMaxAddressLength = 9;

bool AllDigits(QStringView text)
{
    // Empty text is refused, so "400001." and ".3" never parse.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Digits only and short, so the value never overflows an int.
int SmallNumber(QStringView digits)
{
    int value = 0;
    for (const QChar c : digits)
        value = value * 10 + (c.unicode() - u'0');
    return value;
}

}  // namespace

bool IsAreaDigit(int digit)
{
    return digit == 0 || digit == 1 || digit == 3 || digit == 4;
}

bool IsRegisterArea(ModbusArea area)
{
    return area == ModbusArea::InputRegister || area == ModbusArea::HoldingRegister;
}

std::optional<ModbusAddress> ParseModbusAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > kMaxAddressLength)
        return std::nullopt;

    const qsizetype dot = trimmed.indexOf(u'.');
    // A second dot stays in the bit text, where AllDigits refuses it.
    const QStringView reference = QStringView(trimmed).left(dot < 0 ? trimmed.size() : dot);
    if (!AllDigits(reference) || (reference.size() != 5 && reference.size() != 6))
        return std::nullopt;

    const int areaDigit = reference.front().unicode() - u'0';
    if (!IsAreaDigit(areaDigit))
        return std::nullopt;
    const int item = SmallNumber(reference.mid(1));
    // 5 digits allow items 1-9999 and 6 digits allow 1-65536, so "40000" and "465537" fail, while
    // offset 65535 still fits the uint16_t.
    const int maxItem = reference.size() == 5 ? kMaxFiveDigitItem : kMaxItemNumber;
    if (item < 1 || item > maxItem)
        return std::nullopt;

    ModbusAddress address;
    address.area = ModbusArea(areaDigit);
    address.offset = std::uint16_t(item - 1);
    if (dot >= 0) {
        const QStringView bitText = QStringView(trimmed).mid(dot + 1);
        // "400001.03" gives bit 3, but "000001.1" fails because coils and inputs carry no bit.
        if (!IsRegisterArea(address.area) || !AllDigits(bitText) || bitText.size() > 2)
            return std::nullopt;
        const int bit = SmallNumber(bitText);
        if (bit >= kBitsPerRegister)
            return std::nullopt;
        address.bit = std::uint8_t(bit);
    }
    return address;
}

QString CanonicalText(const ModbusAddress& address)
{
    // The area digit comes first, then the item padded to 5 digits: area 4 with offset 0 gives
    // "400001".
    QString text = QString::number(int(address.area)) + QStringLiteral("%1").arg(address.ItemNumber(), 5, 10, QChar(u'0'));
    if (address.HasBit())
        text += u'.' + QString::number(address.bit);
    return text;
}

bool IsWritable(const ModbusAddress& address)
{
    return address.area == ModbusArea::Coil || address.area == ModbusArea::HoldingRegister;
}

}  // namespace vxmodbus
