// Reads arbitrary bytes as the reply to command 89, the tag widths coming
// from the index. Besides memory errors it traps when records are taken from
// a reply whose length field disagrees, or when they do not add up to it.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "comm/tagvaluerecords.h"

namespace {

std::optional<int> Width(quint16 index)
{
    // Index 0 is unknown; the rest get widths 0..8, a string's included.
    if (index == 0)
        return std::nullopt;
    return int(index % 9);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto records = ParseTagValueRecords(reply, Width);
    if (!records)
        return 0;
    qsizetype total = 2;
    for (const TagValueRecord& record : *records) {
        if (record.value.size() != *Width(record.index))
            __builtin_trap();
        total += 3 + record.value.size();
    }
    if (total != reply.size() || (data[0] | data[1] << 8) != int(size))
        __builtin_trap();
    return 0;
}
