// The sheet's working copy keeps the tag use counts in step with the system tags it names.
#include <gtest/gtest.h>

#include "project/attributesedit.h"

namespace {

// Three internal tags at indexes 1 to 3, so the next free index is 4 and an index such as 99 names
// no tag.
CTagDatabase Tags()
{
    CTagDatabase tags;
    for (const auto& [index, name, type] : {std::tuple{1u, "RUN", DISCRETE}, std::tuple{2u, "YEAR", UNSIGNED_INT_16},
                                            std::tuple{3u, "MONTH", UNSIGNED_INT_16}}) {
        CTagList tag;
        tag.index = index;
        tag.name = QString::fromLatin1(name);
        tag.dataType = type;
        tag.tagType = TAG_TYPE_INTERNAL;
        tags.Append(tag);
    }
    return tags;
}

// The lookup result is dereferenced unchecked, so callers pass only indexes that the edit's
// working copy holds.
std::uint32_t Uses(const CAttributesEdit& edit, std::uint32_t index)
{
    return edit.Tags().FindTagByIndex(index)->useCount;
}

TEST(AttributesEdit, ChoosingATagReleasesTheOldOne)
{
    CProjectAttributes attributes;
    attributes.SetDefaults(false);
    const CTagDatabase tags = Tags();
    // The edit works on its own copy of this const database, which lets the last check show that
    // the project's counts stay as they were.
    CAttributesEdit edit(attributes, tags);
    EXPECT_FALSE(edit.TagsChanged());
    edit.SetSystemTag(AttributeTag::YEAR, 2);
    EXPECT_EQ(Uses(edit, 2), 1u);
    edit.SetSystemTag(AttributeTag::YEAR, 3);
    EXPECT_EQ(Uses(edit, 2), 0u);
    EXPECT_EQ(Uses(edit, 3), 1u);
    edit.SetSystemTag(AttributeTag::YEAR, 3);
    EXPECT_EQ(Uses(edit, 3), 1u) << "the same tag again is no second use";
    // An index the snapshot lacks names no tag.
    edit.SetSystemTag(AttributeTag::MONTH, 99);
    EXPECT_EQ(edit.Attributes().TagReference(AttributeTag::MONTH), 0);
    // Index 0 clears the role, and that releases the use of tag 3.
    edit.SetSystemTag(AttributeTag::YEAR, 0);
    EXPECT_EQ(Uses(edit, 3), 0u);
    EXPECT_TRUE(edit.TagsChanged());
    EXPECT_EQ(tags.FindTagByIndex(2)->useCount, 0u) << "the project's database is untouched";
}

TEST(AttributesEdit, TheClockSourceChangesTheObjectTypesOfTheClockOnly)
{
    CProjectAttributes attributes;
    attributes.SetDefaults(false);
    CAttributesEdit edit(attributes, Tags());
    // Each role with its object type under the default clock source and then under the external
    // one; the last four roles keep the same type either way.
    const std::pair<AttributeTag, std::pair<int, int>> expected[] = {
        {AttributeTag::YEAR, {39, 46}},    {AttributeTag::MONTH, {40, 47}},   {AttributeTag::DAY, {41, 48}},
        {AttributeTag::HOUR, {42, 49}},    {AttributeTag::MINUTE, {43, 50}},  {AttributeTag::SECONDS, {44, 51}},
        {AttributeTag::WATCHDOG, {71, 71}}, {AttributeTag::LOW_BATTERY, {70, 70}},
        {AttributeTag::INCREMENT_CLOCK, {67, 67}}, {AttributeTag::DECREMENT_CLOCK, {68, 68}},
    };
    for (const auto& [role, types] : expected)
        EXPECT_EQ(edit.ObjectType(role), types.first) << int(role);
    // A tag chosen before the switch checks that changing the clock source keeps the tag's use
    // count.
    edit.SetSystemTag(AttributeTag::HOUR, 2);
    edit.SetClockSource(ClockSource::EXTERNAL);
    for (const auto& [role, types] : expected)
        EXPECT_EQ(edit.ObjectType(role), types.second) << int(role);
    EXPECT_EQ(Uses(edit, 2), 1u);
    EXPECT_EQ(edit.Attributes().ClockSourceByte(), 1);
}

TEST(AttributesEdit, NewInternalTagsTakeTheNextIndex)
{
    CProjectAttributes attributes;
    CAttributesEdit edit(attributes, Tags());
    // The snapshot holds indexes 1 to 3, so the added tag takes 4.
    EXPECT_EQ(edit.AddInternalTag(QStringLiteral("CLOCK_SET"), DISCRETE), 4u);
    const CTagList* added = edit.Tags().FindTagByIndex(4);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->tagType, TAG_TYPE_INTERNAL);
    EXPECT_EQ(added->dataType, DISCRETE);
    EXPECT_TRUE(edit.TagsChanged());
}

}  // namespace
