// Reads arbitrary bytes as the reply to a value request of the tag monitor
// (command 56) and as the Ethernet identification of commands 103 and 119.
// Besides memory errors it traps when a value is taken for a tag the monitor
// does not list, or of a width its tag does not have.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "comm/ethernetdetails.h"
#include "comm/tagmonitorpackets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::vector<MonitoredTag> tags{
        {1, QStringLiteral("BIT"), DISCRETE, 0},       {2, QStringLiteral("WORD"), UNSIGNED_INT_16, 0},
        {3, QStringLiteral("LONG"), SIGNED_INT_32, 0}, {4, QStringLiteral("TEXT"), ASCII_STRING, 8},
        {5, QStringLiteral("NONE"), NOTHING, 0},
    };
    qsizetype consumed = 1;
    for (const MonitoredValue& value : tagmonitorpackets::ParseValueReply(reply, tags)) {
        if (value.index < 1 || value.index > 5)
            __builtin_trap();
        const MonitoredTag& tag = tags[value.index - 1];
        if (!tag.IsString() && value.value.size() != tag.ValueWidth())
            __builtin_trap();
        if (tag.IsString() && value.value.contains('\0'))
            __builtin_trap();
        consumed += 2 + value.value.size() + (tag.IsString() ? 1 : 0);
    }
    if (consumed > reply.size() && reply.size() > 0)
        __builtin_trap();
    if (EthernetDetails::FromIdentification(reply).has_value() != (size >= 19))
        __builtin_trap();
    if (EthernetDetails::FromSecondIdentification(reply).has_value() != (size >= 18))
        __builtin_trap();
    return 0;
}
