// Modbus RTU address language: parsing, map data bytes, rebuild, order,
// data types, attribute files and the raw-buffer calls behind the exports.
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "addresslanguagechecks.h"
#include "common/atrfile.h"
#include "modbusrtu/modbusdatatypes.h"
#include "modbusrtu/modbusdrivercalls.h"
#include "modbusrtu/modbusidentity.h"
#include "modbusrtu/modbusmapdata.h"
#include "modbusrtu/modbuspollplan.h"
#include "modbusrtu/modbussettings.h"

using namespace vxmodbus;

namespace {

using Map = std::array<std::uint8_t, 4>;

struct ValidCase {
    const char* text;
    // The bit byte holds 0xFF when the address names a whole item; otherwise it holds the bit
    // number.
    Map map;  // area, offset LE16 (item number - 1), bit or 0xFF
    const char* canonical;
    int ioType;
};

// Five-digit forms become six digits in the canonical text, and blanks around the address are
// dropped. For example, "  41234 " is item 1234, offset 1233 = 0x04D1, stored as D1 04.
// "400257.07" has offset 256 = 0x0100 and bit 7, and its canonical text drops the leading zero of
// the bit. Areas 0 and 4 are read/write, while areas 1 and 3 are read-only.
const ValidCase kValid[] = {
    {"00001", {0, 0x00, 0x00, 0xFF}, "000001", VX_PLC_ADDRESS_READWRITE},
    {"000017", {0, 0x10, 0x00, 0xFF}, "000017", VX_PLC_ADDRESS_READWRITE},
    {"065536", {0, 0xFF, 0xFF, 0xFF}, "065536", VX_PLC_ADDRESS_READWRITE},
    {"10001", {1, 0x00, 0x00, 0xFF}, "100001", VX_PLC_ADDRESS_READONLY},
    {"109999", {1, 0x0E, 0x27, 0xFF}, "109999", VX_PLC_ADDRESS_READONLY},
    {"30001", {3, 0x00, 0x00, 0xFF}, "300001", VX_PLC_ADDRESS_READONLY},
    {"300300.15", {3, 0x2B, 0x01, 0x0F}, "300300.15", VX_PLC_ADDRESS_READONLY},
    {"40001", {4, 0x00, 0x00, 0xFF}, "400001", VX_PLC_ADDRESS_READWRITE},
    {"49999", {4, 0x0E, 0x27, 0xFF}, "409999", VX_PLC_ADDRESS_READWRITE},
    {"40001.3", {4, 0x00, 0x00, 0x03}, "400001.3", VX_PLC_ADDRESS_READWRITE},
    {"400257.07", {4, 0x00, 0x01, 0x07}, "400257.7", VX_PLC_ADDRESS_READWRITE},
    {"465536", {4, 0xFF, 0xFF, 0xFF}, "465536", VX_PLC_ADDRESS_READWRITE},
    {"  41234 ", {4, 0xD1, 0x04, 0xFF}, "401234", VX_PLC_ADDRESS_READWRITE},
};

struct InvalidCase {
    const char* text;
    const char* why;
};

// An address has five or six digits, and the first digit is the area: 0, 1, 3 or 4. The item
// number runs from 1 to 65536. Only areas 3 and 4 take a bit, written as one or two digits from 0
// to 15. Signs, inner or unknown characters and non-ASCII digits are refused.
const InvalidCase kInvalid[] = {
    {"", "empty"},
    {"40000", "item 0 in the 5-digit form"},
    {"400000", "item 0 in the 6-digit form"},
    {"465537", "past 65536"},
    {"4001", "too few digits"},
    {"4000001", "too many digits"},
    {"20001", "no area 2"},
    {"50001", "no area 5"},
    {"00001.1", "bit of a coil"},
    {"10001.0", "bit of a discrete input"},
    {"40001.16", "bit past 15"},
    {"40001.", "dot without a bit"},
    {"40001.003", "three bit digits"},
    {"40001.-1", "negative bit"},
    {"-40001", "negative number"},
    {"+40001", "sign"},
    {"40001x", "trailing junk"},
    {"x40001", "leading junk"},
    {"4 0001", "inner blank"},
    {"40001.2.3", "two dots"},
    {"99999999999999999999", "overflowing number"},
    {"４0001", "non-ASCII digit"},
};

QString Text(const char* text)
{
    // Decoding as UTF-8 hands the full-width digit case to the parser as a real non-ASCII
    // character.
    return QString::fromUtf8(text);
}

}  // namespace

TEST(ModbusAddress, ValidAddressesGiveHandWrittenMapDataAndCanonicalText)
{
    for (const ValidCase& c : kValid) {
        SCOPED_TRACE(c.text);
        const std::optional<ModbusAddress> parsed = ParseModbusAddress(Text(c.text));
        ASSERT_TRUE(parsed);
        const ModbusMapData map = EncodeMapData(*parsed);
        EXPECT_EQ(Map(map), c.map);
        EXPECT_EQ(CanonicalText(*parsed), Text(c.canonical));
        // Decoding starts from the hand-written bytes rather than the encoder's output, so
        // encoding and decoding are each checked against the layout on their own.
        const std::optional<ModbusAddress> decoded = DecodeMapData(c.map.data(), kMapBytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(CanonicalText(*decoded), Text(c.canonical));
        // The canonical text must parse back to the same address.
        EXPECT_EQ(ParseModbusAddress(Text(c.canonical)), parsed);
    }
}

TEST(ModbusAddress, InvalidAddressesAreRefused)
{
    for (const InvalidCase& c : kInvalid) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(ParseModbusAddress(Text(c.text)));
    }
    EXPECT_FALSE(ParseModbusAddress(QString::fromUtf8("400\0001", 7)));
}

TEST(ModbusBuffers, ValidateWritesMapDataCanonicalTextAndIoType)
{
    ExpectValidateFillsTheBuffers(kValid, ValidateAddressBuffers, kMapBytes);
}

TEST(ModbusBuffers, InvalidInputLeavesBuffersAlone)
{
    std::array<unsigned char, VX_PLC_MAP_DATA_MAX> map{};
    // "40000" names item 0 in the five-digit form, so it is refused and the text is left as typed.
    char address[VX_PLC_ADDRESS_MAX] = "40000";
    EXPECT_EQ(ValidateAddressBuffers(map.data(), address), VX_PLC_ADDRESS_INVALID);
    EXPECT_STREQ(address, "40000");
    EXPECT_EQ(ValidateAddressBuffers(nullptr, address), VX_PLC_ADDRESS_INVALID);
    EXPECT_EQ(ValidateAddressBuffers(map.data(), nullptr), VX_PLC_ADDRESS_INVALID);

    // Not NUL-terminated within the buffer: read no further than VX_PLC_ADDRESS_MAX.
    char unterminated[VX_PLC_ADDRESS_MAX];
    // Without a NUL inside VX_PLC_ADDRESS_MAX, all-'4' text is too many digits, and the read does
    // not go past the buffer.
    std::memset(unterminated, '4', sizeof unterminated);
    EXPECT_EQ(ValidateAddressBuffers(map.data(), unterminated), VX_PLC_ADDRESS_INVALID);

    // An embedded NUL ends the text like any C string.
    char embedded[VX_PLC_ADDRESS_MAX] = "40001\0junk";
    // Parsing stops at the first NUL, so "40001" is accepted. The canonical text written back is
    // NUL-terminated, which hides the leftover junk.
    EXPECT_EQ(ValidateAddressBuffers(map.data(), embedded), VX_PLC_ADDRESS_READWRITE);
    EXPECT_STREQ(embedded, "400001");
}

TEST(ModbusBuffers, RebuildRefusesWrongLengthsAndUndecodableBytes)
{
    struct Case {
        Map map;
        int length;
        const char* why;
    };
    // The length must equal kMapBytes, which is 4. Area 2 does not exist, bits stop at 15, and
    // coils and discrete inputs accept only 0xFF in the bit byte.
    const Case cases[] = {
        {{4, 0, 0, 0xFF}, 3, "short"},
        {{4, 0, 0, 0xFF}, 5, "long"},
        {{4, 0, 0, 0xFF}, 0, "empty"},
        {{2, 0, 0, 0xFF}, 4, "area 2"},
        {{4, 0, 0, 16}, 4, "bit 16"},
        {{0, 0, 0, 3}, 4, "bit of a coil"},
        {{1, 5, 0, 0}, 4, "bit of an input"},
    };
    ExpectRebuildRefuses(cases, RebuildAddressBuffer);
    char address[VX_PLC_ADDRESS_MAX] = "old";
    // A null map with a null error text writes an empty string and returns 0.
    EXPECT_EQ(RebuildAddressBuffer(address, nullptr, kMapBytes, nullptr), 0);
    EXPECT_STREQ(address, "");
    EXPECT_EQ(RebuildAddressBuffer(nullptr, Map{4, 0, 0, 0xFF}.data(), kMapBytes, "x"), 0);

    // Offset 0x012B is 299, i.e. item 300, in area 3 with bit 15.
    const Map good{3, 0x2B, 0x01, 0x0F};
    EXPECT_EQ(RebuildAddressBuffer(address, good.data(), kMapBytes, "x"), 1);
    EXPECT_STREQ(address, "300300.15");
}

TEST(ModbusMapData, CompareOrdersByAreaThenNumberThenBit)
{
    // Ascending order.
    const Map ordered[] = {
        {0, 0x00, 0x00, 0xFF},  // 000001
        {0, 0x01, 0x00, 0xFF},  // 000002
        {1, 0x00, 0x00, 0xFF},  // 100001
        {3, 0xFF, 0xFF, 0xFF},  // 365536
        {4, 0x00, 0x00, 0xFF},  // 400001
        {4, 0x00, 0x00, 0x00},  // 400001.0
        {4, 0x00, 0x00, 0x0F},  // 400001.15
        {4, 0x00, 0x01, 0xFF},  // 400257
        {9, 0x00, 0x00, 0x00},  // does not decode
    };
    ExpectCompareKeepsTheOrder(ordered, CompareMapData);
}

TEST(ModbusDataTypes, TypesFollowTheArea)
{
    struct Case {
        const char* address;
        int dataType;
        bool allowed;
    };
    // Coils, discrete inputs and register bits take only DISCRETE, and a whole register never
    // takes it. 32-bit types also need the following register, so they are refused at x65536.
    // NOTHING, unknown codes and item 0 are refused.
    const Case cases[] = {
        {"000001", VX_PLC_TYPE_DISCRETE, true},
        {"000001", VX_PLC_TYPE_UNSIGNED_INT_16, false},
        {"100001", VX_PLC_TYPE_DISCRETE, true},
        {"100001", VX_PLC_TYPE_SIGNED_INT_8, false},
        {"400001.3", VX_PLC_TYPE_DISCRETE, true},
        {"400001.3", VX_PLC_TYPE_UNSIGNED_INT_16, false},
        {"400001", VX_PLC_TYPE_DISCRETE, false},
        {"400001", VX_PLC_TYPE_UNSIGNED_INT_8, true},
        {"300001", VX_PLC_TYPE_SIGNED_INT_16, true},
        {"400001", VX_PLC_TYPE_BCD_INT_16, true},
        {"400001", VX_PLC_TYPE_UNSIGNED_INT_32, true},
        {"465535", VX_PLC_TYPE_FLOATING_PT_32, true},
        {"465536", VX_PLC_TYPE_FLOATING_PT_32, false},
        {"365536", VX_PLC_TYPE_SIGNED_INT_32, false},
        {"465536", VX_PLC_TYPE_SIGNED_INT_16, true},
        {"400001", VX_PLC_TYPE_ASCII_STRING, true},
        {"400001", VX_PLC_TYPE_NOTHING, false},
        {"400001", 99, false},
        {"400000", VX_PLC_TYPE_UNSIGNED_INT_16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.address << " type " << c.dataType);
        EXPECT_EQ(IsDataTypeAllowed(Text(c.address), c.dataType), c.allowed);
    }
    const ModbusAddress last = *ParseModbusAddress(QStringLiteral("465530"));
    // Fourteen bytes need 7 registers, 465530 to 465536, which still fit. Fifteen bytes round up
    // to 8 registers, which would need 465537.
    EXPECT_TRUE(IsDataTypeAllowed(last, VX_PLC_TYPE_ASCII_STRING, 14));   // 7 registers
    EXPECT_FALSE(IsDataTypeAllowed(last, VX_PLC_TYPE_ASCII_STRING, 15));  // 8 registers
}

TEST(ModbusPollPlan, TagsBecomeBlocksOfAdjacentItemsCutAtTheRequestLimit)
{
    ModbusPollPlan plan;
    const auto add = [&plan](std::array<std::uint8_t, 4> map, int dataType, int width = 0) {
        // AddTagToPlan returns 1 when it takes the tag and 0 when it refuses it.
        return AddTagToPlan(plan, map.data(), dataType, width);
    };
    // The 32-bit tag covers items 1 and 2. The bit at 400003 is adjacent, so it grows the block to
    // three registers, while 400011 is not adjacent and starts a new block.
    EXPECT_EQ(add({4, 0, 0, 0xFF}, VX_PLC_TYPE_UNSIGNED_INT_32), 1);    // 400001-400002
    EXPECT_EQ(add({4, 2, 0, 0x05}, VX_PLC_TYPE_DISCRETE), 1);           // 400003.5
    EXPECT_EQ(add({4, 10, 0, 0xFF}, VX_PLC_TYPE_UNSIGNED_INT_16), 1);   // 400011
    EXPECT_EQ(add({0, 0, 0, 0xFF}, VX_PLC_TYPE_DISCRETE), 1);           // 000001
    // A 300-byte string needs 150 registers, which are split at kMaxRegistersPerRead into two
    // consecutive blocks.
    EXPECT_EQ(add({3, 0, 0, 0xFF}, VX_PLC_TYPE_ASCII_STRING, 300), 1);  // 150 registers
    // A whole register given as DISCRETE and the unknown area 7 are refused and leave the plan as
    // it was.
    EXPECT_EQ(add({4, 0, 0, 0xFF}, VX_PLC_TYPE_DISCRETE), 0);
    EXPECT_EQ(add({7, 0, 0, 0xFF}, VX_PLC_TYPE_UNSIGNED_INT_16), 0);

    // The blocks come out by area (coils, input registers, then holding registers) and then by
    // offset, not in the order the tags were added. The third value is the count.
    const std::vector<PollBlock> expected = {
        {ModbusArea::Coil, 0, 1},
        {ModbusArea::InputRegister, 0, kMaxRegistersPerRead},
        {ModbusArea::InputRegister, kMaxRegistersPerRead, 150 - kMaxRegistersPerRead},
        {ModbusArea::HoldingRegister, 0, 3},
        {ModbusArea::HoldingRegister, 10, 1},
    };
    EXPECT_EQ(plan.Blocks(), expected);
    plan.Clear();
    EXPECT_TRUE(plan.IsEmpty());
}

// The export the editor asks on map data gives the answer of the address check.
TEST(ModbusDriverCalls, DataTypeOfMapDataIsCheckedLikeTheAddress)
{
    struct Case {
        std::array<std::uint8_t, 4> map;
        int dataType;
        int width;
        int allowed;
    };
    const Case cases[] = {
        {{4, 0, 0, 0xFF}, VX_PLC_TYPE_UNSIGNED_INT_16, 2, 1},   // 400001
        {{4, 0, 0, 0xFF}, VX_PLC_TYPE_DISCRETE, 1, 0},          // a whole register is no bit
        {{4, 0, 0, 0x03}, VX_PLC_TYPE_DISCRETE, 1, 1},          // 400001.3
        {{0, 0, 0, 0xFF}, VX_PLC_TYPE_UNSIGNED_INT_16, 2, 0},   // a coil holds a bit only
        {{4, 0xFF, 0xFF, 0xFF}, VX_PLC_TYPE_FLOATING_PT_32, 4, 0},  // 465536 has no next register
        {{7, 0, 0, 0xFF}, VX_PLC_TYPE_UNSIGNED_INT_16, 2, 0},   // no such area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.map[0]) << " type " << c.dataType);
        EXPECT_EQ(IsMapDataTypeAllowed(c.map.data(), c.dataType, c.width), c.allowed);
    }
}

TEST(ModbusSettings, BodyBytesFollowTheDocumentedLayout)
{
    ModbusSettings settings;
    settings.slaveAddress = 17;
    settings.baudRate = 19200;
    settings.dataBits = 8;
    settings.parity = Parity::None;
    settings.stopBits = 2;
    settings.timeoutMs = 1500;
    settings.pollIntervalMs = 250;
    settings.retries = 2;
    // The 14 bytes are: version 1, slave 17, baud 19200 as LE32 (00 4B 00 00), data bits 8, parity
    // 0, stop bits 2, timeout 1500 as LE16 (DC 05), poll interval 250 (FA 00) and retries 2.
    const QByteArray expected("\x01\x11\x00\x4B\x00\x00\x08\x00\x02\xDC\x05\xFA\x00\x02", 14);
    EXPECT_EQ(SettingsBody(settings), expected);
    EXPECT_EQ(ParseSettingsBody(expected), settings);

    // Default settings give slave 1, baud 9600 (80 25 00 00), 8 data bits, parity byte 2, 1 stop
    // bit, timeout 1000 ms, poll 500 ms and 3 retries.
    const QByteArray defaults("\x01\x01\x80\x25\x00\x00\x08\x02\x01\xE8\x03\xF4\x01\x03", 14);
    EXPECT_EQ(SettingsBody(ModbusSettings{}), defaults);
}

TEST(ModbusSettings, BodiesOutOfRangeAreRefused)
{
    const QByteArray good = SettingsBody(ModbusSettings{});
    struct Case {
        int offset;
        char value;
        const char* why;
    };
    // Each case changes one byte of a good body. Setting byte 2 to 0x81 makes the baud 0x2581 =
    // 9601, and setting byte 10 to 0x28 makes the timeout 0x28E8 = 10472; both are refused, as are
    // slave 0, slave 248, data bits 6, parity 3, stop bits 3, retries 11 and version 2.
    const Case cases[] = {
        {0, 2, "version"},    {1, 0, "slave 0"},     {1, char(248), "slave 248"}, {2, char(0x81), "baud 9601"},
        {6, 6, "data bits"},  {7, 3, "parity"},      {8, 3, "stop bits"},         {10, 0x28, "timeout 10472"},
        {13, 11, "retries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QByteArray body = good;
        body[c.offset] = c.value;
        EXPECT_FALSE(ParseSettingsBody(body));
    }
    // A body one byte short or one byte long is refused.
    EXPECT_FALSE(ParseSettingsBody(good.left(13)));
    EXPECT_FALSE(ParseSettingsBody(good + '\0'));
}

TEST(ModbusSettings, AttributeFileRoundTripAndMismatch)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("modbus.atr"));
    ModbusSettings settings;
    settings.slaveAddress = 42;
    ASSERT_TRUE(WriteSettingsFile(path, settings));
    EXPECT_EQ(ReadSettingsFile(path), settings);

    std::int32_t ids[2] = {-1, -1};
    const QByteArray pathBytes = path.toUtf8();
    // PlcIdsOf reads the file and returns its slave address as the only id, leaving the remaining
    // slots untouched. A capacity of 0 or a null path returns 0.
    EXPECT_EQ(PlcIdsOf(pathBytes.constData(), ids, 2), 1);
    EXPECT_EQ(ids[0], 42);
    EXPECT_EQ(ids[1], -1);
    EXPECT_EQ(PlcIdsOf(pathBytes.constData(), ids, 0), 0);
    EXPECT_EQ(PlcIdsOf(nullptr, ids, 2), 0);

    vxdriver::AtrFile other = SettingsAtrFile(settings);
    // A file with another family, or with another stem, is refused when read back.
    other.family = 0x01;
    ASSERT_TRUE(vxdriver::WriteAtrFile(path, other));
    EXPECT_FALSE(ReadSettingsFile(path));

    other = SettingsAtrFile(settings);
    other.stem = "ABDF1";
    ASSERT_TRUE(vxdriver::WriteAtrFile(path, other));
    EXPECT_FALSE(ReadSettingsFile(path));

    // A damaged body no longer matches its header's byte sum.
    QByteArray bytes = vxdriver::AtrFileBytes(SettingsAtrFile(settings));
    // Body byte 1 holds the slave address. Changing it from 42 to 43 leaves the header's byte sum
    // stale, so the read fails.
    bytes[VX_PLC_ATR_HEADER_SIZE + 1] = 43;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    EXPECT_FALSE(ReadSettingsFile(path));
    // A file that does not exist reads as no settings.
    EXPECT_FALSE(ReadSettingsFile(dir.filePath(QStringLiteral("missing.atr"))));
}

TEST(ModbusDetails, DetailsNameTheDriver)
{
    PlcDriverDetails details;
    std::memset(&details, 0x55, sizeof details);
    ASSERT_EQ(vxdriver::FillDetails(&details, kIdentity), 1);
    EXPECT_STREQ(details.name, "Modbus RTU");
    EXPECT_STREQ(details.fileName, "MODRTU");
    EXPECT_EQ(details.family, 0x10);
    EXPECT_EQ(details.model, 0x01);
    EXPECT_EQ(details.protocol, 0);
    EXPECT_EQ(details.attributes[VX_PLC_ATTR_MAP_BYTES], 4);
    EXPECT_EQ(details.attributes[VX_PLC_ATTR_DISCRETE_SIZE], 1);
    EXPECT_EQ(details.revision, 'A');
    EXPECT_EQ(details.subRevision, 1);
    // The help text must contain a bit address as an example.
    EXPECT_NE(std::string(details.helpText).find("400001.3"), std::string::npos);
    EXPECT_EQ(vxdriver::FillDetails(nullptr, kIdentity), 0);
    EXPECT_TRUE(kIdentity.Is(0x10, 0x01));
    EXPECT_FALSE(kIdentity.Is(0x10, 0x02));
    EXPECT_FALSE(kIdentity.Is(0x01, 0x01));
}
