/*
 * Tests the record layout of CBZMsg by building records and comparing them with hand-spelled
 * bytes, then parsing them back and comparing the messages. Other tests check the checksum and
 * length prefix, refusal of short records, text setters and their error texts, cross-reference
 * lines and marquee addressing. EventMessage gives a message with most fields off their defaults,
 * and AfterLength gives the part of a record that ParseRecord takes. The second BuildRecord
 * argument pairs the network flag with the trigger tag's data type.
 */
#include <gtest/gtest.h>

#include "messages/bzmsg.h"
#include "platform/panel.h"
#include "testsupport.h"

namespace {

// Most fields differ from the defaults, so a round trip shows a field that is lost either way;
// only two limit bytes are set, to match a 16-bit trigger.
CBZMsg EventMessage()
{
    CBZMsg message;
    message.number = 7;
    message.log = true;
    message.slaveGroup = 2;
    message.unit = 5;
    message.triggerTag = 3;
    message.displayCondition = COND_IN_RANGE;
    message.lowLimit = {0x34, 0x12, 0, 0};
    message.highLimit = {0x78, 0x56, 0, 0};
    message.activeText.SetText("AB");
    message.allowInactiveText = false;
    return message;
}

// ParseRecord takes the record without its 3-byte length prefix; the record must be at least 3
// bytes long.
std::span<const std::uint8_t> AfterLength(const QByteArray& record)
{
    return {reinterpret_cast<const std::uint8_t*>(record.constData()) + 3, std::size_t(record.size() - 3)};
}

TEST(BZMsg, NewMessageDefaults)
{
    const CBZMsg message;
    EXPECT_EQ(message.number, 1);
    EXPECT_EQ(message.type, MSG_TYPE_EVENT);
    EXPECT_EQ(message.triggerTag, 0u);
    EXPECT_EQ(message.discreteCondition, 1);
    EXPECT_EQ(message.displayCondition, COND_OUT_OF_RANGE);
    EXPECT_EQ(message.lowLimit, (std::array<std::uint8_t, 4>{}));
    EXPECT_FALSE(message.log || message.print);
    EXPECT_EQ(message.slaveGroup, 0);
    EXPECT_EQ(message.unit, 0);
    EXPECT_TRUE(message.sendToSlave && message.matchFrameLine && message.allowInactiveText);
    EXPECT_EQ(message.marqueeGroup, 0u);
    EXPECT_EQ(message.SlaveGroupText(), QStringLiteral("00"));
    EXPECT_EQ(message.UnitText(), QStringLiteral("0000"));
}

TEST(BZMsg, OrdinaryRecordByHand)
{
    const CBZMsg message = EventMessage();
    const std::optional<QByteArray> record = message.BuildRecord(false, {false, SIGNED_INT_16});
    ASSERT_TRUE(record);
    // Length 39 is 0x27, and the checksum byte makes the whole record sum to zero modulo 256.
    const QByteArray expected = B({
        0x27, 0x00, 0x00,        // record length 39
        0x07, 0x00,              // number
        0x00,                    // revision: group and unit addressing
        0x00,                    // EVENT
        0x01, 0x00, 0x01,        // log, print, send to slave
        0x05, 0x20,              // group 2, unit 5
        0x01,                    // match frame/line settings
        0x03, 0x00,              // trigger tag
        0x02,                    // In Range + 2
        0x02,                    // SIGNED_INT_16
        0x34, 0x12, 0x78, 0x56,  // limits, two bytes each
        0x01,                    // scroll rate
        0x01,                    // includes frame info
        0x1B, 0x0A, 0x0B, 0x0A,  // text unit: ESC, 3 + header 7, 11, block length
        0x40, 0x1B, 'F', '0', '1', '0', '4', 'A', 'B', 0x00,  // header, frame, body, end
        0x00,                    // no inactive text
        0x6A,                    // checksum
    });
    EXPECT_EQ(*record, expected);

    CBZMsg parsed;
    // The parsed message equals the one built, so every field set in EventMessage survives the
    // trip.
    ASSERT_TRUE(parsed.ParseRecord(AfterLength(*record)));
    EXPECT_EQ(parsed, message);
}

TEST(BZMsg, PowerUpRecordUnderNetworkAddressing)
{
    CBZMsg message;
    message.type = MSG_TYPE_POWER_UP;
    message.number = 1;
    message.marqueeGroup = 0x0102;
    message.activeText.SetText("AB");
    // The network flag is set, so the revision byte is 1 and the number goes out as 1 + 65000 =
    // 65001 = 0xFDE9; the power-up layout has no flags, trigger, condition or limits, and it ends
    // with the marquee group.
    const std::optional<QByteArray> record = message.BuildRecord(true, {true, DISCRETE});
    ASSERT_TRUE(record);
    const QByteArray expected = B({
        0x1C, 0x00, 0x00,        // record length 28
        0xE9, 0xFD,              // 1 + 65000
        0x01,                    // revision: network addressing
        0x03,                    // POWER-UP
        0x00, 0x00,              // group and unit
        0x01, 0x01,              // scroll rate, includes frame info
        0x1B, 0x0A, 0x0B, 0x0A,  // text unit
        0x40, 0x1B, 'F', '0', '1', '0', '4', 'A', 'B', 0x00,
        0x01, 0x02,              // marquee group, most significant byte first
        0xD2,                    // checksum
    });
    EXPECT_EQ(*record, expected);

    CBZMsg parsed;
    ASSERT_TRUE(parsed.ParseRecord(AfterLength(*record)));
    // ParseRecord takes off the 65000 offset and gives back number 1.
    EXPECT_EQ(parsed.number, 1);
    EXPECT_EQ(parsed.marqueeGroup, 0x0102u);
    EXPECT_EQ(parsed.activeText.Text(), QByteArray("AB"));
}

TEST(BZMsg, RecordsSumToZeroAndRoundTrip)
{
    struct Case {
        const char* name;
        TAG_DATA_TYPE triggerType;
        bool network;
        std::function<void(CBZMsg&)> change;
    };
    // Each case changes one aspect: discrete condition, 4-byte and 1-byte limits, a second text
    // with its own settings, and another message type.
    const Case cases[] = {
        {"discrete off", DISCRETE, false, [](CBZMsg& m) { m.discreteCondition = 0; }},
        {"float limits", FLOATING_PT_32, false,
         [](CBZMsg& m) { m.lowLimit = {1, 2, 3, 4}; m.highLimit = {5, 6, 7, 8}; m.displayCondition = COND_LESS_THAN; }},
        {"byte limits", BCD_INT_8, true, [](CBZMsg& m) { m.lowLimit = {0x99, 0, 0, 0}; m.marqueeGroup = 0xBEEF; }},
        {"inactive text", UNSIGNED_INT_32, false,
         [](CBZMsg& m) {
             m.allowInactiveText = true;
             m.inactiveText.SetText(QByteArray("\x1B\x03\x0C\x01OFF", 7));
             m.inactiveText.SetBlinks(true);
             m.inactiveText.SetIncludesFrameInfo(false);
         }},
        {"priority, printed", SIGNED_INT_8, false, [](CBZMsg& m) { m.type = MSG_TYPE_PRIORITY; m.print = true; m.sendToSlave = false; }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        CBZMsg message = EventMessage();
        testCase.change(message);
        const std::optional<QByteArray> record = message.BuildRecord(false, {testCase.network, testCase.triggerType});
        ASSERT_TRUE(record);
        // An 8-bit sum over every byte, length and checksum included, must wrap to zero.
        std::uint8_t sum = 0;
        for (const char byte : *record)
            sum = std::uint8_t(sum + std::uint8_t(byte));
        EXPECT_EQ(sum, 0);
        // The prefix is a 24-bit little-endian length that counts itself and the checksum.
        const int length = std::uint8_t((*record)[0]) | std::uint8_t((*record)[1]) << 8 | std::uint8_t((*record)[2]) << 16;
        EXPECT_EQ(length, record->size());

        CBZMsg parsed;
        ASSERT_TRUE(parsed.ParseRecord(AfterLength(*record)));
        // What a record cannot carry comes back as the defaults.
        const int width = CBZMsg::LimitWidth(testCase.triggerType);
        std::fill(message.lowLimit.begin() + width, message.lowLimit.end(), 0);
        std::fill(message.highLimit.begin() + width, message.highLimit.end(), 0);
        if (testCase.triggerType == DISCRETE)
            message.displayCondition = CBZMsg().displayCondition;
        if (!testCase.network)
            message.marqueeGroup = 0;
        EXPECT_EQ(parsed, message);
    }
}

// The user typed three reserved positions between A and B; the marquee holds
// them as one command, and reading the record back must give the positions again.
TEST(BZMsg, ReservedPositionsComeBackFromTheMarqueeAsTyped)
{
    CBZMsg message;
    message.number = 7;
    message.triggerTag = 3;
    // Byte 147 is one reserved position; three of them sit between A and B.
    message.activeText.SetText(B({'A', 147, 147, 147, 'B'}));
    message.allowInactiveText = false;
    const QByteArray marqueeRecord = B({
        0x2B, 0x00, 0x00,              // record length 43
        0x07, 0x00, 0x00, 0x00,        // number, revision, EVENT
        0x00, 0x00, 0x01,              // log, print, send to slave
        0x00, 0x00, 0x01,              // group and unit, match frame/line settings
        0x03, 0x00, 0x01, 0x00,        // trigger tag, On, DISCRETE
        0x00, 0x00,                    // limits, one byte each
        0x01, 0x01,                    // scroll rate, includes frame info
        0x1B, 0x0A, 0x0B, 0x10,        // text unit, block of 16 bytes
        0x40, 0x1B, 'F', '0', '1', '0', '4',
        'A', 0x1B, 0x05, 0x0B, 0x00, 0x00, 0x00, 'B', 0x00,
        0x00,                          // no inactive text
        0x72,                          // checksum
    });
    // The built record matches the hand layout, in which the three 147 bytes become the escape run
    // 0x1B 0x05 0x0B followed by three zero bytes.
    const std::optional<QByteArray> built = message.BuildRecord(true, {false, DISCRETE});
    ASSERT_TRUE(built);
    EXPECT_EQ(*built, marqueeRecord);

    CBZMsg readBack;
    ASSERT_TRUE(readBack.ParseRecord(AfterLength(marqueeRecord)));
    // Parsing turns that run back into three 147 bytes, so the text comes back as it was typed.
    EXPECT_EQ(readBack.activeText.Text(), B({'A', 147, 147, 147, 'B'}));
    EXPECT_EQ(readBack, message);

    // The inactive text goes the same way, and so does a power-up message.
    message.allowInactiveText = true;
    message.inactiveText.SetText(B({147, 'C', 147}));
    // The built record is dereferenced without a check; this round trip covers the inactive text.
    ASSERT_TRUE(readBack.ParseRecord(AfterLength(*message.BuildRecord(true, {false, DISCRETE}))));
    EXPECT_EQ(readBack.inactiveText.Text(), B({147, 'C', 147}));
    message.type = MSG_TYPE_POWER_UP;
    // A power-up record keeps the same conversion for its active text.
    ASSERT_TRUE(readBack.ParseRecord(AfterLength(*message.BuildRecord(true, {true, DISCRETE}))));
    EXPECT_EQ(readBack.activeText.Text(), B({'A', 147, 147, 147, 'B'}));
}

TEST(BZMsg, ShortRecordsAreRefusedWithoutChangingTheMessage)
{
    const QByteArray record = *EventMessage().BuildRecord(false, {false, SIGNED_INT_16});
    const std::span<const std::uint8_t> whole = AfterLength(record);
    // Every prefix of length 0 up to three bytes short of the whole record is tried.
    for (std::size_t length = 0; length + 2 < whole.size(); ++length) {
        CBZMsg message;
        EXPECT_FALSE(message.ParseRecord(whole.first(length))) << length;
        // A refused record leaves every field at its default.
        EXPECT_EQ(message, CBZMsg()) << length;
    }
}

TEST(BZMsg, TextsAndTypes)
{
    // TestApplication records the texts shown to the user, which later checks read through
    // Ui().ShownTexts().
    TestApplication test;
    CBZMsg message;
    // Surrounding spaces and lower case are accepted; the text that is shown is upper case.
    EXPECT_TRUE(message.SetTypeFromText(QStringLiteral(" timed message ")));
    EXPECT_EQ(message.type, MSG_TYPE_TIMED);
    // An unknown text is refused and the type stays TIMED.
    EXPECT_FALSE(message.SetTypeFromText(QStringLiteral("MESSAGE")));
    EXPECT_EQ(message.type, MSG_TYPE_TIMED);
    EXPECT_EQ(message.TypeText(), QStringLiteral("TIMED MESSAGE"));

    EXPECT_EQ(message.ConditionText(DISCRETE), QStringLiteral("On"));
    EXPECT_EQ(message.ConditionText(UNSIGNED_INT_16), QStringLiteral("Out of Range"));
    // Condition 6 gives an empty text and shows an error message.
    message.displayCondition = 6;
    EXPECT_EQ(message.ConditionText(UNSIGNED_INT_16), QString());
    EXPECT_EQ(test.Ui().ShownTexts(), QStringList{QStringLiteral("Invalid argument type.")});

    // Yes and no are accepted in any case, while any other word is refused.
    EXPECT_TRUE(message.SetLogFromText(QStringLiteral("yes")));
    EXPECT_TRUE(message.log);
    EXPECT_FALSE(message.SetPrintFromText(QStringLiteral("maybe")));
    EXPECT_TRUE(message.SetAllowInactiveTextFromText(QStringLiteral("NO")));
    EXPECT_FALSE(message.allowInactiveText);
}

TEST(BZMsg, CrossReferenceNamesTheTriggerAndEveryEmbeddedUse)
{
    TestApplication test;
    CBZMsg message;
    message.number = 12;
    message.triggerTag = 3;
    // The active text embeds tag 3 in a 5-byte escape and tag 300 (0x2C 0x01, least significant
    // byte first) in a 9-byte escape.
    message.activeText.SetText(B({'T', 27, 4, 7, 3, 0, ' ', 27, 8, 6, 0x2C, 0x01, 0, 0, 0, 0}));  // tags 3 and 300
    message.inactiveText.SetText(B({27, 4, 7, 3, 0}));
    EXPECT_EQ(CBZMsg::EmbeddedTagIndexes(message.activeText), (std::vector<std::uint32_t>{3, 300}));
    // Each line pads "Message 12 " so that the label ends at column 34 plus its prefix; the labels
    // are 13, 19 and 15 characters long, so the pad is 34 less that length.
    const QString pad = QString(34 - 13, QLatin1Char(' '));
    EXPECT_EQ(message.CrossReferenceLines(3),
              (QStringList{QStringLiteral("Message 12 ") + QString(34 - 19, QLatin1Char(' ')) + "(Display Condition)",
                           QStringLiteral("Message 12 ") + pad + "(Active Text)",
                           QStringLiteral("Message 12 ") + QString(34 - 15, QLatin1Char(' ')) + "(InActive Text)"}));
    // Tag 300 appears only in the active text, so there is one line; an unused tag gives none.
    EXPECT_EQ(message.CrossReferenceLines(300).size(), 1);
    EXPECT_TRUE(message.CrossReferenceLines(4).isEmpty());

    message.type = MSG_TYPE_POWER_UP;
    // A power-up message lists only its active text, even though its trigger and inactive text
    // also name tag 3.
    EXPECT_EQ(message.CrossReferenceLines(3), QStringList{QStringLiteral("Powerup Message 12 ") + pad + "(Active Text)"});
}

TEST(BZMsg, MarqueeGroupIsNamedByItsIdentifier)
{
    CBZMsg message;
    message.marqueeGroup = 0x0102;
    const QHash<std::uint32_t, QString> names{{0x0102, QStringLiteral("PRESS LINE")}, {7, QStringLiteral("DOCK")}};
    // The group's identifier is looked up in the name table; an identifier not in the table gives
    // an empty text.
    EXPECT_EQ(message.MarqueeGroupText(names), QStringLiteral("PRESS LINE"));
    message.marqueeGroup = 8;
    EXPECT_EQ(message.MarqueeGroupText(names), QString());
}

TEST(BZMsg, UnitNumbersStopAt4095)
{
    TestApplication test;
    CBZMsg message;
    // 4095 is accepted; 4096 is refused, shows the error text and leaves the unit at 4095.
    EXPECT_TRUE(message.SetUnitNumber(4095));
    EXPECT_FALSE(message.SetUnitNumber(4096));
    EXPECT_EQ(message.unit, 4095);
    EXPECT_EQ(test.Ui().ShownTexts(),
              QStringList{QStringLiteral("ERR_MSG_PROP_05: Invalid Unit Number.\nUnit Number must be between 0 and 4095.")});
}

TEST(BZMsg, NetworkAddressingFollowsTheMarqueeFamily)
{
    const CPanel panel(1);
    // 14 and 15 use group-and-unit addressing, while 208 to 210 use network addressing.
    EXPECT_FALSE(UsesNetworkAddressing(panel, 14));
    EXPECT_FALSE(UsesNetworkAddressing(panel, 15));
    EXPECT_TRUE(UsesNetworkAddressing(panel, 208));
    EXPECT_TRUE(UsesNetworkAddressing(panel, 209));
    EXPECT_TRUE(UsesNetworkAddressing(panel, 210));
}

}  // namespace
