/*
 * Turns typed QZEther address text into an editor verdict. CheckAddress trims the text, supplies
 * the default node and parses it. It then checks the node against the caller's configured set and
 * the address against the data type. Why and WhyNotType turn each refusal into a short message for
 * the user, and an accepted address comes back in canonical form.
 */
#include "qzether/qzaddresscheck.h"

#include "drivers/api/plcdriverapi.h"
#include "common/modbusarea.h"
#include "qzether/qzaddress.h"

namespace qz {

namespace {

using vxdriver::AddressCheck;

QString Why(QzAddressError error)
{
    switch (error) {
    case QzAddressError::Node:
        return QStringLiteral("start with the node 1-247, then ':': 1:40001");
    case QzAddressError::Register:
        return QStringLiteral("register: 5 digits 1-9999 (40001) or 6 digits 1-65536 (400001)");
    case QzAddressError::Area:
        return QStringLiteral("the first digit is the area: 0 coil, 1 discrete input, 3 input register, "
                              "4 holding register");
    case QzAddressError::Bit:
        return QStringLiteral("bits 0-15, of input and holding registers only: 1:40001.3");
    case QzAddressError::TooLong:
        return QStringLiteral("too long");
    case QzAddressError::Syntax:
    case QzAddressError::None:
        break;
    }
    // Syntax errors, and None, get the general pattern as their message.
    return QStringLiteral("node:register, digits only, e.g. 1:40001");
}

// Mirrors the Modbus RTU driver: the card reads registers the same way.
QString WhyNotType(const QzAddress& address, int dataType)
{
    const QString type = vxdriver::DataTypeDisplayName(dataType);
    const bool registerArea = address.Area() == 3 || address.Area() == 4;
    // The checks run from the most general. Nothing comes first, then a named bit, then coils and
    // discrete inputs, which all accept Discrete alone; only whole input or holding registers
    // reach the switch.
    if (dataType == VX_PLC_TYPE_NOTHING)
        return QStringLiteral("Nothing has no PLC address");
    if (address.Bit() >= 0)
        return dataType == VX_PLC_TYPE_DISCRETE ? QString()
                                                : QStringLiteral("a register bit holds Discrete only, not %1").arg(type);
    if (!registerArea)
        return dataType == VX_PLC_TYPE_DISCRETE
                   ? QString()
                   : QStringLiteral("a %1 holds Discrete only, not %2").arg(vxdriver::ModbusAreaName(address.Area()), type);
    switch (dataType) {
    case VX_PLC_TYPE_DISCRETE:
        return QStringLiteral("a whole register cannot be Discrete; name a bit, e.g. %1.0").arg(address.Text());
    case VX_PLC_TYPE_SIGNED_INT_32:
    case VX_PLC_TYPE_UNSIGNED_INT_32:
    case VX_PLC_TYPE_BCD_INT_32:
    case VX_PLC_TYPE_FLOATING_PT_32:
        // A 32-bit value spans the named register and the next one, so offset 65535 has no
        // partner. "1:465536" as Float 32 is refused, while "1:465535" passes.
        if (address.Offset() == 65535)
            return QStringLiteral("%1 needs this register and the next; %2 is the last").arg(type, address.Text());
        return {};
    default:
        return {};
    }
}

}  // namespace

vxdriver::AddressCheck CheckAddress(const QString& text, int dataType, const std::function<bool(int)>& isConfigured,
                                    int defaultNode)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // A bare reference gets the default node: with defaultNode 2, "40001" becomes "2:40001". With
    // 0 it keeps no colon, and Parse refuses it as a syntax error.
    if (defaultNode > 0 && !trimmed.contains(u':'))
        trimmed = QString::number(defaultNode) + u':' + trimmed;
    const QzParseResult parsed = QzAddress::Parse(trimmed);
    if (!parsed.address)
        return AddressCheck::Invalid(Why(parsed.error));
    const QzAddress& address = *parsed.address;
    // An empty isConfigured accepts every node that Parse allows.
    if (isConfigured && !isConfigured(address.NodeId()))
        return AddressCheck::Invalid(
            QStringLiteral("node %1 is not configured on the QZEther card").arg(address.NodeId()));
    // kNoDataType skips the type check, so the address alone is judged.
    if (dataType != vxdriver::kNoDataType) {
        const QString why = WhyNotType(address, dataType);
        if (!why.isEmpty())
            return AddressCheck::WrongType(address.Text(), why);
    }
    return AddressCheck::Valid(address.Text());
}

}  // namespace qz
