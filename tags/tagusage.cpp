/*
 * Collects the tag indexes that messages, power-up messages, the project's system-tag settings and
 * expression tags refer to into three sets, so CTagUsage answers each lookup with a set test
 * instead of a walk over the messages. The constructor fills the message and system sets.
 * AddExpressionTags must be called on its own to fill the expression set; until then
 * UsedByExpression answers false. kSystemTagLabels serves the constructor, SystemTagLabels and
 * TagCrossReference alike, so its order is the order in which labels are listed.
 */
#include "tags/tagusage.h"

#include <array>

#include "messages/bzmsg.h"
#include "messages/bzmsglist.h"
#include "project/projectattributes.h"
#include "tags/expressioncompiler.h"
#include "tags/tagdatabase.h"

namespace {

// Pairs a project attribute with the label that the cross reference and the settings list show for
// it.
struct SystemTagLabel {
    AttributeTag tag;
    const char* label;
};

// In the order the cross reference lists them.
constexpr std::array<SystemTagLabel, kAttributeTagCount> kSystemTagLabels = {{
    {AttributeTag::YEAR, "Year"},
    {AttributeTag::MONTH, "Month"},
    {AttributeTag::DAY, "Day"},
    {AttributeTag::HOUR, "Hour"},
    {AttributeTag::MINUTE, "Minute"},
    {AttributeTag::SECONDS, "Seconds"},
    {AttributeTag::LOW_BATTERY, "Low Battery"},
    {AttributeTag::PLC1_ERROR_CODE, "ErrorCode To PLC"},
    {AttributeTag::PLC1_ERROR_FLAGS, "Error Flags"},
    {AttributeTag::PLC2_ERROR_CODE, "ErrorCode To PLC2"},
    {AttributeTag::PLC2_ERROR_FLAGS, "Error Flags2"},
    {AttributeTag::WATCHDOG, "Watch Dog"},
    {AttributeTag::INCREMENT_CLOCK, "Increment Clock"},
    {AttributeTag::DECREMENT_CLOCK, "Decrement Clock"},
    {AttributeTag::CLEAR_ALARM_HISTORY, "Clear Alarm History"},
}};

// Adds to tags each tag a list's messages trigger on or embed in their active or inactive text;
// the set keeps a tag used several times only once.
void AddMessageTags(const CBZMsgList& list, QSet<std::uint32_t>& tags)
{
    for (const CBZMsg& message : list.Messages()) {
        // A trigger of 0 is left out, and so is the trigger of any power-up message, whose
        // embedded tags still count.
        if (!message.IsPowerUp() && message.triggerTag != 0)
            tags.insert(message.triggerTag);
        for (const std::uint32_t index : CBZMsg::EmbeddedTagIndexes(message.activeText))
            tags.insert(index);
        for (const std::uint32_t index : CBZMsg::EmbeddedTagIndexes(message.inactiveText))
            tags.insert(index);
    }
}

}  // namespace

CTagUsage::CTagUsage(const CBZMsgList& messages, const CBZMsgList& powerUpMessages,
                     const CProjectAttributes* attributes)
{
    AddMessageTags(messages, m_messageTags);
    AddMessageTags(powerUpMessages, m_messageTags);
    // Without project attributes only the message set is filled, and UsedBySystemTag is false for
    // every index.
    if (attributes == nullptr)
        return;
    // An attribute that returns 0 names no tag, so it adds nothing to the system set.
    for (const SystemTagLabel& entry : kSystemTagLabels)
        if (const std::uint16_t index = attributes->TagReference(entry.tag); index != 0)
            m_systemTags.insert(index);
}

// Only expression tags contribute: their write tag when it is not 0, and each TOKEN_TAG operand of
// their decoded operand words. A tag whose words FromWords cannot decode still adds its write tag.
void CTagUsage::AddExpressionTags(const CTagDatabase& tags)
{
    for (const CTagList& tag : tags.Tags()) {
        if (tag.tagType != TAG_TYPE_EXPRESSION)
            continue;
        if (tag.writeTagIndex != 0)
            m_expressionTags.insert(tag.writeTagIndex);
        OpratOprandList nodes;
        if (!FromWords(tag.operandWords, nodes))
            continue;
        for (const COpratOprand& node : nodes)
            if (node.tokenCode == TOKEN_TAG)
                m_expressionTags.insert(node.value);
    }
}

QStringList SystemTagLabels()
{
    QStringList labels;
    for (const SystemTagLabel& entry : kSystemTagLabels)
        labels.append(QString::fromLatin1(entry.label));
    return labels;
}

QStringList TagCrossReference(std::uint32_t index, const CBZMsgList& messages, const CBZMsgList& powerUpMessages,
                              const CProjectAttributes* attributes)
{
    QStringList lines;
    // Lines come from messages first, then power-up messages, then system labels, which fixes the
    // order the cross reference shows.
    for (const CBZMsgList* list : {&messages, &powerUpMessages})
        for (const CBZMsg& message : list->Messages())
            lines.append(message.CrossReferenceLines(index));
    // Index 0 is skipped because unset attributes return 0, and each of them would otherwise be
    // listed as using that tag.
    if (attributes != nullptr && index != 0)
        for (const SystemTagLabel& entry : kSystemTagLabels)
            if (attributes->TagReference(entry.tag) == index)
                lines.append(QString::fromLatin1(entry.label));
    return lines;
}
