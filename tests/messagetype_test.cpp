/*
 * Tests the message-type name parser and its names, the condition display texts, and the yes/no
 * reader. Each case table pairs an input with an expected optional, where nullopt means the text
 * is rejected.
 */
#include <gtest/gtest.h>

#include "messages/messagetype.h"
#include "messages/yesno.h"
#include "testsupport.h"

namespace {

TEST(MessageType, NamesAreReadTrimmedAndWithoutRegardToCase)
{
    // Leading and trailing white space and letter case are ignored, but inner spacing must match
    // exactly: "TIMED  MESSAGE" with two spaces is rejected.
    const std::pair<const char*, std::optional<MessageType>> cases[] = {
        {"TIMED MESSAGE", MSG_TYPE_TIMED},       {"timed message", MSG_TYPE_TIMED},
        {"  Timed Message \t", MSG_TYPE_TIMED},  {"EVENT MESSAGE", MSG_TYPE_EVENT},
        {"priority message", MSG_TYPE_PRIORITY}, {"Power-Up Message", MSG_TYPE_POWER_UP},
        {"MESSAGE", std::nullopt},               {"TIMED  MESSAGE", std::nullopt},
        {"TIMED", std::nullopt},                 {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParseMessageTypeName(QString::fromLatin1(text)), expected) << text;

    EXPECT_EQ(MessageTypeName(MSG_TYPE_POWER_UP), QStringLiteral("POWER-UP MESSAGE"));
    EXPECT_EQ(MessageTypeName(4), QStringLiteral("MESSAGE"));
}

TEST(MessageType, ConditionTexts)
{
    TestApplication test;
    const char* expected[] = {"In Range", "Out of Range", "Equal", "Not Equal", "Greater Than", "Less Than"};
    for (std::uint32_t condition = 0; condition < 6; ++condition)
        EXPECT_EQ(DisplayConditionText(condition), QString::fromLatin1(expected[condition]));
    // The six valid conditions 0 to 5 give their texts without showing any message box.
    EXPECT_TRUE(test.Ui().Shown().isEmpty());

    // Condition 6 gives an empty string and shows exactly one error box.
    EXPECT_EQ(DisplayConditionText(6), QString());
    EXPECT_EQ(test.Ui().ShownTexts(), QStringList{QStringLiteral("Invalid argument type.")});
    EXPECT_EQ(test.Ui().Shown().first().type, MessageBoxType::IconError);

    EXPECT_EQ(DiscreteConditionText(1), QStringLiteral("On"));
    EXPECT_EQ(DiscreteConditionText(0), QStringLiteral("Off"));
    EXPECT_TRUE(ConditionUsesHighLimit(COND_OUT_OF_RANGE));
    EXPECT_FALSE(ConditionUsesHighLimit(COND_GREATER_THAN));
}

TEST(YesNo, ReadByHowTheTextSortsAgainstYesAndNo)
{
    // The cases fit one rule on the trimmed, case-folded text: at or after "YES" in sort order
    // reads as true ("Z", "Yesterday"); at or after "NO" but before "YES" reads as false ("X",
    // "NOPE"); before "NO" is rejected ("N", "MAYBE", "1").
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"YES", true},  {" yes ", true}, {"Yesterday", true}, {"Z", true},     {"NO", false},
        {"no", false},  {"NOPE", false}, {"maybe", std::nullopt},             {"", std::nullopt},
        {"   ", std::nullopt}, {"N", std::nullopt}, {"X", false},             {"1", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParseYesNo(QString::fromLatin1(text)), expected) << '"' << text << '"';
    EXPECT_EQ(YesNoText(true), QStringLiteral("YES"));
    EXPECT_EQ(YesNoText(false), QStringLiteral("NO"));
}

}  // namespace
