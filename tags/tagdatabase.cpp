/*
 * Keeps the project's tags in one vector with two hash lookups: folded name to position and index
 * to position. It also caches the highest index. Append indexes only the new record. Every change
 * that moves records or alters a name or index rebuilds both lookups, so a position taken from a
 * lookup holds only until the next change. Creating internal tags, counting uses, counting tags
 * and sorting all work on the same vector.
 */
#include "tags/tagdatabase.h"

#include <algorithm>
#include <array>

#include "base/showmessage.h"
#include "tags/plcdriverhost.h"
#include "tags/tagcategory.h"

namespace {

// After the base name, names -A to -Z and -AA to -ZZ are tried.
constexpr int kNameAttempts = 703;

// Example: attempt 1 gives "-A" and 26 gives "-Z". Attempt 27 gives (26/26 - 1) = 0 and 26 % 26 =
// 0, so "-AA". Attempt 702 gives "-ZZ". That is why kNameAttempts is 1 + 26 + 676 = 703.
QString NameSuffix(int attempt)
{
    if (attempt < 27)
        return QStringLiteral("-%1").arg(QChar(u'A' + (attempt - 1)));
    return QStringLiteral("-%1%2").arg(QChar(u'A' + ((attempt - 1) / 26 - 1))).arg(QChar(u'A' + (attempt - 1) % 26));
}

// Where a tag type's group stands in a sorted list; unknown types come last.
int GroupOf(const CTagList& tag)
{
    // The ascending group order is internal, PLC 1, PLC 2, expression, then any other type.
    switch (tag.tagType) {
    case TAG_TYPE_INTERNAL:
        return 0;
    case TAG_TYPE_PLC:
        return 1;
    case TAG_TYPE_PLC2:
        return 2;
    case TAG_TYPE_EXPRESSION:
        return 3;
    default:
        return 4;
    }
}

// Group 4, the last one, holds tags of unknown type and stays last in either sort direction.
constexpr int kGroupCount = 5;

}  // namespace

QString TagNameKey(const QString& name)
{
    // Surrounding spaces and case are ignored, so " Pump" and "PUMP " share a key.
    return name.trimmed().toUpper();
}

void CTagDatabase::Append(CTagList tag)
{
    m_tags.push_back(std::move(tag));
    // Because IndexAt leaves existing keys alone, an appended duplicate name or index never hides
    // the earlier record.
    IndexAt(int(m_tags.size()) - 1);
}

void CTagDatabase::Replace(int position, CTagList tag)
{
    // Positions out of range are ignored without any message.
    if (position < 0 || position >= Size())
        return;
    CTagList& stored = m_tags[std::size_t(position)];
    // The lookups follow names and indexes only; a record that keeps both
    // (a changed expression, type or value) leaves them as they are.
    const bool sameKeys = stored.index == tag.index && TagNameKey(stored.name) == TagNameKey(tag.name);
    stored = std::move(tag);
    if (!sameKeys)
        Reindex();
}

void CTagDatabase::RemoveAt(int position)
{
    if (position < 0 || position >= Size())
        return;
    // Erasing shifts every later position, so both lookups are rebuilt.
    m_tags.erase(m_tags.begin() + position);
    Reindex();
}

void CTagDatabase::RemoveAtPositions(std::vector<int> positions)
{
    // Sorting allows a single merge-like pass. Duplicates and negative positions are stepped over,
    // and positions past the end never match.
    std::ranges::sort(positions);
    std::vector<CTagList> kept;
    kept.reserve(m_tags.size());
    auto next = positions.begin();
    for (int position = 0; position < Size(); ++position) {
        while (next != positions.end() && *next < position)
            ++next;
        if (next != positions.end() && *next == position)
            continue;
        // Kept records are moved out. The moved-from ones are dropped when m_tags is replaced.
        kept.push_back(std::move(m_tags[std::size_t(position)]));
    }
    m_tags = std::move(kept);
    Reindex();
}

void CTagDatabase::Assign(std::vector<CTagList> tags)
{
    m_tags = std::move(tags);
    Reindex();
}

void CTagDatabase::Clear()
{
    m_tags.clear();
    Reindex();
}

void CTagDatabase::Reserve(int count)
{
    m_tags.reserve(std::size_t(std::max(0, count)));
    m_byName.reserve(count);
    m_byIndex.reserve(count);
}

void CTagDatabase::IndexAt(int position)
{
    const CTagList& tag = m_tags[std::size_t(position)];
    // The first of several equal names or indexes is the one found.
    const QString nameKey = TagNameKey(tag.name);
    if (!m_byName.contains(nameKey))
        m_byName.insert(nameKey, position);
    if (!m_byIndex.contains(tag.index))
        m_byIndex.insert(tag.index, position);
    m_highestIndex = std::max(m_highestIndex, tag.index);
}

void CTagDatabase::Reindex()
{
    m_byName.clear();
    m_byIndex.clear();
    // An empty database therefore reports 0 as its highest index.
    m_highestIndex = 0;
    m_byName.reserve(Size());
    m_byIndex.reserve(Size());
    // Backwards, so that plain inserts leave the first of equal keys in place.
    for (int position = Size() - 1; position >= 0; --position) {
        const CTagList& tag = m_tags[std::size_t(position)];
        m_byName.insert(TagNameKey(tag.name), position);
        m_byIndex.insert(tag.index, position);
        m_highestIndex = std::max(m_highestIndex, tag.index);
    }
}

int CTagDatabase::PositionOfIndex(std::uint32_t index) const
{
    // Returns -1 when no record has the index.
    return m_byIndex.value(index, -1);
}

const CTagList* CTagDatabase::FindTagByIndex(std::uint32_t index) const
{
    const int position = PositionOfIndex(index);
    return position < 0 ? nullptr : &m_tags[std::size_t(position)];
}

const CTagList* CTagDatabase::FindTagByName(const QString& name) const
{
    const int position = m_byName.value(TagNameKey(name), -1);
    if (position < 0)
        return nullptr;
    const CTagList& tag = m_tags[std::size_t(position)];
    // The key ignores spaces while this check does not, so asking " pump" finds the record "Pump"
    // by key but returns null.
    return tag.name.compare(name, Qt::CaseInsensitive) == 0 ? &tag : nullptr;
}

std::optional<CTagList> CTagDatabase::FindTagByNameCopy(const QString& name) const
{
    const int position = m_byName.value(TagNameKey(name), -1);
    if (position < 0)
        return std::nullopt;
    // Unlike FindTagByName, any name with the same folded key returns a copy.
    return m_tags[std::size_t(position)];
}

std::uint32_t CTagDatabase::TagIndexFromName(const QString& name) const
{
    const CTagList* tag = FindTagByName(name);
    // Case must match too. "pump" finds "Pump" above but yields 0 here, as does a missing tag.
    return tag != nullptr && tag->name == name ? tag->index : 0;
}

std::uint32_t CTagDatabase::HighestTagIndex() const
{
    // The message is shown on every call while the limit is exceeded, and the value is still
    // returned.
    if (m_highestIndex > kMaxTagIndex)
        ShowMessage(IDS_ERR_T11_TAG_INDEX_LIMIT, MessageBoxType::IconError);
    return m_highestIndex;
}

TagCounts CTagDatabase::CountTags() const
{
    TagCounts counts;
    for (const CTagList& tag : m_tags) {
        switch (tag.tagType) {
        case TAG_TYPE_PLC:
            ++counts.plc1;
            break;
        case TAG_TYPE_PLC2:
            ++counts.plc2;
            break;
        case TAG_TYPE_INTERNAL:
            ++counts.internal;
            break;
        default:
            ++counts.other;
            break;
        }
    }
    counts.highestIndex = m_highestIndex;
    return counts;
}

bool CTagDatabase::NameTaken(const QString& name) const
{
    // The folded key is used, so "Tag 1 " counts as taken when "TAG 1" exists.
    return m_byName.contains(TagNameKey(name));
}

std::uint32_t CTagDatabase::CreateInternalTag(std::uint32_t index, int objectType, TAG_DATA_TYPE firstDefault,
                                              TAG_DATA_TYPE secondDefault)
{
    // No tag is made when the next index would pass the limit, or when the requested index already
    // does.
    if (m_highestIndex >= kMaxTagIndex || index > kMaxTagIndex) {
        ShowMessage(IDS_ERR_T19_MAX_TAG_INDEX_REACHED, MessageBoxType::IconError);
        return 0;
    }
    // A reference that meanwhile resolves needs no second tag of that index.
    if (index != 0 && FindTagByIndex(index) != nullptr)
        return index;

    const bool unknownReference = index != 0;
    if (!unknownReference)
        index = m_highestIndex + 1;
    const QString base =
        (unknownReference ? QStringLiteral("UNKNOWN TAG %1") : QStringLiteral("CREATED TAG %1")).arg(index);
    QString name = base;
    // When the base name is taken, suffixes are tried in order: "CREATED TAG 42-A", "-B", and so
    // on.
    for (int attempt = 1; attempt < kNameAttempts && NameTaken(name); ++attempt)
        name = base + NameSuffix(attempt);

    const TagObjectRules rules = RulesForObjectType(objectType);
    CTagList tag;
    tag.tagType = TAG_TYPE_INTERNAL;
    tag.index = index;
    tag.name = name;
    tag.category = rules.category;
    tag.dataType = DefaultDataTypeFor(objectType, firstDefault, secondDefault);
    // The use count starts at 1 because the tag is made for the object that references it.
    tag.useCount = 1;
    tag.numberOfCharacters = tag.dataType == ASCII_STRING ? 2 : 0;
    tag.ioType = IO_READ_WRITE;  // an internal tag serves readers and writers alike
    // Append records the new index and name and raises the cached highest index.
    Append(std::move(tag));
    return index;
}

bool CTagDatabase::UseTag(std::uint32_t index, int objectType)
{
    // Returns false for an index no record has, leaving everything unchanged.
    const int position = PositionOfIndex(index);
    if (position < 0)
        return false;
    CTagList& tag = m_tags[std::size_t(position)];
    ++tag.useCount;
    // The category follows the object that used the tag most recently.
    tag.category = RulesForObjectType(objectType).category;
    return true;
}

void CTagDatabase::ReleaseTag(std::uint32_t index)
{
    const int position = PositionOfIndex(index);
    if (position < 0)
        return;
    CTagList& tag = m_tags[std::size_t(position)];
    // The count never goes below zero. Once it reaches zero, the tag's category is cleared back to
    // 0.
    if (tag.useCount > 0)
        --tag.useCount;
    if (tag.useCount == 0)
        tag.category = 0;
}

std::uint8_t CTagDatabase::IoTypeOf(std::uint32_t index, int /*objectType*/) const
{
    const CTagList* tag = FindTagByIndex(index);
    // Every object of ours is served by a read/write tag when it has none yet.
    return tag != nullptr ? tag->ioType : std::uint8_t(IO_READ_WRITE);
}

QString CTagDatabase::DataTypeName(const CTagList& tag)
{
    const QString name = DataTypeDisplayName(tag.dataType);
    // NOTHING, or a type without a display name, is shown as this fixed text.
    if (tag.dataType == NOTHING || name.isEmpty())
        return QStringLiteral("UnKnown TagDataType");
    return name;
}

std::vector<int> CTagDatabase::SortedOrder(TagSortKey key, bool ascending, CPlcDriverHost* drivers) const
{
    // Positions are sorted, not records, and names are folded once: a 30000-tag
    // sort would otherwise spend its time moving records and folding case.
    struct SortEntry {
        int group;
        QString foldedName;
        int position;
    };
    std::vector<SortEntry> entries;
    entries.reserve(m_tags.size());
    for (int position = 0; position < Size(); ++position) {
        const CTagList& tag = m_tags[std::size_t(position)];
        // A name sort puts every tag in one group. The other keys group tags by type first.
        int group = key == TagSortKey::TagName ? 0 : GroupOf(tag);
        if (!ascending && group < kGroupCount - 1)
            group = kGroupCount - 2 - group;  // groups reversed; tags of unknown type stay last
        entries.push_back({group, TagNameKey(tag.name), position});
    }

    const auto compare = [&](const SortEntry& a, const SortEntry& b) -> int {
        const CTagList& tagA = m_tags[std::size_t(a.position)];
        const CTagList& tagB = m_tags[std::size_t(b.position)];
        switch (key) {
        case TagSortKey::TagIndex:
            // Three-way comparison without subtracting, because the difference of two unsigned
            // indexes would wrap.
            return tagA.index < tagB.index ? -1 : tagA.index > tagB.index ? 1 : 0;
        case TagSortKey::TagDataType:
            return int(tagA.dataType) - int(tagB.dataType);
        case TagSortKey::TagAddress:
            // PLC tags as their driver orders them; the rest, and ties, by name.
            if (tagA.IsPlcTag() && drivers != nullptr) {
                const std::optional<int> order = drivers->CompareMapStrings(tagA.PlcNumber(), tagA, tagB);
                if (order && *order != 0)
                    return *order;
            }
            break;
        case TagSortKey::TagName:
            break;
        }
        return a.foldedName.compare(b.foldedName);
    };
    std::stable_sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
        if (a.group != b.group)
            return a.group < b.group;
        const int order = compare(a, b);
        // Descending flips only the comparison. stable_sort keeps equal tags in their current
        // order in both directions.
        return ascending ? order < 0 : order > 0;
    });

    std::vector<int> order;
    order.reserve(entries.size());
    for (const SortEntry& entry : entries)
        order.push_back(entry.position);
    return order;
}

void CTagDatabase::SortTags(TagSortKey key, bool ascending, CPlcDriverHost* drivers)
{
    std::vector<CTagList> sorted;
    sorted.reserve(m_tags.size());
    // Each position appears exactly once in the order, so moving every record out is sound.
    for (const int position : SortedOrder(key, ascending, drivers))
        sorted.push_back(std::move(m_tags[std::size_t(position)]));
    m_tags = std::move(sorted);
    // Every record may have moved, so both lookups are rebuilt.
    Reindex();
}

bool CTagDatabase::InitialValuesFit(int extra) const
{
    // The total is 2 bytes plus extra, plus each initial value's width and 3. Example: two 4-byte
    // values give 2 + 7 + 7 = 16. It is summed in qint64 so a large extra cannot overflow.
    qint64 total = 2 + qint64(extra);
    for (const CTagList& tag : m_tags)
        if (tag.hasInitialValue)
            total += tag.ValueWidth() + 3;
    return total <= kMaxInitialValuesBytes;
}
