#include <gtest/gtest.h>

#include "project/projectattributes.h"
#include "tags/tagdatabase.h"
#include "testsupport.h"

namespace {

const QString kT09 = QStringLiteral("Error T09: Tag index not found. \nCreating  tag with default name and making it as internal.");

// The record of a new project for a base device, field by field.
QByteArray DefaultBaseRecord()
{
    return B({
        64, 0,         // 0: record length
        1,             // 2: layout, base
        0,             // 3: reserved
        0, 0,          // 4: low battery tag
        0, 0,          // 6: PLC 1 error flags tag
        0, 0,          // 8: PLC 1 error code tag
        0, 0,          // 10: PLC 2 error flags tag
        0, 0,          // 12: PLC 2 error code tag
        0, 0,          // 14: watchdog tag
        0, 0,          // 16: year tag
        0, 0,          // 18: month tag
        0, 0,          // 20: day tag
        0, 0,          // 22: hour tag
        0, 0,          // 24: minute tag
        0, 0,          // 26: seconds tag
        0,             // 28: clock source, internal
        0, 0,          // 29: increment clock tag
        0, 0,          // 31: decrement clock tag
        5,             // 33: priority message display time
        99,            // 34: priority message list size
        5,             // 35: normal message display time
        99,            // 36: normal message list size
        0, 0,          // 37: clear alarm history tag
        3,             // 39: baud rate 9600
        0,             // 40: parity none
        1,             // 41: eight data bits
        0,             // 42: one stop bit
        1,             // 43: require CTS
        1,             // 44: control RTS
        0,             // 45: RS485 off
        2,             // 46: format version
        1,             // 47: computer interface on COM1
        4,             // 48: PLC 1 driver on COM3
        0,             // 49: PLC 2 driver not used
        0,             // 50: printer not used
        2,             // 51: slave on the PLC port
        0x00, 0x00,    // 52: status group and unit, high byte first
        1,             // 54: include frame information
        1,             // 55: top stick "2"
        4,             // 56: bottom stick "5"
        5,             // 57: blink on time
        5,             // 58: blink off time
        10,            // 59: power-up interval
        0xF4, 0x01,    // 60: interval between messages, 500
        0, 0,          // 62: zero
    });
}

// The record of a new project for an extended device.
QByteArray DefaultExtendedRecord()
{
    return B({
        66, 0,         // 0: record length
        2,             // 2: layout, extended
        0,             // 3: reserved
        0, 0,          // 4: low battery tag
        0, 0,          // 6: PLC 1 error flags tag
        0, 0,          // 8: PLC 1 error code tag
        0, 0,          // 10: PLC 2 error flags tag
        0, 0,          // 12: PLC 2 error code tag
        0, 0,          // 14: watchdog tag
        0, 0,          // 16: year tag
        0, 0,          // 18: month tag
        0, 0,          // 20: day tag
        0, 0,          // 22: hour tag
        0, 0,          // 24: minute tag
        0, 0,          // 26: seconds tag
        1,             // 28: clock source, external (fixed)
        0, 0,          // 29: increment clock tag
        0, 0,          // 31: decrement clock tag
        5,             // 33: priority message display time
        99,            // 34: priority message list size
        5,             // 35: normal message display time
        99,            // 36: normal message list size
        0, 0,          // 37: clear alarm history tag
        3, 0, 1, 0,    // 39-42: printer 9600, no parity, eight bits, one stop bit
        1, 1, 0,       // 43-45: CTS, RTS, no RS485
        2,             // 46: format version
        1, 4, 0, 0, 2, // 47-51: fixed ports
        0x00, 0x00,    // 52: status group and unit
        1,             // 54: include frame information
        1,             // 55: top stick
        4,             // 56: bottom stick
        5,             // 57: blink on time
        5,             // 58: blink off time
        10,            // 59: power-up interval
        0xF4, 0x01,    // 60: interval between messages
        0, 0,          // 62: status network marquee or group
        0, 0,          // 64: zero
    });
}

// A base record with a value of its own in every field.
QByteArray CustomBaseRecord()
{
    return B({
        64, 0,         // 0: record length
        1,             // 2: layout, base
        0,             // 3: reserved
        0x01, 0x01,    // 4: low battery tag 257
        2, 0,          // 6: PLC 1 error flags tag
        3, 0,          // 8: PLC 1 error code tag
        4, 0,          // 10: PLC 2 error flags tag
        5, 0,          // 12: PLC 2 error code tag
        6, 0,          // 14: watchdog tag
        7, 0,          // 16: year tag
        8, 0,          // 18: month tag
        9, 0,          // 20: day tag
        10, 0,         // 22: hour tag
        11, 0,         // 24: minute tag
        0x30, 0x75,    // 26: seconds tag 30000
        1,             // 28: clock source, external
        13, 0,         // 29: increment clock tag
        14, 0,         // 31: decrement clock tag
        60,            // 33: priority message display time
        1,             // 34: priority message list size
        7,             // 35: normal message display time
        42,            // 36: normal message list size
        15, 0,         // 37: clear alarm history tag
        5,             // 39: baud rate 38400
        2,             // 40: parity even
        0,             // 41: seven data bits
        1,             // 42: two stop bits
        0,             // 43: no CTS
        0,             // 44: no RTS
        1,             // 45: RS485
        2,             // 46: format version
        3,             // 47: computer interface on COM2
        2,             // 48: PLC 1 driver on the PLC port
        0,             // 49: PLC 2 driver not used
        1,             // 50: printer on COM1
        4,             // 51: slave on COM3
        0xF1, 0x23,    // 52: group 15, unit 0x123
        0,             // 54: no frame information
        7,             // 55: top stick "8"
        0,             // 56: bottom stick "1"
        99,            // 57: blink on time
        1,             // 58: blink off time
        255,           // 59: power-up interval
        0x64, 0x00,    // 60: interval between messages, 100
        0, 0,          // 62: zero
    });
}

QByteArray WithByte(QByteArray bytes, int offset, int value)
{
    bytes[offset] = char(value);
    return bytes;
}

TEST(ProjectAttributesTest, NewProjectRecordIsTheDefaultsOfTheTable)
{
    const CProjectAttributes attributes;
    EXPECT_EQ(attributes.BuildRecord(false), DefaultBaseRecord());
    CProjectAttributes extended;
    extended.SetDefaults(true);
    EXPECT_EQ(extended.BuildRecord(true), DefaultExtendedRecord());
    EXPECT_EQ(extended.ClockSourceByte(), 1);
}

TEST(ProjectAttributesTest, EveryFieldReadsFromItsOffsetAndIsWrittenBack)
{
    CProjectAttributes attributes;
    ASSERT_TRUE(attributes.ParseRecord(CustomBaseRecord(), false));

    EXPECT_EQ(attributes.TagReference(AttributeTag::LOW_BATTERY), 257);
    for (int tag = int(AttributeTag::PLC1_ERROR_FLAGS); tag <= int(AttributeTag::MINUTE); ++tag)
        EXPECT_EQ(attributes.TagReference(AttributeTag(tag)), tag + 1);
    EXPECT_EQ(attributes.TagReference(AttributeTag::SECONDS), 30000);
    EXPECT_EQ(attributes.TagReference(AttributeTag::INCREMENT_CLOCK), 13);
    EXPECT_EQ(attributes.TagReference(AttributeTag::DECREMENT_CLOCK), 14);
    EXPECT_EQ(attributes.TagReference(AttributeTag::CLEAR_ALARM_HISTORY), 15);
    EXPECT_EQ(attributes.ClockSourceByte(), 1);
    EXPECT_EQ(attributes.PriorityDisplayTime(), 60);
    EXPECT_EQ(attributes.PriorityListSize(), 1);
    EXPECT_EQ(attributes.NormalDisplayTime(), 7);
    EXPECT_EQ(attributes.NormalListSize(), 42);
    EXPECT_EQ(attributes.PrinterBaudRate(), 5);
    EXPECT_EQ(attributes.PrinterParity(), 2);
    EXPECT_EQ(attributes.PrinterDataBits(), 0);
    EXPECT_EQ(attributes.PrinterStopBits(), 1);
    EXPECT_EQ(attributes.RequireCts(), 0);
    EXPECT_EQ(attributes.ControlRts(), 0);
    EXPECT_EQ(attributes.SelectRs485(), 1);
    EXPECT_EQ(attributes.Ports(), (PortAssignments{3, 2, 0, 1, 4}));
    EXPECT_EQ(attributes.StatusGroup(), 15);
    EXPECT_EQ(attributes.StatusUnit(), 0x123);
    EXPECT_FALSE(attributes.IncludeFrameInformation());
    EXPECT_EQ(attributes.TopStick(), 7);
    EXPECT_EQ(attributes.BottomStick(), 0);
    EXPECT_EQ(attributes.BlinkOnTime(), 99);
    EXPECT_EQ(attributes.BlinkOffTime(), 1);
    EXPECT_EQ(attributes.PowerUpInterval(), 255);
    EXPECT_EQ(attributes.MessageInterval(), 100);

    EXPECT_EQ(attributes.BuildRecord(false), CustomBaseRecord());
}

TEST(ProjectAttributesTest, GroupAndUnitAreOneWordHighByteFirst)
{
    CProjectAttributes attributes;
    attributes.SetStatusGroup(1);
    attributes.SetStatusUnit(1);
    EXPECT_EQ(attributes.BuildRecord(false), WithByte(WithByte(DefaultBaseRecord(), 52, 0x10), 53, 0x01));

    CProjectAttributes read;
    ASSERT_TRUE(read.ParseRecord(attributes.BuildRecord(false), false));
    EXPECT_EQ(read.StatusGroup(), 1);
    EXPECT_EQ(read.StatusUnit(), 1);
}

TEST(ProjectAttributesTest, ExtendedDevicesForceTheirFixedValuesOnLoad)
{
    // A base-looking record with everything an extended device fixes set otherwise.
    QByteArray record = CustomBaseRecord();
    record = WithByte(record, 2, 2);
    record.chop(2);
    record.append(B({0x34, 0x12, 0, 0}));  // 62: status network id 0x1234, 64: zero
    record[0] = char(66);

    CProjectAttributes attributes;
    ASSERT_TRUE(attributes.ParseRecord(record, true));
    EXPECT_EQ(attributes.TagReference(AttributeTag::LOW_BATTERY), 0);
    EXPECT_EQ(attributes.TagReference(AttributeTag::INCREMENT_CLOCK), 0);
    EXPECT_EQ(attributes.TagReference(AttributeTag::DECREMENT_CLOCK), 0);
    EXPECT_EQ(attributes.TagReference(AttributeTag::WATCHDOG), 6);
    EXPECT_EQ(attributes.ClockSourceByte(), 1);
    EXPECT_EQ(attributes.Ports(), (PortAssignments{1, 4, 0, 0, 2}));
    EXPECT_EQ(attributes.StatusGroup(), 0);
    EXPECT_EQ(attributes.StatusUnit(), 0);
    EXPECT_EQ(attributes.StatusNetworkId(), 0x1234);

    const QByteArray expected = B({
        66, 0, 2, 0,                                           // 0: length, layout, reserved
        0, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0,                    // 4-15: battery forced to 0, errors, watchdog
        7, 0, 8, 0, 9, 0, 10, 0, 11, 0, 0x30, 0x75,            // 16-27: clock tags
        1, 0, 0, 0, 0,                                         // 28-32: external clock, adjustment tags 0
        60, 1, 7, 42, 15, 0,                                   // 33-38: times, sizes, clear alarm history
        3, 0, 1, 0, 1, 1, 0,                                   // 39-45: fixed printer settings
        2,                                                     // 46: format version
        1, 4, 0, 0, 2,                                         // 47-51: fixed ports
        0, 0,                                                  // 52: no group and unit
        0, 7, 0, 99, 1, 255, 0x64, 0x00,                       // 54-61: status, blink, intervals
        0x34, 0x12,                                            // 62: status network id
        0, 0,                                                  // 64: zero
    });
    EXPECT_EQ(attributes.BuildRecord(true), expected);
}

TEST(ProjectAttributesTest, NetworkIdIsTakenOnlyFromAnExtendedLayout)
{
    QByteArray record = DefaultBaseRecord();
    record.append(B({0, 0}));
    record[0] = char(66);
    record = WithByte(WithByte(record, 62, 0x07), 63, 0x00);

    CProjectAttributes base;
    ASSERT_TRUE(base.ParseRecord(record, false));
    EXPECT_EQ(base.StatusNetworkId(), 0);

    CProjectAttributes extended;
    ASSERT_TRUE(extended.ParseRecord(WithByte(record, 2, 2), false));
    EXPECT_EQ(extended.StatusNetworkId(), 7);
}

TEST(ProjectAttributesTest, OnlyOneMeansIncludeFrameInformation)
{
    for (const auto& [byte, include] : {std::pair{0, false}, {1, true}, {2, false}, {255, false}}) {
        CProjectAttributes attributes;
        ASSERT_TRUE(attributes.ParseRecord(WithByte(DefaultBaseRecord(), 54, byte), false));
        EXPECT_EQ(attributes.IncludeFrameInformation(), include) << byte;
    }
}

TEST(ProjectAttributesTest, VersionBelowTwoIsOldAndIsWrittenAsTwo)
{
    CProjectAttributes attributes;
    ASSERT_TRUE(attributes.ParseRecord(WithByte(DefaultBaseRecord(), 46, 1), false));
    EXPECT_TRUE(attributes.IsOldVersion());
    EXPECT_EQ(attributes.BuildRecord(false), DefaultBaseRecord());

    ASSERT_TRUE(attributes.ParseRecord(DefaultBaseRecord(), false));
    EXPECT_FALSE(attributes.IsOldVersion());
}

TEST(ProjectAttributesTest, ShorterRecordKeepsTheFieldsItLacks)
{
    // An older record ending after the format version byte.
    QByteArray record = WithByte(CustomBaseRecord().left(47), 46, 1);
    record[0] = char(47);
    CProjectAttributes attributes;
    ASSERT_TRUE(attributes.ParseRecord(record, false));
    EXPECT_EQ(attributes.PrinterBaudRate(), 5);
    EXPECT_TRUE(attributes.IsOldVersion());
    EXPECT_EQ(attributes.Ports(), CProjectAttributes().Ports());
    EXPECT_EQ(attributes.MessageInterval(), 500);
}

TEST(ProjectAttributesTest, SaveWritesTheRecordAsTheWholeMainFile)
{
    TestApplication test;
    const QString path = test.Path(QStringLiteral("plant.klq"));
    WriteWholeFile(path, QByteArray(100, 'x'));

    CProjectAttributes attributes;
    attributes.SetDefaults(true);
    ASSERT_TRUE(attributes.Save(path, true));
    EXPECT_EQ(ReadWholeFile(path), DefaultExtendedRecord());
    EXPECT_TRUE(test.Ui().Shown().isEmpty());
}

TEST(ProjectAttributesTest, SaveNeverCreatesTheMainFile)
{
    TestApplication test;
    const QString path = test.Path(QStringLiteral("missing.klq"));
    CProjectAttributes attributes;
    EXPECT_FALSE(attributes.Save(path, false));
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(test.Ui().Shown().size(), 1);
    EXPECT_EQ(test.Ui().Shown().front().type & MessageBoxType::IconMask, MessageBoxType::IconError);
}

TEST(ProjectAttributesTest, LoadReadsWhatSaveWrote)
{
    TestApplication test;
    const QString path = test.Path(QStringLiteral("plant.klq"));
    WriteWholeFile(path, CustomBaseRecord());
    CProjectAttributes attributes;
    ASSERT_TRUE(attributes.Load(path, false));
    EXPECT_EQ(attributes.BuildRecord(false), CustomBaseRecord());
    EXPECT_TRUE(test.Ui().Shown().isEmpty());
}

TEST(ProjectAttributesTest, LoadOnAnExtendedDeviceForcesTheFixedValues)
{
    TestApplication test;
    const QString path = test.Path(QStringLiteral("plant.klq"));
    WriteWholeFile(path, CustomBaseRecord());
    CProjectAttributes attributes;
    ASSERT_TRUE(attributes.Load(path, true));
    EXPECT_EQ(attributes.Ports(), (PortAssignments{1, 4, 0, 0, 2}));
    EXPECT_EQ(attributes.PrinterBaudRate(), 3);
    EXPECT_EQ(attributes.SelectRs485(), 0);
    EXPECT_EQ(attributes.ClockSourceByte(), 1);
    EXPECT_EQ(attributes.TagReference(AttributeTag::LOW_BATTERY), 0);
    EXPECT_EQ(attributes.StatusGroupAndUnit(), 0);
    // What the device does not fix is read as it is.
    EXPECT_EQ(attributes.BlinkOnTime(), 99);
    EXPECT_EQ(attributes.TagReference(AttributeTag::CLEAR_ALARM_HISTORY), 15);
}

TEST(ProjectAttributesTest, LoadRefusesFilesWithoutAWholeRecord)
{
    const QString m29 = QStringLiteral("Error M29: Not a valid project file (\"%1\").");
    struct Case {
        const char* name;
        QByteArray bytes;
        bool showsM29;
    };
    const Case cases[] = {
        {"empty file", QByteArray(), false},
        {"length word 0", WithByte(WithByte(CustomBaseRecord(), 0, 0), 1, 0), false},
        {"one byte", B({64}), true},
        {"one byte short of its length", CustomBaseRecord().left(63), true},
        {"length word beyond the file", WithByte(CustomBaseRecord(), 1, 1), true},
    };
    for (const Case& c : cases) {
        TestApplication test;
        const QString path = test.Path(QStringLiteral("plant.klq"));
        WriteWholeFile(path, c.bytes);
        CProjectAttributes attributes;
        attributes.SetPriorityListSize(33);
        const CProjectAttributes before = attributes;
        EXPECT_FALSE(attributes.Load(path, false)) << c.name;
        EXPECT_EQ(attributes, before) << c.name;
        const QStringList expected = c.showsM29 ? QStringList{m29.arg(path)} : QStringList{};
        EXPECT_EQ(test.Ui().ShownTexts(), expected) << c.name;
    }
}

TEST(ProjectAttributesTest, LoadOfAMissingFileFails)
{
    TestApplication test;
    CProjectAttributes attributes;
    EXPECT_FALSE(attributes.Load(test.Path(QStringLiteral("missing.klq")), false));
    EXPECT_EQ(attributes, CProjectAttributes());
}

TEST(ProjectAttributesTest, ClockObjectTypesFollowTheSource)
{
    const ClockObjectTypes internal = ClockTagObjectTypes(ClockSource::INTERNAL);
    const ClockObjectTypes external = ClockTagObjectTypes(ClockSource::EXTERNAL);
    EXPECT_EQ((std::array{internal.amPm, internal.seconds, internal.hour, internal.minute, internal.year,
                          internal.month, internal.day}),
              (std::array{45, 44, 42, 43, 39, 40, 41}));
    EXPECT_EQ((std::array{external.amPm, external.seconds, external.hour, external.minute, external.year,
                          external.month, external.day}),
              (std::array{52, 51, 49, 50, 46, 47, 48}));
    EXPECT_EQ(AttributeTagObjectType(AttributeTag::YEAR, 0), 39);
    EXPECT_EQ(AttributeTagObjectType(AttributeTag::YEAR, 1), 46);
    EXPECT_EQ(AttributeTagObjectType(AttributeTag::SECONDS, 7), 51);
    EXPECT_EQ(AttributeTagObjectType(AttributeTag::WATCHDOG, 0), 71);
    EXPECT_EQ(AttributeTagObjectType(AttributeTag::LOW_BATTERY, 0), 70);
    EXPECT_EQ(AttributeTagObjectType(AttributeTag::PLC2_ERROR_CODE, 0), 31);
    EXPECT_EQ(AttributeTagObjectType(AttributeTag::PLC1_ERROR_FLAGS, 0), 30);
}

CTagList InternalTag(std::uint32_t index, const char* name)
{
    CTagList tag;
    tag.tagType = TAG_TYPE_INTERNAL;
    tag.index = index;
    tag.name = QString::fromLatin1(name);
    return tag;
}

TEST(ProjectAttributesTest, RegisteringSystemTagsUsesThemAndCreatesMissingOnes)
{
    TestApplication test;
    CTagDatabase tags;
    tags.Append(InternalTag(5, "TOGGLE"));
    tags.Append(InternalTag(6, "HOUR"));

    CProjectAttributes attributes;
    attributes.SetTagReference(AttributeTag::WATCHDOG, 5);
    attributes.SetTagReference(AttributeTag::HOUR, 6);
    attributes.SetTagReference(AttributeTag::YEAR, 9);
    attributes.RegisterSystemTags(tags);

    EXPECT_EQ(test.Ui().ShownTexts(), QStringList{kT09});
    EXPECT_EQ(tags.Size(), 3);
    const CTagList* toggle = tags.FindTagByIndex(5);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->useCount, 1u);
    EXPECT_EQ(toggle->category, 1u);
    EXPECT_EQ(tags.FindTagByIndex(6)->category, 2u);
    const CTagList* created = tags.FindTagByIndex(9);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->tagType, TAG_TYPE_INTERNAL);
    EXPECT_EQ(created->name, QStringLiteral("UNKNOWN TAG 9"));
    EXPECT_EQ(created->dataType, UNSIGNED_INT_16);
    EXPECT_EQ(created->useCount, 1u);
    EXPECT_EQ(attributes.TagReference(AttributeTag::YEAR), 9);
}

TEST(ProjectAttributesTest, AReferenceThatCannotBeCreatedIsCleared)
{
    TestApplication test;
    CTagDatabase tags;
    tags.Append(InternalTag(kMaxTagIndex, "LAST"));
    CProjectAttributes attributes;
    attributes.SetTagReference(AttributeTag::CLEAR_ALARM_HISTORY, 12);
    attributes.RegisterSystemTags(tags);
    EXPECT_EQ(attributes.TagReference(AttributeTag::CLEAR_ALARM_HISTORY), 0);
    EXPECT_EQ(test.Ui().ShownTexts().front(), kT09);
    EXPECT_EQ(test.Ui().ShownTexts().size(), 2);
}

TEST(ProjectAttributesTest, OptionCardDriverPortsAreWritten)
{
    CProjectAttributes attributes;
    attributes.SetPlcDriverPorts(0, 2);
    EXPECT_EQ(attributes.BuildRecord(false), WithByte(WithByte(DefaultBaseRecord(), 48, 0), 49, 2));
}

}  // namespace
