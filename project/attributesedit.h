#pragma once

#include "project/projectattributes.h"
#include "tags/tagdatabase.h"

// What the "Project Attributes" sheet works on: a copy of the attributes and
// a snapshot of the tag database, kept in step so that every system tag the
// copy names is used once, under the object type of its role. OK hands both
// back; Cancel drops them.
class CAttributesEdit {
public:
    CAttributesEdit(const CProjectAttributes& attributes, const CTagDatabase& tags);

    const CProjectAttributes& Attributes() const { return m_attributes; }
    CProjectAttributes& Attributes() { return m_attributes; }
    const CTagDatabase& Tags() const { return m_tags; }
    // Whether the snapshot differs from the database it was taken of.
    bool TagsChanged() const { return m_tagsChanged; }

    // The object type the tag control of role uses now (the clock's follow the source).
    int ObjectType(AttributeTag role) const;
    // Points role at the tag with index (0: none): the old tag is let go, the new one used.
    void SetSystemTag(AttributeTag role, std::uint16_t index);
    // The clock's tags change object type with the source, so they are used again under the new one.
    void SetClockSource(ClockSource source);
    // Appends an internal tag of the data type to the snapshot; its index, 0 at the index limit.
    std::uint32_t AddInternalTag(const QString& name, TAG_DATA_TYPE dataType);

private:
    CProjectAttributes m_attributes;
    CTagDatabase m_tags;
    bool m_tagsChanged = false;
};
