// Reads arbitrary bytes as the record a working folder keeps of its open set.
// Besides memory errors it traps when a record that was taken names a main
// file outside its folder, or does not come back the same after being written
// and read again.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "app/workingfolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<WorkingSetRecord> record = ParseWorkingSetRecord(bytes);
    if (!record)
        return 0;
    if (record->mainName.isEmpty() || record->mainName.contains(QLatin1Char('/'))
        || record->mainName.startsWith(QLatin1Char('.')))
        __builtin_trap();
    const std::optional<WorkingSetRecord> again = ParseWorkingSetRecord(BuildWorkingSetRecord(*record));
    if (!again || !(*again == *record))
        __builtin_trap();
    return 0;
}
