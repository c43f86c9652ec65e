#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class CTagDatabase;
class CTagUsage;

// The list edits of the tag database editor. Each works on the editor's copy
// and shows its own numbered messages and questions.

struct DuplicateResult {
    // Indexes of the copies made, in order.
    std::vector<std::uint32_t> added;
    bool skipped = false;
    bool limitReached = false;
};

// Copies of the tag at position named "<name>_<k>" for k = 1..count; a name
// taken or too long is skipped, and the copies stop before the index limit.
DuplicateResult DuplicateTag(CTagDatabase& tags, int position, int count);

struct ReplaceResult {
    int replaced = 0;
    // One line per name left as it was, numbered, with its reason.
    QStringList failures;
};

// Replaces find by replacement in the names of the tags at positions (case as
// typed); a name that would be taken or too long keeps its old text. The
// report of failures is shown when there is one.
ReplaceResult ReplaceInTagNames(CTagDatabase& tags, const std::vector<int>& positions, const QString& find,
                                const QString& replacement, bool matchCase = true);
// The report text of the failures, or empty.
QString ReplaceReport(const ReplaceResult& result);

// Rewrites the text of the expression tags that use one of the renamed tags
// from their operands, so the text shows the new names. Returns how many
// texts changed.
int RefreshExpressionTexts(CTagDatabase& tags, const QSet<std::uint32_t>& renamed);

// Asks, then deletes the tags at positions that nothing uses; a used one is
// named with T14 (one selected) or T15 (several: No stops). Returns the
// number deleted.
int DeleteSelectedTags(CTagDatabase& tags, const std::vector<int>& positions, const CTagUsage& usage);

// Deletes every tag with use count 0 that nothing refers to, after asking.
int DeleteUnusedTags(CTagDatabase& tags, const CTagUsage& usage);
