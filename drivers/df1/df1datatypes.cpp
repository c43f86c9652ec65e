/*
 * Decides how many data table elements a tag of a given data type takes at a parsed address, 0
 * meaning the type does not fit. WidthOf folds the editor's data type codes into a few widths, and
 * ElementsFor matches that width against the address's bit, file type and members. The
 * IsDataTypeAllowed overloads only test for a nonzero count, the text one parsing first.
 */
#include "df1/df1datatypes.h"

#include "drivers/api/plcdriverapi.h"

namespace vxdf1 {

namespace {

// None stands for any data type code not listed in WidthOf, so such a tag fits no address.
enum class Width { Bit, Narrow, Wide, Float, Text, None };

Width WidthOf(int dataType)
{
    switch (dataType) {
    case VX_PLC_TYPE_DISCRETE:
        return Width::Bit;
    case VX_PLC_TYPE_SIGNED_INT_8:
    case VX_PLC_TYPE_UNSIGNED_INT_8:
    case VX_PLC_TYPE_BCD_INT_8:
    case VX_PLC_TYPE_SIGNED_INT_16:
    case VX_PLC_TYPE_UNSIGNED_INT_16:
    case VX_PLC_TYPE_BCD_INT_16:
        return Width::Narrow;
    case VX_PLC_TYPE_SIGNED_INT_32:
    case VX_PLC_TYPE_UNSIGNED_INT_32:
    case VX_PLC_TYPE_BCD_INT_32:
        return Width::Wide;
    case VX_PLC_TYPE_FLOATING_PT_32:
        return Width::Float;
    case VX_PLC_TYPE_ASCII_STRING:
        return Width::Text;
    default:
        return Width::None;
    }
}

// Elements from address.element on, 0 when they run past the end of the file.
int Fits(const Df1Address& address, int elements)
{
    // Example: a 32-bit value at N7:254 needs elements 254 and 255 and fits, giving 2; at N7:255
    // it would need element 256, so 0.
    return int(address.element) + elements - 1 <= kLastElement ? elements : 0;
}

}  // namespace

int ElementsFor(const Df1Address& address, int dataType, int valueWidth)
{
    const Width width = WidthOf(dataType);
    // A bit address holds only a Discrete tag, whatever its file type, so bits of B, N, L and
    // timer status bits are all settled here.
    if (address.HasBit())
        return width == Width::Bit ? 1 : 0;
    const FileTypeInfo& info = InfoFor(address.type);
    switch (address.type) {
    case FileType::Float:
        return width == Width::Float ? 1 : 0;
    case FileType::String:
        // An ST element is never spread over several elements; a string width over 82 is refused.
        return width == Width::Text && valueWidth <= kMaxStringCharacters ? 1 : 0;
    case FileType::Long:
        return width == Width::Narrow || width == Width::Wide ? 1 : 0;
    case FileType::Ascii:
        if (width == Width::Text)
            return Fits(address, valueWidth <= 0 ? 1 : (valueWidth + 1) / 2);
        return width == Width::Narrow ? 1 : 0;
    default:
        if (width == Width::Narrow)
            return 1;
        // Two words of one element (PRE, ACC ...) are no 32-bit value.
        return width == Width::Wide && info.members.empty() ? Fits(address, 2) : 0;
    }
}

bool IsDataTypeAllowed(const Df1Address& address, int dataType, int valueWidth)
{
    return ElementsFor(address, dataType, valueWidth) > 0;
}

bool IsDataTypeAllowed(const QString& address, int dataType)
{
    const std::optional<Df1Address> parsed = ParseDf1Address(address);
    return parsed && IsDataTypeAllowed(*parsed, dataType);
}

}  // namespace vxdf1
