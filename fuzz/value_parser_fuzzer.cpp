// Feeds arbitrary text to the value parser of every data type and display
// format, and arbitrary bytes to the byte-image readers. Besides memory errors
// it traps when an accepted integer text does not print back to the same value.
#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzzapplication.h"
#include "tags/valuetypeutilities.h"

namespace {

void ParseText(const CValueTypeUtilities& utilities, const QString& text)
{
    std::uint32_t value = 0;
    const ParseResult result = utilities.TextToValue(text, value);
    if (result != PARSE_VALID)
        return;
    if (utilities.DataType() == FLOATING_PT_32)
        return;  // "%f" rounds small floats, so they need not come back exactly
    std::uint32_t again = 0;
    if (utilities.TextToValue(utilities.ValueToText(value), again) != PARSE_VALID ||
        utilities.CompareValues(value, again) != 0)
        __builtin_trap();
    ValueBytes bytes{};
    if (utilities.Width() != 0 && utilities.ValueToBytes(value, bytes) &&
        utilities.CompareValues(utilities.BytesToValue(bytes), value) != 0)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzApplication application;
    const QByteArray raw(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString utf8 = QString::fromUtf8(raw);
    const QString latin1 = QString::fromLatin1(raw);
    const std::span<const std::uint8_t> bytes(data, size);

    for (int type = 0; type <= TAG_DATA_TYPE_COUNT; ++type) {
        for (int requested = 0; requested <= DISPLAY_FLOATING_POINT; ++requested) {
            int format = requested;
            const CValueTypeUtilities utilities(static_cast<TAG_DATA_TYPE>(type), format);
            ParseText(utilities, utf8);
            ParseText(utilities, latin1);
        }

        const CValueTypeUtilities utilities(static_cast<TAG_DATA_TYPE>(type));
        QByteArray copy = raw;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        ValueBytes value{};
        while (utilities.ReadValue(buffer, value) > 0)
            (void)utilities.BytesToText(value);

        for (std::size_t length = 0; length <= std::min<std::size_t>(size, 4); ++length)
            (void)utilities.BytesToText(bytes.first(length));

        if (size >= 4) {
            QString out;
            const int length =
                utilities.FormatTagValue(out, bytes.subspan(4), data[0] % 6, data[1], data[2], data[3] % 4);
            if (length != out.size())
                __builtin_trap();
        }
    }
    return 0;
}
