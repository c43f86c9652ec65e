/*
 * Turns the address the user types into an AddressCheck verdict. The trimmed text is parsed and
 * any parse error becomes a hint in Why. A station missing from the optional PLC-list lookup is
 * refused. The address is then weighed against the chosen data type, and the verdicts from that
 * point on carry the canonical text.
 */
#include "controllogix/clxaddresscheck.h"

#include "controllogix/clxaddress.h"
#include "drivers/api/plcdriverapi.h"

namespace clx {

namespace {

using vxdriver::AddressCheck;

// Only failed parses reach Why, and those never carry None; Syntax shares the general example of
// the address form.
QString Why(ClxAddressError error)
{
    switch (error) {
    case ClxAddressError::StationId:
        return QStringLiteral("start with the PLC station 1-255, then '>': 1>Tank_Level");
    case ClxAddressError::IdentifierStart:
        return QStringLiteral("a tag or member name starts with a letter or '_'");
    case ClxAddressError::DoubleUnderscore:
        return QStringLiteral("Logix names have no double underscore '__'");
    case ClxAddressError::TrailingUnderscore:
        return QStringLiteral("Logix names do not end in '_'");
    case ClxAddressError::SegmentTooLong:
        return QStringLiteral("a tag or member name has at most 40 characters");
    case ClxAddressError::IndexNumber:
        return QStringLiteral("array index: plain number without leading zeros, Recipe[3]");
    case ClxAddressError::TooManyDimensions:
        return QStringLiteral("arrays have at most 3 dimensions, Grid[1,2,3]");
    case ClxAddressError::BitNumber:
        return QStringLiteral("bit of an integer 0-31, Status.5");
    case ClxAddressError::BitNotLast:
        return QStringLiteral("a bit number ends the address, Status.5");
    case ClxAddressError::TooLong:
        return QStringLiteral("too long for the marquee: shorten the tag name");
    case ClxAddressError::Syntax:
    case ClxAddressError::None:
        break;
    }
    return QStringLiteral("station>tag name, e.g. 1>Motor_Speed or 1>Program:MainProgram.Fill_Level");
}

}  // namespace

vxdriver::AddressCheck CheckAddress(const QString& text, int dataType, const std::function<bool(int)>& isMapped)
{
    const QString trimmed = text.trimmed();
    // Blank input gives a default AddressCheck, not an Invalid verdict.
    if (trimmed.isEmpty())
        return {};
    const ClxParseResult parsed = ClxAddress::Parse(trimmed);
    if (!parsed.address)
        return AddressCheck::Invalid(Why(parsed.error));
    const ClxAddress& address = *parsed.address;
    // With an empty isMapped every station 1..255 passes this step.
    if (isMapped && !isMapped(address.StationId()))
        return AddressCheck::Invalid(
            QStringLiteral("station %1 is not in the project's PLC list (View/Edit PLC Com Setup)").arg(address.StationId()));
    // The canonical text comes from ClxAddress::Text, so " 1>program:Main.X " becomes
    // "1>Program:Main.X" even in the WrongType verdicts below.
    const QString canonical = address.Text();
    if (dataType == VX_PLC_TYPE_NOTHING)
        return AddressCheck::WrongType(canonical, QStringLiteral("Nothing has no PLC address"));
    // kNoDataType means no type has been chosen yet, so a bit address is still accepted as Valid
    // then.
    if (address.HasBit() && dataType != vxdriver::kNoDataType && dataType != VX_PLC_TYPE_DISCRETE)
        return AddressCheck::WrongType(canonical, QStringLiteral("a bit of an integer holds Discrete only, not %1")
                                                      .arg(vxdriver::DataTypeDisplayName(dataType)));
    return AddressCheck::Valid(canonical);
}

}  // namespace clx
