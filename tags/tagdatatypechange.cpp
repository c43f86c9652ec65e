/*
 * Converts message limit images from one tag data type to another. Each image is decoded to a
 * number, clamped into the new type's range and encoded again. The messages triggered by a tag are
 * then rewritten with the results. Changed messages are collected first and replaced afterwards,
 * so the list is never modified while it is being walked.
 */
#include "tags/tagdatatypechange.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "messages/bzmsg.h"
#include "messages/bzmsglist.h"
#include "platform/textprogressctrl.h"

namespace {

bool IsSigned(TAG_DATA_TYPE type)
{
    return type == SIGNED_INT_8 || type == SIGNED_INT_16 || type == SIGNED_INT_32;
}

// The value a word of type stands for.
double WordValue(std::uint32_t word, TAG_DATA_TYPE type)
{
    // The word holds raw bits: FLOATING_PT_32 reads them as a float, signed types as an int32 so
    // 0xFFFFFFFF is -1, and every other type as an unsigned count.
    if (type == FLOATING_PT_32)
        return double(std::bit_cast<float>(word));
    if (IsSigned(type))
        return double(std::int32_t(word));
    return double(word);
}

// The word of type nearest to value inside the type's range.
std::uint32_t ValueWord(double value, TAG_DATA_TYPE type)
{
    const TagDataTypeInfo* info = FindDataType(type);
    if (info == nullptr || std::isnan(value))
        return 0;
    // Clamping before the cast keeps the conversion in range; 300 into UNSIGNED_INT_8 becomes 255,
    // and -5 into SIGNED_INT_8 stays -5, stored as 0xFFFFFFFB.
    const double clamped = std::clamp(value, info->minimum, info->maximum);
    if (type == FLOATING_PT_32)
        return std::bit_cast<std::uint32_t>(float(clamped));
    const double whole = std::trunc(clamped);
    return IsSigned(type) ? std::uint32_t(std::int32_t(whole)) : std::uint32_t(whole);
}

}  // namespace

ValueBytes AdjustLimitToDataType(const ValueBytes& limit, TAG_DATA_TYPE from, TAG_DATA_TYPE to)
{
    const TagDataTypeInfo* fromInfo = FindDataType(from);
    const TagDataTypeInfo* toInfo = FindDataType(to);
    if (fromInfo == nullptr || toInfo == nullptr || toInfo->bytes == 0 || to == NOTHING)
        return ValueBytes{};
    // A string or NOTHING source has no numeric limit to read, so it counts as 0, which is then
    // clamped into the range of to.
    const double value = fromInfo->bytes == 0 || from == NOTHING
                             ? 0.0
                             : WordValue(CValueTypeUtilities(from).BytesToValue(limit), from);
    ValueBytes adjusted{};
    if (!CValueTypeUtilities(to).ValueToBytes(ValueWord(value, to), adjusted))
        return ValueBytes{};
    return adjusted;
}

int AdjustMessageLimitsForDataType(CBZMsgList& messages, std::uint32_t tagIndex, TAG_DATA_TYPE from,
                                   TAG_DATA_TYPE to, CTextProgressCtrl* progress)
{
    std::vector<CBZMsg> changed;
    for (const CBZMsg& message : messages.Messages()) {
        if (message.IsPowerUp() || message.triggerTag != tagIndex)
            continue;
        CBZMsg adjusted = message;
        adjusted.lowLimit = AdjustLimitToDataType(message.lowLimit, from, to);
        adjusted.highLimit = AdjustLimitToDataType(message.highLimit, from, to);
        // Only messages whose limits actually differ are kept, so the count returned and the
        // progress range cover real changes only.
        if (adjusted != message)
            changed.push_back(std::move(adjusted));
    }
    if (progress != nullptr) {
        progress->SetWindowText(QString::fromLatin1(kChangingTagDataTypeText));
        progress->SetShowText(true);
        // The range is at least 1, so an empty change list still gives the bar a valid range.
        progress->SetRange(0, std::max<int>(1, int(changed.size())));
        progress->SetPos(0);
        progress->SetStep(1);
    }
    for (const CBZMsg& message : changed) {
        messages.ReplaceByNumber(message);
        if (progress != nullptr)
            progress->StepIt();
    }
    return int(changed.size());
}
