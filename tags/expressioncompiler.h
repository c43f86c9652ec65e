#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tags/opratoprand.h"

class CTagDatabase;
class CTagList;

using ExpressionWords = std::vector<std::uint16_t>;

// Results of CheckSyntax.
enum ExpressionSyntax : int {
    SYNTAX_OK = 0,
    SYNTAX_UNBALANCED_PARENTHESES = 2,
    SYNTAX_UNBALANCED_IF = 3,
    SYNTAX_ERROR = 4,
    SYNTAX_TOO_LONG = 5,
};

// A tag's entry in one packet of the tag database image holds at most this
// many bytes.
inline constexpr int kMaxExpressionEntryBytes = 200;
// Nesting of IF-clauses beyond this is refused rather than followed.
inline constexpr int kMaxIfNesting = 64;

// Codes 1 to 25 count as operators, 26 to 40 as operands. False when a code
// is above 40 (the counts then cover the nodes before it).
bool CountTokens(const OpratOprandList& nodes, int& operators, int& operands);

// The length rule compiles with writeTagIndex (0 for none); existingNameLength
// is the name length of the tag being defined when it is already in the database.
int CheckSyntax(const OpratOprandList& nodes, std::uint32_t writeTagIndex = 0,
                std::optional<int> existingNameLength = std::nullopt);

// The node where CheckSyntax's parenthesis, IF-clause or order check first
// fails (an unmatched one, or the node out of place); -1 when none does.
int SyntaxFaultNode(const OpratOprandList& nodes);

bool UsesAccumulator(const OpratOprandList& nodes);

// Whether the write tag is an operand, directly or through the expressions of
// expression tags the expression uses (each followed once).
bool IsRecursive(const OpratOprandList& nodes, std::uint32_t writeTagIndex, const CTagDatabase& database);

// The stored word list, ending with a 0 word.
ExpressionWords ToWords(const OpratOprandList& nodes);
// Reads up to the 0 word or the end of the list; false for a code above 40
// or a value word missing.
bool FromWords(std::span<const std::uint16_t> words, OpratOprandList& nodes);

// Infix words (ending with 0) to postfix; IF gets its three offset words and
// the ")" code stays in the output. False on a malformed sequence.
bool ToPostfix(std::span<const std::uint16_t> infix, ExpressionWords& postfix);
// The inverse, for tag images read back from the marquee.
bool PostfixToInfix(std::span<const std::uint16_t> postfix, ExpressionWords& infix);

// The compiled bytes of nodes, with a store into writeTagIndex in front when it
// is not 0; nullopt on failure or beyond kMaxCompiledExpressionBytes.
std::optional<QByteArray> CompileNodes(const OpratOprandList& nodes, std::uint32_t writeTagIndex);
// Compiles the tag's stored words into its compiledExpression.
bool Compile(CTagList& tag);
// The words of postfix as the bytes the marquee reads, most significant first.
std::optional<QByteArray> PostfixToBytes(std::span<const std::uint16_t> postfix);
