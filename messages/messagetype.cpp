/*
 * Maps message type and display condition numbers to their texts and parses a type name back. Both
 * directions use the one kTypeNames table, so entry i names MessageType i.
 */
#include "messages/messagetype.h"

#include <array>

#include "base/showmessage.h"

namespace {
constexpr std::array<const char*, 4> kTypeNames{"EVENT MESSAGE", "TIMED MESSAGE", "PRIORITY MESSAGE",
                                                "POWER-UP MESSAGE"};
// This table is indexed by DisplayCondition value, so its order must follow the enum: COND_EQUAL,
// which is 2, takes IDS_COND_EQUAL.
constexpr std::array<int, 6> kConditionTexts{IDS_COND_IN_RANGE,  IDS_COND_OUT_OF_RANGE,   IDS_COND_EQUAL,
                                             IDS_COND_NOT_EQUAL, IDS_COND_GREATER_THAN, IDS_COND_LESS_THAN};
}  // namespace

QString MessageTypeName(std::uint32_t type)
{
    // A value past the table, such as 4, gets the generic name and is never used to read outside
    // the table.
    return type < kTypeNames.size() ? QString::fromLatin1(kTypeNames[type]) : QStringLiteral("MESSAGE");
}

std::optional<MessageType> ParseMessageTypeName(const QString& text)
{
    const QString key = text.trimmed().toUpper();
    for (std::size_t type = 0; type < kTypeNames.size(); ++type)
        if (key == QLatin1String(kTypeNames[type]))
            return static_cast<MessageType>(type);
    return std::nullopt;
}

QString DisplayConditionText(std::uint32_t condition)
{
    if (condition >= kConditionTexts.size()) {
        ShowMessage(IDS_INVALID_ARGUMENT_TYPE, MessageBoxType::IconError);
        return {};
    }
    return MessageText(kConditionTexts[condition]);
}

QString DiscreteConditionText(std::uint8_t discreteCondition)
{
    return MessageText(discreteCondition != 0 ? IDS_COND_ON : IDS_COND_OFF);
}

bool ConditionUsesHighLimit(std::uint32_t condition)
{
    return condition == COND_IN_RANGE || condition == COND_OUT_OF_RANGE;
}
