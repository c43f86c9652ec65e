/*
 * Holds one constant row per tag data type and answers lookups in both directions: from an
 * enumeration value to its row, key or display name, and from a key or display name back to the
 * value. Value lookups index the array directly, while name lookups scan the rows in order and
 * compare exactly.
 */
#include "tags/tagdatatype.h"

#include <array>

namespace {

// FindDataType indexes this array by the enumeration value, so each row must sit at the position
// equal to its type; a row out of order would make every lookup by value return the wrong row.
constexpr std::array<TagDataTypeInfo, TAG_DATA_TYPE_COUNT> kDataTypes{{
    {DISCRETE, "DISCRETE", "Discrete", 1, 0, 1, DISPLAY_UNSIGNED_DECIMAL},
    {SIGNED_INT_8, "SIGNED_INT_8", "Signed 8 bit", 1, -128, 127, DISPLAY_SIGNED_DECIMAL},
    {SIGNED_INT_16, "SIGNED_INT_16", "Signed 16 bit", 2, -32768, 32767, DISPLAY_SIGNED_DECIMAL},
    {SIGNED_INT_32, "SIGNED_INT_32", "Signed 32 bit", 4, -2147483648.0, 2147483647.0, DISPLAY_SIGNED_DECIMAL},
    {UNSIGNED_INT_8, "UNSIGNED_INT_8", "Unsigned 8 bit", 1, 0, 255, DISPLAY_UNSIGNED_DECIMAL},
    {UNSIGNED_INT_16, "UNSIGNED_INT_16", "Unsigned 16 bit", 2, 0, 65535, DISPLAY_UNSIGNED_DECIMAL},
    {UNSIGNED_INT_32, "UNSIGNED_INT_32", "Unsigned 32 bit", 4, 0, 4294967295.0, DISPLAY_UNSIGNED_DECIMAL},
    {BCD_INT_8, "BCD_INT_8", "BCD 8 bit", 1, 0, 99, DISPLAY_UNSIGNED_DECIMAL},
    {BCD_INT_16, "BCD_INT_16", "BCD 16 bit", 2, 0, 9999, DISPLAY_UNSIGNED_DECIMAL},
    {BCD_INT_32, "BCD_INT_32", "BCD 32 bit", 4, 0, 99999999, DISPLAY_UNSIGNED_DECIMAL},
    {FLOATING_PT_32, "FLOATING_PT_32", "FloatingPoint 32 bit", 4, -1e10, 1e10, DISPLAY_FLOATING_POINT},
    {NOTHING, "NOTHING", "Nothing", 2, 0, 1, DISPLAY_UNSIGNED_DECIMAL},
    {ASCII_STRING, "ASCII_STRING", "String", 0, 0, 0, DISPLAY_UNSIGNED_DECIMAL},
}};

}  // namespace

std::span<const TagDataTypeInfo, TAG_DATA_TYPE_COUNT> TagDataTypeTable()
{
    return kDataTypes;
}

// The parameter is unsigned, so a negative int passed in becomes a large value and fails the
// bound; 12 is ASCII_STRING, while 13 or 255 is unknown.
bool IsKnownDataType(unsigned type)
{
    return type < kDataTypes.size();
}

const TagDataTypeInfo* FindDataType(unsigned type)
{
    return IsKnownDataType(type) ? &kDataTypes[type] : nullptr;
}

std::optional<TAG_DATA_TYPE> DataTypeFromKey(const QString& key)
{
    // Returns the first row whose key matches, after at most 13 comparisons; nothing matches when
    // the key differs only in case.
    for (const TagDataTypeInfo& row : kDataTypes)
        if (key == QLatin1String(row.key))
            return row.type;
    return std::nullopt;
}

std::optional<TAG_DATA_TYPE> DataTypeFromDisplayName(const QString& displayName)
{
    for (const TagDataTypeInfo& row : kDataTypes)
        if (displayName == QLatin1String(row.displayName))
            return row.type;
    return std::nullopt;
}

QString DataTypeKey(unsigned type)
{
    const TagDataTypeInfo* row = FindDataType(type);
    // An unknown value yields an empty string, which callers can test with isEmpty.
    return row ? QString::fromLatin1(row->key) : QString();
}

QString DataTypeDisplayName(unsigned type)
{
    const TagDataTypeInfo* row = FindDataType(type);
    return row ? QString::fromLatin1(row->displayName) : QString();
}
