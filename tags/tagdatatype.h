#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

// One unsigned byte in every file and packet, so the values never change.
enum TAG_DATA_TYPE : std::uint8_t {
    DISCRETE = 0,
    SIGNED_INT_8 = 1,
    SIGNED_INT_16 = 2,
    SIGNED_INT_32 = 3,
    UNSIGNED_INT_8 = 4,
    UNSIGNED_INT_16 = 5,
    UNSIGNED_INT_32 = 6,
    BCD_INT_8 = 7,
    BCD_INT_16 = 8,
    BCD_INT_32 = 9,
    FLOATING_PT_32 = 10,
    NOTHING = 11,
    ASCII_STRING = 12,
};

constexpr int TAG_DATA_TYPE_COUNT = 13;

// How the user sees and types a numeric value; the number is stored in
// message commands.
enum ValueDisplayFormat : int {
    DISPLAY_UNSIGNED_DECIMAL = 0,
    DISPLAY_SIGNED_DECIMAL = 1,
    DISPLAY_OCTAL = 2,
    DISPLAY_HEX = 3,
    DISPLAY_FLOATING_POINT = 4,
};

struct TagDataTypeInfo {
    TAG_DATA_TYPE type;
    const char* key;
    const char* displayName;
    // 0 for ASCII_STRING, whose width is the tag's own number of characters.
    unsigned bytes;
    // Both 0 where a type has no range (ASCII_STRING).
    double minimum;
    double maximum;
    ValueDisplayFormat defaultDisplayFormat;
};

// The 13 rows in enumeration order; combo boxes list the display names and map
// a selection back by row.
std::span<const TagDataTypeInfo, TAG_DATA_TYPE_COUNT> TagDataTypeTable();

bool IsKnownDataType(unsigned type);
// nullptr for a value outside the enumeration.
const TagDataTypeInfo* FindDataType(unsigned type);
// Exact, case-sensitive matches.
std::optional<TAG_DATA_TYPE> DataTypeFromKey(const QString& key);
std::optional<TAG_DATA_TYPE> DataTypeFromDisplayName(const QString& displayName);
// Empty for a value outside the enumeration.
QString DataTypeKey(unsigned type);
QString DataTypeDisplayName(unsigned type);
