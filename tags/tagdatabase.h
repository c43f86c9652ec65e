#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tags/taglist.h"

class CPlcDriverHost;

// Counts of a database by tag type, and its highest index.
struct TagCounts {
    int plc1 = 0;
    int plc2 = 0;
    int internal = 0;
    int other = 0;
    std::uint32_t highestIndex = 0;
};

enum class TagSortKey { TagIndex, TagName, TagDataType, TagAddress };

// The project's tags in their order, with lookups by index and by name kept
// beside the list so that a 30000-tag project never scans for one tag.
// A value type: dialogs edit a copy and hand it back.
class CTagDatabase {
public:
    std::span<const CTagList> Tags() const { return m_tags; }
    int Size() const { return int(m_tags.size()); }
    bool IsEmpty() const { return m_tags.empty(); }

    // Appends a tag; its name and index are indexed as they are.
    void Append(CTagList tag);
    // Replaces the tag at position (names and indexes follow the new record).
    void Replace(int position, CTagList tag);
    void RemoveAt(int position);
    // Removes the tags at these positions in one pass, so that deleting
    // thousands of tags does not rebuild the lookups once per tag.
    void RemoveAtPositions(std::vector<int> positions);
    // Takes a whole new list (a bulk rename), rebuilding the lookups once.
    void Assign(std::vector<CTagList> tags);
    void Clear();
    // Room for count tags, so that a long read does not grow the list and its lookups step by step.
    void Reserve(int count);

    // The first tag with this index, or nullptr.
    const CTagList* FindTagByIndex(std::uint32_t index) const;
    // The first tag whose name equals name without regard to case, or nullptr.
    const CTagList* FindTagByName(const QString& name) const;
    // A copy of the tag named name after trimming it and ignoring case.
    std::optional<CTagList> FindTagByNameCopy(const QString& name) const;
    // Position of the tag with this index, or -1.
    int PositionOfIndex(std::uint32_t index) const;
    // The index of the tag named exactly name, 0 when none.
    std::uint32_t TagIndexFromName(const QString& name) const;
    // The largest index in use, 0 when empty; above 30000 it shows T11.
    std::uint32_t HighestTagIndex() const;
    TagCounts CountTags() const;

    // An internal tag for an object; index non-zero names the reference that
    // points nowhere. Returns the new tag's index, 0 on failure (T19).
    std::uint32_t CreateInternalTag(std::uint32_t index, int objectType, TAG_DATA_TYPE firstDefault = DISCRETE,
                                    TAG_DATA_TYPE secondDefault = DISCRETE);
    // An object takes the tag: its use count rises and its category is the object's.
    bool UseTag(std::uint32_t index, int objectType);
    // An object lets go of the tag; at use count 0 the category becomes 0.
    void ReleaseTag(std::uint32_t index);
    std::uint8_t IoTypeOf(std::uint32_t index, int objectType) const;
    // The display name of a tag's data type.
    static QString DataTypeName(const CTagList& tag);

    // Sorts by key; drivers order PLC tags by address when sorting by TagAddress.
    void SortTags(TagSortKey key, bool ascending, CPlcDriverHost* drivers = nullptr);
    // The positions of the tags in the order SortTags would give, the list untouched.
    std::vector<int> SortedOrder(TagSortKey key, bool ascending, CPlcDriverHost* drivers = nullptr) const;
    // Whether initial values of extra more bytes still fit the marquee's block.
    bool InitialValuesFit(int extra) const;

    bool operator==(const CTagDatabase& other) const { return m_tags == other.m_tags; }

private:
    void Reindex();
    void IndexAt(int position);
    bool NameTaken(const QString& name) const;

    std::vector<CTagList> m_tags;
    // Name key and tag index to the first position holding them.
    QHash<QString, int> m_byName;
    QHash<std::uint32_t, int> m_byIndex;
    std::uint32_t m_highestIndex = 0;
};

// The initial-values block of the marquee holds at most this many bytes.
inline constexpr int kMaxInitialValuesBytes = 65530;
// How names are compared: trimmed and without regard to case.
QString TagNameKey(const QString& name);
