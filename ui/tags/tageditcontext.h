#pragma once

#include <cstdint>
#include <vector>

#include "tags/tagdatatype.h"

class CBZMsgList;
class CPlcDriverManager;
class CProjectAttributes;
class CTagDatabase;

// A data type change of a tag that messages use, applied to the messages'
// limits when the tag editor's changes are taken.
struct TagDataTypeChange {
    std::uint32_t index = 0;
    TAG_DATA_TYPE from = DISCRETE;
    TAG_DATA_TYPE to = DISCRETE;
};

// What the tag dialogs work on: the editor's copy of the database and what
// the project lends them to check against.
struct TagEditContext {
    CTagDatabase& tags;
    CPlcDriverManager* drivers = nullptr;
    const CBZMsgList* messages = nullptr;
    const CBZMsgList* powerUpMessages = nullptr;
    const CProjectAttributes* attributes = nullptr;
    // The data type a new tag starts with.
    TAG_DATA_TYPE defaultDataType = UNSIGNED_INT_16;
    // Bit n set: data type n is offered.
    std::uint16_t allowedDataTypes = 0x17FF;
    // Filled by the entry dialogs; null where nobody takes them.
    std::vector<TagDataTypeChange>* dataTypeChanges = nullptr;
};
