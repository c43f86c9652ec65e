#pragma once

#include <cstdint>

#include "tags/tagdatatype.h"
#include "tags/valuetypeutilities.h"

class CBZMsgList;
class CTextProgressCtrl;

// A limit image of type from, read as its value and brought into the range of
// type to, in to's image (a string type keeps no limit: all zero).
ValueBytes AdjustLimitToDataType(const ValueBytes& limit, TAG_DATA_TYPE from, TAG_DATA_TYPE to);

// Brings the low and high limits of every message triggered by the tag into
// its new data type; returns the number of messages changed. The progress
// bar, when given, shows the adjustment's text and moves per message.
int AdjustMessageLimitsForDataType(CBZMsgList& messages, std::uint32_t tagIndex, TAG_DATA_TYPE from,
                                   TAG_DATA_TYPE to, CTextProgressCtrl* progress = nullptr);

// The texts the progress of a data type change shows.
inline constexpr const char* kChangingTagDataTypeTitle = "Changing Tag Data Type";
inline constexpr const char* kChangingTagDataTypeText =
    "Checking for conflict of new datatype with messages \n using this tag \n Adjusting Minimum value ,Maximum "
    "value,etc. on the objects within the limits of the new datatype. \n (PLEASE REVIEW ALL VALUES OF MESSAGES \n "
    "THAT USE THIS TAG)";
