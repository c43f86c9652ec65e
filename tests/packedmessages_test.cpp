#include <QRandomGenerator>
#include <gtest/gtest.h>

#include "messages/packedmessages.h"

namespace {

using Placed = CBZMsgList::PlacedMessage;

// Every stored field away from its default, each drawn on its own, so that a
// field the packing forgets shows as a difference.
CBZMsgProp RandomText(QRandomGenerator& random)
{
    const auto flag = [&random] { return random.bounded(2) == 1; };
    const auto number = [&random] { return std::uint16_t(random.bounded(0x10000)); };
    CBZMsgProp text;
    for (int index = 0; index < CBZMsgProp::kNoScrollFlagCount; ++index)
        text.SetNoScrollFlag(index, flag());
    text.SetAlternateHeader(flag());
    text.SetAlternateClearDisplay(flag());
    text.SetEnableScrolling(flag());
    text.SetScrollLeft(flag());
    text.SetScrollRepeats(flag());
    text.SetFirstByteFlagB5(flag());
    text.SetFirstByteFlagB3(flag());
    text.SetFirstByteFlagB2(flag());
    text.SetClearDisplay(flag());
    text.SetCenterMessage(flag());
    text.SetBlinks(flag());
    text.SetSecondByteFlagB7(flag());
    text.SetSecondByteFlagB3(flag());
    text.SetSecondByteFlagB2(flag());
    text.SetBlockDestinationPresent(flag());
    text.SetIncludesFrameInfo(flag());
    text.SetScrollBottomLine(number());
    text.SetScrollTopLine(number());
    text.SetScrollLine(number());
    text.SetScrollRate(number());
    text.SetBlockUnitNumber(number());
    text.SetBlockGroupNumber(number());
    text.SetFrameUpperRow(number());
    text.SetFrameLowerRow(number());
    QByteArray body;
    for (int length = random.bounded(300); length > 0; --length)
        body.append(char(random.bounded(256)));
    text.SetText(body);
    return text;
}

Placed RandomMessage(QRandomGenerator& random)
{
    Placed placed;
    placed.position = random.bounded(65000);
    CBZMsg& message = placed.message;
    message.number = std::uint16_t(random.bounded(0x10000));
    message.triggerTag = random.generate();
    message.discreteCondition = std::uint8_t(random.bounded(256));
    message.displayCondition = random.generate();
    for (std::uint8_t& byte : message.lowLimit)
        byte = std::uint8_t(random.bounded(256));
    for (std::uint8_t& byte : message.highLimit)
        byte = std::uint8_t(random.bounded(256));
    message.log = random.bounded(2) == 1;
    message.print = random.bounded(2) == 1;
    message.sendToSlave = random.bounded(2) == 1;
    message.matchFrameLine = random.bounded(2) == 1;
    message.allowInactiveText = random.bounded(2) == 1;
    message.type = random.generate();
    message.slaveGroup = std::uint16_t(random.bounded(0x10000));
    message.unit = std::uint16_t(random.bounded(0x10000));
    message.marqueeGroup = random.generate();
    if (random.bounded(2) == 1)
        message.recordedTrigger = CRecordedTrigger(std::uint16_t(random.bounded(0x10000)), TAG_DATA_TYPE(random.bounded(12)));
    message.activeText = RandomText(random);
    message.inactiveText = RandomText(random);
    return placed;
}

void ExpectSame(const std::vector<Placed>& got, const std::vector<Placed>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t at = 0; at < want.size(); ++at) {
        EXPECT_EQ(got[at].position, want[at].position) << at;
        EXPECT_TRUE(got[at].message == want[at].message) << at;
        // The recorded trigger never makes two messages differ, so it is compared on its own.
        const CRecordedTrigger& recorded = want[at].message.recordedTrigger;
        EXPECT_EQ(got[at].message.recordedTrigger.DataTypeFor(recorded.TagIndex()), recorded.DataTypeFor(recorded.TagIndex()))
            << at;
    }
}

TEST(PackedMessages, EveryStoredFieldComesBack)
{
    QRandomGenerator random(20261213);
    std::vector<Placed> messages;
    for (int count = 0; count < 400; ++count)
        messages.push_back(RandomMessage(random));
    const CPackedMessages packed(messages);
    EXPECT_EQ(packed.Count(), messages.size());
    ExpectSame(packed.Unpack(), messages);
}

TEST(PackedMessages, NothingPackedUnpacksToNothing)
{
    const CPackedMessages packed(std::vector<Placed>{});
    EXPECT_TRUE(packed.Empty());
    EXPECT_TRUE(packed.Unpack().empty());
}

// A default message at place 300 with one text block "AB", written out by
// hand: numbers in 7-bit groups, low group first, high bit set while more follow.
QByteArray HandWrittenMessage()
{
    const std::uint8_t bytes[] = {
        0xAC, 0x02,              // position 300
        0x01,                    // number 1
        0x00,                    // trigger tag 0
        0x01,                    // discrete condition 1
        0x01,                    // display condition: out of range
        0, 0, 0, 0, 0, 0, 0, 0,  // low and high limits
        0x1C,                    // flags: send to slave, match frame line, allow inactive text
        0x00,                    // type (event)
        0x00, 0x00, 0x00,        // slave group, unit, marquee group
        // active text: flags scroll left (bit 7) and includes frame info (bit 19); lines 4, 1, 1; rate 1; block 0, 0; frame 1, 4
        0x80, 0x81, 0x20, 0x04, 0x01, 0x01, 0x01, 0x00, 0x00, 0x01, 0x04, 0x02, 'A', 'B',
        // inactive text, empty
        0x80, 0x81, 0x20, 0x04, 0x01, 0x01, 0x01, 0x00, 0x00, 0x01, 0x04, 0x00};
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST(PackedMessages, BytesOfADefaultMessage)
{
    Placed placed;
    placed.position = 300;
    placed.message.activeText.SetText("AB");
    EXPECT_EQ(CPackedMessages::Encode({placed}).toHex(' '), HandWrittenMessage().toHex(' '));
    const auto decoded = CPackedMessages::Decode(HandWrittenMessage(), 1);
    ASSERT_TRUE(decoded.has_value());
    ExpectSame(*decoded, {placed});
}

// After the first, a message's place and number are the steps from the one
// before, wrapping round below zero (300, 301, then 299: a step of -2).
TEST(PackedMessages, PlacesAndNumbersAreStepsFromTheMessageBefore)
{
    Placed first;
    first.position = 300;
    first.message.activeText.SetText("AB");
    Placed next = first;
    next.position = 301;
    next.message.number = 2;
    Placed back = first;
    back.position = 299;
    back.message.number = 1;
    const QByteArray one = HandWrittenMessage();
    const QByteArray tail = one.mid(3);  // after the place and the number
    const QByteArray expected = one + QByteArray("\x01\x01", 2) + tail + QByteArray("\xFE\xFF\xFF\xFF\x0F\xFF\xFF\x03", 8) + tail;
    EXPECT_EQ(CPackedMessages::Encode({first, next, back}).toHex(' '), expected.toHex(' '));
    const auto decoded = CPackedMessages::Decode(expected, 3);
    ASSERT_TRUE(decoded.has_value());
    ExpectSame(*decoded, {first, next, back});
}

// Bytes that end inside a message, carry more than the count, or fewer,
// are refused rather than read past their end.
TEST(PackedMessages, BrokenBytesAreRefused)
{
    const QByteArray whole = HandWrittenMessage();
    for (qsizetype length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(CPackedMessages::Decode(whole.left(length), 1).has_value()) << length;
    EXPECT_FALSE(CPackedMessages::Decode(whole + whole, 1).has_value());
    EXPECT_FALSE(CPackedMessages::Decode(whole, 2).has_value());
    const QByteArray endless(12, char(0xFF));
    EXPECT_FALSE(CPackedMessages::Decode(endless, 1).has_value());
}

}  // namespace
