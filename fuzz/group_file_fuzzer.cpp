// Reads arbitrary bytes as a ".grp" file and as one group record. Besides
// memory errors it traps when a refused read changed what it was reading
// into, or when what was read does not come back byte for byte when written.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "fuzzapplication.h"
#include "project/marqueegroups.h"

namespace {

CMarqueeGroups Sentinel()
{
    CMarqueeGroups list;
    list.Append(CMarqueeComGroup::Marquee(77, QStringLiteral("SENTINEL"), CMarqueeComInfo::ByGroupAndUnit(2, 3)));
    return list;
}

void ReadFile(const QByteArray& bytes)
{
    const CMarqueeGroups before = Sentinel();
    CMarqueeGroups list = before;
    if (!list.ReadFileBytes(bytes, QStringLiteral("fuzz.grp"))) {
        if (!(list == before))
            __builtin_trap();
        return;
    }
    // The reader takes only exact files, and every entry it makes can be written.
    const std::optional<QByteArray> written = list.FileBytes();
    if (!written || *written != bytes)
        __builtin_trap();
    // The rules and the normalizing must cope with whatever a file holds.
    for (const CMarqueeComGroup& entry : list.Entries())
        (void)list.AddressText(entry);
    (void)list.Names();
    list.Normalize();
    if (!list.FileBytes())
        __builtin_trap();
}

void ReadRecord(const QByteArray& bytes)
{
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                             std::size_t(bytes.size()));
    const CMarqueeComGroup before = Sentinel().Entries().front();
    CMarqueeComGroup entry = before;
    std::size_t used = 0;
    if (!entry.ParseRecord(data, used)) {
        if (!(entry == before))
            __builtin_trap();
        return;
    }
    if (used > data.size())
        __builtin_trap();
    const std::optional<QByteArray> written = entry.BuildRecord();
    if (!written || *written != bytes.left(qsizetype(used)))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzApplication application;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ReadFile(bytes);
    ReadRecord(bytes);
    return 0;
}
