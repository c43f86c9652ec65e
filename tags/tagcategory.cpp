/*
 * Decides which tag data types a place of use accepts. An object type code is looked up in a table
 * of inclusive ranges to get its category, and the category maps to a 16-bit mask with one bit per
 * accepted data type. DefaultDataTypeFor picks a new tag's type from that mask, trying the user's
 * two defaults first.
 */
#include "tags/tagcategory.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Each listed type sets its own bit. Types must stay below 16 to fit the mask, the same limit
// TagObjectRules::Accepts checks.
constexpr std::uint16_t Types(std::initializer_list<int> types)
{
    std::uint16_t mask = 0;
    for (int type : types)
        mask |= std::uint16_t(1u << type);
    return mask;
}

// Both ends are included, so every type from first through last sets its bit.
constexpr std::uint16_t TypeRange(int first, int last)
{
    std::uint16_t mask = 0;
    for (int type = first; type <= last; ++type)
        mask |= std::uint16_t(1u << type);
    return mask;
}

struct ObjectRange {
    int first;
    int last;
    std::uint32_t category;
};

// Object type codes by category; codes not listed are category 0.
constexpr ObjectRange kObjectRanges[] = {
    {1, 13, 1},  {14, 14, 4}, {15, 16, 2},  {17, 19, 4}, {20, 20, 3}, {21, 21, 8}, {22, 23, 4},
    {24, 25, 5}, {26, 27, 7}, {28, 29, 2},  {30, 30, 1}, {31, 37, 2}, {38, 38, 1}, {39, 44, 2},
    {45, 45, 1}, {46, 51, 2}, {52, 52, 1},  {53, 56, 2}, {61, 65, 1}, {66, 66, 2}, {67, 71, 1},
    {72, 72, 6}, {73, 73, 2}, {74, 74, 4},  {75, 76, 6}, {77, 78, 4}, {79, 79, 1}, {80, 80, 4},
    {81, 81, 8}, {82, 82, 9}, {83, 83, 8},  {84, 85, 1},
};

// Category 7 has no case of its own and gets the same broad mask as category 0.
std::uint16_t AllowedTypesOfCategory(std::uint32_t category)
{
    switch (category) {
    case 1:
        return Types({DISCRETE});
    case 2:
        return TypeRange(SIGNED_INT_8, BCD_INT_32);
    case 3:
        return TypeRange(SIGNED_INT_8, UNSIGNED_INT_32);
    case 4:
        return TypeRange(SIGNED_INT_8, FLOATING_PT_32);
    case 5:
        return Types({ASCII_STRING});
    case 6:
        return TypeRange(DISCRETE, FLOATING_PT_32);
    case 8:
        return Types({UNSIGNED_INT_8, UNSIGNED_INT_16, BCD_INT_8, BCD_INT_16});
    case 9:
        return TypeRange(SIGNED_INT_8, FLOATING_PT_32) | Types({ASCII_STRING});
    default:  // 0 and 7
        return TypeRange(DISCRETE, FLOATING_PT_32) | Types({ASCII_STRING});
    }
}

}  // namespace

TagObjectRules RulesForObjectType(int objectType)
{
    // The first range containing the code wins. Codes in gaps, such as 57 to 60, or outside 1 to
    // 85 fall to category 0.
    const auto* range = std::ranges::find_if(
        kObjectRanges, [objectType](const ObjectRange& r) { return objectType >= r.first && objectType <= r.last; });
    const std::uint32_t category = range == std::end(kObjectRanges) ? 0 : range->category;
    // Example: object type 20 is in {20, 20, 3}, so category 3 accepts SIGNED_INT_8 through
    // UNSIGNED_INT_32.
    return {category, AllowedTypesOfCategory(category)};
}

TAG_DATA_TYPE DefaultDataTypeFor(int objectType, TAG_DATA_TYPE firstDefault, TAG_DATA_TYPE secondDefault)
{
    const TagObjectRules rules = RulesForObjectType(objectType);
    // firstDefault is tried before secondDefault, so when both are accepted the first one is used.
    for (TAG_DATA_TYPE candidate : {firstDefault, secondDefault})
        if (rules.Accepts(candidate))
            return candidate;
    // This is reached only when neither default fits. Example: object type 24 (category 5) with
    // two numeric defaults gets ASCII_STRING. Category 1 and any unlisted category get DISCRETE.
    switch (rules.category) {
    case 2:
    case 3:
    case 4:
    case 7:
    case 8:
    case 9:
        return UNSIGNED_INT_16;
    case 5:
        return ASCII_STRING;
    default:
        return DISCRETE;
    }
}
