// The ControlLogix address language, map data and attribute files. Expected
// bytes are written out from the layouts in clxmapdata.h and clxattributes.h.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "bytetestsupport.h"
#include "common/atrfile.h"
#include "controllogix/clxaddress.h"
#include "controllogix/clxattributes.h"
#include "controllogix/clxdrivercalls.h"
#include "controllogix/clxmapdata.h"
#include "controllogix/clxtagrecord.h"
#include "drivers/api/plcdriverapi.h"

using namespace clx;

namespace {

// Builds map data by hand. Byte 0 is the station, byte 1 the flags and byte 2 the symbol count,
// and the packed six-bit symbols start at ClxMapData::kHeaderSize. In the cases below, flag 0x02
// marks a trailing bit number and 0x01 a program-scope name.
ClxMapData::Bytes Map(std::uint8_t station, std::uint8_t flags, std::uint8_t count,
                      std::initializer_list<std::uint8_t> packed)
{
    // Value-initialised so every byte past the packed symbols stays zero. Decode refuses bytes
    // with anything set there, as the junk-at-the-end case shows.
    ClxMapData::Bytes bytes{};
    bytes[0] = station;
    bytes[1] = flags;
    bytes[2] = count;
    std::copy(packed.begin(), packed.end(), bytes.begin() + ClxMapData::kHeaderSize);
    return bytes;
}

// Turns address text into map data through the real parser and encoder, so the ordering and
// tag-record tests compare bytes the driver itself would store. A text that fails to parse records
// a test failure and yields value-initialised bytes instead of stopping the loop.
ClxMapData::Bytes EncodeText(const QString& text)
{
    const ClxParseResult parsed = ClxAddress::Parse(text);
    EXPECT_TRUE(parsed.address) << text.toStdString();
    return parsed.address ? ClxMapData::Encode(*parsed.address) : ClxMapData::Bytes{};
}

// One text serves as both input and expected output, because each of these must parse, encode,
// decode and print back to exactly the same characters.
struct ValidCase {
    const char* text;
    // For 1>A.5 the three symbols take 18 bits, packed most significant first as 00101100 00000001
    // 10000000, that is 0x2C 0x01 0x80. The last six bits are zero padding.
    ClxMapData::Bytes map;
};

// Symbols: '.' 0, '0'..'9' 1..10, 'A'..'Z' 11..36, 'a'..'z' 37..62, '_' 63,
// six bits each, most significant first.
const std::vector<ValidCase> kValid = {
    // A . 5 = 001011 000000 000110, the bit flag set.
    {"1>A.5", Map(1, 0x02, 3, {0x2C, 0x01, 0x80})},
    // The same symbols without the bit flag: an array element.
    {"1>A[5]", Map(1, 0x00, 3, {0x2C, 0x01, 0x80})},
    {"1>Motor_Speed", Map(1, 0x00, 11, {0x5F, 0x3E, 0x33, 0xDB, 0xF7, 0x74, 0xA6, 0x9A, 0x00})},
    {"1>Program:MainProgram.Fill_Level",
     Map(1, 0x01, 22,
         {0x5E, 0x5B, 0x72, 0x6B, 0x6C, 0xEB, 0xDA, 0x5C, 0x40, 0x42, 0xDC, 0x30, 0xFD, 0x6A, 0x7A, 0xA7, 0x00})},
    {"2>Recipe[3]", Map(2, 0x00, 8, {0x72, 0x99, 0xED, 0xD2, 0x90, 0x04})},
    {"1>Grid[2,5]", Map(1, 0x00, 8, {0x47, 0x6B, 0x68, 0x00, 0x30, 0x06})},
    {"1>Tank.Level", Map(1, 0x00, 10, {0x7A, 0x5C, 0xAF, 0x01, 0x6A, 0x7A, 0xA7, 0x00})},
    {"255>Line[2].Station.Count",
     Map(255, 0x00, 20, {0x5A, 0xDC, 0xA9, 0x00, 0x30, 0x1D, 0xE2, 0x5E, 0x2D, 0xCF, 0x20, 0x0D, 0xCF, 0x9C, 0xB8})},
    {"1>Status.5", Map(1, 0x02, 8, {0x77, 0x89, 0x78, 0xE7, 0x70, 0x06})},
    {"1>_Cube[1,2,3].5", Map(1, 0x02, 13, {0xFC, 0xDE, 0x66, 0xA4, 0x00, 0x80, 0x0C, 0x01, 0x00, 0x18})},
    {"1>Recipe[10]", Map(1, 0x00, 9, {0x72, 0x99, 0xED, 0xD2, 0x90, 0x02, 0x04})},
};

}  // namespace

// Walks the table both ways. Parsing then encoding must give the hand-written bytes, and decoding
// those bytes, not Encode's output, must give the text back, so a fault shared by Encode and
// Decode cannot cancel itself out.
TEST(ControlLogixAddress, ValidAddressesEncodeAndRebuildExactly)
{
    for (const ValidCase& c : kValid) {
        SCOPED_TRACE(c.text);
        const ClxParseResult parsed = ClxAddress::Parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(parsed.address);
        // Text() must echo the input exactly, and every case here is already written the way it
        // prints.
        EXPECT_EQ(parsed.address->Text(), QString::fromLatin1(c.text));
        EXPECT_EQ(ClxMapData::Encode(*parsed.address), c.map);
        const std::optional<ClxAddress> decoded = ClxMapData::Decode(c.map.data());
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->Text(), QString::fromLatin1(c.text));
    }
}

// Tag names keep their letters as typed. The scope keyword is matched in any case and printed as
// "Program:".
TEST(ControlLogixAddress, KeepsSpellingAndWritesTheProgramPrefixOneWay)
{
    EXPECT_EQ(ClxAddress::Parse(QStringLiteral("1>motor_SPEED")).address->Text(), QStringLiteral("1>motor_SPEED"));
    const ClxParseResult parsed = ClxAddress::Parse(QStringLiteral("3>PROGRAM:Main.x"));
    ASSERT_TRUE(parsed.address);
    EXPECT_TRUE(parsed.address->IsProgramScope());
    EXPECT_EQ(parsed.address->Text(), QStringLiteral("3>Program:Main.x"));
}

// Each value sits exactly on a limit and must still parse: a 40-symbol segment, bit 31, the
// largest signed 32-bit index and index 0. The refusals one step past each limit are in the
// invalid-address table.
TEST(ControlLogixAddress, LimitsAreInclusive)
{
    const QString segment40 = QStringLiteral("A").repeated(40);
    EXPECT_TRUE(ClxAddress::Parse(QStringLiteral("1>") + segment40).address);
    EXPECT_TRUE(ClxAddress::Parse(QStringLiteral("1>Status.31")).address);
    EXPECT_TRUE(ClxAddress::Parse(QStringLiteral("1>Recipe[2147483647]")).address);
    EXPECT_TRUE(ClxAddress::Parse(QStringLiteral("1>Recipe[0]")).address);
    // 40 + '.' + 40 = 81 symbols, all the map data holds.
    const QString longest = QStringLiteral("1>") + segment40 + u'.' + QStringLiteral("B").repeated(40);
    const ClxParseResult parsed = ClxAddress::Parse(longest);
    ASSERT_TRUE(parsed.address);
    const ClxMapData::Bytes map = ClxMapData::Encode(*parsed.address);
    // Byte 2 is the symbol count that Encode writes, so 81 confirms the whole two-segment name,
    // dot included, was packed.
    EXPECT_EQ(map[2], 81);
    // Decoding the fullest map shows that no symbol is lost at the end of the buffer.
    ASSERT_TRUE(ClxMapData::Decode(map.data()));
    EXPECT_EQ(ClxMapData::Decode(map.data())->Text(), longest);
}

// Each text must fail with the named error, not merely fail, which pins the parser's order of
// checks. "Recipe[x]" is an index error, yet "Recipe[-1]" and "Recipe[]" are syntax errors. The
// last two rows have 83 and 254 symbols with no segment over 40. The second also ends with a dot,
// which alone gives a syntax error, so the total length must be checked before that.
TEST(ControlLogixAddress, InvalidAddressesAreRefusedForTheirReason)
{
    const QString segment40 = QStringLiteral("A").repeated(40);
    const struct {
        QString text;
        ClxAddressError error;
    } cases[] = {
        {QString(), ClxAddressError::Syntax},
        {QStringLiteral("Motor_Speed"), ClxAddressError::Syntax},
        {QStringLiteral(">Motor"), ClxAddressError::StationId},
        {QStringLiteral("0>Motor"), ClxAddressError::StationId},
        {QStringLiteral("256>Motor"), ClxAddressError::StationId},
        {QStringLiteral("01>Motor"), ClxAddressError::StationId},
        {QStringLiteral("-1>Motor"), ClxAddressError::StationId},
        {QStringLiteral("99999999999999999999>Motor"), ClxAddressError::StationId},
        {QStringLiteral("1>"), ClxAddressError::Syntax},
        {QStringLiteral("1>9Lives"), ClxAddressError::IdentifierStart},
        {QStringLiteral("1>Tank.2nd"), ClxAddressError::IdentifierStart},
        {QStringLiteral("1>Tank__Level"), ClxAddressError::DoubleUnderscore},
        {QStringLiteral("1>Tank_"), ClxAddressError::TrailingUnderscore},
        {QStringLiteral("1>") + segment40 + u'X', ClxAddressError::SegmentTooLong},
        {QStringLiteral("1>Recipe[03]"), ClxAddressError::IndexNumber},
        {QStringLiteral("1>Recipe[2147483648]"), ClxAddressError::IndexNumber},
        {QStringLiteral("1>Recipe[99999999999999999999]"), ClxAddressError::IndexNumber},
        {QStringLiteral("1>Recipe[x]"), ClxAddressError::IndexNumber},
        {QStringLiteral("1>Recipe[-1]"), ClxAddressError::Syntax},
        {QStringLiteral("1>Recipe[]"), ClxAddressError::Syntax},
        {QStringLiteral("1>Recipe[1"), ClxAddressError::Syntax},
        {QStringLiteral("1>Cube[1,2,3,4]"), ClxAddressError::TooManyDimensions},
        {QStringLiteral("1>Status.32"), ClxAddressError::BitNumber},
        {QStringLiteral("1>Status.05"), ClxAddressError::BitNumber},
        {QStringLiteral("1>Status.5.Ready"), ClxAddressError::BitNotLast},
        {QStringLiteral("1>Status.5[1]"), ClxAddressError::BitNotLast},
        {QStringLiteral("1>Recipe[1][2]"), ClxAddressError::Syntax},
        {QStringLiteral("1>Motor Speed"), ClxAddressError::Syntax},
        {QStringLiteral("1>Motor_Speed "), ClxAddressError::Syntax},
        {QStringLiteral("1>Tank..Level"), ClxAddressError::Syntax},
        {QStringLiteral("1>Tank."), ClxAddressError::Syntax},
        {QStringLiteral("1>Program:Main"), ClxAddressError::Syntax},
        {QStringLiteral("1>T\u00e4nk"), ClxAddressError::Syntax},
        {QStringLiteral("1>Tank") + QChar(u'\0') + QStringLiteral("Level"), ClxAddressError::Syntax},
        {QStringLiteral("1>") + segment40 + u'.' + segment40 + QStringLiteral(".B"), ClxAddressError::TooLong},
        {QStringLiteral("1>") + QStringLiteral("A.").repeated(127), ClxAddressError::TooLong},
    };
    // Both conditions matter: no address may be produced, and the error must match.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const ClxParseResult parsed = ClxAddress::Parse(c.text);
        EXPECT_FALSE(parsed.address);
        EXPECT_EQ(parsed.error, c.error);
    }
}

// Each case is a byte pattern Encode never writes, and Decode must reject it instead of rebuilding
// some address from it. Starting from the valid 1>A.5 map means each refusal comes from the one
// byte that differs.
TEST(ControlLogixMapData, RefusesBytesEncodeWouldNotWrite)
{
    const ClxMapData::Bytes good = Map(1, 0x02, 3, {0x2C, 0x01, 0x80});  // 1>A.5
    ASSERT_TRUE(ClxMapData::Decode(good.data()));
    // Copies the good bytes for every case, so changes never pile up across cases.
    const auto changed = [&](int index, std::uint8_t value) {
        ClxMapData::Bytes bytes = good;
        bytes[std::size_t(index)] = value;
        return bytes;
    };
    // A count of 82 is one past the 81 symbols the map holds. In the last case, the top six bits
    // of 0x04 are 000001, symbol 1, which is '0'.
    const ClxMapData::Bytes cases[] = {
        changed(0, 0),      // station 0
        changed(1, 0x04),   // unknown flag
        changed(1, 0x03),   // program scope with a one-segment name
        changed(2, 0),      // no symbols
        changed(2, 82),     // more symbols than fit
        changed(2, 2),      // count cut short: the '5' is left as stray bits
        changed(5, 0x81),   // a stray padding bit
        changed(63, 0x01),  // junk at the very end
        Map(1, 0x00, 3, {0x2C, 0x00, 0x00}),  // "A.." empty member
        Map(1, 0x00, 1, {0x04}),              // "0": a name starting with a digit
    };
    for (const ClxMapData::Bytes& bytes : cases)
        EXPECT_FALSE(ClxMapData::Decode(bytes.data())) << int(bytes[0]) << ' ' << int(bytes[1]) << ' ' << int(bytes[2]);
    // The length must be exactly kSize. One byte short or one byte long is refused even though the
    // bytes themselves decode.
    EXPECT_FALSE(ClxMapData::Decode(good.data(), ClxMapData::kSize - 1));
    EXPECT_FALSE(ClxMapData::Decode(good.data(), ClxMapData::kSize + 1));
    // A null buffer is refused rather than read.
    EXPECT_FALSE(ClxMapData::Decode(nullptr));
}

// The texts are listed in the order Compare must give. Stations sort by numeric value, so 2 comes
// before 10. Names sort ignoring case: Alpha, motor, Recipe, Zeta. Indices and bits sort by value,
// so [9] precedes [10] and .3 precedes .12, and an element without a bit precedes the same element
// with one.
TEST(ControlLogixMapData, ComparesByStationThenNameWithNumbersByValue)
{
    const char* ordered[] = {"1>Alpha",      "1>motor",       "1>Recipe[2]",          "1>Recipe[9]",
                             "1>Recipe[10]", "1>Recipe[10].3", "1>Recipe[10].12",     "1>Zeta",
                             "2>Alpha",      "10>Alpha"};
    std::vector<ClxMapData::Bytes> maps;
    for (const char* text : ordered)
        maps.push_back(EncodeText(QString::fromLatin1(text)));
    for (std::size_t i = 0; i < maps.size(); ++i)
        for (std::size_t j = 0; j < maps.size(); ++j) {
            const int order = ClxMapData::Compare(maps[i].data(), maps[j].data());
            // (i > j) - (i < j) is -1, 0 or 1, so Compare must return exactly those values, not
            // just any number of the right sign. The diagonal also checks that every address
            // equals itself.
            EXPECT_EQ(order, (i > j) - (i < j)) << ordered[i] << " vs " << ordered[j];
        }
    // Case-insensitive identity.
    EXPECT_EQ(ClxMapData::Compare(EncodeText(QStringLiteral("1>Motor")).data(), EncodeText(QStringLiteral("1>MOTOR")).data()), 0);
    // Bytes that do not decode come after every address.
    const ClxMapData::Bytes junk{};
    // Undecodable bytes must sort last from either side, so both argument orders are checked.
    EXPECT_GT(ClxMapData::Compare(junk.data(), maps.back().data()), 0);
    EXPECT_LT(ClxMapData::Compare(maps.front().data(), junk.data()), 0);
}

// The expected file is the header, the stem zero-padded to 16 bytes (7 letters plus 9 zeros), then
// the body. The body is a PLC count and one 8-byte record: id, four address octets, slot and a
// two-byte little-endian RPI. The body sum is 1+1+192+168+1+10+0+100+0 = 473.
TEST(ControlLogixAttributes, DefaultFileBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plc.atr"));
    // Defaults() alone gives a set that can be written, holding one PLC.
    ASSERT_TRUE(ClxAttributes::Defaults().Write(path));
    const QByteArray expected = B({'V', 'X', 'A', 'T', 0x01, 0x20, 0x01, 0x00,  // identifiers, version
                                       0x09, 0x00, 0x00, 0x00,                       // body length
                                       0xD9, 0x01, 0x00, 0x00,                       // body byte sum 473
                                       'C', 'L', 'X', 'E', 'N', 'I', 'P', 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       0x01,                                         // one PLC
                                       0x01, 192, 168, 1, 10, 0x00, 0x64, 0x00});    // id 1, slot 0, 100 ms
    EXPECT_EQ(ReadWholeFile(path), expected);
}

// Add keeps PLCs in the order given. It refuses a taken id, id 0, slot 17 and an RPI of 0 without
// changing the set, so the body still holds three records. Slot 16 and id 255 are accepted. RPIs
// 50 and 1000 are stored low byte first, as 0x32 0x00 and 0xE8 0x03.
TEST(ControlLogixAttributes, SeveralPlcsBodyCountAndIds)
{
    ClxAttributes attributes;
    ASSERT_TRUE(attributes.Add(ClxPlc{1, {192, 168, 1, 10}, 0, 100}));
    ASSERT_TRUE(attributes.Add(ClxPlc{7, {10, 0, 0, 5}, 3, 50}));
    ASSERT_TRUE(attributes.Add(ClxPlc{255, {172, 16, 0, 1}, 16, 1000}));
    EXPECT_FALSE(attributes.Add(ClxPlc{7, {10, 0, 0, 6}, 0, 100}));  // id taken
    EXPECT_FALSE(attributes.Add(ClxPlc{0, {10, 0, 0, 6}, 0, 100}));
    EXPECT_FALSE(attributes.Add(ClxPlc{8, {10, 0, 0, 6}, 17, 100}));
    EXPECT_FALSE(attributes.Add(ClxPlc{8, {10, 0, 0, 6}, 0, 0}));
    EXPECT_EQ(attributes.Body(), B({0x03,                                         //
                                        0x01, 192, 168, 1, 10, 0x00, 0x64, 0x00,      //
                                        0x07, 10, 0, 0, 5, 0x03, 0x32, 0x00,          //
                                        0xFF, 172, 16, 0, 1, 0x10, 0xE8, 0x03}));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plc.atr"));
    ASSERT_TRUE(attributes.Write(path));
    const QByteArray pathBytes = path.toUtf8();
    std::array<std::int32_t, 4> ids{-1, -1, -1, -1};
    // StationIds returns how many ids it wrote, at most the capacity passed, and leaves the rest
    // of the array untouched. With a capacity of 2 it writes the first two in file order.
    EXPECT_EQ(ClxDriverCalls::StationIds(pathBytes.constData(), ids.data(), 4), 3);
    EXPECT_EQ(ids, (std::array<std::int32_t, 4>{1, 7, 255, -1}));
    ids = {-1, -1, -1, -1};
    EXPECT_EQ(ClxDriverCalls::StationIds(pathBytes.constData(), ids.data(), 2), 2);
    EXPECT_EQ(ids, (std::array<std::int32_t, 4>{1, 7, -1, -1}));
    // With no output array it reports 0, not the number of PLCs in the file.
    EXPECT_EQ(ClxDriverCalls::StationIds(pathBytes.constData(), nullptr, 4), 0);
    // Reading the written file gives back the same PLC list, so Write and Read agree on the
    // layout.
    EXPECT_EQ(ClxAttributes::Read(path)->Plcs(), attributes.Plcs());
}

// Each body differs from the valid one-PLC body in one way, and FromBody must refuse it. The
// length must match the count byte exactly, with no byte missing or left over.
TEST(ControlLogixAttributes, RefusesBrokenBodiesAndOtherDriversFiles)
{
    const QByteArray one = B({0x01, 0x01, 192, 168, 1, 10, 0x00, 0x64, 0x00});
    ASSERT_TRUE(ClxAttributes::FromBody(one));
    const QByteArray cases[] = {
        QByteArray(),
        one.left(8),                                                       // truncated record
        one + char(0),                                                     // a byte too many
        B({0x00}),                                                     // no PLC
        B({0x02, 0x01, 192, 168, 1, 10, 0x00, 0x64, 0x00}),            // count beyond the data
        B({0xFF, 0x01}),                                               // count far beyond the data
        B({0x02, 0x01, 192, 168, 1, 10, 0, 100, 0, 0x01, 10, 0, 0, 1, 0, 100, 0}),  // duplicate id
        B({0x01, 0x00, 192, 168, 1, 10, 0x00, 0x64, 0x00}),            // id 0
        B({0x01, 0x01, 192, 168, 1, 10, 0x11, 0x64, 0x00}),            // slot 17
        B({0x01, 0x01, 192, 168, 1, 10, 0x00, 0x00, 0x00}),            // RPI 0
    };
    for (const QByteArray& body : cases)
        EXPECT_FALSE(ClxAttributes::FromBody(body)) << body.toHex().toStdString();

    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("other.atr"));
    // This file has the same stem and a valid body but other header identifiers. Read refuses it,
    // so it checks the identifiers and not only the stem and body.
    ASSERT_TRUE(vxdriver::WriteAtrFile(other, vxdriver::AtrFile{0x21, 0x01, 1, QByteArray("CLXENIP"), one}));
    EXPECT_FALSE(ClxAttributes::Read(other));
    // A missing file gives no attributes rather than the defaults.
    EXPECT_FALSE(ClxAttributes::Read(dir.filePath(QStringLiteral("missing.atr"))));
}

// Records may be separated by ';' with blanks or by newlines, and '@RPI' is optional with 100
// assumed. ToText writes every RPI and one record per line. The bad texts cover a missing slot,
// three octets, an octet over 255 or with a leading zero, ids 0 and 256, slot 17, RPIs 0 and
// 70000, a repeated id, trailing junk and a non-numeric id.
TEST(ControlLogixAttributes, TextForm)
{
    const std::optional<ClxAttributes> parsed =
        ClxAttributes::FromText(QStringLiteral("1=192.168.1.10/0; 7=10.0.0.5/3@50\n255=172.16.0.1/16@1000\n"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Plcs(), (std::vector<ClxPlc>{{1, {192, 168, 1, 10}, 0, 100},
                                                   {7, {10, 0, 0, 5}, 3, 50},
                                                   {255, {172, 16, 0, 1}, 16, 1000}}));
    EXPECT_EQ(parsed->ToText(),
              QStringLiteral("1=192.168.1.10/0@100\n7=10.0.0.5/3@50\n255=172.16.0.1/16@1000"));
    for (const char* bad : {"", "1=192.168.1.10", "1=192.168.1/0", "1=192.168.1.256/0", "1=192.168.01.1/0",
                            "0=10.0.0.1/0", "256=10.0.0.1/0", "1=10.0.0.1/17", "1=10.0.0.1/0@0",
                            "1=10.0.0.1/0@70000", "1=10.0.0.1/0;1=10.0.0.2/0", "1=10.0.0.1/0x", "a=10.0.0.1/0"})
        EXPECT_FALSE(ClxAttributes::FromText(QString::fromLatin1(bad))) << bad;
}

// Besides parsing, Validate requires the station to be listed in the attribute file named by its
// third argument. On success it rewrites the text in canonical form and fills the map buffer.
TEST(ControlLogixDriverCalls, ValidateChecksTheStationAgainstTheAttributeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plc.atr"));
    ASSERT_TRUE(ClxAttributes::FromText(QStringLiteral("1=192.168.1.10/0;7=10.0.0.5/3"))->Write(path));
    const QByteArray atr = path.toUtf8();

    std::array<unsigned char, VX_PLC_MAP_DATA_MAX> map{};
    char address[VX_PLC_ADDRESS_MAX] = "7>program:Main.Recipe[3]";
    EXPECT_EQ(ClxDriverCalls::Validate(map.data(), address, atr.constData()), VX_PLC_ADDRESS_READWRITE);
    EXPECT_STREQ(address, "7>Program:Main.Recipe[3]");
    EXPECT_EQ(map, EncodeText(QStringLiteral("7>Program:Main.Recipe[3]")));

    // Stations 2 and 255 are valid numbers but are not in the file, and the double underscore
    // fails parsing. Either way, both buffers must stay exactly as they were passed in.
    for (const char* text : {"2>Motor", "255>Motor", "1>Motor__Speed"}) {
        std::array<unsigned char, VX_PLC_MAP_DATA_MAX> untouched{};
        char copy[VX_PLC_ADDRESS_MAX] = {};
        std::strcpy(copy, text);
        EXPECT_EQ(ClxDriverCalls::Validate(untouched.data(), copy, atr.constData()), VX_PLC_ADDRESS_INVALID) << text;
        EXPECT_EQ(untouched, (std::array<unsigned char, VX_PLC_MAP_DATA_MAX>{}));
        EXPECT_STREQ(copy, text);
    }
    // A full buffer without its NUL is read no further than its size and refused.
    char unterminated[VX_PLC_ADDRESS_MAX];
    std::memset(unterminated, 'A', sizeof unterminated);
    // The buffer starts with a station and '>', so parsing would go on into the 'A's that fill it
    // to its last byte.
    unterminated[0] = '1';
    unterminated[1] = '>';
    EXPECT_EQ(ClxDriverCalls::Validate(map.data(), unterminated, atr.constData()), VX_PLC_ADDRESS_INVALID);
    // Each null argument is refused on its own.
    EXPECT_EQ(ClxDriverCalls::Validate(nullptr, address, atr.constData()), VX_PLC_ADDRESS_INVALID);
    EXPECT_EQ(ClxDriverCalls::Validate(map.data(), nullptr, atr.constData()), VX_PLC_ADDRESS_INVALID);
    EXPECT_EQ(ClxDriverCalls::Validate(map.data(), address, nullptr), VX_PLC_ADDRESS_INVALID);
    const QByteArray missing = dir.filePath(QStringLiteral("missing.atr")).toUtf8();
    std::strcpy(address, "1>Motor");
    // Station 1 was listed in the file written above, so this refusal comes only from the
    // attribute file being absent.
    EXPECT_EQ(ClxDriverCalls::Validate(map.data(), address, missing.constData()), VX_PLC_ADDRESS_INVALID);
}

// ReBuild returns 1 and writes the decoded text only for exactly kSize bytes that decode.
// Otherwise it returns 0 and copies the caller's error text, or an empty string when that text is
// null. A length of 8 is refused even though the bytes themselves are good.
TEST(ControlLogixDriverCalls, ReBuildGivesTheAddressOrTheErrorText)
{
    const ClxMapData::Bytes map = Map(1, 0x02, 3, {0x2C, 0x01, 0x80});
    char address[VX_PLC_ADDRESS_MAX] = {};
    EXPECT_EQ(ClxDriverCalls::ReBuild(address, map.data(), ClxMapData::kSize, "bad"), 1);
    EXPECT_STREQ(address, "1>A.5");
    EXPECT_EQ(ClxDriverCalls::ReBuild(address, map.data(), 8, "Invalid address"), 0);
    EXPECT_STREQ(address, "Invalid address");
    const ClxMapData::Bytes zero{};
    EXPECT_EQ(ClxDriverCalls::ReBuild(address, zero.data(), ClxMapData::kSize, "Bad map"), 0);
    EXPECT_STREQ(address, "Bad map");
    EXPECT_EQ(ClxDriverCalls::ReBuild(address, nullptr, ClxMapData::kSize, nullptr), 0);
    EXPECT_STREQ(address, "");
    // With no output buffer nothing is written, and it returns 0.
    EXPECT_EQ(ClxDriverCalls::ReBuild(nullptr, map.data(), ClxMapData::kSize, "x"), 0);
}

// Record decodes the map data and files the tag under its station. "1>MOTOR" still returns true
// but adds nothing, because names match ignoring case, and the first spelling is the one listed.
// Undecodable or null map data returns false. Tags are listed without the station prefix, and
// Reset leaves no stations.
TEST(ControlLogixTagRecord, RecordsEachTagOncePerPlc)
{
    ClxTagRecord record;
    for (const char* text : {"1>Motor", "1>MOTOR", "2>Tank.Level", "1>Recipe[3]"})
        EXPECT_TRUE(record.Record(EncodeText(QString::fromLatin1(text)).data()));
    const ClxMapData::Bytes junk{};
    EXPECT_FALSE(record.Record(junk.data()));
    EXPECT_FALSE(record.Record(nullptr));
    EXPECT_EQ(record.PlcCount(), 2);
    EXPECT_EQ(record.TagsOf(1), (QStringList{QStringLiteral("Motor"), QStringLiteral("Recipe[3]")}));
    EXPECT_EQ(record.TagsOf(2), QStringList{QStringLiteral("Tank.Level")});
    record.Reset();
    EXPECT_EQ(record.PlcCount(), 0);
}
