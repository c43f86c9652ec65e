// Reads arbitrary bytes as a CSV tag list and imports them, as new tags and
// as addresses only. Traps when a row was both taken and refused, when an
// added tag breaks the tag rules, or when an expression tag has no compiled form.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "fuzzaddressvalidator.h"
#include "fuzzapplication.h"
#include "tags/tagdatabase.h"
#include "tags/taglistimport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzApplication application;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TagTable table = ParseTagCsv(bytes);
    for (const TagTable::Row& row : table.rows)
        if (row.number < 1 || row.cells.isEmpty())
            __builtin_trap();
    CTagDatabase database;
    CFuzzAddressValidator validator;
    TagImportMapping mapping = TagImportMapping::FromHeader(table.Header());
    const TagImportResult added = CTagListImport(database, validator).Import(table, mapping);
    const int rows = int(table.rows.size()) - (mapping.firstRowIsHeader && !table.rows.empty() ? 1 : 0);
    if (added.imported != database.Size() || added.imported + added.refused != rows)
        __builtin_trap();
    for (const CTagList& tag : database.Tags()) {
        if (tag.name.trimmed().isEmpty() || tag.name.size() > kMaxTagNameLength || tag.index == 0 ||
            tag.index > kMaxTagIndex)
            __builtin_trap();
        if (tag.dataType == ASCII_STRING && (tag.numberOfCharacters < 2 || tag.numberOfCharacters > 40 ||
                                             tag.numberOfCharacters % 2 != 0 ||
                                             tag.initialString.size() > tag.numberOfCharacters))
            __builtin_trap();
        if (tag.tagType == TAG_TYPE_EXPRESSION && tag.compiledExpression.isEmpty())
            __builtin_trap();
    }
    mapping.onlyAddresses = true;
    const int before = database.Size();
    const TagImportResult addresses = CTagListImport(database, validator).Import(table, mapping);
    if (database.Size() != before || addresses.imported + addresses.refused != rows)
        __builtin_trap();
    return 0;
}
