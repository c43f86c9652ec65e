// Reads arbitrary bytes as the licence's RTF. Besides memory errors it traps
// when the text holds more characters than the bytes it came from: every
// character comes from at least one byte.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/rtftext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (RtfToPlainText(bytes).size() > bytes.size())
        std::abort();
    return 0;
}
