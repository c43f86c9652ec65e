// The QZEther configuration file, context, attribute file and the Modbus
// address language of its driver. Expected bytes are written out from the
// layouts in qzconfiguration.h, qzmapdata.h and common/atrfile.h.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cstring>
#include <initializer_list>
#include <set>
#include <vector>

#include "bytetestsupport.h"
#include "common/atrfile.h"
#include "qzether/qzaddress.h"
#include "qzether/qzattributes.h"
#include "qzether/qzconfiguration.h"
#include "qzether/qzcontext.h"
#include "qzether/qzdrivercalls.h"
#include "qzether/qzmapdata.h"
#include "drivers/api/plcdriverapi.h"

using namespace qz;

namespace {

// Each node record is eight bytes: the id, four address bytes, the port low byte first and the
// unit. Port 502 is 0x01F6, so it is written as 0xF6, 0x01. The count byte after the version says
// how many records follow.
const QByteArray kDefaultConfig = B({'Q', 'Z', 'C', 'F', 0x01,  // magic, version
                                         0x01,                       // one node
                                         0x01, 192, 168, 1, 20, 0xF6, 0x01, 0x01});  // id 1, port 502, unit 1

// Parses and encodes in one step for tests that need only the map bytes. A failed parse is
// reported against its text and yields empty bytes, so the caller's comparison fails instead of
// dereferencing an empty optional.
QzMapData::Bytes EncodeText(const char* text)
{
    const QzParseResult parsed = QzAddress::Parse(QString::fromLatin1(text));
    EXPECT_TRUE(parsed.address) << text;
    return parsed.address ? QzMapData::Encode(*parsed.address) : QzMapData::Bytes{};
}

}  // namespace

// Each case checks the parse, the canonical text, the read-only flag, the five map bytes and
// decoding back. The map holds the node, the leading digit of the reference as the area, the
// register offset low byte first, and the bit, with 0xFF meaning no bit. For example 1:009999
// gives offset 9998, 0x270E, stored as 0x0E, 0x27. Six-digit references drop to five digits while
// the register fits, so 400001 becomes 40001 but 410000 stays. Only areas 1 and 3 come out
// read-only.
TEST(QzEtherAddress, ValidAddressesEncodeAndRebuildCanonically)
{
    const struct {
        const char* text;
        const char* canonical;
        QzMapData::Bytes map;
        bool readOnly;
    } cases[] = {
        {"1:40001", "1:40001", {1, 4, 0x00, 0x00, 0xFF}, false},
        {"1:400001", "1:40001", {1, 4, 0x00, 0x00, 0xFF}, false},
        {"2:00001", "2:00001", {2, 0, 0x00, 0x00, 0xFF}, false},
        {"1:009999", "1:09999", {1, 0, 0x0E, 0x27, 0xFF}, false},
        {"247:19999", "247:19999", {247, 1, 0x0E, 0x27, 0xFF}, true},
        {"3:30010.15", "3:30010.15", {3, 3, 0x09, 0x00, 0x0F}, true},
        {"1:40001.0", "1:40001.0", {1, 4, 0x00, 0x00, 0x00}, false},
        {"1:410000", "1:410000", {1, 4, 0x0F, 0x27, 0xFF}, false},
        {"1:465536", "1:465536", {1, 4, 0xFF, 0xFF, 0xFF}, false},
        {"9:165536", "9:165536", {9, 1, 0xFF, 0xFF, 0xFF}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QzParseResult parsed = QzAddress::Parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(parsed.address);
        EXPECT_EQ(parsed.address->Text(), QString::fromLatin1(c.canonical));
        EXPECT_EQ(parsed.address->IsReadOnly(), c.readOnly);
        EXPECT_EQ(QzMapData::Encode(*parsed.address), c.map);
        const std::optional<QzAddress> decoded = QzMapData::Decode(c.map.data());
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->Text(), QString::fromLatin1(c.canonical));
    }
}

// Each refused text must leave the address empty and name the rule it breaks. Nodes need 1 to 247
// with no sign or leading zero. The register part needs five or six digits and must not be zero or
// above 65536. Only areas 0, 1, 3 and 4 exist. A bit needs 0 to 15 without a leading zero and only
// on areas 3 and 4. Trailing blanks give Syntax, but 300 of them give TooLong, so length is judged
// ahead of syntax.
TEST(QzEtherAddress, InvalidAddressesAreRefusedForTheirReason)
{
    const struct {
        QString text;
        QzAddressError error;
    } cases[] = {
        {QString(), QzAddressError::Syntax},
        {QStringLiteral("40001"), QzAddressError::Syntax},
        {QStringLiteral(":40001"), QzAddressError::Node},
        {QStringLiteral("0:40001"), QzAddressError::Node},
        {QStringLiteral("248:40001"), QzAddressError::Node},
        {QStringLiteral("01:40001"), QzAddressError::Node},
        {QStringLiteral("-1:40001"), QzAddressError::Node},
        {QStringLiteral("99999999999:40001"), QzAddressError::Node},
        {QStringLiteral("1:"), QzAddressError::Register},
        {QStringLiteral("1:4001"), QzAddressError::Register},
        {QStringLiteral("1:4000001"), QzAddressError::Register},
        {QStringLiteral("1:40000"), QzAddressError::Register},
        {QStringLiteral("1:000000"), QzAddressError::Register},
        {QStringLiteral("1:465537"), QzAddressError::Register},
        {QStringLiteral("1:20001"), QzAddressError::Area},
        {QStringLiteral("1:50001"), QzAddressError::Area},
        {QStringLiteral("1:40001.16"), QzAddressError::Bit},
        {QStringLiteral("1:40001.03"), QzAddressError::Bit},
        {QStringLiteral("1:40001."), QzAddressError::Bit},
        {QStringLiteral("1:40001.1.2"), QzAddressError::Bit},
        {QStringLiteral("1:00001.1"), QzAddressError::Bit},
        {QStringLiteral("1:10001.1"), QzAddressError::Bit},
        {QStringLiteral("1:40001x"), QzAddressError::Syntax},
        {QStringLiteral("1:40001 "), QzAddressError::Syntax},
        {QStringLiteral("1:-40001"), QzAddressError::Syntax},
        {QStringLiteral("1:4000") + QChar(u'\0') + u'1', QzAddressError::Syntax},
        {QStringLiteral("1:40001") + QStringLiteral(" ").repeated(300), QzAddressError::TooLong},
    };
    for (const auto& c : cases) {
        // The trace is cut to 40 characters so that the 300-blank case stays readable.
        SCOPED_TRACE(c.text.left(40).toStdString());
        const QzParseResult parsed = QzAddress::Parse(c.text);
        EXPECT_FALSE(parsed.address);
        EXPECT_EQ(parsed.error, c.error);
    }
}

// Decode must refuse bytes that no text could produce: a node outside 1 to 247, an area byte other
// than 0, 1, 3 or 4, a bit above 15, or any bit on areas 0 and 1.
TEST(QzEtherMapData, RefusesBytesThatNameNoAddress)
{
    const QzMapData::Bytes cases[] = {
        {0, 4, 0, 0, 0xFF},    // node 0
        {248, 4, 0, 0, 0xFF},  // node 248
        {1, 2, 0, 0, 0xFF},    // area 2
        {1, 5, 0, 0, 0xFF},    // area 5
        {1, 0, 0, 0, 0x00},    // a bit of a coil
        {1, 1, 0, 0, 0x03},    // a bit of a discrete input
        {1, 4, 0, 0, 0x10},    // bit 16
    };
    for (const QzMapData::Bytes& bytes : cases)
        EXPECT_FALSE(QzMapData::Decode(bytes.data())) << int(bytes[0]) << ' ' << int(bytes[1]) << ' ' << int(bytes[4]);
    // A given length must be the five-byte map size, so both 4 and the driver's maximum are
    // refused, as is a null pointer.
    const QzMapData::Bytes good{1, 4, 0, 0, 0xFF};
    EXPECT_FALSE(QzMapData::Decode(good.data(), 4));
    EXPECT_FALSE(QzMapData::Decode(good.data(), VX_PLC_MAP_DATA_MAX));
    EXPECT_FALSE(QzMapData::Decode(nullptr));
}

// The list is in ascending order, so Compare must return exactly -1, 0 or 1 to match the index
// order. 1:40001 without a bit sorts before bit 0 even though its bit byte is 0xFF, and 410000
// (offset 9999) sorts after 40002.
TEST(QzEtherMapData, ComparesByNodeAreaRegisterThenBit)
{
    const char* ordered[] = {"1:00001", "1:00002", "1:10001", "1:30001", "1:40001", "1:40001.0",
                             "1:40001.15", "1:40002", "1:410000", "2:00001"};
    std::vector<QzMapData::Bytes> maps;
    for (const char* text : ordered)
        maps.push_back(EncodeText(text));
    for (std::size_t i = 0; i < maps.size(); ++i)
        for (std::size_t j = 0; j < maps.size(); ++j)
            EXPECT_EQ(QzMapData::Compare(maps[i].data(), maps[j].data()), (i > j) - (i < j))
                << ordered[i] << " vs " << ordered[j];
    // Bytes that decode to nothing sort after every valid map, on either side of the call.
    const QzMapData::Bytes junk{0, 9, 0, 0, 0};
    EXPECT_GT(QzMapData::Compare(junk.data(), maps.back().data()), 0);
    EXPECT_LT(QzMapData::Compare(maps.front().data(), junk.data()), 0);
}

// Add refuses a taken id, ids 0 and above 247, and port 0, leaving the nodes already added in
// place, so the expected bytes count two nodes. Records keep insertion order. Port 5020 is 0x139C,
// written 0x9C, 0x13, and id 247 is 0xF7.
TEST(QzEtherConfiguration, FileBytesOfDefaultsAndSeveralNodes)
{
    EXPECT_EQ(QzConfiguration::Defaults().FileBytes(), kDefaultConfig);

    QzConfiguration configuration;
    ASSERT_TRUE(configuration.Add(QzNode{5, {10, 0, 0, 7}, 5020, 255}));
    ASSERT_TRUE(configuration.Add(QzNode{247, {192, 168, 0, 1}, 502, 0}));
    EXPECT_FALSE(configuration.Add(QzNode{5, {10, 0, 0, 8}, 502, 1}));    // id taken
    EXPECT_FALSE(configuration.Add(QzNode{248, {10, 0, 0, 8}, 502, 1}));  // id above 247
    EXPECT_FALSE(configuration.Add(QzNode{0, {10, 0, 0, 8}, 502, 1}));
    EXPECT_FALSE(configuration.Add(QzNode{6, {10, 0, 0, 8}, 0, 1}));      // port 0
    const QByteArray expected = B({'Q', 'Z', 'C', 'F', 0x01, 0x02,      //
                                       0x05, 10, 0, 0, 7, 0x9C, 0x13, 0xFF,  // port 5020
                                       0xF7, 192, 168, 0, 1, 0xF6, 0x01, 0x00});
    EXPECT_EQ(configuration.FileBytes(), expected);
    // Reading the written bytes must give back the same node list.
    const std::optional<QzConfiguration> parsed = QzConfiguration::FromFileBytes(expected);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Nodes(), configuration.Nodes());
}

// The file length must match the node count exactly, so both a missing last byte and one extra
// byte are refused. So are a count of zero, a count past the data, a wrong magic or version, an id
// outside 1 to 247, port 0 and a repeated id.
TEST(QzEtherConfiguration, RefusesBrokenFiles)
{
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("QZCF"),
        kDefaultConfig.left(kDefaultConfig.size() - 1),                          // truncated
        kDefaultConfig + char(0),                                                 // too long
        B({'Q', 'Z', 'C', 'X', 1, 1, 1, 192, 168, 1, 20, 0xF6, 0x01, 1}),    // magic
        B({'Q', 'Z', 'C', 'F', 2, 1, 1, 192, 168, 1, 20, 0xF6, 0x01, 1}),    // version
        B({'Q', 'Z', 'C', 'F', 1, 0}),                                        // no node
        B({'Q', 'Z', 'C', 'F', 1, 2, 1, 192, 168, 1, 20, 0xF6, 0x01, 1}),    // count beyond the data
        B({'Q', 'Z', 'C', 'F', 1, 0xFF}),                                     // far beyond
        B({'Q', 'Z', 'C', 'F', 1, 1, 0, 192, 168, 1, 20, 0xF6, 0x01, 1}),    // node 0
        B({'Q', 'Z', 'C', 'F', 1, 1, 248, 192, 168, 1, 20, 0xF6, 0x01, 1}),  // node 248
        B({'Q', 'Z', 'C', 'F', 1, 1, 1, 192, 168, 1, 20, 0x00, 0x00, 1}),    // port 0
        B({'Q', 'Z', 'C', 'F', 1, 2, 1, 10, 0, 0, 1, 0xF6, 0x01, 1, 1, 10, 0, 0, 2, 0xF6, 0x01, 1}),  // duplicate
    };
    for (const QByteArray& bytes : cases)
        EXPECT_FALSE(QzConfiguration::FromFileBytes(bytes)) << bytes.toHex().toStdString();

    // Read also refuses a valid configuration followed by 4096 extra bytes.
    QTemporaryDir dir;
    const QString huge = dir.filePath(QStringLiteral("huge.cfg"));
    WriteWholeFile(huge, kDefaultConfig + QByteArray(4096, '\0'));
    EXPECT_FALSE(QzConfiguration::Read(huge));
}

// Loading a missing file writes the defaults to it and adopts them. Save needs a loaded
// configuration first.
TEST(QzEtherContext, LoadWritesDefaultsForAMissingFileAndKeepsStateOnFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Temp.cfg"));
    QzContext context;
    EXPECT_FALSE(context.IsInitialized());
    EXPECT_FALSE(context.Save(path));  // nothing loaded yet
    ASSERT_TRUE(context.Load(path));
    EXPECT_TRUE(context.IsInitialized());
    EXPECT_EQ(ReadWholeFile(path), kDefaultConfig);
    EXPECT_EQ(context.Configuration().Nodes(), QzConfiguration::Defaults().Nodes());

    // A failed Load, here on a file cut to nine bytes, returns false and keeps the configuration
    // and initialized state from the previous load.
    const QString broken = dir.filePath(QStringLiteral("broken.cfg"));
    WriteWholeFile(broken, kDefaultConfig.left(9));
    EXPECT_FALSE(context.Load(broken));
    EXPECT_TRUE(context.IsInitialized());
    EXPECT_EQ(context.Configuration().Nodes(), QzConfiguration::Defaults().Nodes());
    // An empty path fails, and so does a missing folder, where the defaults cannot be written.
    EXPECT_FALSE(context.Load(QString()));
    EXPECT_FALSE(context.Load(dir.filePath(QStringLiteral("no/such/folder/Temp.cfg"))));

    // Save writes the current configuration, which is still the defaults after the failed loads.
    const QString copy = dir.filePath(QStringLiteral("copy.cfg"));
    ASSERT_TRUE(context.Save(copy));
    EXPECT_EQ(ReadWholeFile(copy), kDefaultConfig);
}

TEST(QzEtherAttributes, FileBytesAndNodeIds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plc.atr"));
    ASSERT_TRUE(QzAttributes::Write(path, QzConfiguration::Defaults()));
    // The header holds 'VXAT', the identifiers 0x21 and 0x01, version 1 and a zero byte, then the
    // body length and byte sum, each four bytes low first. The counted body is the node table,
    // which is the configuration bytes after the magic and version. Its nine bytes sum to
    // 1+1+192+168+1+20+246+1+1 = 631, or 0x277. The driver name, padded with zeros to sixteen
    // bytes, comes before the table and is not counted.
    const QByteArray expected = B({'V', 'X', 'A', 'T', 0x21, 0x01, 0x01, 0x00,  // identifiers, version
                                       0x09, 0x00, 0x00, 0x00,                       // body length
                                       0x77, 0x02, 0x00, 0x00,                       // body byte sum 631
                                       'Q', 'Z', 'M', 'T', 'C', 'P', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       0x01, 0x01, 192, 168, 1, 20, 0xF6, 0x01, 0x01});
    EXPECT_EQ(ReadWholeFile(path), expected);

    QzConfiguration several;
    several.Add(QzNode{3, {10, 0, 0, 3}, 502, 1});
    several.Add(QzNode{1, {10, 0, 0, 1}, 502, 1});
    several.Add(QzNode{200, {10, 0, 0, 200}, 502, 1});
    ASSERT_TRUE(QzAttributes::Write(path, several));
    const QByteArray atr = path.toUtf8();
    std::array<std::int32_t, 4> ids{-1, -1, -1, -1};
    // NodeIds returns how many ids it wrote, in the order the nodes were added rather than sorted,
    // and leaves the rest of the buffer untouched. With room for one it writes one, and a null
    // path gives 0.
    EXPECT_EQ(QzDriverCalls::NodeIds(atr.constData(), ids.data(), 4), 3);
    EXPECT_EQ(ids, (std::array<std::int32_t, 4>{3, 1, 200, -1}));
    EXPECT_EQ(QzDriverCalls::NodeIds(atr.constData(), ids.data(), 1), 1);
    EXPECT_EQ(QzDriverCalls::NodeIds(nullptr, ids.data(), 4), 0);

    // Read refuses a file with other identifiers even though its body is a valid table. It also
    // refuses a table that counts two nodes but holds only one byte after the count.
    const QString other = dir.filePath(QStringLiteral("other.atr"));
    ASSERT_TRUE(vxdriver::WriteAtrFile(other, vxdriver::AtrFile{0x01, 0x20, 1, QByteArray("QZMTCP"),
                                                               QzConfiguration::Defaults().NodeTable()}));
    EXPECT_FALSE(QzAttributes::Read(other));
    ASSERT_TRUE(vxdriver::WriteAtrFile(other, vxdriver::AtrFile{0x21, 0x01, 1, QByteArray("QZMTCP"), B({0x02, 1})}));
    EXPECT_FALSE(QzAttributes::Read(other));
}

// Validate requires the node to be configured through the callback, writes the map bytes and
// leaves the text buffer in canonical form, so 400001 becomes 40001. Area 2 and the unconfigured
// node 2 both give INVALID.
TEST(QzEtherDriverCalls, ValidateAcceptsOnlyConfiguredNodes)
{
    const std::set<int> configured{1, 3};
    const auto isConfigured = [&](int nodeId) { return configured.count(nodeId) == 1; };
    std::array<unsigned char, VX_PLC_MAP_DATA_MAX> map{};
    const struct {
        const char* text;
        int result;
        const char* canonical;
    } cases[] = {
        {"1:400001", VX_PLC_ADDRESS_READWRITE, "1:40001"},
        {"3:00017", VX_PLC_ADDRESS_READWRITE, "3:00017"},
        {"1:10001", VX_PLC_ADDRESS_READONLY, "1:10001"},
        {"3:30001.7", VX_PLC_ADDRESS_READONLY, "3:30001.7"},
        {"2:40001", VX_PLC_ADDRESS_INVALID, "2:40001"},
        {"1:20001", VX_PLC_ADDRESS_INVALID, "1:20001"},
    };
    for (const auto& c : cases) {
        char address[VX_PLC_ADDRESS_MAX] = {};
        std::strcpy(address, c.text);
        EXPECT_EQ(QzDriverCalls::Validate(map.data(), address, isConfigured), c.result) << c.text;
        EXPECT_STREQ(address, c.canonical);
    }
    // Only the five map bytes are written, so map[5] keeps the zero it was initialized with. 40002
    // is offset 1, and bit 1 is stored as 0x01.
    char address[VX_PLC_ADDRESS_MAX] = "1:40002.1";
    ASSERT_EQ(QzDriverCalls::Validate(map.data(), address, isConfigured), VX_PLC_ADDRESS_READWRITE);
    EXPECT_EQ((std::array<unsigned char, 6>{map[0], map[1], map[2], map[3], map[4], map[5]}),
              (std::array<unsigned char, 6>{1, 4, 0x01, 0x00, 0x01, 0x00}));  // nothing past the 5 bytes

    // A plain Modbus reference goes to the default node, when there is one.
    char plain[VX_PLC_ADDRESS_MAX] = "400010";
    // Without a default node, a reference that lacks "node:" is invalid. Given node 3, it
    // validates and the buffer gains the prefix, so "400010" becomes "3:40010". A default node
    // that is not configured is still refused.
    EXPECT_EQ(QzDriverCalls::Validate(map.data(), plain, isConfigured), VX_PLC_ADDRESS_INVALID);
    EXPECT_EQ(QzDriverCalls::Validate(map.data(), plain, isConfigured, 3), VX_PLC_ADDRESS_READWRITE);
    EXPECT_STREQ(plain, "3:40010");
    char unconfigured[VX_PLC_ADDRESS_MAX] = "30001";
    EXPECT_EQ(QzDriverCalls::Validate(map.data(), unconfigured, isConfigured, 2), VX_PLC_ADDRESS_INVALID);

    // The buffer fills all VX_PLC_ADDRESS_MAX characters with no terminating NUL, and Validate
    // must refuse it.
    char unterminated[VX_PLC_ADDRESS_MAX];
    std::memset(unterminated, '1', sizeof unterminated);
    unterminated[1] = ':';
    EXPECT_EQ(QzDriverCalls::Validate(map.data(), unterminated, isConfigured), VX_PLC_ADDRESS_INVALID);
    // A null map, a null text or a null node callback each gives INVALID.
    EXPECT_EQ(QzDriverCalls::Validate(nullptr, address, isConfigured), VX_PLC_ADDRESS_INVALID);
    EXPECT_EQ(QzDriverCalls::Validate(map.data(), nullptr, isConfigured), VX_PLC_ADDRESS_INVALID);
    EXPECT_EQ(QzDriverCalls::Validate(map.data(), address, nullptr), VX_PLC_ADDRESS_INVALID);
}

// When the length is QzMapData::kSize and the bytes decode, ReBuild writes the canonical text and
// returns 1. Otherwise it copies the given message into the buffer and returns 0. A null buffer
// gives 0.
TEST(QzEtherDriverCalls, ReBuildGivesTheAddressOrTheErrorText)
{
    const QzMapData::Bytes map{3, 3, 0x09, 0x00, 0x0F};
    char address[VX_PLC_ADDRESS_MAX] = {};
    EXPECT_EQ(QzDriverCalls::ReBuild(address, map.data(), QzMapData::kSize, "bad"), 1);
    EXPECT_STREQ(address, "3:30010.15");
    EXPECT_EQ(QzDriverCalls::ReBuild(address, map.data(), VX_PLC_MAP_DATA_MAX, "Wrong length"), 0);
    EXPECT_STREQ(address, "Wrong length");
    const QzMapData::Bytes junk{1, 2, 0, 0, 0xFF};
    EXPECT_EQ(QzDriverCalls::ReBuild(address, junk.data(), QzMapData::kSize, "Bad map"), 0);
    EXPECT_STREQ(address, "Bad map");
    EXPECT_EQ(QzDriverCalls::ReBuild(nullptr, map.data(), QzMapData::kSize, "x"), 0);
}
