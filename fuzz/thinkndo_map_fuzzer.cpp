// Reads arbitrary bytes as a Think and Do map file. Traps when a refused file
// changed the database, when the counts do not add up, or when a PLC tag has
// no map data or an internal tag keeps an address.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "fuzzaddressvalidator.h"
#include "fuzzapplication.h"
#include "tags/tagdatabase.h"
#include "tags/thinkndomapimport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzApplication application;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CTagDatabase database;
    CFuzzAddressValidator validator;
    const ThinkNDoImportResult result = CThinkNDoMapImport(database, validator, 1).Import(bytes, QStringLiteral("fuzz.map"));
    if (!result.read && !database.IsEmpty())
        __builtin_trap();
    if (result.added != database.Size() || result.madeInternal > result.added)
        __builtin_trap();
    for (const CTagList& tag : database.Tags()) {
        if (tag.IsPlcTag() == tag.mapData.isEmpty() || (!tag.IsPlcTag() && !tag.address.isEmpty()))
            __builtin_trap();
        if (tag.name.isEmpty() || tag.name.size() > kMaxTagNameLength)
            __builtin_trap();
    }
    return 0;
}
