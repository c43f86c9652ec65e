/*
 * Turns a tag database into a compact byte stream, field by field, and holds that stream deflated
 * until it is needed again. Encode writes each tag with PutTag and Decode reads each one back with
 * ReadTag. The two must list the same fields in the same order and kinds, and both carry the
 * previous index from one tag to the next. Unpack inflates and then decodes, and SwapWith
 * exchanges the held database with a live one.
 */
#include "tags/packedtagdatabase.h"

#include "platform/packedbytes.h"

namespace {

void PutTag(CPackedWriter& out, const CTagList& tag, std::uint32_t& previousIndex)
{
    // Indexes mostly climb by one down the list: the step compresses best.
    out.Number(tag.index - previousIndex);
    // Example: the indexes 5, 6 and 7 go out as 5, 1 and 1, and ReadTag adds each step onto the
    // same running index to get them back.
    previousIndex = tag.index;
    out.Number(tag.category);
    out.Number(tag.useCount);
    out.Text(tag.name);
    out.Byte(tag.dataType);
    out.Byte(tag.ioType);
    out.Text(tag.address);
    out.Number(std::uint32_t(tag.numberOfCharacters));
    out.Bytes(tag.mapData);
    out.Raw(tag.initialValue);
    out.Text(tag.initialString);
    // ReadTag reads these three back as flag positions 0, 1 and 2, in this order.
    out.Number(PackedFlags({tag.retentive, tag.hasInitialValue, tag.noWriteTag}));
    out.Number(std::uint32_t(tag.tagType));
    out.Text(tag.expressionText);
    out.Number(tag.writeTagIndex);
    // The count goes first, so ReadTag knows how many words follow.
    out.Number(std::uint32_t(tag.operandWords.size()));
    for (const std::uint16_t word : tag.operandWords)
        out.Number(word);
    out.Bytes(tag.compiledExpression);
}

CTagList ReadTag(CPackedReader& in, std::uint32_t& previousIndex)
{
    CTagList tag;
    previousIndex += in.Number();
    tag.index = previousIndex;
    tag.category = in.Number();
    tag.useCount = in.Number();
    tag.name = in.Text();
    tag.dataType = TAG_DATA_TYPE(in.Byte());
    tag.ioType = in.Byte();
    tag.address = in.Text();
    tag.numberOfCharacters = std::int32_t(in.Number());
    tag.mapData = in.Bytes();
    in.Raw(tag.initialValue);
    tag.initialString = in.Text();
    const std::uint32_t flags = in.Number();
    tag.retentive = PackedFlag(flags, 0);
    tag.hasInitialValue = PackedFlag(flags, 1);
    tag.noWriteTag = PackedFlag(flags, 2);
    tag.tagType = std::int32_t(in.Number());
    tag.expressionText = in.Text();
    tag.writeTagIndex = in.Number();
    // Each word takes a byte at least, so the count cannot ask for more than is left.
    const std::uint32_t words = in.Number();
    if (words > in.Left()) {
        in.Bytes();  // fails the reader: the count is past the end
        return tag;
    }
    for (std::uint32_t word = 0; word < words; ++word)
        tag.operandWords.append(in.Number16());
    tag.compiledExpression = in.Bytes();
    return tag;
}

}  // namespace

QByteArray CPackedTagDatabase::Encode(const CTagDatabase& database)
{
    CPackedWriter out;
    // This is only a size hint of 48 bytes per tag.
    out.Reserve(qsizetype(database.Size()) * 48);
    std::uint32_t previousIndex = 0;
    for (const CTagList& tag : database.Tags())
        PutTag(out, tag, previousIndex);
    return out.Take();
}

std::optional<CTagDatabase> CPackedTagDatabase::Decode(const QByteArray& bytes, int size)
{
    CPackedReader in(bytes);
    std::vector<CTagList> tags;
    // The reserve is capped by the input length, so a large size paired with few bytes cannot
    // cause a large allocation, and a negative size reserves nothing.
    tags.reserve(std::min(std::size_t(std::max(size, 0)), std::size_t(bytes.size()) / 16 + 1));
    std::uint32_t previousIndex = 0;
    // Reading stops at the first failed read, and a negative size reads nothing.
    for (int read = 0; read < size && !in.Failed(); ++read)
        tags.push_back(ReadTag(in, previousIndex));
    // Decoding fails when the reader failed, when bytes are left after the last tag, or when there
    // are fewer tags than size.
    if (in.Failed() || !in.AtEnd() || int(tags.size()) != size)
        return std::nullopt;
    CTagDatabase database;
    database.Assign(std::move(tags));
    return database;
}

CPackedTagDatabase::CPackedTagDatabase(const CTagDatabase& database)
    : CPackedTagDatabase(Encode(database), database.Size())
{
}

CPackedTagDatabase::CPackedTagDatabase(const QByteArray& encoded, int size) : m_packed(Deflated(encoded)), m_size(size)
{
}

CTagDatabase CPackedTagDatabase::Unpack() const
{
    // Packed here from a whole database, the bytes always decode.
    return Decode(Inflated(m_packed), m_size).value_or(CTagDatabase());
}

void CPackedTagDatabase::SwapWith(CTagDatabase& database)
{
    // The held database must be unpacked before *this is overwritten with the packing of the live
    // one.
    CTagDatabase held = Unpack();
    *this = CPackedTagDatabase(database);
    database = std::move(held);
}
