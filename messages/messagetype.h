#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// How the marquee schedules a message; the editor only stores it.
enum MessageType : std::uint32_t {
    MSG_TYPE_EVENT = 0,
    MSG_TYPE_TIMED = 1,
    MSG_TYPE_PRIORITY = 2,
    MSG_TYPE_POWER_UP = 3,
};

// When a message with a non-discrete trigger tag is shown.
enum DisplayCondition : std::uint32_t {
    COND_IN_RANGE = 0,
    COND_OUT_OF_RANGE = 1,
    COND_EQUAL = 2,
    COND_NOT_EQUAL = 3,
    COND_GREATER_THAN = 4,
    COND_LESS_THAN = 5,
};

// "EVENT MESSAGE" ... "POWER-UP MESSAGE"; "MESSAGE" for any other value.
QString MessageTypeName(std::uint32_t type);
// Trimmed and upper-cased, exactly one of the four names; none otherwise.
std::optional<MessageType> ParseMessageTypeName(const QString& text);

// The condition's text; an unknown condition shows "Invalid argument type."
// and gives the empty text.
QString DisplayConditionText(std::uint32_t condition);
// "On" or "Off" for a discrete trigger tag.
QString DiscreteConditionText(std::uint8_t discreteCondition);
// Whether the condition compares with the high limit too.
bool ConditionUsesHighLimit(std::uint32_t condition);
