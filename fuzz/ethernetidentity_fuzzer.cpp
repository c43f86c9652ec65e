// Reads arbitrary bytes as the identification reply of commands 103 and 119.
// Besides memory errors it traps unless the fields are all filled from a
// reply that holds every detail and all left empty otherwise.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "comm/marqueeinformation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const EthernetIdentity first = EthernetIdentity::FromIdentification(reply);
    const bool firstWhole = reply.size() >= 19;
    if (first.macAddress.isEmpty() == firstWhole || first.mode.isEmpty() == firstWhole ||
        first.gateway.isEmpty() == firstWhole)
        __builtin_trap();
    const EthernetIdentity second = EthernetIdentity::FromSecondIdentification(reply);
    const bool secondWhole = reply.size() >= 18;
    if (!second.mode.isEmpty() || second.macAddress.isEmpty() == secondWhole || second.gateway.isEmpty() == secondWhole)
        __builtin_trap();
    return 0;
}
