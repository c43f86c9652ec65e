/*
 * Splits a length-prefixed reply into tag value records, asking a callback for each value's width.
 * TagValueWidthsOf builds that callback over a tag database it captures by reference. Parsing is
 * all or nothing: any inconsistency yields no records, not the ones read so far.
 */
#include "comm/tagvaluerecords.h"

#include "tags/tagdatabase.h"

TagValueWidth TagValueWidthsOf(const CTagDatabase& tags)
{
    return [&tags](quint16 index) -> std::optional<int> {
        const CTagList* tag = tags.FindTagByIndex(index);
        if (!tag)
            return std::nullopt;
        return tag->ValueWidth();
    };
}

std::optional<std::vector<TagValueRecord>> ParseTagValueRecords(const QByteArray& reply,
                                                                const TagValueWidth& widthOf)
{
    if (reply.size() < 2)
        return std::nullopt;
    const auto byteAt = [&reply](qsizetype offset) { return quint8(reply[offset]); };
    // Example: a 7-byte reply starting 07 00 passes and holds one record with a 2-byte value (2
    // length bytes, 3 header bytes, 2 value bytes); a reply of just 02 00 gives an empty vector.
    const int total = byteAt(0) | byteAt(1) << 8;
    if (total != reply.size())
        return std::nullopt;
    std::vector<TagValueRecord> records;
    qsizetype position = 2;
    while (position < reply.size()) {
        if (reply.size() - position < 3)
            return std::nullopt;
        TagValueRecord record;
        record.index = quint16(byteAt(position) | byteAt(position + 1) << 8);
        record.flags = byteAt(position + 2);
        position += 3;
        const std::optional<int> width = widthOf(record.index);
        if (!width || *width < 0 || reply.size() - position < *width)
            return std::nullopt;
        record.value = reply.mid(position, *width);
        position += *width;
        records.push_back(std::move(record));
    }
    return records;
}
