#pragma once

#include <QSet>
#include <QStringList>
#include <cstdint>

class CBZMsgList;
class CProjectAttributes;
class CTagDatabase;

// Which tags the project's messages and system tags refer to, gathered once so
// that a check over thousands of tags does not walk the messages per tag.
class CTagUsage {
public:
    CTagUsage() = default;
    CTagUsage(const CBZMsgList& messages, const CBZMsgList& powerUpMessages, const CProjectAttributes* attributes);
    // Also counts the operands and write tags of the expression tags of tags.
    void AddExpressionTags(const CTagDatabase& tags);

    bool UsedByMessage(std::uint32_t index) const { return m_messageTags.contains(index); }
    bool UsedBySystemTag(std::uint32_t index) const { return m_systemTags.contains(index); }
    bool UsedByExpression(std::uint32_t index) const { return m_expressionTags.contains(index); }
    bool Used(std::uint32_t index) const
    {
        return UsedByMessage(index) || UsedBySystemTag(index) || UsedByExpression(index);
    }

private:
    QSet<std::uint32_t> m_messageTags;
    QSet<std::uint32_t> m_systemTags;
    QSet<std::uint32_t> m_expressionTags;
};

// The system-tag labels of the project settings, in record order.
QStringList SystemTagLabels();

// The cross-reference lines of a tag: each message that uses it, then the
// system-tag labels of the project settings that use it.
QStringList TagCrossReference(std::uint32_t index, const CBZMsgList& messages, const CBZMsgList& powerUpMessages,
                              const CProjectAttributes* attributes);
