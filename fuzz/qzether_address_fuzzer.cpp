// Feeds arbitrary bytes to the QZEther address parser, map data decoder and
// configuration file reader. Besides memory errors it traps when an accepted
// address or file does not come back from its bytes unchanged.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "addresslanguagefuzz.h"
#include "common/ipv4address.h"
#include "qzether/qzaddress.h"
#include "qzether/qzconfiguration.h"
#include "qzether/qzdrivercalls.h"
#include "qzether/qzmapdata.h"
#include "drivers/api/plcdriverapi.h"

namespace {

// Accepted address text must survive two round trips: through its map data encoding and decoding,
// and through being parsed again from its own text. Comparing the encoded map data with itself
// must give 0.
void Address(const std::uint8_t* data, std::size_t size)
{
    const QByteArray raw(reinterpret_cast<const char*>(data), qsizetype(size));
    const qz::QzParseResult parsed = qz::QzAddress::Parse(QString::fromUtf8(raw));
    if (parsed.address) {
        const qz::QzMapData::Bytes map = qz::QzMapData::Encode(*parsed.address);
        const std::optional<qz::QzAddress> back = qz::QzMapData::Decode(map.data());
        if (!back || back->Text() != parsed.address->Text() || qz::QzMapData::Compare(map.data(), map.data()) != 0)
            __builtin_trap();
        const qz::QzParseResult again = qz::QzAddress::Parse(parsed.address->Text());
        if (!again.address || again.address->Text() != parsed.address->Text())
            __builtin_trap();
    }
    // Whatever the parser made of the text, the raw bytes also go to Validate, whose result is
    // ignored. The node callback returns true only for odd node ids.
    const auto buffer = addressfuzz::AddressBuffer(data, size);
    auto map = std::make_unique<unsigned char[]>(qz::QzMapData::kSize);
    (void)qz::QzDriverCalls::Validate(map.get(), buffer.get(), [](int nodeId) { return nodeId % 2 == 1; });
}

// Decoding is given the exact input length. Decoded map data must encode back to the same bytes.
void MapData(const std::uint8_t* data, std::size_t size)
{
    const auto copy = addressfuzz::ExactCopy(data, size);
    const std::optional<qz::QzAddress> decoded = qz::QzMapData::Decode(copy.get(), int(size));
    if (decoded && std::memcmp(qz::QzMapData::Encode(*decoded).data(), data, size) != 0)
        __builtin_trap();
    // ReBuild writes into a buffer of VX_PLC_ADDRESS_MAX characters; only its memory use is
    // checked.
    char address[VX_PLC_ADDRESS_MAX];
    (void)qz::QzDriverCalls::ReBuild(address, copy.get(), int(size), "invalid");
    // Compare reads two whole records, so it runs only when the input holds at least two kSize
    // blocks.
    if (size >= 2 * qz::QzMapData::kSize)
        (void)qz::QzMapData::Compare(copy.get(), copy.get() + qz::QzMapData::kSize);
}

// Both readers must give back exactly the bytes they accepted; the same bytes are also tried as
// IPv4 text.
void Configuration(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<qz::QzConfiguration> file = qz::QzConfiguration::FromFileBytes(bytes);
    if (file && file->FileBytes() != bytes)
        __builtin_trap();
    const std::optional<qz::QzConfiguration> table = qz::QzConfiguration::FromNodeTable(bytes);
    if (table && table->NodeTable() != bytes)
        __builtin_trap();
    (void)vxdriver::ParseIpv4(QString::fromUtf8(bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An empty input has no selector byte.
    if (size == 0)
        return 0;
    // The selector byte is dropped and picks the reader by its remainder mod 3; for example, 5
    // gives 2 and goes to Configuration.
    switch (data[0] % 3) {
    case 0:
        Address(data + 1, size - 1);
        break;
    case 1:
        MapData(data + 1, size - 1);
        break;
    default:
        Configuration(data + 1, size - 1);
        break;
    }
    return 0;
}
