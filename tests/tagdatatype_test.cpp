/*
 * Checks the tag data type table and its lookups against one expected row per enumeration value.
 * For each row it compares the table entry's type, key, display name, byte width, range and
 * default display format. It also checks that key and display-name lookups map to the type and
 * back. A second test shows that out-of-range values and near-miss texts find nothing.
 */
#include <gtest/gtest.h>

#include <QString>

#include "tags/tagdatatype.h"

namespace {

// Built with fromLatin1, so the expected QStrings come from the same ASCII literals the rows hold.
QString Text(const char* text)
{
    return QString::fromLatin1(text);
}

// Keys and names are stored in exported lists and read back from them, so each
// text must be exactly this.
TEST(TagDataType, KeysNamesAndWidthsInEnumerationOrder)
{
    struct Row {
        const char* key;
        const char* name;
        unsigned bytes;
        double minimum;
        double maximum;
        ValueDisplayFormat format;
    };
    // Row i must describe TAG_DATA_TYPE i. ASCII_STRING has width 0 and range 0..0, while NOTHING
    // is 2 bytes wide.
    const Row rows[TAG_DATA_TYPE_COUNT] = {
        {"DISCRETE", "Discrete", 1, 0, 1, DISPLAY_UNSIGNED_DECIMAL},
        {"SIGNED_INT_8", "Signed 8 bit", 1, -128, 127, DISPLAY_SIGNED_DECIMAL},
        {"SIGNED_INT_16", "Signed 16 bit", 2, -32768, 32767, DISPLAY_SIGNED_DECIMAL},
        {"SIGNED_INT_32", "Signed 32 bit", 4, -2147483648.0, 2147483647.0, DISPLAY_SIGNED_DECIMAL},
        {"UNSIGNED_INT_8", "Unsigned 8 bit", 1, 0, 255, DISPLAY_UNSIGNED_DECIMAL},
        {"UNSIGNED_INT_16", "Unsigned 16 bit", 2, 0, 65535, DISPLAY_UNSIGNED_DECIMAL},
        {"UNSIGNED_INT_32", "Unsigned 32 bit", 4, 0, 4294967295.0, DISPLAY_UNSIGNED_DECIMAL},
        {"BCD_INT_8", "BCD 8 bit", 1, 0, 99, DISPLAY_UNSIGNED_DECIMAL},
        {"BCD_INT_16", "BCD 16 bit", 2, 0, 9999, DISPLAY_UNSIGNED_DECIMAL},
        {"BCD_INT_32", "BCD 32 bit", 4, 0, 99999999, DISPLAY_UNSIGNED_DECIMAL},
        {"FLOATING_PT_32", "FloatingPoint 32 bit", 4, -1e10, 1e10, DISPLAY_FLOATING_POINT},
        {"NOTHING", "Nothing", 2, 0, 1, DISPLAY_UNSIGNED_DECIMAL},
        {"ASCII_STRING", "String", 0, 0, 0, DISPLAY_UNSIGNED_DECIMAL},
    };
    const auto table = TagDataTypeTable();
    for (unsigned i = 0; i < TAG_DATA_TYPE_COUNT; ++i) {
        SCOPED_TRACE(i);
        // Each entry's type must equal its position, so the table can be indexed directly by a
        // TAG_DATA_TYPE value.
        EXPECT_EQ(unsigned(table[i].type), i);
        EXPECT_STREQ(table[i].key, rows[i].key);
        EXPECT_STREQ(table[i].displayName, rows[i].name);
        EXPECT_EQ(table[i].bytes, rows[i].bytes);
        // Doubles are compared exactly, so limits such as 4294967295.0 and -1e10 must be stored as
        // these exact values.
        EXPECT_EQ(table[i].minimum, rows[i].minimum);
        EXPECT_EQ(table[i].maximum, rows[i].maximum);
        EXPECT_EQ(table[i].defaultDisplayFormat, rows[i].format);

        EXPECT_EQ(DataTypeFromKey(Text(rows[i].key)), static_cast<TAG_DATA_TYPE>(i));
        EXPECT_EQ(DataTypeFromDisplayName(Text(rows[i].name)), static_cast<TAG_DATA_TYPE>(i));
        // These take a plain unsigned, which lets the second test pass out-of-range values such as
        // 13 and 200.
        EXPECT_EQ(DataTypeKey(i), Text(rows[i].key));
        EXPECT_EQ(DataTypeDisplayName(i), Text(rows[i].name));
    }
}

TEST(TagDataType, UnknownValuesAndTextsFindNothing)
{
    // There are 13 rows, so 13 is the first value past the table.
    EXPECT_FALSE(IsKnownDataType(13));
    EXPECT_FALSE(IsKnownDataType(255));
    EXPECT_EQ(FindDataType(13), nullptr);
    EXPECT_TRUE(DataTypeKey(13).isEmpty());
    EXPECT_TRUE(DataTypeDisplayName(200).isEmpty());
    // Matching is exact and case-sensitive. "discrete" and "Discrete " (trailing space) fail
    // although "DISCRETE" and "Discrete" match, and the empty text matches nothing.
    for (const char* text : {"", "discrete", "Discrete ", "SIGNED_INT_64", "Floating Point", "string"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DataTypeFromKey(Text(text)), std::nullopt);
        EXPECT_EQ(DataTypeFromDisplayName(Text(text)), std::nullopt);
    }
}

}  // namespace
