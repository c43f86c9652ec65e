/*
 * Keeps the attribute copy and the tag snapshot in step: changing a system tag reference lets go
 * of the old tag in the snapshot, uses the new one and marks the snapshot changed. Because
 * ObjectType depends on the clock source byte, a source change lets go of the clock's tags first,
 * then switches the byte and uses them again.
 */
#include "project/attributesedit.h"


CAttributesEdit::CAttributesEdit(const CProjectAttributes& attributes, const CTagDatabase& tags)
    : m_attributes(attributes), m_tags(tags)
{
}

int CAttributesEdit::ObjectType(AttributeTag role) const
{
    return AttributeTagObjectType(role, m_attributes.ClockSourceByte());
}

void CAttributesEdit::SetSystemTag(AttributeTag role, std::uint16_t index)
{
    const std::uint16_t old = m_attributes.TagReference(role);
    // Pointing a role at its current tag is a no-op, so the tag is not used twice.
    if (old == index)
        return;
    if (old != 0)
        m_tags.ReleaseTag(old);
    // A tag the snapshot does not hold cannot be named.
    if (index != 0 && !m_tags.UseTag(index, ObjectType(role)))
        index = 0;
    m_attributes.SetTagReference(role, index);
    m_tagsChanged = true;
}

void CAttributesEdit::SetClockSource(ClockSource source)
{
    const std::uint8_t byte = std::uint8_t(source);
    if (m_attributes.ClockSourceByte() == byte)
        return;
    constexpr AttributeTag kClockTags[] = {AttributeTag::YEAR, AttributeTag::MONTH,  AttributeTag::DAY,
                                           AttributeTag::HOUR, AttributeTag::MINUTE, AttributeTag::SECONDS};
    for (const AttributeTag role : kClockTags)
        if (const std::uint16_t index = m_attributes.TagReference(role); index != 0)
            m_tags.ReleaseTag(index);
    // The byte must change between the two loops, since ObjectType reads it: the uses below are
    // taken under the new source's types.
    m_attributes.SetClockSourceByte(byte);
    for (const AttributeTag role : kClockTags)
        if (const std::uint16_t index = m_attributes.TagReference(role); index != 0) {
            m_tags.UseTag(index, ObjectType(role));
            m_tagsChanged = true;
        }
}

std::uint32_t CAttributesEdit::AddInternalTag(const QString& name, TAG_DATA_TYPE dataType)
{
    // The new index is one above the highest; at kMaxTagIndex the result is 0, meaning no tag was
    // added.
    const std::uint32_t index = m_tags.HighestTagIndex() + 1;
    if (index >= kMaxTagIndex)
        return 0;
    CTagList tag;
    tag.index = index;
    tag.name = name;
    tag.dataType = dataType;
    tag.tagType = TAG_TYPE_INTERNAL;
    if (dataType == ASCII_STRING)
        tag.numberOfCharacters = 2;
    m_tags.Append(tag);
    m_tagsChanged = true;
    return index;
}
