// Reads arbitrary bytes as a Logix tag export and imports them into an empty
// database. Traps when a tag breaks the database's rules: a name over 40
// characters or taken twice, an index out of order or past the limit, or an
// import count that differs from what was added.
#include <QByteArray>
#include <QSet>
#include <cstddef>
#include <cstdint>

#include "fuzzaddressvalidator.h"
#include "fuzzapplication.h"
#include "tags/controllogixtagimport.h"
#include "tags/tagdatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzApplication application;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CTagDatabase database;
    CFuzzAddressValidator validator;
    const ControlLogixImportResult result = CControlLogixTagImport(database, validator, nullptr).Import(bytes, 1);
    if (result.imported != database.Size())
        __builtin_trap();
    QSet<QString> names;
    std::uint32_t index = 0;
    for (const CTagList& tag : database.Tags()) {
        if (tag.name.isEmpty() || tag.name.size() > kMaxTagNameLength || tag.index != ++index || index > kMaxTagIndex)
            __builtin_trap();
        const QString key = TagNameKey(tag.name);
        if (names.contains(key))
            __builtin_trap();
        names.insert(key);
    }
    return 0;
}
