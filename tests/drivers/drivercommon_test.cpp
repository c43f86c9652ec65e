// What the drivers share in drivers/common: the identity that fills
// PlcDetails, the attribute file frame per driver, IPv4 text, little-endian
// numbers, the address buffer handling and the map data order. Expected bytes
// are written out from the layouts in drivers/api/plcdriverapi.h and common/atrfile.h.
#include <gtest/gtest.h>

#include <QByteArray>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/addressbuffers.h"
#include "common/atrfile.h"
#include "common/driveridentity.h"
#include "common/idarray.h"
#include "common/ipv4address.h"
#include "drivers/api/littleendian.h"
#include "common/mapdataorder.h"
#include "drivers/api/plcdriverapi.h"

namespace {

constexpr vxdriver::DriverIdentity kSample{
    .name = "Sample PLC",
    .description = "A driver made up for the test",
    .family = 0x42,
    .model = 0x07,
    .protocol = 1,
    .stem = "SAMPLE",
    .manufacturer = "Nobody",
    .title = "Sample Address",
    .helpText = "Addresses: a number 1-9",
    .mapBytes = 3,
    .discreteSize = 2,
    .revision = 'B',
    .subRevision = 4,
};

TEST(DriverIdentity, FillsEveryDetail)
{
    PlcDriverDetails details;
    // Filling the struct with 0x55 first means any field that FillDetails leaves untouched shows
    // up as 0x55 and fails its check below, so every field must be written.
    std::memset(&details, 0x55, sizeof details);
    // FillDetails returns 1 when it wrote the details and 0 for a null pointer, as the last check
    // of this test shows.
    ASSERT_EQ(vxdriver::FillDetails(&details, kSample), 1);
    EXPECT_STREQ(details.name, "Sample PLC");
    EXPECT_STREQ(details.description, "A driver made up for the test");
    EXPECT_EQ(details.family, 0x42);
    EXPECT_EQ(details.model, 0x07);
    EXPECT_EQ(details.protocol, 1);
    EXPECT_STREQ(details.fileName, "SAMPLE");
    EXPECT_STREQ(details.manufacturer, "Nobody");
    EXPECT_STREQ(details.title, "Sample Address");
    EXPECT_STREQ(details.helpText, "Addresses: a number 1-9");
    // The map-bytes and discrete-size values of the identity land in their attribute slots. The
    // loop below skips slots 2 and 5 and expects all other slots to be zero, so it treats 2 and 5
    // as these two slots.
    EXPECT_EQ(details.attributes[VX_PLC_ATTR_MAP_BYTES], 3);
    EXPECT_EQ(details.attributes[VX_PLC_ATTR_DISCRETE_SIZE], 2);
    // Everything else is cleared, not left as the caller's bytes.
    for (const int slot : {0, 1, 3, 4, 6})
        EXPECT_EQ(details.attributes[slot], 0) << slot;
    EXPECT_EQ(details.revision, 'B');
    EXPECT_EQ(details.subRevision, 4);
    // The reserved field is expected to be zero even though it started as 0x55, so FillDetails
    // clears it rather than leaving it alone.
    EXPECT_EQ(details.reserved, 0);
    EXPECT_EQ(vxdriver::FillDetails(nullptr, kSample), 0);
}

TEST(DriverIdentity, LongTextsAreCutToTheirBuffers)
{
    // The name is ten characters longer than the buffer. The expected length of VX_PLC_NAME_MAX -
    // 1 shows the text is cut so that the terminating NUL still fits.
    const std::string longName(VX_PLC_NAME_MAX + 10, 'n');
    vxdriver::DriverIdentity identity = kSample;
    identity.name = longName.c_str();
    PlcDriverDetails details;
    ASSERT_EQ(vxdriver::FillDetails(&details, identity), 1);
    EXPECT_EQ(std::strlen(details.name), std::size_t(VX_PLC_NAME_MAX - 1));
}

TEST(DriverIdentity, KnowsItsOwnIdentifiers)
{
    // Is checks family first and then model. Swapping 0x42 and 0x07 is refused, which is why
    // kSample gives them different values.
    EXPECT_TRUE(kSample.Is(0x42, 0x07));
    EXPECT_FALSE(kSample.Is(0x42, 0x08));
    EXPECT_FALSE(kSample.Is(0x07, 0x42));
}

TEST(AtrFileFor, FramesTheBodyForTheDriver)
{
    const QByteArray body("\x01\x02\x03", 3);
    // The header is the "VXAT" tag, then family 0x42, model 0x07, version 2 and a zero byte. Next
    // come the body length 3 and the value 6 as little-endian 32-bit numbers; 6 is the sum of the
    // body bytes 1+2+3. Then the stem, padded with NULs to 16 bytes, and finally the body itself.
    const QByteArray expected = QByteArray("VXAT\x42\x07\x02\x00", 8) + QByteArray("\x03\x00\x00\x00", 4)
                                + QByteArray("\x06\x00\x00\x00", 4) + QByteArray("SAMPLE").leftJustified(16, '\0')
                                + body;
    EXPECT_EQ(vxdriver::AtrFileBytes(vxdriver::AtrFileFor(kSample, body, 2)), expected);
    // When no version is passed, the frame gets version 1.
    EXPECT_EQ(vxdriver::AtrFileFor(kSample, body).version, 1);
}

TEST(BodyFor, RefusesOtherDriversAndVersionsWhenAsked)
{
    const QByteArray body("abc");
    const vxdriver::AtrFile own = vxdriver::AtrFileFor(kSample, body, 3);
    struct Case {
        const char* what;
        vxdriver::AtrFile file;
        std::optional<std::uint8_t> version;
        bool accepted;
    };
    // Each of these files differs from own in exactly one field: the family, the model, or the
    // last letter of the stem.
    const vxdriver::AtrFile otherFamily{0x43, 0x07, 3, "SAMPLE", body};
    const vxdriver::AtrFile otherModel{0x42, 0x08, 3, "SAMPLE", body};
    const vxdriver::AtrFile otherStem{0x42, 0x07, 3, "SAMPLF", body};
    // A nullopt version accepts any file version. A given version must equal the file's version,
    // so version 1 against a file written as 3 is refused.
    const Case cases[] = {
        {"own, any version", own, std::nullopt, true},
        {"own, its version", own, 3, true},
        {"own, another version", own, 1, false},
        {"other family", otherFamily, std::nullopt, false},
        {"other model", otherModel, std::nullopt, false},
        {"other stem", otherStem, std::nullopt, false},
    };
    for (const Case& c : cases) {
        const std::optional<QByteArray> found = vxdriver::BodyFor(c.file, kSample, c.version);
        EXPECT_EQ(found.has_value(), c.accepted) << c.what;
        // Whenever a file is accepted, the body handed back must be the one stored, unchanged.
        if (found) {
            EXPECT_EQ(*found, body) << c.what;
        }
    }
}

TEST(Ipv4, ParsesPlainDecimalOctets)
{
    struct Case {
        const char* text;
        std::optional<vxdriver::Ipv4Address> address;
    };
    // Each octet must be one to three plain decimal digits, at most 255 and with no leading zero,
    // and there must be exactly four of them. Signs, blanks, empty octets and empty text are all
    // refused.
    const Case cases[] = {
        {"192.168.1.10", vxdriver::Ipv4Address{192, 168, 1, 10}},
        {"0.0.0.0", vxdriver::Ipv4Address{0, 0, 0, 0}},
        {"255.255.255.255", vxdriver::Ipv4Address{255, 255, 255, 255}},
        {"256.1.1.1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1..3.4", std::nullopt},
        {"01.2.3.4", std::nullopt},
        {"1.2.3.4 ", std::nullopt},
        {"1.2.3.+4", std::nullopt},
        {"1000.2.3.4", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vxdriver::ParseIpv4(QString::fromLatin1(c.text)), c.address) << c.text;
}

TEST(Ipv4, TextIsDottedDecimal)
{
    // Octets are written without padding, so 0 stays "0" rather than "000".
    EXPECT_EQ(vxdriver::Ipv4Text({10, 0, 200, 7}), QStringLiteral("10.0.200.7"));
}

TEST(FillIdArray, InOrderUpToCapacity)
{
    // Each station is mapped through idOf, and the ids are written in the input order rather than
    // sorted.
    const std::vector<int> stations{7, 3, 250};
    const auto idOf = [](int station) { return station + 1000; };
    std::array<std::int32_t, 4> ids{-1, -1, -1, -1};
    // With capacity 4 and three stations, three ids are written and the fourth slot keeps its -1.
    // The return value is the number of ids written.
    EXPECT_EQ(vxdriver::FillIdArray(stations, idOf, ids.data(), 4), 3);
    EXPECT_EQ(ids, (std::array<std::int32_t, 4>{1007, 1003, 1250, -1}));
    ids.fill(-1);
    // A capacity smaller than the input stops the writing after that many ids.
    EXPECT_EQ(vxdriver::FillIdArray(stations, idOf, ids.data(), 2), 2);
    EXPECT_EQ(ids, (std::array<std::int32_t, 4>{1007, 1003, -1, -1}));
    EXPECT_EQ(vxdriver::FillIdArray(std::vector<int>{}, idOf, ids.data(), 4), 0);
}

TEST(LittleEndian, LowByteFirst)
{
    QByteArray out;
    // AppendU32 writes 0x12345678 as 78 56 34 12, low byte first.
    AppendU32(out, 0x12345678);
    AppendU16(out, 0xABCD);
    // Only the low byte of 0x1FF is kept, giving FF.
    AppendU8(out, 0x1FF);
    EXPECT_EQ(out, QByteArray("\x78\x56\x34\x12\xCD\xAB\xFF", 7));
    EXPECT_EQ(U32At(out, 0), 0x12345678u);
    EXPECT_EQ(U16At(out, 4), 0xABCDu);
    // Reads need not be aligned. Bytes 3 to 6 are 12 CD AB FF, which read low byte first give
    // 0xFFABCD12.
    EXPECT_EQ(U32At(out, 3), 0xFFABCD12u);
}

// A made-up address language for the buffer calls: "R<digit>" read/write,
// "I<digit>" read only, "X<digit>" parses but is refused by the access step.
// Map data: the letter, the digit.
struct ToyAddress {
    char kind;
    char digit;
};

std::optional<ToyAddress> ParseToy(const QString& text)
{
    if (text.size() != 2 || !QByteArray("RIX").contains(char(text[0].unicode())) || !text[1].isDigit())
        return std::nullopt;
    return ToyAddress{char(text[0].unicode()), char(text[1].unicode())};
}

int ToyAccess(const ToyAddress& address)
{
    // X addresses pass ParseToy but are refused here. The "X1" case then shows that the buffers
    // stay untouched when the access step refuses an address.
    if (address.kind == 'X')
        return VX_PLC_ADDRESS_INVALID;
    return address.kind == 'I' ? VX_PLC_ADDRESS_READONLY : VX_PLC_ADDRESS_READWRITE;
}

std::array<unsigned char, 2> EncodeToy(const ToyAddress& address)
{
    return {static_cast<unsigned char>(address.kind), static_cast<unsigned char>(address.digit)};
}

QString ToyText(const ToyAddress& address)
{
    return QString(QChar(address.kind)) + QChar(address.digit);
}

// After checking the length, the bytes are parsed again, so map bytes with an unknown kind such as
// 'Z' or 'A' do not decode.
std::optional<ToyAddress> DecodeToy(const unsigned char* bytes, int length)
{
    if (bytes == nullptr || length != 2)
        return std::nullopt;
    return ParseToy(QString::fromLatin1(reinterpret_cast<const char*>(bytes), 2));
}

int Validate(unsigned char* map, char* address)
{
    // The common call is given the four toy steps in the order it uses them: parse, access, encode
    // and text.
    return vxdriver::ValidateIntoBuffers(map, address, ParseToy, ToyAccess, EncodeToy, ToyText);
}

TEST(ValidateIntoBuffers, WritesMapAndTextOnlyForAcceptedAddresses)
{
    struct Case {
        const char* text;
        int result;
        // The encoder writes only two bytes. The third byte, 0xEE, shows nothing is written past
        // the map data.
        std::array<unsigned char, 3> map;  // the last byte must stay as it was
    };
    const Case cases[] = {
        {"R5", VX_PLC_ADDRESS_READWRITE, {'R', '5', 0xEE}},
        {"I0", VX_PLC_ADDRESS_READONLY, {'I', '0', 0xEE}},
        {"X1", VX_PLC_ADDRESS_INVALID, {0xEE, 0xEE, 0xEE}},
        {"Q1", VX_PLC_ADDRESS_INVALID, {0xEE, 0xEE, 0xEE}},
        {"", VX_PLC_ADDRESS_INVALID, {0xEE, 0xEE, 0xEE}},
    };
    for (const Case& c : cases) {
        std::array<unsigned char, 3> map{0xEE, 0xEE, 0xEE};
        char address[VX_PLC_ADDRESS_MAX] = {};
        // The address buffer is both input and output. For the toy language the written-back text
        // equals the input, so the text check below holds both for accepted and refused cases.
        std::strcpy(address, c.text);
        EXPECT_EQ(Validate(map.data(), address), c.result) << c.text;
        EXPECT_EQ(map, c.map) << c.text;
        EXPECT_STREQ(address, c.text) << c.text;
    }
    char address[VX_PLC_ADDRESS_MAX] = "R1";
    std::array<unsigned char, 2> map{};
    // A null map or a null address buffer is refused with VX_PLC_ADDRESS_INVALID.
    EXPECT_EQ(Validate(nullptr, address), VX_PLC_ADDRESS_INVALID);
    EXPECT_EQ(Validate(map.data(), nullptr), VX_PLC_ADDRESS_INVALID);
    // The text is read no further than the buffer: without a NUL it is too long here.
    char unterminated[VX_PLC_ADDRESS_MAX];
    std::memset(unterminated, 'R', sizeof unterminated);
    // The read stops at VX_PLC_ADDRESS_MAX characters, all of them 'R'. The text is longer than
    // two characters and is refused.
    EXPECT_EQ(Validate(map.data(), unterminated), VX_PLC_ADDRESS_INVALID);
}

TEST(ValidateIntoBuffers, WritesTheCanonicalText)
{
    // Appending "!" shows that the text written back comes from the text step, not from what the
    // caller typed.
    const auto shout = [](const ToyAddress& address) { return ToyText(address) + QStringLiteral("!"); };
    char address[VX_PLC_ADDRESS_MAX] = "I3";
    std::array<unsigned char, 2> map{};
    EXPECT_EQ(vxdriver::ValidateIntoBuffers(map.data(), address, ParseToy, ToyAccess, EncodeToy, shout),
              VX_PLC_ADDRESS_READONLY);
    EXPECT_STREQ(address, "I3!");
}

TEST(RebuildIntoBuffer, CanonicalTextOrTheErrorText)
{
    struct Case {
        std::array<unsigned char, 2> map;
        int length;
        const char* errorText;
        int result;
        const char* text;
    };
    const Case cases[] = {
        {{'R', '7'}, 2, "bad", 1, "R7"},
        {{'R', '7'}, 1, "bad", 0, "bad"},
        {{'Z', '7'}, 2, "Bad map", 0, "Bad map"},
        {{'Z', '7'}, 2, nullptr, 0, ""},
    };
    for (const Case& c : cases) {
        char address[VX_PLC_ADDRESS_MAX];
        // Filling with 'x' makes EXPECT_STREQ also prove that a terminating NUL was written.
        std::memset(address, 'x', sizeof address);
        EXPECT_EQ(vxdriver::RebuildIntoBuffer(address, c.map.data(), c.length, c.errorText, DecodeToy, ToyText),
                  c.result)
            << c.text;
        EXPECT_STREQ(address, c.text);
    }
    // A null address buffer returns 0.
    EXPECT_EQ(vxdriver::RebuildIntoBuffer(nullptr, cases[0].map.data(), 2, "x", DecodeToy, ToyText), 0);
}

TEST(CompareDecodedMapData, DecodedFirstThenMissingThenBytes)
{
    const auto decode = [](const unsigned char* bytes) { return DecodeToy(bytes, 2); };
    // Orders by digit alone, so that the order is the decoded one, not the bytes'.
    const auto order = [](const ToyAddress& a, const ToyAddress& b) { return vxdriver::ThreeWay(a.digit, b.digit); };
    const unsigned char r2[] = {'R', '2'};
    const unsigned char i1[] = {'I', '1'};
    const unsigned char x2[] = {'X', '2'};
    const unsigned char junkA[] = {'A', 'A'};
    const unsigned char junkB[] = {'B', 'A'};
    struct Case {
        const char* what;
        const unsigned char* first;
        const unsigned char* second;
        int result;
    };
    // The ranking puts decoded data first, then null pointers, then bytes that don't decode.
    // Within the decoded group the order function decides; two junk entries are compared by raw
    // bytes, so 'A' comes before 'B'; two nulls are equal.
    const Case cases[] = {
        {"decoded, by order", i1, r2, -1},
        {"decoded, reversed", r2, i1, 1},
        {"decoded, same key", r2, x2, 0},
        {"decoded before junk", r2, junkA, -1},
        {"junk after decoded", junkA, r2, 1},
        {"decoded before missing", r2, nullptr, -1},
        {"missing before junk", nullptr, junkA, -1},
        {"junk after missing", junkA, nullptr, 1},
        {"both missing", nullptr, nullptr, 0},
        {"junk by bytes", junkA, junkB, -1},
        {"junk by bytes, reversed", junkB, junkA, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vxdriver::CompareDecodedMapData(c.first, c.second, 2, decode, order), c.result) << c.what;
}

}  // namespace
