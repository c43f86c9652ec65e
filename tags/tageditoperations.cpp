/*
 * Carries out the tag list's bulk edits: duplicating a tag under numbered names, find-and-replace
 * in names, and deleting selected or unused tags. Each works on a CTagDatabase passed by reference
 * and asks or reports through numbered messages. A name replace builds a renamed copy of the list
 * and installs it with one Assign. It then rewrites the stored text of each expression tag that
 * refers to a renamed tag, so that the text shows the new names.
 */
#include "tags/tageditoperations.h"

#include <QHash>
#include <algorithm>

#include "base/showmessage.h"
#include "tags/expressioncompiler.h"
#include "tags/expressiontokenizer.h"
#include "tags/tagdatabase.h"
#include "tags/tagusage.h"

DuplicateResult DuplicateTag(CTagDatabase& tags, int position, int count)
{
    DuplicateResult result;
    if (position < 0 || position >= tags.Size())
        return result;
    const CTagList source = tags.Tags()[std::size_t(position)];
    // Copies are named name_1 to name_count; k keeps counting past a skipped name, so a taken
    // name_2 leaves a gap rather than shifting the later names.
    for (int k = 1; k <= count; ++k) {
        // The highest index is read again on each pass, after the previous copy was appended.
        const std::uint32_t index = tags.HighestTagIndex() + 1;
        if (index >= kMaxTagIndex) {
            result.limitReached = true;
            ShowMessage(IDS_MAX_LIMIT_REACHED, MessageBoxType::Ok | MessageBoxType::IconInformation);
            break;
        }
        const QString name = QStringLiteral("%1_%2").arg(source.name).arg(k);
        if (name.size() > kMaxTagNameLength || tags.FindTagByName(name) != nullptr) {
            result.skipped = true;
            continue;
        }
        CTagList copy = source;
        copy.name = name;
        copy.index = index;
        // A copy starts unused and uncategorised; keeping the source's count would stop
        // DeleteUnusedTags from ever removing it.
        copy.useCount = 0;
        copy.category = 0;
        tags.Append(copy);
        result.added.push_back(index);
    }
    // One message covers all skipped names, after the loop, rather than one message per copy.
    if (result.skipped)
        ShowMessage(IDS_DUPLICATE_TAGS_SKIPPED, MessageBoxType::Ok | MessageBoxType::IconInformation,
                    kMaxTagNameLength);
    return result;
}

ReplaceResult ReplaceInTagNames(CTagDatabase& tags, const std::vector<int>& positions, const QString& find,
                                const QString& replacement, bool matchCase)
{
    ReplaceResult result;
    if (find.isEmpty() || positions.empty())
        return result;
    const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // How many tags hold each name key, as the renames go on.
    QHash<QString, int> holders;
    holders.reserve(tags.Size());
    for (const CTagList& tag : tags.Tags())
        ++holders[TagNameKey(tag.name)];

    // Renames are applied to a copy, so the database is untouched unless at least one rename
    // succeeds, and its lookups are rebuilt once rather than per tag.
    std::vector<CTagList> renamed(tags.Tags().begin(), tags.Tags().end());
    QSet<std::uint32_t> renamedIndexes;
    for (const int position : positions) {
        if (position < 0 || position >= int(renamed.size()))
            continue;
        CTagList& tag = renamed[std::size_t(position)];
        if (!tag.name.contains(find, sensitivity))
            continue;
        // Every occurrence is replaced under the chosen case rule and the result is trimmed; for
        // example, without match case, find "old" with replacement "new" turns "Old_old" into
        // "new_new".
        const QString name = QString(tag.name).replace(find, replacement, sensitivity).trimmed();
        const QString oldKey = TagNameKey(tag.name);
        const QString newKey = TagNameKey(name);
        QString reason;
        // A new name that differs only in case or surrounding spaces keeps the same key and is
        // allowed; otherwise any current holder of the new key blocks the rename, including a tag
        // renamed earlier in this pass.
        if (name.isEmpty())
            reason = MessageText(IDS_ERR_T03_TAG_NAME_EMPTY);
        else if (name.size() > kMaxTagNameLength)
            reason = MessageText(IDS_TAG_NAME_TOO_LONG, kMaxTagNameLength);
        else if (newKey != oldKey && holders.value(newKey) > 0)
            reason = MessageText(IDS_ERR_T01_TAG_NAME_EXISTS);
        if (!reason.isEmpty()) {
            // Failures are numbered from 1 in the order they occur.
            result.failures.append(MessageText(IDS_TAG_NAME_REPLACE_FAILED, int(result.failures.size()) + 1, find,
                                               tag.name) +
                                   QLatin1Char(' ') + reason);
            continue;
        }
        // Moving the count from the old key to the new one lets later renames see names freed or
        // taken earlier; renaming A to B frees A for a later tag.
        if (--holders[oldKey] == 0)
            holders.remove(oldKey);
        ++holders[newKey];
        tag.name = name;
        renamedIndexes.insert(tag.index);
        ++result.replaced;
    }
    if (result.replaced > 0) {
        tags.Assign(std::move(renamed));
        RefreshExpressionTexts(tags, renamedIndexes);
    }
    if (!result.failures.isEmpty())
        ShowMessageText(ReplaceReport(result), MessageBoxType::Ok | MessageBoxType::IconInformation);
    return result;
}

int RefreshExpressionTexts(CTagDatabase& tags, const QSet<std::uint32_t>& renamed)
{
    if (renamed.isEmpty())
        return 0;
    int changed = 0;
    for (int position = 0; position < tags.Size(); ++position) {
        const CTagList& tag = tags.Tags()[std::size_t(position)];
        if (tag.tagType != TAG_TYPE_EXPRESSION)
            continue;
        OpratOprandList nodes;
        // The stored operand words are decoded back into nodes; a tag whose words do not decode is
        // left as it is.
        const ExpressionWords words(tag.operandWords.begin(), tag.operandWords.end());
        if (!FromWords(words, nodes))
            continue;
        bool uses = false;
        for (COpratOprand& node : nodes) {
            if (node.tokenCode != TOKEN_TAG)
                continue;
            // Every tag node's name is refreshed from the current database, but the expression
            // text is rewritten only when some operand is a renamed index.
            uses = uses || renamed.contains(node.value);
            if (const CTagList* operand = tags.FindTagByIndex(node.value))
                node.tagName = operand->name;
        }
        if (!uses)
            continue;
        CTagList updated = tag;
        updated.expressionText = RunsText(RenderExpression(nodes));
        tags.Replace(position, std::move(updated));
        ++changed;
    }
    return changed;
}

QString ReplaceReport(const ReplaceResult& result)
{
    return result.failures.join(QLatin1Char('\n'));
}

int DeleteSelectedTags(CTagDatabase& tags, const std::vector<int>& positions, const CTagUsage& usage)
{
    if (positions.empty())
        return 0;
    if (ShowMessage(IDS_ASK_DELETE_SELECTED_TAGS, MessageBoxType::YesNo | MessageBoxType::IconQuestion) !=
        MessageBoxButton::Yes)
        return 0;
    std::vector<int> doomed;
    for (const int position : positions) {
        if (position < 0 || position >= tags.Size())
            continue;
        const CTagList& tag = tags.Tags()[std::size_t(position)];
        // A tag a project setting holds is kept too: its reference would point nowhere.
        if (!usage.Used(tag.index) && tag.useCount == 0) {
            doomed.push_back(position);
            continue;
        }
        // With one tag selected, a used tag ends the command. With several selected, the user may
        // skip the used tag and go on; answering No still deletes the tags already collected.
        if (positions.size() == 1) {
            ShowMessage(IDS_ERR_T14_TAG_USED_BY_MESSAGE, MessageBoxType::Ok | MessageBoxType::IconError, tag.name);
            break;
        }
        if (ShowMessage(IDS_ERR_T15_TAG_USED_BY_MESSAGE_CONTINUE, MessageBoxType::YesNo | MessageBoxType::IconError,
                        tag.name) != MessageBoxButton::Yes)
            break;
    }
    // Removal waits until after the loop, so the positions collected stay valid while scanning.
    tags.RemoveAtPositions(doomed);
    return int(doomed.size());
}

int DeleteUnusedTags(CTagDatabase& tags, const CTagUsage& usage)
{
    if (tags.IsEmpty()) {
        ShowMessage(IDS_TAG_LIST_EMPTY, MessageBoxType::Ok | MessageBoxType::IconInformation);
        return 0;
    }
    std::vector<int> unused;
    for (int position = 0; position < tags.Size(); ++position) {
        const CTagList& tag = tags.Tags()[std::size_t(position)];
        // A tag counts as unused only when its own use count is zero and the usage scan also finds
        // no reference to it.
        if (tag.useCount == 0 && !usage.Used(tag.index))
            unused.push_back(position);
    }
    if (unused.empty()) {
        ShowMessage(IDS_NO_UNUSED_TAGS, MessageBoxType::Ok | MessageBoxType::IconInformation);
        return 0;
    }
    if (ShowMessage(IDS_ASK_DELETE_UNUSED_TAGS, MessageBoxType::YesNo | MessageBoxType::IconQuestion) !=
        MessageBoxButton::Yes)
        return 0;
    tags.RemoveAtPositions(unused);
    return int(unused.size());
}
