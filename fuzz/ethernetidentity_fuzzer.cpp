// Reads arbitrary bytes as the identification reply of commands 103 and 119.
// Besides memory errors it traps when a field is filled from a reply too
// short to hold it, or left empty when the reply holds it.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "comm/marqueeinformation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const EthernetIdentity first = EthernetIdentity::FromIdentification(reply);
    if (first.macAddress.isEmpty() != (reply.size() < 6) || first.mode.isEmpty() != (reply.size() < 7) ||
        first.gateway.isEmpty() != (reply.size() < 19))
        __builtin_trap();
    const EthernetIdentity second = EthernetIdentity::FromSecondIdentification(reply);
    if (!second.mode.isEmpty() || second.gateway.isEmpty() != (reply.size() < 18))
        __builtin_trap();
    return 0;
}
