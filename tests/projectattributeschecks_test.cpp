/*
 * Covers the checks behind the attribute pages: the range and message for each numeric field, how
 * typed field text becomes a number, the rule that one port serves one role, which pages base and
 * extended devices get, and the texts of the pick lists. Each case that can show a message builds
 * its own TestApplication, so Ui().Shown() records only that case's messages.
 */
#include <gtest/gtest.h>

#include "project/projectattributeschecks.h"
#include "testsupport.h"

namespace {

// RangeText(1, 60) gives "Value must be between 1 and 60".
QString RangeText(int minimum, int maximum)
{
    return QStringLiteral("Value must be between %1 and %2").arg(minimum).arg(maximum);
}

// maxDigits is the number of decimal digits in the maximum: 255 gives 3 and 4095 gives 4.
TEST(ProjectAttributesChecksTest, EachFieldHasTheRangeOfItsControl)
{
    struct Case {
        AttributeField field;
        int minimum;
        int maximum;
        int digits;
    };
    const Case cases[] = {
        {AttributeField::PRIORITY_DISPLAY_TIME, 1, 60, 2}, {AttributeField::PRIORITY_LIST_SIZE, 1, 99, 2},
        {AttributeField::NORMAL_DISPLAY_TIME, 1, 60, 2},   {AttributeField::NORMAL_LIST_SIZE, 1, 99, 2},
        {AttributeField::BLINK_ON_TIME, 1, 99, 2},         {AttributeField::BLINK_OFF_TIME, 1, 99, 2},
        {AttributeField::POWER_UP_INTERVAL, 1, 255, 3},    {AttributeField::MESSAGE_INTERVAL, 100, 500, 3},
        {AttributeField::STATUS_GROUP, 0, 15, 2},          {AttributeField::STATUS_UNIT, 0, 4095, 4},
    };
    for (const Case& c : cases) {
        const FieldRange range = AttributeFieldRange(c.field);
        EXPECT_EQ(range.minimum, c.minimum) << int(c.field);
        EXPECT_EQ(range.maximum, c.maximum) << int(c.field);
        EXPECT_EQ(range.maxDigits, c.digits) << int(c.field);

        // Built inside the loop so each field starts with no recorded messages.
        TestApplication test;
        EXPECT_EQ(CheckAttributeFieldText(c.field, QString::number(c.minimum)), c.minimum);
        EXPECT_EQ(CheckAttributeFieldText(c.field, QString::number(c.maximum)), c.maximum);
        EXPECT_TRUE(test.Ui().Shown().isEmpty());
        // One past each end is rejected, for example "99" and "501" for MESSAGE_INTERVAL. Each
        // rejection shows one range message, hence the two identical texts expected next.
        EXPECT_EQ(CheckAttributeFieldText(c.field, QString::number(c.minimum - 1)), std::nullopt);
        EXPECT_EQ(CheckAttributeFieldText(c.field, QString::number(c.maximum + 1)), std::nullopt);
        EXPECT_EQ(test.Ui().ShownTexts(), QStringList(2, RangeText(c.minimum, c.maximum))) << int(c.field);
    }
}

// Zero is one below the minimum. The message type is plain Ok, with no icon bits.
TEST(ProjectAttributesChecksTest, ZeroDisplayTimeShowsOneAndSixty)
{
    TestApplication test;
    EXPECT_EQ(CheckAttributeFieldText(AttributeField::PRIORITY_DISPLAY_TIME, QStringLiteral("0")), std::nullopt);
    ASSERT_EQ(test.Ui().Shown().size(), 1);
    EXPECT_EQ(test.Ui().Shown().front().text, QStringLiteral("Value must be between 1 and 60"));
    EXPECT_EQ(test.Ui().Shown().front().type, MessageBoxType::Ok);
}

// From the cases: leading blanks and commas are skipped, reading stops at the first non-digit,
// text without digits gives 0, a sign is honoured, and the 20-digit text yields 1,000,000,000.
TEST(ProjectAttributesChecksTest, FieldTextIsReadLikeADecimalNumber)
{
    const std::pair<const char*, int> cases[] = {
        {"42", 42}, {"1,000", 1000}, {" 7", 7}, {"12abc", 12}, {"", 0},
        {"abc", 0}, {"-3", -3},      {"+9", 9}, {"99999999999999999999", 1'000'000'000},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ParseFieldText(QString::fromLatin1(text)), value) << text;
}

// Port codes follow PortNames: 1 COM1, 2 PLC, 3 COM2, 4 COM3. Zero means not used and may repeat,
// as the all-zero case shows. {3, 3, 0, 0, 2} puts COM2 in two roles.
TEST(ProjectAttributesChecksTest, APortServesOneRoleAtMost)
{
    struct Case {
        PortAssignments ports;
        PortConflict conflict;
        const char* message;
    };
    const Case cases[] = {
        {{1, 4, 0, 0, 2}, PortConflict::NONE, nullptr},
        {{0, 0, 0, 0, 0}, PortConflict::NONE, nullptr},
        {{1, 4, 0, 1, 2}, PortConflict::COM1, "COM1 Port can be assigned only once."},
        {{3, 3, 0, 0, 2}, PortConflict::COM2, "COM2 Port can be assigned only once."},
        {{1, 4, 4, 0, 2}, PortConflict::COM3, "COM3 Port can be assigned only once."},
        {{2, 4, 0, 0, 2}, PortConflict::PLC, "PLC Port can be assigned only once."},
        // Several conflicts: the first in the order COM1, COM2, COM3, PLC is told.
        {{2, 2, 4, 4, 0}, PortConflict::COM3, "COM3 Port can be assigned only once."},
        {{2, 2, 3, 3, 1}, PortConflict::COM2, "COM2 Port can be assigned only once."},
        {{2, 1, 2, 3, 1}, PortConflict::COM1, "COM1 Port can be assigned only once."},
    };
    for (const Case& c : cases) {
        TestApplication test;
        EXPECT_EQ(CheckPortAssignments(c.ports), c.conflict);
        if (c.message == nullptr) {
            EXPECT_TRUE(test.Ui().Shown().isEmpty());
            continue;
        }
        // Even with several conflicts, only one message is shown.
        ASSERT_EQ(test.Ui().Shown().size(), 1);
        EXPECT_EQ(test.Ui().Shown().front().text, QString::fromLatin1(c.message));
        EXPECT_EQ(test.Ui().Shown().front().type, MessageBoxType::Ok | MessageBoxType::IconInformation);
    }
}

// Extended devices drop the Printer, PLC to Marquee and Ports pages, and the rest keep their
// order.
TEST(ProjectAttributesChecksTest, ExtendedDevicesHaveFewerPages)
{
    const auto titles = [](bool extended) {
        QStringList result;
        for (const AttributePage page : AttributePages(extended))
            result.append(AttributePageTitle(page));
        return result;
    };
    EXPECT_EQ(titles(false), (QStringList{"General", "Printer", "Clock", "Marquee to PLC", "PLC to Marquee", "Ports",
                                          "Status Messages"}));
    EXPECT_EQ(titles(true), (QStringList{"General", "Clock", "Marquee to PLC", "Status Messages"}));
}

TEST(ProjectAttributesChecksTest, ListsHoldTheirTextsInCodeOrder)
{
    EXPECT_EQ(PortNames(), (QStringList{"NOT USED", "COM1 port", "PLC port", "COM2 port", "COM3 port"}));
    // The list index is the stored code, so PORT_COM3 selects the fifth text.
    EXPECT_EQ(PortNames()[PORT_COM3], QStringLiteral("COM3 port"));
    // A stored baud code indexes this list, so 3 shows "9600" and 5 shows "38400".
    EXPECT_EQ(BaudRateTexts(), (QStringList{"1200", "2400", "4800", "9600", "19200", "38400"}));
    EXPECT_EQ(StickTexts(), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
}

// Stored values 0 to 7 select the same row, shown as "1" to "8". Anything larger falls back to row
// 0.
TEST(ProjectAttributesChecksTest, AnInvalidStickSelectsTheFirst)
{
    for (const auto& [stored, row] : {std::pair{0, 0}, {4, 4}, {7, 7}, {8, 0}, {255, 0}})
        EXPECT_EQ(StickRow(std::uint8_t(stored)), row) << stored;
}

}  // namespace
