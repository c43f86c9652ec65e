// DF1 data table addresses: parsing, map data bytes, rebuild, order, data
// types, attribute files and the raw-buffer calls behind the exports.
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "addresslanguagechecks.h"
#include "common/atrfile.h"
#include "df1/df1datatypes.h"
#include "df1/df1drivercalls.h"
#include "df1/df1identity.h"
#include "df1/df1mapdata.h"
#include "df1/df1pollplan.h"
#include "df1/df1settings.h"

using namespace vxdf1;

namespace {

using Map = std::array<std::uint8_t, 5>;

// Short names for the I/O types the buffer call reports, so each table row fits on one line.
constexpr int RW = VX_PLC_ADDRESS_READWRITE;
constexpr int RO = VX_PLC_ADDRESS_READONLY;

// A parse case: text is the input, map the five bytes encoding must give, canonical the text
// printed back, and ioType what the buffer call reports.
struct ValidCase {
    const char* text;
    Map map;  // file type code, file, element, sub-element, bit or 0xFF
    const char* canonical;
    int ioType;
};

const ValidCase kValid[] = {
    {"N7:0", {0x89, 7, 0, 0, 0xFF}, "N7:0", RW},
    {"n7:12/3", {0x89, 7, 12, 0, 3}, "N7:12/3", RW},
    {" n010:007 ", {0x89, 10, 7, 0, 0xFF}, "N10:7", RW},
    {"N3:0", {0x89, 3, 0, 0, 0xFF}, "N3:0", RW},
    {"N255:255/15", {0x89, 255, 255, 0, 15}, "N255:255/15", RW},
    {"B3:0/15", {0x85, 3, 0, 0, 15}, "B3:0/15", RW},
    {"B3/16", {0x85, 3, 1, 0, 0}, "B3:1/0", RW},
    {"b12/4095", {0x85, 12, 255, 0, 15}, "B12:255/15", RW},
    {"B3:4", {0x85, 3, 4, 0, 0xFF}, "B3:4", RW},
    {"O:0/1", {0x8B, 0, 0, 0, 1}, "O:0/1", RW},
    {"O0:3", {0x8B, 0, 3, 0, 0xFF}, "O:3", RW},
    {"I:1/0", {0x8C, 1, 1, 0, 0}, "I:1/0", RO},
    {"I1:0", {0x8C, 1, 0, 0, 0xFF}, "I:0", RO},
    {"S:2/5", {0x84, 2, 2, 0, 5}, "S:2/5", RO},
    {"s2:37", {0x84, 2, 37, 0, 0xFF}, "S:37", RO},
    {"T4:0.ACC", {0x86, 4, 0, 2, 0xFF}, "T4:0.ACC", RW},
    {"t4:1.pre", {0x86, 4, 1, 1, 0xFF}, "T4:1.PRE", RW},
    {"T4:2.DN", {0x86, 4, 2, 0, 13}, "T4:2.DN", RO},
    {"T4:2/TT", {0x86, 4, 2, 0, 14}, "T4:2.TT", RO},
    {"T40:3.EN", {0x86, 40, 3, 0, 15}, "T40:3.EN", RO},
    {"C5:0.ACC", {0x87, 5, 0, 2, 0xFF}, "C5:0.ACC", RW},
    {"C5:0.PRE", {0x87, 5, 0, 1, 0xFF}, "C5:0.PRE", RW},
    {"C5:0.DN", {0x87, 5, 0, 0, 13}, "C5:0.DN", RO},
    {"C5:1.CU", {0x87, 5, 1, 0, 15}, "C5:1.CU", RO},
    {"C5:1.UN", {0x87, 5, 1, 0, 11}, "C5:1.UN", RO},
    {"R6:0.LEN", {0x88, 6, 0, 1, 0xFF}, "R6:0.LEN", RW},
    {"R6:0.POS", {0x88, 6, 0, 2, 0xFF}, "R6:0.POS", RW},
    {"R6:9/DN", {0x88, 6, 9, 0, 13}, "R6:9.DN", RO},
    {"R6:0.EN", {0x88, 6, 0, 0, 15}, "R6:0.EN", RO},
    {"F8:255", {0x8A, 8, 255, 0, 0xFF}, "F8:255", RW},
    {"ST9:0", {0x8D, 9, 0, 0, 0xFF}, "ST9:0", RW},
    {"L10:0/31", {0x91, 10, 0, 0, 31}, "L10:0/31", RW},
    {"L10:1", {0x91, 10, 1, 0, 0xFF}, "L10:1", RW},
    {"A11:0", {0x8E, 11, 0, 0, 0xFF}, "A11:0", RW},
};

struct InvalidCase {
    const char* text;
    const char* why;
};

const InvalidCase kInvalid[] = {
    {"", "empty"},
    {"N7", "no element"},
    {"N7:", "colon without element"},
    {"N:0", "user file without number"},
    {"N2:0", "user file below 3"},
    {"N256:0", "file past 255"},
    {"N7:256", "element past 255"},
    {"N7:0/16", "word bit past 15"},
    {"L10:0/32", "long bit past 31"},
    {"F8:0/1", "bit of a float"},
    {"ST9:0/1", "bit of a string"},
    {"A11:0/1", "bit of an ASCII word"},
    {"O1:0", "output file other than 0"},
    {"I0:0", "input file other than 1"},
    {"S3:0", "status file other than 2"},
    {"T4:0", "timer without member"},
    {"T4:0.XX", "unknown member"},
    {"T4:0/ACC", "slash before a word member"},
    {"T4:0/13", "numbered bit of a timer"},
    {"C5:0.TT", "timer member of a counter"},
    {"R6:0.ACC", "timer member of a control"},
    {"N7:0.ACC", "member of an integer"},
    {"B3/4096", "file bit past the end"},
    {"N7/3", "file bit outside a bit file"},
    {"B/3", "file bit without file number"},
    {"X7:0", "unknown file type"},
    {"SS7:0", "unknown prefix"},
    {"N7:-1", "negative element"},
    {"N-7:0", "negative file"},
    {"N7:0/3x", "trailing junk"},
    {"xN7:0", "leading junk"},
    {"N7:0 /3", "inner blank"},
    {"N99999999999:0", "overflowing file number"},
    {"N7:99999999999999", "overflowing element"},
    {"N7:00000", "five digit element"},
    {"N7:0//3", "double slash"},
    {"N7::0", "double colon"},
    {"N7:0/", "slash without bit"},
    {"N7:0/3.DN", "bit and member"},
    {"T4:0.DN.ACC", "two members"},
    {"\xC4\xB1:0", "dotless i upper-cases to I"},
    {"N7:0123456789012345", "longer than any address"},
};

// Decodes as UTF-8 so the two-byte dotless-i case reaches the parser as one character.
QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

}  // namespace

// Each valid case is checked four ways. It must parse to the expected bytes and print canonically,
// the hand-written bytes must decode to the same text, and the canonical text must reparse to an
// equal address.
TEST(Df1Address, ValidAddressesGiveHandWrittenMapDataAndCanonicalText)
{
    for (const ValidCase& c : kValid) {
        SCOPED_TRACE(c.text);
        const std::optional<Df1Address> parsed = ParseDf1Address(Text(c.text));
        ASSERT_TRUE(parsed);
        EXPECT_EQ(Map(EncodeMapData(*parsed)), c.map);
        EXPECT_EQ(CanonicalText(*parsed), Text(c.canonical));
        const std::optional<Df1Address> decoded = DecodeMapData(c.map.data(), kMapBytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(CanonicalText(*decoded), Text(c.canonical));
        // Canonical text must parse back to the very address it was printed from.
        EXPECT_EQ(ParseDf1Address(Text(c.canonical)), parsed);
    }
}

TEST(Df1Address, InvalidAddressesAreRefused)
{
    for (const InvalidCase& c : kInvalid) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(ParseDf1Address(Text(c.text)));
    }
    // The explicit length keeps "N7:", a NUL and "0" in the QString. There the NUL is a character
    // and is refused, unlike in a C buffer, where it ends the text.
    EXPECT_FALSE(ParseDf1Address(QString::fromUtf8("N7:\0000", 5)));
}

TEST(Df1Buffers, ValidateWritesMapDataCanonicalTextAndIoType)
{
    // The shared helper also checks that nothing past the five map bytes is written.
    ExpectValidateFillsTheBuffers(kValid, ValidateAddressBuffers, kMapBytes);
}

TEST(Df1Buffers, InvalidInputLeavesBuffersAlone)
{
    std::array<unsigned char, VX_PLC_MAP_DATA_MAX> map{};
    // An invalid address is not canonicalised: the lower-case text and the zeroed map stay as they
    // were.
    char address[VX_PLC_ADDRESS_MAX] = "n7:256";
    EXPECT_EQ(ValidateAddressBuffers(map.data(), address), VX_PLC_ADDRESS_INVALID);
    EXPECT_STREQ(address, "n7:256");
    EXPECT_EQ(map, decltype(map){});
    EXPECT_EQ(ValidateAddressBuffers(nullptr, address), VX_PLC_ADDRESS_INVALID);
    EXPECT_EQ(ValidateAddressBuffers(map.data(), nullptr), VX_PLC_ADDRESS_INVALID);

    // Not NUL-terminated within the buffer: read no further than VX_PLC_ADDRESS_MAX.
    char unterminated[VX_PLC_ADDRESS_MAX];
    // Every byte is a letter, so a reader that searched for a NUL would run past the array.
    std::memset(unterminated, 'N', sizeof unterminated);
    EXPECT_EQ(ValidateAddressBuffers(map.data(), unterminated), VX_PLC_ADDRESS_INVALID);

    // An embedded NUL ends the text like any C string.
    char embedded[VX_PLC_ADDRESS_MAX] = "n7:1\0/3";
    EXPECT_EQ(ValidateAddressBuffers(map.data(), embedded), VX_PLC_ADDRESS_READWRITE);
    // Only the text before the NUL is parsed and rewritten. The "/3" after it is ignored, so the
    // result is the word N7:1, not a bit.
    EXPECT_STREQ(embedded, "N7:1");
}

TEST(Df1Buffers, RebuildRefusesWrongLengthsAndUndecodableBytes)
{
    struct Case {
        Map map;
        int length;
        const char* why;
    };
    // Apart from the three length cases, each map is five bytes long. There the bytes themselves
    // must be refused, for example a sub-element on an integer, a timer bit outside 13 to 15, or a
    // counter PRE carrying a bit.
    const Case cases[] = {
        {{0x89, 7, 0, 0, 0xFF}, 4, "short"},
        {{0x89, 7, 0, 0, 0xFF}, 6, "long"},
        {{0x89, 7, 0, 0, 0xFF}, -1, "negative length"},
        {{0x80, 7, 0, 0, 0xFF}, 5, "unknown type code"},
        {{0x89, 2, 0, 0, 0xFF}, 5, "integer file 2"},
        {{0x8B, 3, 0, 0, 0xFF}, 5, "output file 3"},
        {{0x89, 7, 0, 1, 0xFF}, 5, "sub-element of an integer"},
        {{0x89, 7, 0, 0, 16}, 5, "integer bit 16"},
        {{0x8A, 8, 0, 0, 0}, 5, "bit of a float"},
        {{0x86, 4, 0, 0, 0xFF}, 5, "timer without member"},
        {{0x86, 4, 0, 0, 12}, 5, "timer bit 12"},
        {{0x86, 4, 0, 3, 0xFF}, 5, "timer sub-element 3"},
        {{0x87, 5, 0, 1, 0}, 5, "counter PRE with a bit"},
    };
    ExpectRebuildRefuses(cases, RebuildAddressBuffer);
    char address[VX_PLC_ADDRESS_MAX] = "old";
    // A null map with a null fallback writes the empty string.
    EXPECT_EQ(RebuildAddressBuffer(address, nullptr, kMapBytes, nullptr), 0);
    EXPECT_STREQ(address, "");
    // With no output buffer nothing is written, and it returns 0.
    EXPECT_EQ(RebuildAddressBuffer(nullptr, Map{0x89, 7, 0, 0, 0xFF}.data(), kMapBytes, "x"), 0);

    // Counter file 5, element 3, bit 13 decodes to the DN member.
    const Map good{0x87, 5, 3, 0, 13};
    EXPECT_EQ(RebuildAddressBuffer(address, good.data(), kMapBytes, "x"), 1);
    EXPECT_STREQ(address, "C5:3.DN");
}

// The order is by file number first; at file 10 the type code (0x89 before 0x91) only breaks the
// tie. Within an element, the whole word (bit byte 0xFF) comes before its bits, bits rise, and
// sub-element 0 with its status bits comes before PRE and ACC. Bytes that do not decode sort last,
// and the shared helper also checks that null sorts first.
TEST(Df1MapData, CompareOrdersByFileThenElementThenMemberAndBit)
{
    // Ascending order.
    const Map ordered[] = {
        {0x8B, 0, 0, 0, 0xFF},   // O:0
        {0x8B, 0, 0, 0, 0},      // O:0/0
        {0x8B, 0, 1, 0, 0xFF},   // O:1
        {0x8C, 1, 0, 0, 0xFF},   // I:0
        {0x84, 2, 0, 0, 0xFF},   // S:0
        {0x85, 3, 0, 0, 0xFF},   // B3:0
        {0x85, 3, 0, 0, 0},      // B3:0/0
        {0x85, 3, 0, 0, 15},     // B3:0/15
        {0x85, 3, 1, 0, 0xFF},   // B3:1
        {0x86, 4, 0, 0, 13},     // T4:0.DN
        {0x86, 4, 0, 0, 15},     // T4:0.EN
        {0x86, 4, 0, 1, 0xFF},   // T4:0.PRE
        {0x86, 4, 0, 2, 0xFF},   // T4:0.ACC
        {0x86, 4, 1, 1, 0xFF},   // T4:1.PRE
        {0x89, 7, 0, 0, 0xFF},   // N7:0
        {0x89, 7, 2, 0, 0xFF},   // N7:2
        {0x8A, 8, 0, 0, 0xFF},   // F8:0
        {0x89, 10, 0, 0, 0xFF},  // N10:0
        {0x91, 10, 0, 0, 0xFF},  // L10:0
        {0x89, 2, 0, 0, 0xFF},   // does not decode
    };
    ExpectCompareKeepsTheOrder(ordered, CompareMapData);
}

// The answer depends on the file and the member. A bit address allows only discrete types. A
// 32-bit type on an integer file spans two elements, so N7:254 passes but N7:255, the last
// element, does not, while a long file holds 32 bits in one element. Unparsable text such as N2:0
// is refused.
TEST(Df1DataTypes, TypesFollowTheFileAndMember)
{
    struct Case {
        const char* address;
        int dataType;
        bool allowed;
    };
    const Case cases[] = {
        {"N7:0/3", VX_PLC_TYPE_DISCRETE, true},
        {"N7:0/3", VX_PLC_TYPE_UNSIGNED_INT_16, false},
        {"T4:0.DN", VX_PLC_TYPE_DISCRETE, true},
        {"T4:0.DN", VX_PLC_TYPE_SIGNED_INT_16, false},
        {"I:1/0", VX_PLC_TYPE_DISCRETE, true},
        {"N7:0", VX_PLC_TYPE_DISCRETE, false},
        {"N7:0", VX_PLC_TYPE_SIGNED_INT_16, true},
        {"N7:0", VX_PLC_TYPE_BCD_INT_8, true},
        {"N7:254", VX_PLC_TYPE_SIGNED_INT_32, true},
        {"N7:255", VX_PLC_TYPE_SIGNED_INT_32, false},
        {"N7:0", VX_PLC_TYPE_FLOATING_PT_32, false},
        {"N7:0", VX_PLC_TYPE_ASCII_STRING, false},
        {"T4:0.ACC", VX_PLC_TYPE_UNSIGNED_INT_16, true},
        {"T4:0.ACC", VX_PLC_TYPE_UNSIGNED_INT_32, false},
        {"L10:255", VX_PLC_TYPE_UNSIGNED_INT_32, true},
        {"L10:0", VX_PLC_TYPE_SIGNED_INT_16, true},
        {"L10:0", VX_PLC_TYPE_FLOATING_PT_32, false},
        {"F8:0", VX_PLC_TYPE_FLOATING_PT_32, true},
        {"F8:0", VX_PLC_TYPE_SIGNED_INT_32, false},
        {"ST9:0", VX_PLC_TYPE_ASCII_STRING, true},
        {"ST9:0", VX_PLC_TYPE_UNSIGNED_INT_16, false},
        {"A11:0", VX_PLC_TYPE_ASCII_STRING, true},
        {"A11:0", VX_PLC_TYPE_UNSIGNED_INT_16, true},
        {"O:0", VX_PLC_TYPE_NOTHING, false},
        {"O:0", -1, false},
        {"N2:0", VX_PLC_TYPE_SIGNED_INT_16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.address << " type " << c.dataType);
        EXPECT_EQ(IsDataTypeAllowed(Text(c.address), c.dataType), c.allowed);
    }
    // The third argument is a width in characters. A string element allows up to 82. An ASCII word
    // file from element 250 has six words left, room for 12 characters.
    EXPECT_TRUE(IsDataTypeAllowed(*ParseDf1Address(QStringLiteral("ST9:0")), VX_PLC_TYPE_ASCII_STRING, 82));
    EXPECT_FALSE(IsDataTypeAllowed(*ParseDf1Address(QStringLiteral("ST9:0")), VX_PLC_TYPE_ASCII_STRING, 83));
    EXPECT_TRUE(IsDataTypeAllowed(*ParseDf1Address(QStringLiteral("A11:250")), VX_PLC_TYPE_ASCII_STRING, 12));
    EXPECT_FALSE(IsDataTypeAllowed(*ParseDf1Address(QStringLiteral("A11:250")), VX_PLC_TYPE_ASCII_STRING, 13));
}

// AddTagToPlan returns 1 when the tag joins the plan, and 0 when its type is refused or its map
// data does not decode. Tags in one file merge into blocks of adjacent elements. N7:0 and the
// 32-bit N7:1 to N7:2 make elements 0 to 2, and N7:5 stands apart. T4:0 and T4:1 join even though
// they were added in reverse. Strings of width 82 fit two to a read, so three of them become
// blocks of 2 and 1.
TEST(Df1PollPlan, TagsBecomeBlocksOfAdjacentElementsCutAtTheReadSize)
{
    Df1PollPlan plan;
    const auto add = [&plan](Map map, int dataType, int width = 0) {
        return AddTagToPlan(plan, map.data(), dataType, width);
    };
    EXPECT_EQ(add({0x89, 7, 0, 0, 0xFF}, VX_PLC_TYPE_UNSIGNED_INT_16), 1);  // N7:0
    EXPECT_EQ(add({0x89, 7, 1, 0, 0xFF}, VX_PLC_TYPE_SIGNED_INT_32), 1);    // N7:1-N7:2
    EXPECT_EQ(add({0x89, 7, 5, 0, 3}, VX_PLC_TYPE_DISCRETE), 1);            // N7:5/3
    EXPECT_EQ(add({0x86, 4, 1, 0, 13}, VX_PLC_TYPE_DISCRETE), 1);           // T4:1.DN
    EXPECT_EQ(add({0x86, 4, 0, 2, 0xFF}, VX_PLC_TYPE_UNSIGNED_INT_16), 1);  // T4:0.ACC
    for (std::uint8_t element = 0; element < 3; ++element)                  // ST9:0-2, two per read
        EXPECT_EQ(add({0x8D, 9, element, 0, 0xFF}, VX_PLC_TYPE_ASCII_STRING, 82), 1);
    EXPECT_EQ(add({0x8A, 8, 0, 0, 0xFF}, VX_PLC_TYPE_UNSIGNED_INT_16), 0);
    EXPECT_EQ(add({0x89, 2, 0, 0, 0xFF}, VX_PLC_TYPE_UNSIGNED_INT_16), 0);

    // Each block is file type, file number, first element and element count. Blocks are listed by
    // file number, not by the order tags were added: the timer tags were added after N7 yet come
    // first.
    const std::vector<PollBlock> expected = {
        {FileType::Timer, 4, 0, 2},
        {FileType::Integer, 7, 0, 3},
        {FileType::Integer, 7, 5, 1},
        {FileType::String, 9, 0, 2},
        {FileType::String, 9, 2, 1},
    };
    EXPECT_EQ(plan.Blocks(), expected);
    plan.Clear();
    EXPECT_TRUE(plan.IsEmpty());
}

// The export the editor asks on map data gives the answer of the address check.
TEST(Df1DriverCalls, DataTypeOfMapDataIsCheckedLikeTheAddress)
{
    struct Case {
        Map map;
        int dataType;
        int width;
        int allowed;
    };
    const Case cases[] = {
        {{0x89, 7, 0, 0, 0xFF}, VX_PLC_TYPE_UNSIGNED_INT_16, 2, 1},  // N7:0
        {{0x89, 7, 0, 0, 0xFF}, VX_PLC_TYPE_DISCRETE, 1, 0},         // a word is no bit
        {{0x89, 7, 5, 0, 3}, VX_PLC_TYPE_DISCRETE, 1, 1},            // N7:5/3
        {{0x8A, 8, 0, 0, 0xFF}, VX_PLC_TYPE_UNSIGNED_INT_16, 2, 0},  // F8:0 holds floats only
        {{0x8A, 8, 0, 0, 0xFF}, VX_PLC_TYPE_FLOATING_PT_32, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.map[0]) << " type " << c.dataType);
        EXPECT_EQ(IsMapDataTypeAllowed(c.map.data(), c.dataType, c.width), c.allowed);
    }
}

// The expected bytes are written out from the settings set above, and the same bytes must parse
// back to equal settings, so writer and reader are tied to one layout. The second body fixes what
// Df1Settings{} writes.
TEST(Df1Settings, BodyBytesFollowTheDocumentedLayout)
{
    Df1Settings settings;
    settings.stationAddress = 5;
    settings.baudRate = 9600;
    settings.parity = Parity::Even;
    settings.errorCheck = ErrorCheck::Bcc;
    settings.duplex = Duplex::Half;
    settings.timeoutMs = 2000;
    settings.pollIntervalMs = 100;
    settings.retries = 0;
    settings.marqueeNode = 7;
    const QByteArray expected("\x02\x05\x80\x25\x00\x00\x02\x00\x01\xD0\x07\x64\x00\x00\x07", 15);
    EXPECT_EQ(SettingsBody(settings), expected);
    EXPECT_EQ(ParseSettingsBody(expected), settings);

    const QByteArray defaults("\x02\x01\x00\x4B\x00\x00\x00\x01\x00\xE8\x03\xF4\x01\x03\x00", 15);
    EXPECT_EQ(SettingsBody(Df1Settings{}), defaults);
}

// Files written before the body had the marquee's node stay readable; the
// node they get is one the processor does not use.
TEST(Df1Settings, FirstVersionBodiesAreStillRead)
{
    struct Case {
        QByteArray body;
        int station;
        int marqueeNode;
    };
    const Case cases[] = {
        {QByteArray("\x01\x05\x80\x25\x00\x00\x02\x00\x01\xD0\x07\x64\x00\x00", 14), 5, 0},
        {QByteArray("\x01\x00\x00\x4B\x00\x00\x00\x01\x00\xE8\x03\xF4\x01\x03", 14), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        const std::optional<Df1Settings> settings = ParseSettingsBody(c.body);
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->stationAddress, c.station);
        EXPECT_EQ(settings->marqueeNode, c.marqueeNode);
        EXPECT_EQ(settings->baudRate, c.station == 5 ? 9600u : 19200u);
        // Written again, it is a second-version body.
        EXPECT_EQ(SettingsBody(*settings), QByteArray(c.body).replace(0, 1, "\x02") + char(c.marqueeNode));
    }
    // A first-version size with the second version's number, and the reverse, are no body of ours.
    EXPECT_FALSE(ParseSettingsBody(QByteArray(cases[0].body).replace(0, 1, "\x02")));
    // The version byte and the length must agree. Fifteen bytes with version 1 are refused, just
    // as 14 bytes with version 2 are.
    EXPECT_FALSE(ParseSettingsBody(QByteArray(cases[0].body) + '\0'));
}

// Each case changes one byte of the valid default body, and the why text names the field and the
// value it ends up with.
TEST(Df1Settings, BodiesOutOfRangeAreRefused)
{
    const QByteArray good = SettingsBody(Df1Settings{});
    struct Case {
        int offset;
        char value;
        const char* why;
    };
    const Case cases[] = {
        {0, 0, "version"},          {1, char(255), "station 255"}, {3, 0x4C, "baud 19456"},
        {6, 3, "parity"},           {7, 2, "error check"},         {8, 2, "duplex"},
        {10, 0x28, "timeout 10472"}, {12, char(0xF0), "poll 61684"}, {13, 11, "retries"},
        {14, char(255), "marquee node 255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QByteArray body = good;
        body[c.offset] = c.value;
        EXPECT_FALSE(ParseSettingsBody(body));
    }
    // Bodies of 13 and 14 bytes are refused, the second because the default body carries version
    // 2, and so is one of 16 bytes.
    EXPECT_FALSE(ParseSettingsBody(good.left(13)));
    EXPECT_FALSE(ParseSettingsBody(good.left(14)));
    EXPECT_FALSE(ParseSettingsBody(good + '\0'));
}

// Station address 0 is accepted and round-trips. PlcIdsOf reports that station as the file's
// single PLC id, and returns 0 when given no output array.
TEST(Df1Settings, AttributeFileRoundTripAndMismatch)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("df1.atr"));
    Df1Settings settings;
    settings.stationAddress = 0;
    ASSERT_TRUE(WriteSettingsFile(path, settings));
    EXPECT_EQ(ReadSettingsFile(path), settings);

    std::int32_t ids[1] = {-1};
    const QByteArray pathBytes = path.toUtf8();
    EXPECT_EQ(PlcIdsOf(pathBytes.constData(), ids, 1), 1);
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(PlcIdsOf(pathBytes.constData(), nullptr, 1), 0);

    // Files with the right body but another model or another stem are refused, so ReadSettingsFile
    // checks the header identity and not only the body.
    vxdriver::AtrFile other = SettingsAtrFile(settings);
    other.model = 0x02;
    ASSERT_TRUE(vxdriver::WriteAtrFile(path, other));
    EXPECT_FALSE(ReadSettingsFile(path));

    other = SettingsAtrFile(settings);
    other.stem = "MODRTU";
    ASSERT_TRUE(vxdriver::WriteAtrFile(path, other));
    EXPECT_FALSE(ReadSettingsFile(path));

    // Cut short: the header's body length no longer matches.
    const QByteArray bytes = vxdriver::AtrFileBytes(SettingsAtrFile(settings));
    // The file is written directly so the header still claims the full body length while the last
    // byte is missing.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.left(bytes.size() - 1));
    file.close();
    EXPECT_FALSE(ReadSettingsFile(path));
    // A missing file gives no settings rather than defaults.
    EXPECT_FALSE(ReadSettingsFile(dir.filePath(QStringLiteral("missing.atr"))));
}

// The 0x55 fill makes every field start as garbage, so each check shows that FillDetails wrote
// that field itself. The map-bytes attribute matches the five-byte map data used throughout, and
// the help text must contain an example address.
TEST(Df1Details, DetailsNameTheDriver)
{
    PlcDriverDetails details;
    std::memset(&details, 0x55, sizeof details);
    ASSERT_EQ(vxdriver::FillDetails(&details, kIdentity), 1);
    EXPECT_STREQ(details.name, "Allen-Bradley DF1 (SLC 500 / MicroLogix)");
    EXPECT_STREQ(details.manufacturer, "Allen-Bradley");
    EXPECT_STREQ(details.fileName, "ABDF1");
    EXPECT_EQ(details.family, 0x01);
    EXPECT_EQ(details.model, 0x01);
    EXPECT_EQ(details.protocol, 0);
    EXPECT_EQ(details.attributes[VX_PLC_ATTR_MAP_BYTES], 5);
    EXPECT_EQ(details.attributes[VX_PLC_ATTR_DISCRETE_SIZE], 1);
    EXPECT_EQ(details.revision, 'A');
    EXPECT_EQ(details.subRevision, 1);
    EXPECT_NE(std::string(details.helpText).find("N7:0/3"), std::string::npos);
    EXPECT_EQ(vxdriver::FillDetails(nullptr, kIdentity), 0);
    EXPECT_TRUE(kIdentity.Is(0x01, 0x01));
    // Changing only the first value makes Is return false.
    EXPECT_FALSE(kIdentity.Is(0x10, 0x01));
}
