#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tags/opratoprand.h"

class CTagDatabase;

// How a piece of the expression text is marked: the edit control shows tag
// names in red and the keywords IF, THEN, ELSE, ENDIF in blue.
enum class ExpressionRunKind { Plain, TagName, Keyword };

struct ExpressionRun {
    ExpressionRunKind kind = ExpressionRunKind::Plain;
    QString text;

    bool operator==(const ExpressionRun&) const = default;
};

using ExpressionRuns = std::vector<ExpressionRun>;

// Characters of the expression text (the runs' text joined) that a node came
// from or that a check refused.
struct ExpressionSpan {
    qsizetype start = 0;
    qsizetype length = 0;

    bool operator==(const ExpressionSpan&) const = default;
};

// Runs to nodes. On failure the nodes are cleared and error holds the text of
// the message (E01, E02, E09) to show.
bool TokenizeRuns(std::span<const ExpressionRun> runs, const CTagDatabase& database, OpratOprandList& nodes,
                  QString& error);
// As TokenizeRuns, with the text span of each node, and of the refused token on failure.
bool TokenizeRunsAt(std::span<const ExpressionRun> runs, const CTagDatabase& database, OpratOprandList& nodes,
                    std::vector<ExpressionSpan>& spans, QString& error, ExpressionSpan& fault);
// As TokenizeRuns, showing the message itself.
bool Tokenize(std::span<const ExpressionRun> runs, const CTagDatabase& database, OpratOprandList& nodes);

// The expression as runs: tag names from the nodes, keywords, constants by
// their stored text and operators by their code, separated by spaces.
ExpressionRuns RenderExpression(const OpratOprandList& nodes);
// The runs' text joined.
QString RunsText(std::span<const ExpressionRun> runs);

// A typed line to runs. A tag name is the longest name of the database that
// starts at a token boundary and ends at one; IF, THEN, ELSE and ENDIF in any
// case are keywords. A name that holds spaces or operator characters and is
// also the start of a longer text may be written in square brackets,
// "[Line 1 - Speed]"; the brackets always mean a tag name. Any other word that
// starts with a letter or "_" is taken as a tag name, so that an unknown name
// is reported as one (E09).
ExpressionRuns ParseExpressionLine(const QString& line, const CTagDatabase& database);

// What the expression dialog hands to its OK check.
struct ExpressionDialogInput {
    ExpressionRuns runs;
    bool noWriteTag = false;
    // 0 when no write tag is chosen.
    std::uint32_t writeTagIndex = 0;
    // The name length of the tag being defined when it already exists.
    std::optional<int> existingNameLength;
};

inline constexpr int kMaxExpressionOperators = 40;
inline constexpr int kMaxExpressionOperands = 40;

// The OK checks of the expression dialog in their order; returns the text of
// the first message that fails, empty when the expression is accepted (nodes
// then hold it).
QString CheckExpressionDialog(const ExpressionDialogInput& input, const CTagDatabase& database,
                              OpratOprandList& nodes);
// As CheckExpressionDialog, with the characters at fault (length 0 when the
// fault has no place in the text, as a missing write tag).
QString CheckExpressionDialogAt(const ExpressionDialogInput& input, const CTagDatabase& database,
                                OpratOprandList& nodes, ExpressionSpan& fault);
