#pragma once

#include <cstdint>

#include "tags/tagdatatype.h"

// What a place that uses a tag (an object type, 1 to 85) asks of it.
struct TagObjectRules {
    std::uint32_t category;
    // Bit n set: data type n is accepted.
    std::uint16_t allowedDataTypes;

    bool Accepts(unsigned dataType) const { return dataType < 16 && (allowedDataTypes >> dataType) & 1u; }
};

TagObjectRules RulesForObjectType(int objectType);

// The data type a new tag for objectType gets: the first of the two user
// defaults the object accepts, else the category's own default.
TAG_DATA_TYPE DefaultDataTypeFor(int objectType, TAG_DATA_TYPE firstDefault, TAG_DATA_TYPE secondDefault);
