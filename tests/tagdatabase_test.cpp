/*
 * Tests CTagDatabase: how CreateInternalTag picks an index and a free, case-insensitively unique
 * name and fills the tag from the object type's category rules. Index-limit messages are read back
 * through the test application's message UI. Further tests cover name lookup, use counting,
 * counts, sorting and the initial-value size check. A randomised run checks that the lookups kept
 * beside the list stay consistent with it. Tags are made with Tag, added with Append and read back
 * through the lookups or Tags().
 */
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include "tags/tagcategory.h"
#include "tags/tagdatabase.h"
#include "testsupport.h"

namespace {

// Only index, name, tag type and data type are set; every other field keeps CTagList's defaults.
CTagList Tag(std::uint32_t index, const char* name, std::int32_t type = TAG_TYPE_INTERNAL,
             TAG_DATA_TYPE dataType = UNSIGNED_INT_16)
{
    CTagList tag;
    tag.index = index;
    tag.name = QString::fromLatin1(name);
    tag.tagType = type;
    tag.dataType = dataType;
    return tag;
}

// Returns names in the database's current order, which the sort test compares.
QStringList Names(const CTagDatabase& database)
{
    QStringList names;
    for (const CTagList& tag : database.Tags())
        names.append(tag.name);
    return names;
}

// Object types of the categories, for readability.
constexpr int kDiscreteObject = 1;      // category 1
constexpr int kNumericObject = 15;      // category 2
constexpr int kStringObject = 24;       // category 5
constexpr int kUncategorisedObject = 60;

TEST(TagDatabase, CreatedTagTakesTheNextFreeSuffix)
{
    TestApplication test;
    CTagDatabase database;
    database.Append(Tag(4, "CREATED TAG 5"));
    database.Append(Tag(2, "created tag 5-a"));
    // Passing 0 asks for the index after the highest, 4, which gives 5. 'CREATED TAG 5' and,
    // ignoring case, its '-A' form are already taken, so '-B' is chosen and stored in upper case.
    ASSERT_EQ(database.CreateInternalTag(0, kNumericObject), 5u);

    const CTagList* created = database.FindTagByIndex(5);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->name, QStringLiteral("CREATED TAG 5-B"));
    EXPECT_EQ(created->tagType, TAG_TYPE_INTERNAL);
    // Creation counts as the first use, and the category comes from the numeric object type.
    EXPECT_EQ(created->useCount, 1u);
    EXPECT_EQ(created->category, 2u);
    EXPECT_EQ(created->dataType, UNSIGNED_INT_16);
    EXPECT_EQ(created->numberOfCharacters, 0);
    EXPECT_TRUE(created->address.isEmpty());
    // A successful creation shows no message.
    EXPECT_TRUE(test.Ui().Shown().isEmpty());
}

TEST(TagDatabase, SuffixesRunFromATo_ZThenAAToZZ)
{
    struct Case {
        int namesTaken;  // the base name and this many suffixes after it
        const char* expected;
    };
    // With 26 names taken, the base and A to Y, Z is next. With 27 taken AA is next, and with 53
    // (base, 26 single and 26 A-pairs) BA is next. At 702 everything up to ZY is taken, and at 703
    // the name is expected to stay ZZ.
    const Case cases[] = {{0, "UNKNOWN TAG 9"}, {1, "UNKNOWN TAG 9-A"}, {26, "UNKNOWN TAG 9-Z"},
                          {27, "UNKNOWN TAG 9-AA"}, {28, "UNKNOWN TAG 9-AB"}, {53, "UNKNOWN TAG 9-BA"},
                          {702, "UNKNOWN TAG 9-ZZ"}, {703, "UNKNOWN TAG 9-ZZ"}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.namesTaken);
        CTagDatabase taken;
        QStringList names{QStringLiteral("UNKNOWN TAG 9")};
        // Produces 703 names: the base, A to Z, then AA to ZZ. Values of first from 1 to 26 stand
        // for the leading letters A to Z.
        for (char first = 0; first <= 26 && names.size() <= 703; ++first)
            for (char second = 'A'; second <= 'Z'; ++second)
                names.append(first == 0 ? QStringLiteral("UNKNOWN TAG 9-%1").arg(QChar(second))
                                        : QStringLiteral("UNKNOWN TAG 9-%1%2").arg(QChar('A' + first - 1)).arg(QChar(second)));
        for (int i = 0; i < testCase.namesTaken; ++i)
            taken.Append(Tag(100 + i, qPrintable(names[i])));
        ASSERT_EQ(taken.CreateInternalTag(9, kDiscreteObject), 9u);
        EXPECT_EQ(taken.FindTagByIndex(9)->name, QString::fromLatin1(testCase.expected));
    }
}

TEST(TagDatabase, CreatedTagFollowsTheObjectsCategoryAndDefaults)
{
    struct Case {
        int objectType;
        TAG_DATA_TYPE firstDefault, secondDefault;
        std::uint32_t category;
        TAG_DATA_TYPE dataType;
        int characters;
    };
    // The expected pattern is: the first default when the category accepts it, otherwise the
    // second. If neither is accepted, the fallback is UNSIGNED_INT_16 for categories 2 and 8, and
    // ASCII_STRING with two characters for category 5. Object 60 has category 0 and keeps
    // BCD_INT_8.
    const Case cases[] = {
        {kDiscreteObject, SIGNED_INT_16, DISCRETE, 1, DISCRETE, 0},
        {kNumericObject, DISCRETE, SIGNED_INT_32, 2, SIGNED_INT_32, 0},
        {kNumericObject, DISCRETE, FLOATING_PT_32, 2, UNSIGNED_INT_16, 0},  // category 2 takes no floats
        {20, UNSIGNED_INT_32, DISCRETE, 3, UNSIGNED_INT_32, 0},
        {21, SIGNED_INT_8, DISCRETE, 8, UNSIGNED_INT_16, 0},
        {kStringObject, DISCRETE, DISCRETE, 5, ASCII_STRING, 2},
        {26, ASCII_STRING, DISCRETE, 7, ASCII_STRING, 2},
        {72, ASCII_STRING, DISCRETE, 6, DISCRETE, 0},
        {82, DISCRETE, FLOATING_PT_32, 9, FLOATING_PT_32, 0},
        {kUncategorisedObject, BCD_INT_8, DISCRETE, 0, BCD_INT_8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectType);
        CTagDatabase database;
        const std::uint32_t index = database.CreateInternalTag(0, c.objectType, c.firstDefault, c.secondDefault);
        // An empty database hands out index 1.
        ASSERT_EQ(index, 1u);
        const CTagList& tag = *database.FindTagByIndex(index);
        EXPECT_EQ(tag.category, c.category);
        EXPECT_EQ(tag.dataType, c.dataType);
        EXPECT_EQ(tag.numberOfCharacters, c.characters);
    }
}

TEST(TagDatabase, CategoryTableCoversEveryObjectType)
{
    // Samples sit on both sides of range boundaries; 0 and negative object types map to category
    // 0.
    const std::pair<int, std::uint32_t> samples[] = {
        {1, 1}, {13, 1}, {14, 4}, {16, 2}, {19, 4}, {20, 3}, {21, 8}, {23, 4}, {25, 5}, {27, 7}, {29, 2},
        {30, 1}, {37, 2}, {38, 1}, {44, 2}, {45, 1}, {51, 2}, {52, 1}, {56, 2}, {57, 0}, {60, 0}, {61, 1},
        {65, 1}, {66, 2}, {71, 1}, {72, 6}, {73, 2}, {74, 4}, {76, 6}, {78, 4}, {79, 1}, {80, 4}, {81, 8},
        {82, 9}, {83, 8}, {85, 1}, {86, 0}, {0, 0}, {-3, 0}};
    for (const auto& [objectType, category] : samples)
        EXPECT_EQ(RulesForObjectType(objectType).category, category) << "object type " << objectType;

    EXPECT_TRUE(RulesForObjectType(21).Accepts(BCD_INT_16));
    EXPECT_FALSE(RulesForObjectType(21).Accepts(SIGNED_INT_16));
    EXPECT_TRUE(RulesForObjectType(82).Accepts(ASCII_STRING));
    EXPECT_FALSE(RulesForObjectType(82).Accepts(DISCRETE));
    // Category 0 does not accept NOTHING.
    EXPECT_FALSE(RulesForObjectType(60).Accepts(NOTHING));
}

TEST(TagDatabase, NoTagPastTheLastIndex)
{
    TestApplication test;
    CTagDatabase database;
    database.Append(Tag(kMaxTagIndex, "LAST"));
    // No index follows kMaxTagIndex, so automatic and explicit requests both return 0 and add
    // nothing, and each shows T19 once.
    EXPECT_EQ(database.CreateInternalTag(0, kDiscreteObject), 0u);
    EXPECT_EQ(database.CreateInternalTag(12, kDiscreteObject), 0u);
    EXPECT_EQ(database.Size(), 1);
    EXPECT_EQ(test.Ui().ShownTexts(),
              QStringList(2, QStringLiteral("Error T19: Unable to add Tag. Maximum tag index limit reached.")));

    // Append still takes an index past the limit; HighestTagIndex then reports it and shows T11.
    database.Append(Tag(kMaxTagIndex + 1, "PAST"));
    test.Ui().Clear();
    EXPECT_EQ(database.HighestTagIndex(), kMaxTagIndex + 1);
    EXPECT_EQ(test.Ui().ShownTexts(),
              QStringList{QStringLiteral("Error T11: Tag index limit reached; unable to create a new tag.")});
}

TEST(TagDatabase, NamesAreOneWithoutRegardToCase)
{
    CTagDatabase database;
    database.Append(Tag(3, "Tank Level"));
    // FindTagByName ignores case but not surrounding spaces. FindTagByNameCopy also trims.
    // TagIndexFromName matches only the exact case and returns 0 otherwise.
    ASSERT_NE(database.FindTagByName(QStringLiteral("TANK LEVEL")), nullptr);
    EXPECT_EQ(database.FindTagByName(QStringLiteral("tank level"))->index, 3u);
    EXPECT_EQ(database.FindTagByName(QStringLiteral(" Tank Level")), nullptr);
    ASSERT_TRUE(database.FindTagByNameCopy(QStringLiteral("  tank LEVEL ")));
    EXPECT_EQ(database.FindTagByNameCopy(QStringLiteral("  tank LEVEL "))->index, 3u);
    EXPECT_EQ(database.TagIndexFromName(QStringLiteral("Tank Level")), 3u);
    EXPECT_EQ(database.TagIndexFromName(QStringLiteral("TANK LEVEL")), 0u);
    // Index 4 follows the highest, 3. After a tag with index 9 named 'CREATED TAG 10' is added,
    // index 10 finds its base name taken and gets '-A'.
    EXPECT_EQ(database.CreateInternalTag(0, kDiscreteObject), 4u);
    database.Append(Tag(9, "CREATED TAG 10"));
    EXPECT_EQ(database.CreateInternalTag(0, kDiscreteObject), 10u);
    EXPECT_EQ(database.FindTagByIndex(10)->name, QStringLiteral("CREATED TAG 10-A"));
}

TEST(TagDatabase, ReleasingTheLastUserClearsTheCategory)
{
    CTagDatabase database;
    database.Append(Tag(7, "PUMP"));
    ASSERT_TRUE(database.UseTag(7, kNumericObject));
    ASSERT_TRUE(database.UseTag(7, kNumericObject));
    // UseTag fails for an index that has no tag.
    EXPECT_FALSE(database.UseTag(8, kNumericObject));
    EXPECT_EQ(database.FindTagByIndex(7)->useCount, 2u);
    EXPECT_EQ(database.FindTagByIndex(7)->category, 2u);
    database.ReleaseTag(7);
    EXPECT_EQ(database.FindTagByIndex(7)->category, 2u);
    database.ReleaseTag(7);
    // The extra release leaves useCount at 0; the category returns to 0 only once no users remain.
    database.ReleaseTag(7);
    EXPECT_EQ(database.FindTagByIndex(7)->useCount, 0u);
    EXPECT_EQ(database.FindTagByIndex(7)->category, 0u);
}

TEST(TagDatabase, CountsAndDataTypeNames)
{
    CTagDatabase database;
    database.Append(Tag(1, "A", TAG_TYPE_PLC));
    database.Append(Tag(2, "B", TAG_TYPE_PLC));
    database.Append(Tag(30, "C", TAG_TYPE_PLC2));
    database.Append(Tag(4, "D", TAG_TYPE_INTERNAL));
    database.Append(Tag(5, "E", TAG_TYPE_EXPRESSION));
    // TAG_TYPE_EXPRESSION is counted under other, and highestIndex is 30 whatever order the tags
    // were appended in.
    const TagCounts counts = database.CountTags();
    EXPECT_EQ(counts.plc1, 2);
    EXPECT_EQ(counts.plc2, 1);
    EXPECT_EQ(counts.internal, 1);
    EXPECT_EQ(counts.other, 1);
    EXPECT_EQ(counts.highestIndex, 30u);

    EXPECT_EQ(CTagDatabase::DataTypeName(Tag(1, "X", 3, SIGNED_INT_16)), DataTypeDisplayName(SIGNED_INT_16));
    // NOTHING and an out-of-range value such as 13 both get the same fixed text.
    EXPECT_EQ(CTagDatabase::DataTypeName(Tag(1, "X", 3, NOTHING)), QStringLiteral("UnKnown TagDataType"));
    EXPECT_EQ(CTagDatabase::DataTypeName(Tag(1, "X", 3, TAG_DATA_TYPE(13))), QStringLiteral("UnKnown TagDataType"));
}

TEST(TagDatabase, SortsGroupTagsByType)
{
    CTagDatabase database;
    database.Append(Tag(6, "expr b", TAG_TYPE_EXPRESSION, SIGNED_INT_8));
    database.Append(Tag(2, "plc z", TAG_TYPE_PLC, FLOATING_PT_32));
    database.Append(Tag(9, "Internal a", TAG_TYPE_INTERNAL, DISCRETE));
    database.Append(Tag(1, "plc2 y", TAG_TYPE_PLC2, UNSIGNED_INT_8));
    database.Append(Tag(3, "internal B", TAG_TYPE_INTERNAL, BCD_INT_8));
    database.Append(Tag(4, "plc A", TAG_TYPE_PLC, DISCRETE));

    // Index order groups tags by type (internal, PLC, PLC2, then expression) and sorts by index
    // inside each group, giving 3 and 9, then 2 and 4. Descending reverses the whole list.
    database.SortTags(TagSortKey::TagIndex, true);
    EXPECT_EQ(Names(database), (QStringList{"internal B", "Internal a", "plc z", "plc A", "plc2 y", "expr b"}));
    database.SortTags(TagSortKey::TagIndex, false);
    EXPECT_EQ(Names(database), (QStringList{"expr b", "plc2 y", "plc A", "plc z", "Internal a", "internal B"}));
    database.SortTags(TagSortKey::TagDataType, true);
    EXPECT_EQ(Names(database), (QStringList{"Internal a", "internal B", "plc A", "plc z", "plc2 y", "expr b"}));
    // Name order compares case-insensitively across every tag and ignores the type groups.
    database.SortTags(TagSortKey::TagName, true);
    EXPECT_EQ(Names(database), (QStringList{"expr b", "Internal a", "internal B", "plc A", "plc z", "plc2 y"}));
    // Every address is empty, so address order keeps the type groups and leaves each group as the
    // name sort left it.
    database.SortTags(TagSortKey::TagAddress, true);
    EXPECT_EQ(Names(database), (QStringList{"Internal a", "internal B", "plc A", "plc z", "plc2 y", "expr b"}));
    // Lookups follow the new order.
    EXPECT_EQ(database.PositionOfIndex(6), 5);
    EXPECT_EQ(database.FindTagByName(QStringLiteral("PLC Z"))->index, 2u);
}

TEST(TagDatabase, InitialValuesFitUpToTheBlockSize)
{
    CTagDatabase database;
    CTagList text = Tag(1, "TEXT", TAG_TYPE_INTERNAL, ASCII_STRING);
    text.numberOfCharacters = 40;
    text.hasInitialValue = true;
    CTagList word = Tag(2, "WORD", TAG_TYPE_INTERNAL, UNSIGNED_INT_32);
    word.hasInitialValue = true;
    database.Append(text);
    database.Append(word);
    database.Append(Tag(3, "NONE", TAG_TYPE_INTERNAL, UNSIGNED_INT_32));
    // Counts 2, plus each tag with an initial value at its size plus 3: 40 characters for TEXT and
    // 4 bytes for WORD. NONE adds nothing.
    const int used = 2 + (40 + 3) + (4 + 3);
    EXPECT_TRUE(database.InitialValuesFit(kMaxInitialValuesBytes - used));
    // Exactly the remaining room is expected to fit; one byte more is not.
    EXPECT_FALSE(database.InitialValuesFit(kMaxInitialValuesBytes - used + 1));
}

// The lookups kept beside the list must agree with a plain search after any
// mix of appends, replacements, removals and sorts.
TEST(TagDatabase, LookupsAgreeWithTheListAfterEveryChange)
{
    // A fixed seed makes the 2000 steps repeatable, so a step number reported on failure can be
    // reproduced.
    QRandomGenerator random(2026);
    CTagDatabase database;
    const auto scanByIndex = [&](std::uint32_t index) -> const CTagList* {
        for (const CTagList& tag : database.Tags())
            if (tag.index == index)
                return &tag;
        return nullptr;
    };
    // Half the operations append, and so does every step on an empty database. Removal takes two
    // in ten, and replacement, sorting and creation one each.
    for (int step = 0; step < 2000; ++step) {
        const int operation = int(random.bounded(10));
        // Indexes 1 to 199 and names T0 to T149 repeat often, so duplicate indexes and names are
        // exercised.
        const std::uint32_t index = random.bounded(1u, 200u);
        if (operation < 5 || database.IsEmpty()) {
            database.Append(Tag(index, qPrintable(QStringLiteral("T%1").arg(random.bounded(150)))));
        } else if (operation < 7) {
            database.RemoveAt(int(random.bounded(database.Size())));
        } else if (operation < 8) {
            database.Replace(int(random.bounded(database.Size())), Tag(index, qPrintable(QStringLiteral("R%1").arg(index))));
        } else if (operation < 9) {
            database.SortTags(TagSortKey(random.bounded(4)), random.bounded(2) == 0);
        } else {
            database.CreateInternalTag(0, kDiscreteObject);
        }
        const std::uint32_t probe = random.bounded(1u, 220u);
        // Pointers are compared, so the lookup must return the list's own element, and with
        // duplicate indexes the first one in list order, as the scan does.
        ASSERT_EQ(database.FindTagByIndex(probe), scanByIndex(probe)) << "step " << step;
        std::uint32_t highest = 0;
        for (const CTagList& tag : database.Tags())
            highest = std::max(highest, tag.index);
        // Created tags can go past 199, which is why probes reach up to 219 and the highest index
        // is recomputed from the list.
        ASSERT_EQ(database.CountTags().highestIndex, highest) << "step " << step;
    }
}

}  // namespace
