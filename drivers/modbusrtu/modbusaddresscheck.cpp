/*
 * Gives the editor its verdict on typed text: an empty AddressCheck for blank text, Invalid with a
 * reason when ParseModbusAddress refuses, WrongType with the canonical text when the data type
 * does not fit, and Valid otherwise. The reason helpers run only after a refusal and repeat the
 * parser's checks in the parser's order, so the first check that fails picks the message.
 */
#include "modbusrtu/modbusaddresscheck.h"

#include "drivers/api/plcdriverapi.h"
#include "common/modbusarea.h"
#include "modbusrtu/modbusaddress.h"
#include "modbusrtu/modbusdatatypes.h"

namespace vxmodbus {

namespace {

using vxdriver::AddressCheck;

const QString kAreas = QStringLiteral("the first digit is the area: 0 coil, 1 discrete input, 3 input register, "
                                      "4 holding register");

bool AllDigits(QStringView text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}

// Why a text the parser refused is not an address, step by step as it is read.
QString WhyInvalid(const QString& trimmed)
{
    const qsizetype dot = trimmed.indexOf(u'.');
    const QStringView reference = QStringView(trimmed).left(dot < 0 ? trimmed.size() : dot);
    // A character other than a digit or '.' is reported before anything else, e.g. "4000 1".
    for (const QChar c : trimmed)
        if ((c < u'0' || c > u'9') && c != u'.')
            return QStringLiteral("only digits, and a '.' before a register bit (400001.3)");
    if (!AllDigits(reference) || (reference.size() != 5 && reference.size() != 6))
        return QStringLiteral("type 5 digits (40001) or 6 digits (400001)");
    const int area = reference.front().unicode() - u'0';
    if (!IsAreaDigit(area))
        return kAreas;
    const int item = reference.mid(1).toInt();
    if (reference.size() == 5 && (item < 1 || item > kMaxFiveDigitItem))
        return QStringLiteral("%1 1-9999 in the 5-digit form").arg(vxdriver::ModbusAreaName(area));
    if (item < 1 || item > kMaxItemNumber)
        return QStringLiteral("%1 1-65536 in the 6-digit form").arg(vxdriver::ModbusAreaName(area));
    // With the reference valid, the refusal came from the bit: a dot after a coil or input, or bit
    // text that is empty, holds a second dot, has more than 2 digits or is 16 or more, e.g.
    // "400001.16".
    if (dot >= 0) {
        if (area == 0 || area == 1)
            return QStringLiteral("a %1 is one bit already; only registers take .bit").arg(vxdriver::ModbusAreaName(area));
        return QStringLiteral("register bits are 0-15 (400001.3)");
    }
    return QStringLiteral("not a Modbus address");
}

// The checks follow ItemsFor: bits, coils and inputs take only Discrete, and a whole register
// refuses Discrete and Nothing. For the 32-bit and float types, the one refusal left is a start at
// 465536, where the next register does not exist.
QString WhyNotType(const ModbusAddress& address, int dataType)
{
    const QString type = vxdriver::DataTypeDisplayName(dataType);
    if (address.HasBit())
        return QStringLiteral("a register bit holds Discrete only, not %1").arg(type);
    if (!IsRegisterArea(address.area))
        return QStringLiteral("a %1 holds Discrete only, not %2").arg(vxdriver::ModbusAreaName(int(address.area)), type);
    if (dataType == VX_PLC_TYPE_DISCRETE)
        return QStringLiteral("a whole register cannot be Discrete; name a bit, e.g. %1.0").arg(CanonicalText(address));
    if (dataType == VX_PLC_TYPE_NOTHING)
        return QStringLiteral("Nothing has no PLC address");
    return QStringLiteral("%1 needs this register and the next; %2 is the last").arg(type, CanonicalText(address));
}

}  // namespace

vxdriver::AddressCheck CheckAddress(const QString& text, int dataType)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const std::optional<ModbusAddress> address = ParseModbusAddress(trimmed);
    // The parser refuses text over 9 characters before any other check, so that case gets its own
    // reason.
    if (!address)
        return AddressCheck::Invalid(trimmed.size() > 9 ? QStringLiteral("too long: at most 9 characters, 465536.15")
                                                        : WhyInvalid(trimmed));
    const QString canonical = CanonicalText(*address);
    // kNoDataType skips the type check. valueWidth stays 0, so here a string needs only its first
    // register.
    if (dataType != vxdriver::kNoDataType && !IsDataTypeAllowed(*address, dataType))
        return AddressCheck::WrongType(canonical, WhyNotType(*address, dataType));
    return AddressCheck::Valid(canonical);
}

}  // namespace vxmodbus
