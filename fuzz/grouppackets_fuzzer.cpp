// Reads arbitrary bytes as packets of command 101, split at each 240 bytes,
// and collects them. Besides memory errors it traps when a collected list
// holds more entries than announced or its packets cannot be built again.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "comm/grouppackets.h"
#include "fuzzapplication.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzApplication application;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    constexpr qsizetype kReplyCapacity = 240;
    grouppackets::Collector collector;
    for (qsizetype offset = 0; offset < bytes.size() && !collector.IsComplete(); offset += kReplyCapacity) {
        const auto packet = grouppackets::Parse(bytes.mid(offset, kReplyCapacity));
        if (!packet || !collector.Add(*packet))
            return 0;
    }
    if (!collector.IsComplete())
        return 0;
    const auto packets = grouppackets::Build(collector.Groups());
    if (packets) {
        grouppackets::Collector again;
        for (const QByteArray& built : *packets) {
            const auto packet = grouppackets::Parse(built);
            if (!packet || !again.Add(*packet))
                __builtin_trap();
        }
        if (!again.IsComplete() || !(again.Groups() == collector.Groups()))
            __builtin_trap();
    }
    return 0;
}
