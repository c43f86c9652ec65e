// Feeds arbitrary bytes to the ControlLogix address parser, map data decoder
// and attribute body reader. Besides memory errors it traps when an accepted
// address does not come back from its map data word for word, or when
// accepted bytes are not what the encoder writes for them.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "addresslanguagefuzz.h"
#include "controllogix/clxaddress.h"
#include "controllogix/clxattributes.h"
#include "controllogix/clxdrivercalls.h"
#include "controllogix/clxmapdata.h"
#include "drivers/api/plcdriverapi.h"

namespace {

// Created once as a static in the entry point, so every input validates against the same PLC list
// file in a temporary directory that lasts the whole run.
struct Scratch {
    QTemporaryDir dir;
    QByteArray atrPath;
    Scratch()
    {
        // Writes stations 1, 2 and 255 to plc.atr. atrPath keeps the UTF-8 bytes alive for the C
        // string that Validate reads.
        PlcList().Write(dir.filePath(QStringLiteral("plc.atr")));
        atrPath = dir.filePath(QStringLiteral("plc.atr")).toUtf8();
    }
    static clx::ClxAttributes PlcList()
    {
        // The result is dereferenced unchecked, so this fixed text must parse.
        return *clx::ClxAttributes::FromText(QStringLiteral("1=10.0.0.1/0;2=10.0.0.2/1;255=10.0.0.3/2"));
    }
};

void Address(const std::uint8_t* data, std::size_t size, const Scratch& scratch)
{
    const QByteArray raw(reinterpret_cast<const char*>(data), qsizetype(size));
    const clx::ClxParseResult parsed = clx::ClxAddress::Parse(QString::fromUtf8(raw));
    if (parsed.address) {
        const clx::ClxMapData::Bytes map = clx::ClxMapData::Encode(*parsed.address);
        const std::optional<clx::ClxAddress> back = clx::ClxMapData::Decode(map.data());
        // Encoding then decoding must give back the same text, and map data must compare equal to
        // itself.
        if (!back || back->Text() != parsed.address->Text() || clx::ClxMapData::Compare(map.data(), map.data()) != 0)
            __builtin_trap();
        // Parsing the canonical text must succeed and give the same text again.
        const clx::ClxParseResult again = clx::ClxAddress::Parse(parsed.address->Text());
        if (!again.address || again.address->Text() != parsed.address->Text())
            __builtin_trap();
    }
    // The buffer has the editor's exact size and no terminator when the input fills it. Only
    // memory errors are looked for here, so the result is ignored.
    const auto buffer = addressfuzz::AddressBuffer(data, size);
    auto map = std::make_unique<unsigned char[]>(VX_PLC_MAP_DATA_MAX);
    (void)clx::ClxDriverCalls::Validate(map.get(), buffer.get(), scratch.atrPath.constData());
}

void MapData(const std::uint8_t* data, std::size_t size)
{
    // An exact-size copy, so the sanitizer catches any read past size bytes.
    const auto copy = addressfuzz::ExactCopy(data, size);
    const std::optional<clx::ClxAddress> decoded = clx::ClxMapData::Decode(copy.get(), int(size));
    // Accepted bytes must be exactly what Encode writes for the decoded address, over the input's
    // length.
    if (decoded && std::memcmp(clx::ClxMapData::Encode(*decoded).data(), data, size) != 0)
        __builtin_trap();
    char address[VX_PLC_ADDRESS_MAX];
    (void)clx::ClxDriverCalls::ReBuild(address, copy.get(), int(size), "invalid");
    // Compare reads two full entries, so it runs only when there are at least 2 × kSize bytes,
    // comparing the first kSize bytes with the next kSize.
    if (size >= 2 * clx::ClxMapData::kSize)
        (void)clx::ClxMapData::Compare(copy.get(), copy.get() + clx::ClxMapData::kSize);
}

void Attributes(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<clx::ClxAttributes> parsed = clx::ClxAttributes::FromBody(body);
    // An accepted body must serialise back byte for byte.
    if (parsed && parsed->Body() != body)
        __builtin_trap();
    const std::optional<clx::ClxAttributes> text = clx::ClxAttributes::FromText(QString::fromUtf8(body));
    // The text round trip compares PLC lists, not text, so spelling can differ. The reparse is
    // dereferenced unchecked, so ToText output must always parse.
    if (text && clx::ClxAttributes::FromText(text->ToText())->Plcs() != text->Plcs())
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Scratch scratch;
    // Empty input has no selector byte.
    if (size == 0)
        return 0;
    // The first byte selects the target and is not passed on. For example, 0x05 % 3 = 2 goes to
    // Attributes.
    switch (data[0] % 3) {
    case 0:
        Address(data + 1, size - 1, scratch);
        break;
    case 1:
        MapData(data + 1, size - 1);
        break;
    default:
        Attributes(data + 1, size - 1);
        break;
    }
    return 0;
}
