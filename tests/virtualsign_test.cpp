// The virtual sign of the simulator, driven by simulated time: which block
// comes up when, what its face shows, and the tag values behind it.
#include <QImage>
#include <functional>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "fakeplcdriverhost.h"
#include "messages/bzmsg.h"
#include "messages/textbody.h"
#include "project/marqueecomgroup.h"
#include "project/projectattributes.h"
#include "tags/expressioncompiler.h"
#include "tags/tagdatabase.h"
#include "tags/tagimage.h"
#include "tools/vellix-sim/signexpression.h"
#include "tools/vellix-sim/signsnapshot.h"
#include "tools/vellix-sim/signvalue.h"
#include "tools/vellix-sim/simmarquee.h"
#include "tools/vellix-sim/simstatefile.h"
#include "tools/vellix-sim/virtualsign.h"

namespace {

// Tests the simulator's virtual sign end to end. SignProgramBuilder encodes tags, messages,
// power-up messages and network entries into a SimState with the editor's encoders. RunningSign
// loads that state into a CSimMarquee and a CVirtualSign whose clock is kStart plus the simulated
// milliseconds. Most tests then set tags, advance time and check which entry is shown or which
// LEDs are lit. Lower-level tests check tag byte conversion and the compiled expression machine
// directly, and the last test runs the command-line simulator and compares its snapshot with a
// face rendered in process.
constexpr quint16 kLevel = 1;    // UNSIGNED_INT_16
constexpr quint16 kAlarm = 2;    // DISCRETE
constexpr quint16 kA = 3;
constexpr quint16 kB = 4;
constexpr quint16 kW = 5;
constexpr quint16 kE = 6;        // expression A + B * 2, write tag W
constexpr quint16 kChoice = 7;   // expression IF A > 1 THEN 2 ELSE 3 ENDIF
constexpr quint16 kTemp = 8;     // FLOATING_PT_32
// The sign's own address, put into every built state and into the 55 and 56 requests; the address
// cases show that a group or unit of 0 also reaches it.
constexpr quint16 kOwnAddress = 0x1001;  // group 1, unit 1

// The sign's wall clock at 0 ms of simulated time; the time and date cases expect 09:05:07 and
// 14/03/26 from it.
const QDateTime kStart(QDate(2026, 3, 14), QTime(9, 5, 7));

// Builds an internal tag unless another tag type is given; only index, name and the two types are
// set, and every other field keeps its default.
CTagList Tag(quint16 index, const char* name, TAG_DATA_TYPE type, int tagType = TAG_TYPE_INTERNAL)
{
    CTagList tag;
    tag.index = index;
    tag.name = QString::fromLatin1(name);
    tag.tagType = tagType;
    tag.dataType = type;
    return tag;
}

// A writeTag of 0 means the expression has no write tag. A failed compile records a test failure
// through EXPECT_TRUE but still returns the tag.
CTagList Expression(quint16 index, const char* name, QList<std::uint16_t> infix, quint16 writeTag)
{
    CTagList tag = Tag(index, name, SIGNED_INT_32, TAG_TYPE_EXPRESSION);
    tag.operandWords = std::move(infix);
    tag.noWriteTag = writeTag == 0;
    tag.writeTagIndex = writeTag;
    EXPECT_TRUE(Compile(tag));
    return tag;
}

// Splits a limit into four bytes, least significant first, for lowLimit and highLimit: Limit(50)
// gives {50, 0, 0, 0} and Limit(0x01020304) gives {4, 3, 2, 1}.
std::array<std::uint8_t, 4> Limit(quint32 value)
{
    return {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16), std::uint8_t(value >> 24)};
}

// A program as the editor writes it, built with the editor's own encoders.
class SignProgramBuilder {
public:
    // Every program carries the same tag set, so tests refer to tags by the constants above; the
    // two expression tags are compiled while the builder is constructed.
    SignProgramBuilder()
    {
        m_attributes.SetDefaults(false);
        m_tags.Append(Tag(kLevel, "LEVEL", UNSIGNED_INT_16));
        m_tags.Append(Tag(kAlarm, "ALARM", DISCRETE));
        m_tags.Append(Tag(kA, "A", UNSIGNED_INT_16));
        m_tags.Append(Tag(kB, "B", UNSIGNED_INT_16));
        m_tags.Append(Tag(kW, "W", UNSIGNED_INT_16));
        m_tags.Append(Tag(kTemp, "TEMP", FLOATING_PT_32));
        // A + B * 2 and IF A > 1 THEN 2 ELSE 3 ENDIF, as the tokenizer leaves them.
        m_tags.Append(Expression(kE, "E", {26, kA, 10, 26, kB, 8, 27, 2, 0}, kW));
        m_tags.Append(Expression(kChoice, "CHOICE", {37, 26, kA, 16, 27, 1, 38, 27, 2, 39, 27, 3, 40, 0}, 0));
    }

    CProjectAttributes& Attributes() { return m_attributes; }

    // A message shown while LEVEL is above limit (or the given condition holds).
    CBZMsg& Message(quint16 number, const QByteArray& active, const QByteArray& inactive = {})
    {
        CBZMsg message;
        message.number = number;
        message.triggerTag = kLevel;
        message.displayCondition = COND_GREATER_THAN;
        message.lowLimit = Limit(50);
        message.activeText.SetText(active);
        message.inactiveText.SetText(inactive);
        // Stores a copy keyed by number, replacing any earlier message with that number, and
        // returns the stored copy so the caller can change condition, limits or texts before
        // State() encodes them.
        return m_messages[number] = message;
    }
    // Power-up messages are kept apart and stored in the program under their number plus
    // kPowerUpNumberOffset, so they cannot collide with ordinary message numbers.
    CBZMsg& PowerUp(quint16 number, const QByteArray& text)
    {
        CBZMsg message;
        message.number = number;
        message.type = MSG_TYPE_POWER_UP;
        message.activeText.SetText(text);
        return m_powerUp[number] = message;
    }
    // Makes Record encode every message with network addressing, which the marqueeGroup
    // destinations need.
    void NetworkAddressed() { m_network = true; }
    void AddNetworkEntry(const CMarqueeComGroup& entry) { m_networkEntries.push_back(entry); }

    // Encodes the whole program afresh on each call, so changes made through returned references
    // or Attributes() only count in states built afterwards.
    SimState State() const
    {
        SimState state;
        state.address = kOwnAddress;
        state.program.projectAttributes = m_attributes.BuildRecord(false);
        CFakePlcDriverHost drivers;
        // The tag image is built against a fake PLC driver host; if building fails, the tag
        // database stays empty and the test does not stop.
        for (const QByteArray& packet : CTagImage::BuildTagDatabasePackets(m_tags, drivers).value_or(std::vector<QByteArray>{}))
            state.program.tagDatabase += packet;
        for (const auto& [number, message] : m_messages)
            state.program.messages[number] = Record(message);
        for (const auto& [number, message] : m_powerUp)
            state.program.messages[quint16(number + kPowerUpNumberOffset)] = Record(message);
        if (!m_networkEntries.empty()) {
            // One group packet: number, first and last flags, BE16 total, count, records.
            QByteArray packet("\x01\x03", 2);
            // Both the total and the count take the number of entries in a single byte, so this
            // layout only holds for fewer than 256 entries.
            packet.append(char(0)).append(char(m_networkEntries.size())).append(char(m_networkEntries.size()));
            for (const CMarqueeComGroup& entry : m_networkEntries)
                packet += entry.BuildRecord().value_or(QByteArray());
            // Padded with zero bytes to 200 and stored as group packet 1.
            state.program.networkGroupPackets[1] = packet.leftJustified(200, '\0');
        }
        return state;
    }

private:
    // The trigger's data type is DISCRETE only for the ALARM tag and UNSIGNED_INT_16 for any other
    // trigger; a record that cannot be built becomes an empty one.
    QByteArray Record(const CBZMsg& message) const
    {
        MessageRecordContext context;
        context.networkAddressing = m_network;
        context.triggerDataType = message.triggerTag == kAlarm ? DISCRETE : UNSIGNED_INT_16;
        return message.BuildRecord(true, context).value_or(QByteArray());
    }

    CProjectAttributes m_attributes;
    CTagDatabase m_tags;
    std::map<quint16, CBZMsg> m_messages;
    std::map<quint16, CBZMsg> m_powerUp;
    bool m_network = false;
    std::vector<CMarqueeComGroup> m_networkEntries;
};

// A marquee holding the program, and its sign at a fixed clock.
struct RunningSign {
    // The clock maps simulated milliseconds onto kStart, so it reads 09:05:07 at 0 ms and 09:05:08
    // at 1000 ms.
    explicit RunningSign(const SimState& state, LedGeometry geometry = {})
        : marquee(state), sign(marquee, geometry, [](qint64 ms) { return kStart.addMSecs(ms); })
    {
    }

    // The identifier shown, 0 for none, and whether it is an inactive text (negative).
    int Shown() const
    {
        const std::optional<SignEntry> entry = sign.Shown();
        // Message 1 therefore reads as 1 with its active text and -1 with its inactive text.
        return entry ? (entry->inactive ? -int(entry->identifier) : int(entry->identifier)) : 0;
    }
    // Advances simulated time by ms and then reports what is shown. After(0) lets the sign look at
    // its tags again without moving the clock, which the expression test relies on.
    int After(qint64 ms)
    {
        sign.Advance(ms);
        return Shown();
    }
    // ASSERT_TRUE leaves only this helper when the set fails, so the calling test keeps running
    // with a failure recorded.
    void Set(const char* tag, const char* value) { ASSERT_TRUE(sign.SetTag(QString::fromLatin1(tag), QString::fromLatin1(value))); }

    CSimMarquee marquee;
    CVirtualSign sign;
};

// An empty matrix also counts as dark.
bool FaceIsDark(const CVirtualSign& sign)
{
    const std::vector<std::uint8_t>& states = sign.Face().Leds().States();
    return std::all_of(states.begin(), states.end(), [](std::uint8_t led) { return led == CLedMatrix::kDark; });
}

// The first and last LED rows with a lit LED; {-1, -1} for a dark face.
std::pair<int, int> LitRows(const CVirtualSign& sign)
{
    const CLedMatrix& leds = sign.Face().Leds();
    std::pair<int, int> rows{-1, -1};
    // Rows are scanned top to bottom, so first keeps the first lit row found and each later lit
    // row overwrites second.
    for (int row = 0; row < leds.Rows(); ++row)
        for (int column = 0; column < leds.Columns(); ++column)
            if (leds.At(column, row) != CLedMatrix::kDark) {
                rows.first = rows.first < 0 ? row : rows.first;
                rows.second = row;
            }
    return rows;
}

// Turns a literal into a QByteArray so it can begin a + chain with the Make...Command results.
QByteArray Text(const char* text)
{
    return QByteArray(text);
}

}  // namespace

// Each case is checked both ways: bytes to a value in the tag's type, and the value back to the
// same number of bytes. Multi-byte values are little-endian: SIGNED_INT_16 bytes 00 80 read as
// 0x8000, which is -32768, and BCD_INT_16 bytes 42 01 read as the digits 0142, which is 142.
TEST(VirtualSign, TagBytesReadAndWrittenInTheirType)
{
    struct Case {
        TAG_DATA_TYPE type;
        QByteArray bytes;
        SignValue value;
    };
    const Case cases[] = {
        {DISCRETE, QByteArray("\x01", 1), SignValue::Whole(1)},
        {SIGNED_INT_8, QByteArray("\xFF", 1), SignValue::Whole(-1)},
        {UNSIGNED_INT_8, QByteArray("\xFF", 1), SignValue::Whole(255)},
        {SIGNED_INT_16, QByteArray("\x00\x80", 2), SignValue::Whole(-32768)},
        {UNSIGNED_INT_32, QByteArray("\x01\x00\x00\x80", 4), SignValue::Whole(0x80000001LL)},
        {BCD_INT_16, QByteArray("\x42\x01", 2), SignValue::Whole(142)},
        {FLOATING_PT_32, QByteArray("\x00\x00\xC0\x3F", 4), SignValue::Real(1.5)},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(SignValueFromBytes(test.type, test.bytes), test.value) << int(test.type);
        // The byte count is passed so the value is written back in the width of the original
        // bytes.
        EXPECT_EQ(SignValueToBytes(test.type, int(test.bytes.size()), test.value), test.bytes) << int(test.type);
    }
}

// Runs compiled expressions directly. The tag reader gives tag 1 the value 10 and every other tag
// 0, and writes are ignored. The value 40 passed last is what '?' yields, so "? + 1" gives 41.
// Division by zero gives 0 rather than failing, while malformed code gives no result at all.
TEST(VirtualSign, ExpressionStackMachine)
{
    // Compiled words LE16; a 32-bit constant low half first.
    const auto words = [](std::initializer_list<std::uint16_t> list) {
        QByteArray bytes;
        for (const std::uint16_t word : list)
            bytes.append(char(word & 0xFF)).append(char(word >> 8));
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray compiled;
        std::optional<SignValue> result;
    };
    const Case cases[] = {
        {"7 / 2", words({27, 7, 27, 2, 9, 0}), SignValue::Whole(3)},
        {"7 / 0", words({27, 7, 27, 0, 9, 0}), SignValue::Whole(0)},
        {"-5", words({27, 5, 5, 0}), SignValue::Whole(-5)},
        {"1.5 * 2", words({35, 0x0000, 0x3FC0, 27, 2, 8, 0}), SignValue::Real(3.0)},
        {"(tag 1) - 1", words({26, 1, 2, 27, 1, 11, 0}), SignValue::Whole(9)},
        {"$FFFF0000 >> 16", words({33, 0x0000, 0xFFFF, 27, 16, 13, 0}), SignValue::Whole(0xFFFF)},
        {"3 > 2 && 0", words({27, 3, 27, 2, 16, 27, 0, 23, 0}), SignValue::Whole(0)},
        {"IF 0 THEN 2 ELSE 3 ENDIF", words({37, 7, 10, 13, 27, 0, 38, 27, 2, 39, 27, 3, 40, 0}), SignValue::Whole(3)},
        {"IF 1 THEN 2 ELSE 3 ENDIF", words({37, 7, 10, 13, 27, 1, 38, 27, 2, 39, 27, 3, 40, 0}), SignValue::Whole(2)},
        {"? + 1", words({36, 27, 1, 10, 0}), SignValue::Whole(41)},
        {"operator without operands", words({10, 0}), std::nullopt},
        {"unknown code", words({27, 1, 41, 0}), std::nullopt},
    };
    for (const Case& test : cases) {
        const CSignExpression expression(test.compiled);
        const std::optional<SignValue> result = expression.Evaluate(
            [](std::uint16_t tag) { return SignValue::Whole(tag == 1 ? 10 : 0); }, [](std::uint16_t, const SignValue&) {},
            SignValue::Whole(40));
        // Whether a result exists must match first; the values are compared only when both sides
        // have one.
        EXPECT_EQ(result.has_value(), test.result.has_value()) << test.name;
        if (result && test.result) {
            EXPECT_EQ(*result, *test.result) << test.name;
        }
    }
}

// LEVEL 51 is above the default limit of 50, so message 1 shows. LEVEL 50 is not above it, and
// with no inactive text the face goes dark again.
TEST(VirtualSign, MessageComesUpWhileItsTriggerHoldsAndGoesWhenItStops)
{
    SignProgramBuilder program;
    program.Message(1, "HIGH");
    RunningSign sign(program.State());
    EXPECT_EQ(sign.After(0), 0);
    EXPECT_TRUE(FaceIsDark(sign.sign));
    sign.Set("LEVEL", "51");
    EXPECT_EQ(sign.After(50), 1);
    EXPECT_FALSE(FaceIsDark(sign.sign));
    sign.Set("LEVEL", "50");
    EXPECT_EQ(sign.After(50), 0);
    EXPECT_TRUE(FaceIsDark(sign.sign));
}

TEST(VirtualSign, ValueWrittenByCommand55DrivesTheTriggerAndIsReadBackBy56)
{
    SignProgramBuilder program;
    program.Message(1, "HIGH");
    RunningSign sign(program.State());
    CommRequest write;
    write.code = 55;
    write.groupAndUnit = kOwnAddress;
    write.payload = QByteArray("\x01\x00\x01\x64\x00", 5);  // tag 1 := 100, LE16
    // Command 55 addressed to this sign must be answered; once the sign advances, its write of 100
    // to LEVEL meets the above-50 trigger.
    ASSERT_TRUE(sign.marquee.Handle(write).reply);
    EXPECT_EQ(sign.After(50), 1);
    // The panel's value goes into the same store that 56 answers from.
    sign.Set("LEVEL", "7");
    CommRequest read;
    read.code = 56;
    read.groupAndUnit = kOwnAddress;
    read.payload = QByteArray("\x01\x00\x01", 3);
    const SimOutcome outcome = sign.marquee.Handle(read);
    ASSERT_TRUE(outcome.reply);
    // The 56 reply repeats the three request bytes and appends the value 7 low byte first.
    EXPECT_EQ(outcome.reply->data, QByteArray("\x01\x00\x01\x07\x00", 5));
}

// Each case builds a fresh program so only one condition applies; 1 means the active text is shown
// and -1 the inactive one. The cases pin down the bounds: IN_RANGE 10..20 holds at 10, and
// OUT_OF_RANGE 10..20 fails at 20.
TEST(VirtualSign, EachConditionDecidesBetweenActiveAndInactiveText)
{
    struct Case {
        std::uint32_t condition;
        quint32 low;
        quint32 high;
        const char* value;
        bool active;
    };
    const Case cases[] = {
        {COND_IN_RANGE, 10, 20, "10", true},     {COND_IN_RANGE, 10, 20, "21", false},
        {COND_OUT_OF_RANGE, 10, 20, "9", true},  {COND_OUT_OF_RANGE, 10, 20, "20", false},
        {COND_EQUAL, 10, 0, "10", true},         {COND_EQUAL, 10, 0, "11", false},
        {COND_NOT_EQUAL, 10, 0, "11", true},     {COND_NOT_EQUAL, 10, 0, "10", false},
        {COND_GREATER_THAN, 10, 0, "11", true},  {COND_GREATER_THAN, 10, 0, "10", false},
        {COND_LESS_THAN, 10, 0, "9", true},      {COND_LESS_THAN, 10, 0, "10", false},
    };
    for (const Case& test : cases) {
        SignProgramBuilder program;
        CBZMsg& message = program.Message(1, "ON", "OFF");
        message.displayCondition = test.condition;
        message.lowLimit = Limit(test.low);
        message.highLimit = Limit(test.high);
        RunningSign sign(program.State());
        sign.Set("LEVEL", test.value);
        EXPECT_EQ(sign.After(50), test.active ? 1 : -1) << test.condition << " " << test.value;
    }
    // For a discrete trigger, discreteCondition is the state that shows the active text. ALARM
    // starts off, so onWhen 0 shows the active text first, and switching ALARM on flips both
    // cases.
    for (const std::uint8_t onWhen : {1, 0}) {
        SignProgramBuilder program;
        CBZMsg& message = program.Message(1, "ON", "OFF");
        message.triggerTag = kAlarm;
        message.discreteCondition = onWhen;
        RunningSign sign(program.State());
        EXPECT_EQ(sign.After(50), onWhen == 0 ? 1 : -1);
        sign.Set("ALARM", "ON");
        EXPECT_EQ(sign.After(50), onWhen == 1 ? 1 : -1);
    }
}

// LEVEL 0 fails the trigger, and because inactive text is not allowed, NORMAL never shows and the
// face stays dark.
TEST(VirtualSign, InactiveTextOnlyWhenAllowed)
{
    SignProgramBuilder program;
    program.Message(1, "HIGH", "NORMAL").allowInactiveText = false;
    RunningSign sign(program.State());
    EXPECT_EQ(sign.After(50), 0);
    EXPECT_TRUE(FaceIsDark(sign.sign));
}

TEST(VirtualSign, PriorityMessagesComeBeforeNormalOnes)
{
    SignProgramBuilder program;
    program.Attributes().SetNormalDisplayTime(2);
    program.Attributes().SetPriorityDisplayTime(3);
    // Limit 0 makes the normal message hold for any LEVEL above 0, while the priority message
    // below needs LEVEL above 5.
    program.Message(1, "NORMAL").lowLimit = Limit(0);
    CBZMsg& priority = program.Message(2, "URGENT");
    priority.type = MSG_TYPE_PRIORITY;
    priority.lowLimit = Limit(5);
    RunningSign sign(program.State());
    sign.Set("LEVEL", "1");
    EXPECT_EQ(sign.After(50), 1);
    // The priority message pushes the normal one aside at once and keeps the
    // face while it holds, however many display times pass.
    sign.Set("LEVEL", "6");
    EXPECT_EQ(sign.After(50), 2);
    EXPECT_EQ(sign.After(10000), 2);
    sign.Set("LEVEL", "1");
    // Once LEVEL falls back to 1 the priority message stops holding and the normal message returns
    // within one step.
    EXPECT_EQ(sign.After(50), 1);
}

// With a 2 s normal display time, the three held messages rotate in number order and each stays
// 2000 ms: at 1950 ms message 3 still shows, and at 2050 ms message 5 has taken over.
TEST(VirtualSign, ListsCycleByDisplayTimeWithinTheirSize)
{
    SignProgramBuilder program;
    program.Attributes().SetNormalDisplayTime(2);
    for (quint16 number : {3, 5, 9})
        program.Message(number, "X").lowLimit = Limit(0);
    SimState state = program.State();
    {
        RunningSign sign(state);
        sign.Set("LEVEL", "1");
        EXPECT_EQ(sign.After(0), 3);
        EXPECT_EQ(sign.After(1950), 3);
        EXPECT_EQ(sign.After(100), 5);
        EXPECT_EQ(sign.After(2000), 9);
        EXPECT_EQ(sign.After(2000), 3);
    }
    // A normal list size of 2 keeps the rotation to messages 3 and 5, so message 9 never comes up.
    program.Attributes().SetNormalListSize(2);
    RunningSign sign(program.State());
    sign.Set("LEVEL", "1");
    EXPECT_EQ(sign.After(0), 3);
    EXPECT_EQ(sign.After(2000), 5);
    EXPECT_EQ(sign.After(2000), 3);
}

// Power-up messages come up in number order, not in the order they were added, each for the 2 s
// display time. A gap of the power-up interval then follows: 10 tenths, so 1000 ms with nothing
// shown, from about 4000 ms to 5000 ms, before message 1 runs.
TEST(VirtualSign, PowerUpMessagesInOrderThenTheIntervalThenTheRest)
{
    SignProgramBuilder program;
    program.Attributes().SetNormalDisplayTime(2);
    program.Attributes().SetPowerUpInterval(10);  // tenths
    program.PowerUp(2, "SECOND");
    program.PowerUp(1, "FIRST");
    program.Message(1, "RUN").lowLimit = Limit(0);
    SimState state = program.State();
    // LEVEL is stored as 1 before the sign starts, so message 1 already holds when the power-up
    // phase ends.
    state.tagValues[kLevel] = QByteArray("\x01\x00", 2);
    RunningSign sign(state);
    EXPECT_EQ(sign.After(0), 65001);
    EXPECT_EQ(sign.After(1990), 65001);
    EXPECT_EQ(sign.After(20), 65002);
    EXPECT_EQ(sign.After(2000), 0);
    EXPECT_EQ(sign.sign.Phase(), CSignSchedule::Phase::Gap);
    EXPECT_EQ(sign.After(980), 0);
    EXPECT_EQ(sign.After(20), 1);
}

TEST(VirtualSign, OnlyMessagesAddressedToThisSignAreShown)
{
    struct Case {
        std::uint16_t group;
        std::uint16_t unit;
        bool shown;
    };
    const Case cases[] = {{0, 0, true}, {1, 1, true}, {1, 0, true}, {0, 1, true}, {1, 2, false}, {2, 0, false}, {2, 1, false}};
    for (const Case& test : cases) {
        SignProgramBuilder program;
        // Both texts are the same, so only the addressing decides whether anything shows.
        CBZMsg& message = program.Message(1, "HERE", "HERE");
        message.slaveGroup = test.group;
        message.unit = test.unit;
        RunningSign sign(program.State());
        EXPECT_EQ(sign.After(50) != 0, test.shown) << test.group << "-" << test.unit;
    }
}

TEST(VirtualSign, NetworkMessagesReachTheNamedMarqueeAndItsGroups)
{
    // 10 is this sign (group 1, unit 1), 11 another, 20 a group with this sign, 21 one without.
    struct Case {
        std::uint32_t destination;
        bool shown;
    };
    const Case cases[] = {{0, true}, {10, true}, {11, false}, {20, true}, {21, false}, {99, false}};
    for (const Case& test : cases) {
        SignProgramBuilder program;
        program.NetworkAddressed();
        program.AddNetworkEntry(CMarqueeComGroup::Marquee(10, QStringLiteral("Master"), CMarqueeComInfo::ByGroupAndUnit(1, 1)));
        program.AddNetworkEntry(CMarqueeComGroup::Marquee(11, QStringLiteral("Hall"), CMarqueeComInfo::ByGroupAndUnit(1, 2)));
        program.AddNetworkEntry(CMarqueeComGroup::Group(20, QStringLiteral("All"), {10, 11}));
        program.AddNetworkEntry(CMarqueeComGroup::Group(21, QStringLiteral("Hall only"), {11}));
        // marqueeGroup picks the destination. 0 reaches this sign, and a number with no entry,
        // such as 99, reaches nothing.
        program.Message(1, "HERE", "HERE").marqueeGroup = test.destination;
        RunningSign sign(program.State());
        EXPECT_EQ(sign.After(50) != 0, test.shown) << test.destination;
    }
}

// Expression tags follow their operands. With A and B at 0, E is 0 and CHOICE takes its ELSE value
// 3. With A=1 and B=2, E is 1 + 2*2 = 5 and is copied into W, and CHOICE stays 3 because A is not
// above 1.
TEST(VirtualSign, ExpressionTagsFollowTheirOperandsAndStoreIntoTheirWriteTag)
{
    SignProgramBuilder program;
    RunningSign sign(program.State());
    const auto value = [&sign](quint16 tag) { return sign.sign.Tags().Value(tag).whole; };
    EXPECT_EQ(value(kE), 0);
    EXPECT_EQ(value(kChoice), 3);
    sign.Set("A", "1");
    sign.Set("B", "2");
    EXPECT_EQ(value(kE), 5);
    EXPECT_EQ(value(kW), 5);
    EXPECT_EQ(value(kChoice), 3);
    // A value written from outside counts once the sign looks again.
    sign.marquee.StoreTagValue(kA, QByteArray("\x07\x00", 2));
    sign.After(0);
    // With A at 7, E is 7 + 2*2 = 11, CHOICE takes 2, and the marquee's stored bytes for W become
    // 11, low byte first.
    EXPECT_EQ(value(kE), 11);
    EXPECT_EQ(value(kW), 11);
    EXPECT_EQ(value(kChoice), 2);
    EXPECT_EQ(sign.marquee.State().tagValues.at(kW), QByteArray("\x0B\x00", 2));
}

TEST(VirtualSign, EmbeddedDataShowsCurrentValuesAndTheSignsClock)
{
    // The face of a block with live data equals the face of the same characters typed in.
    struct Case {
        QByteArray live;
        const char* shown;
    };
    const Case cases[] = {
        {MakeNumericTagCommand(kLevel, DISPLAY_SIGNED_DECIMAL, 4, 0, 0), " 0042"},  // with its sign's place
        {MakeNumericTagCommand(kLevel, DISPLAY_UNSIGNED_DECIMAL, 4, 0, 1), "  42"},
        {MakeStringTagCommand(kA), ""},
        {MakeDiscreteTagCommand(kAlarm, "TRIP", "OK"), "OK"},
        {MakeTimeCommand(0), "09:05:07"},
        {MakeTimeCommand(3), "09:05"},
        {MakeDateCommand(1), "14/03/26"},
        {MakeDateCommand(0), "14-MAR-26"},
    };
    // Message 1 holds the live data and message 2 the text it should produce. Both hold for LEVEL
    // 42 and rotate every second, so the face captured for message 1 is compared LED by LED with
    // the face of message 2.
    for (const Case& test : cases) {
        SignProgramBuilder program;
        program.Message(1, "T=" + test.live).lowLimit = Limit(0);
        program.Message(2, "T=" + QByteArray(test.shown)).lowLimit = Limit(0);
        program.Attributes().SetNormalDisplayTime(1);
        RunningSign sign(program.State());
        sign.Set("LEVEL", "42");
        ASSERT_EQ(sign.After(0), 1);
        const CLedMatrix live = sign.sign.Face().Leds();
        ASSERT_EQ(sign.After(1000), 2);
        EXPECT_EQ(live.States(), sign.sign.Face().Leds().States())
            << test.shown << " shown as " << sign.sign.DataText(test.live).toStdString();
    }
}

// The on and off times count in tenths, as the timings show: the face is lit up to 499 ms, dark at
// 501 ms, and lit again by 801 ms.
TEST(VirtualSign, BlinkingBlockGoesDarkInTheOffHalf)
{
    SignProgramBuilder program;
    program.Attributes().SetBlinkOnTime(5);
    program.Attributes().SetBlinkOffTime(3);
    program.Message(1, "BLINK").lowLimit = Limit(0);
    SimState state = program.State();
    state.tagValues[kLevel] = QByteArray("\x01\x00", 2);
    CBZMsg blinking;
    // The built record is parsed back, skipping its first three bytes. Its active text is then
    // made to blink, and the record is rebuilt without network addressing and with an
    // UNSIGNED_INT_16 trigger.
    ASSERT_TRUE(blinking.ParseRecord({reinterpret_cast<const std::uint8_t*>(state.program.messages[1].constData()) + 3,
                                      std::size_t(state.program.messages[1].size() - 3)}));
    blinking.activeText.SetBlinks(true);
    state.program.messages[1] = blinking.BuildRecord(true, {false, UNSIGNED_INT_16}).value();
    RunningSign sign(state);
    EXPECT_FALSE(FaceIsDark(sign.sign));
    sign.sign.Advance(499);
    EXPECT_FALSE(FaceIsDark(sign.sign));
    sign.sign.Advance(2);
    EXPECT_TRUE(FaceIsDark(sign.sign));
    sign.sign.Advance(300);
    EXPECT_FALSE(FaceIsDark(sign.sign));
}

TEST(VirtualSign, FramesAndScrollingPlaceTheBlock)
{
    // "E" is 7 LED rows high in a line of 8; the sign has 2 lines (16 rows).
    struct Case {
        const char* name;
        std::function<void(CBZMsgProp&)> setUp;
        qint64 atMs;
        std::pair<int, int> rows;
    };
    const auto scrollUp = [](CBZMsgProp& block) {
        block.SetMode(CBZMsgProp::ScrollMode::SCROLL_UP);
        block.SetScrollTopLine(1);
        block.SetScrollBottomLine(2);
        block.SetScrollRate(5);  // one LED row each 100 ms
    };
    const auto scrollLeft = [](CBZMsgProp& block) {
        block.SetMode(CBZMsgProp::ScrollMode::SCROLL_LEFT);
        block.SetScrollLine(2);
        block.SetScrollRate(5);
    };
    // Worked case, "scroll up, rising": at 500 ms the text has risen 5 rows at one row per 100 ms,
    // so its top is at row 16 - 5 = 11. Only rows 11..15 of its 7 rows are on the face.
    const Case cases[] = {
        {"plain", [](CBZMsgProp&) {}, 0, {0, 6}},
        {"frame on line 2", [](CBZMsgProp& block) { block.SetFrameUpperRow(2); block.SetFrameLowerRow(2); }, 0, {8, 14}},
        {"no frame info", [](CBZMsgProp& block) { block.SetIncludesFrameInfo(false); block.SetFrameUpperRow(2); }, 0, {0, 6}},
        {"scroll up, below the face", scrollUp, 0, {-1, -1}},
        {"scroll up, rising", scrollUp, 500, {11, 15}},
        {"scroll up, stopped at the top", scrollUp, 9000, {0, 6}},
        {"scroll left, right of the face", scrollLeft, 0, {-1, -1}},
        {"scroll left, on its line", scrollLeft, 3000, {8, 14}},
        {"blink ignored while scrolling", [&scrollLeft](CBZMsgProp& block) { scrollLeft(block); block.SetBlinks(true); }, 3600, {8, 14}},
    };
    for (const Case& test : cases) {
        SignProgramBuilder program;
        CBZMsg& message = program.Message(1, "E");
        message.lowLimit = Limit(0);
        test.setUp(message.activeText);
        SimState state = program.State();
        state.tagValues[kLevel] = QByteArray("\x01\x00", 2);
        // Geometry {2, 10} is the face that the row ranges above assume.
        RunningSign sign(state, {2, 10});
        // Time advances in 50 ms steps up to atMs, as a running sign would reach that point.
        for (qint64 at = 0; at < test.atMs; at += 50)
            sign.sign.Advance(50);
        EXPECT_EQ(LitRows(sign.sign), test.rows) << test.name;
    }
}

TEST(VirtualSign, ABlockKeepsTheRestOfTheFaceUnlessItClearsTheDisplay)
{
    for (const bool clears : {false, true}) {
        SignProgramBuilder program;
        program.Attributes().SetNormalDisplayTime(1);
        CBZMsg& first = program.Message(1, "A");
        first.lowLimit = Limit(0);
        first.activeText.SetFrameLowerRow(1);
        CBZMsg& second = program.Message(2, "B");
        second.lowLimit = Limit(0);
        second.activeText.SetFrameUpperRow(2);
        second.activeText.SetFrameLowerRow(2);
        second.activeText.SetClearDisplay(clears);
        SimState state = program.State();
        state.tagValues[kLevel] = QByteArray("\x01\x00", 2);
        RunningSign sign(state, {2, 10});
        EXPECT_EQ(LitRows(sign.sign), std::make_pair(0, 6));
        EXPECT_EQ(sign.After(1000), 2);
        EXPECT_EQ(LitRows(sign.sign), std::make_pair(clears ? 8 : 0, 14)) << clears;
    }
}

TEST(VirtualSign, SnapshotsMatchTheExpectedPictures)
{
    struct Case {
        bool scrolls;
        qint64 atMs;
        const char* picture;
    };
    // The scrolling text moves one LED every 100 ms at rate 5: after 3 s it is 30 LEDs in.
    const Case cases[] = {{false, 0, "sign-still.png"}, {true, 3000, "sign-scroll-3s.png"}};
    for (const Case& test : cases) {
        SignProgramBuilder program;
        CBZMsg& message = program.Message(
            1, test.scrolls ? Text("SCROLL") : MakeColourCommand('2') + "HI " + MakeColourCommand('3') + "42");
        message.lowLimit = Limit(0);
        if (test.scrolls) {
            message.activeText.SetMode(CBZMsgProp::ScrollMode::SCROLL_LEFT);
            message.activeText.SetScrollLine(2);
            message.activeText.SetScrollRate(5);
        } else {
            message.activeText.SetCenterMessage(true);
        }
        SimState state = program.State();
        state.tagValues[kLevel] = QByteArray("\x01\x00", 2);
        RunningSign sign(state, {2, 10});
        for (qint64 at = 0; at < test.atMs; at += 50)
            sign.sign.Advance(50);
        // Expected pictures come from the test data directory; with VELLIX_WRITE_SIGN_PICTURES
        // set, the rendered face is also saved to /tmp under the same name.
        const QImage expected(QStringLiteral(VELLIX_SIGN_TEST_DATA_DIR "/") + QLatin1String(test.picture));
        const QImage shown = SignFaceImage(sign.sign.Face());
        if (qEnvironmentVariableIsSet("VELLIX_WRITE_SIGN_PICTURES"))
            shown.save(QStringLiteral("/tmp/") + QLatin1String(test.picture));
        ASSERT_FALSE(expected.isNull()) << test.picture;
        // Both images are converted to ARGB32 so that only pixels are compared, not storage
        // formats.
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32))
            << test.picture;
    }
}

TEST(VirtualSign, DamagedProgramPartsAreLeftOutAndTheRestRuns)
{
    SignProgramBuilder program;
    program.Message(1, "GOOD").lowLimit = Limit(0);
    program.Message(2, "CUT").lowLimit = Limit(0);
    SimState state = program.State();
    state.tagValues[kLevel] = QByteArray("\x01\x00", 2);
    // Message 2 loses its second half, message 3 is only two bytes, and the group packet is cut
    // short. Each of them is left out, while message 1 keeps showing even after 20 s of rotation.
    state.program.messages[2].chop(state.program.messages[2].size() / 2);
    state.program.messages[3] = QByteArray("\x05\x00", 2);
    state.program.networkGroupPackets[1] = QByteArray("\x01\x03\x00\x09\x09\xFF", 6);
    RunningSign sign(state, {2, 10});
    EXPECT_EQ(sign.After(0), 1);
    EXPECT_EQ(sign.After(20000), 1);
    // An image that cannot be walked holds no tags: nothing is set by name, but
    // the stored value still counts, read in the type the record names.
    state.program.tagDatabase.chop(3);
    RunningSign broken(state, {2, 10});
    EXPECT_EQ(broken.After(0), 1);
    // Setting by name fails because the image yields no tags.
    EXPECT_FALSE(broken.sign.SetTag(QStringLiteral("LEVEL"), QStringLiteral("1")));
}

TEST(VirtualSign, CommandLineTakesASnapshotWithoutAWindow)
{
    // A scrolling line and a blinking one, shown while LEVEL is above 50.
    SignProgramBuilder program;
    program.Attributes().SetNormalDisplayTime(4);
    CBZMsg& scrolling = program.Message(1, Text("TANK 1 LEVEL HIGH - CHECK VALVE"), Text("ALL TANKS NORMAL"));
    scrolling.activeText.SetMode(CBZMsgProp::ScrollMode::SCROLL_LEFT);
    scrolling.activeText.SetScrollLine(2);
    scrolling.activeText.SetScrollRepeats(true);
    CBZMsg& blinking = program.Message(2, MakeColourCommand('3') + "LEVEL " + MakeNumericTagCommand(kLevel, 0, 0, 0, 0) +
                                              Text("\xFF") + MakeBlinkCommand(true) + MakeColourCommand('2') + "ALARM");
    blinking.activeText.SetCenterMessage(true);
    // The state file lives in a temporary folder that is removed with it; VELLIX_KEEP_SIGN_STATE
    // names an extra path that also gets a copy.
    const QTemporaryDir folder;
    const QString stateFile = folder.filePath(QStringLiteral("sign.state"));
    ASSERT_TRUE(CSimStateFile(stateFile).Save(program.State()));
    if (const QString keep = qEnvironmentVariable("VELLIX_KEEP_SIGN_STATE"); !keep.isEmpty())
        CSimStateFile(keep).Save(program.State());

    struct Case {
        QStringList arguments;
        int exitCode;
    };
    const QString picture = folder.filePath(QStringLiteral("face.png"));
    const Case cases[] = {
        {{QStringLiteral("--set"), QStringLiteral("LEVEL=60"), QStringLiteral("--at-ms"), QStringLiteral("100")}, 0},
        {{QStringLiteral("--set"), QStringLiteral("NOSUCH=1")}, 1},
        {{QStringLiteral("--set"), QStringLiteral("LEVEL=lots")}, 1},
        {{QStringLiteral("--at-ms"), QStringLiteral("-1")}, 2},
        {{QStringLiteral("--lines"), QStringLiteral("9")}, 2},
    };
    for (const Case& test : cases) {
        // The picture is removed first, so if it exists afterwards it came from this run.
        QFile::remove(picture);
        QProcess sim;
        sim.start(QStringLiteral(VELLIX_SIM_PROGRAM),
                  QStringList{QStringLiteral("--state"), stateFile, QStringLiteral("--snapshot"), picture} + test.arguments);
        ASSERT_TRUE(sim.waitForFinished(30000));
        EXPECT_EQ(sim.exitCode(), test.exitCode) << test.arguments.join(u' ').toStdString();
        EXPECT_EQ(QFile::exists(picture), test.exitCode == 0) << test.arguments.join(u' ').toStdString();
    }
    // The first case: LEVEL going up takes the inactive text of 1 down, and 2 follows it.
    SimState state = program.State();
    RunningSign sign(state);
    sign.Set("LEVEL", "60");
    // Steps of 33, 33, 33 and then 1 ms reach exactly 100 ms, matching --at-ms 100, because the
    // last step is capped at whatever time remains.
    for (qint64 at = 0; at < 100; at += 33)
        sign.sign.Advance(std::min<qint64>(33, 100 - at));
    EXPECT_EQ(sign.Shown(), 2);
    // A zero step makes the sign look again without moving the clock.
    sign.sign.Advance(0);
    QFile::remove(picture);
    QProcess sim;
    sim.start(QStringLiteral(VELLIX_SIM_PROGRAM),
              QStringList{QStringLiteral("--state"), stateFile, QStringLiteral("--snapshot"), picture} + cases[0].arguments);
    ASSERT_TRUE(sim.waitForFinished(30000));
    const QImage written(picture);
    ASSERT_FALSE(written.isNull());
    // The picture from the command line must match the in-process face pixel for pixel.
    EXPECT_EQ(written.convertToFormat(QImage::Format_ARGB32), SignFaceImage(sign.sign.Face()).convertToFormat(QImage::Format_ARGB32));
}
