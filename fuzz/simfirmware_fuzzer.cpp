// Reads arbitrary bytes as a firmware image loaded into the simulated marquee
// and looks for the revision it names, as Intel HEX records or plain bytes.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "tools/vellix-sim/simfirmware.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray image(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<SimFirmwareRevision> revision = SimFirmwareRevisionOf(image);
    if (revision && !((revision->letter >= 'A' && revision->letter <= 'Z') || (revision->letter >= 'a' && revision->letter <= 'z')))
        __builtin_trap();
    return 0;
}
