/*
 * Checks and compiles tag expressions held as COpratOprand node lists. ToWords writes the nodes as
 * 16-bit infix words ending in TOKEN_END, and FromWords reads them back. ToPostfix turns infix
 * into postfix with a shunting-yard pass; each IF clause becomes three nested segments with
 * offsets. PostfixToBytes packs the postfix big-endian, and PostfixToInfix reverses the postfix
 * step. CheckSyntax runs count, neighbour and trial-compile checks; Compile rebuilds a tag's
 * compiled bytes from its stored words; IsRecursive follows expression tags through the database
 * to find a path back to the write tag.
 */
#include "tags/expressioncompiler.h"

#include <QSet>

#include "tags/tagdatabase.h"
#include "tags/taglist.h"

namespace {

// The write tag and the store operator in front of the expression.
OpratOprandList WithStore(const OpratOprandList& nodes, std::uint32_t writeTagIndex)
{
    OpratOprandList withStore;
    // Index 0 means no store, and the nodes pass through unchanged. Otherwise "A + B" becomes "<w>
    // STORE A + B".
    if (writeTagIndex != 0) {
        COpratOprand target;
        target.tokenCode = TOKEN_TAG;
        target.value = writeTagIndex;
        COpratOprand store;
        store.tokenCode = TOKEN_STORE;
        withStore = {target, store};
    }
    withStore.insert(withStore.end(), nodes.begin(), nodes.end());
    return withStore;
}

}  // namespace

bool CountTokens(const OpratOprandList& nodes, int& operators, int& operands)
{
    operators = 0;
    operands = 0;
    for (const COpratOprand& node : nodes) {
        // Any code above kHighestTokenCode fails the whole count.
        if (node.tokenCode > kHighestTokenCode)
            return false;
        // The code order is relied on here: LEFT_PAREN through STORE are operators, and TAG and
        // above are operands. Codes below LEFT_PAREN count as neither.
        if (node.tokenCode >= TOKEN_LEFT_PAREN && node.tokenCode <= TOKEN_STORE)
            ++operators;
        else if (node.tokenCode >= TOKEN_TAG)
            ++operands;
    }
    return true;
}

namespace {

// THEN, ELSE and ENDIF are consecutive codes; ConvertSegment also relies on this through
// TOKEN_THEN + part.
bool IsClauseKeyword(std::uint32_t code) { return code >= TOKEN_THEN && code <= TOKEN_ENDIF; }

// What may come before an operand or "(".
bool OpensOperand(std::uint32_t code)
{
    return IsOperatorToken(code) || code == TOKEN_STORE || code == TOKEN_IF || code == TOKEN_THEN ||
           code == TOKEN_ELSE || code == TOKEN_LEFT_PAREN;
}

// What may come after an operand or ")".
bool ClosesOperand(std::uint32_t code)
{
    return IsBinaryToken(code) || code == TOKEN_STORE || code == TOKEN_THEN || code == TOKEN_ELSE ||
           code == TOKEN_ENDIF || code == TOKEN_RIGHT_PAREN;
}

// Stands for a missing neighbour, which passes unless one is required.
constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;

// The position of the first node out of order, -1 when all are in order.
int FirstOrderFault(const OpratOprandList& nodes)
{
    // True straight after a unary, binary or store operator. An operator in that position is a
    // fault, so two operators in a row fail at the second.
    bool afterOperator = false;
    const std::size_t count = nodes.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t code = nodes[i].tokenCode;
        const std::uint32_t previous = i > 0 ? nodes[i - 1].tokenCode : kNoNode;
        const std::uint32_t next = i + 1 < count ? nodes[i + 1].tokenCode : kNoNode;
        const bool hasPrevious = previous != kNoNode;
        const bool hasNext = next != kNoNode;
        if (code == TOKEN_LEFT_PAREN) {
            if (hasPrevious && !OpensOperand(previous))
                return int(i);
            if (hasNext &&
                !(next == TOKEN_IF || next == TOKEN_LEFT_PAREN || IsUnaryToken(next) || IsOperandToken(next)))
                return int(i);
            afterOperator = false;
        } else if (code == TOKEN_RIGHT_PAREN) {
            if (hasNext && !ClosesOperand(next))
                return int(i);
            if (hasPrevious &&
                !(previous == TOKEN_RIGHT_PAREN || IsOperandToken(previous) || previous == TOKEN_ENDIF))
                return int(i);
            afterOperator = false;
        } else if (IsUnaryToken(code)) {
            if (afterOperator || !hasNext)
                return int(i);
            afterOperator = true;
        } else if (IsBinaryToken(code) || code == TOKEN_STORE) {
            // A binary operator or store needs both neighbours and cannot come right before THEN,
            // ELSE or ENDIF; "A + THEN" fails at "+". A unary operator needs only what follows.
            if (afterOperator || !hasPrevious || !hasNext || IsClauseKeyword(next))
                return int(i);
            afterOperator = true;
        } else if (IsOperandToken(code)) {
            if (hasPrevious && !OpensOperand(previous))
                return int(i);
            if (hasNext && !ClosesOperand(next))
                return int(i);
            afterOperator = false;
        } else {
            // IF, THEN, ELSE and ENDIF reset the state; their neighbours are checked from the
            // other side.
            afterOperator = false;
        }
    }
    return -1;
}

}  // namespace

int CheckSyntax(const OpratOprandList& nodes, std::uint32_t writeTagIndex, std::optional<int> existingNameLength)
{
    int open = 0;
    int close = 0;
    for (const COpratOprand& node : nodes) {
        open += node.tokenCode == TOKEN_LEFT_PAREN;
        close += node.tokenCode == TOKEN_RIGHT_PAREN;
        // The running count catches a ")" before its "(". For example, ") A (" balances at the end
        // but fails here.
        if (close > open)
            return SYNTAX_UNBALANCED_PARENTHESES;
    }
    if (open != close)
        return SYNTAX_UNBALANCED_PARENTHESES;

    int ifs = 0, thens = 0, elses = 0, endifs = 0;
    for (const COpratOprand& node : nodes) {
        ifs += node.tokenCode == TOKEN_IF;
        thens += node.tokenCode == TOKEN_THEN;
        elses += node.tokenCode == TOKEN_ELSE;
        endifs += node.tokenCode == TOKEN_ENDIF;
        // THEN is paired with IF, and ENDIF with ELSE, by count only. "IF A THEN B ELSE C ENDIF"
        // counts 1, 1, 1, 1.
        if (thens > ifs || endifs > elses)
            return SYNTAX_UNBALANCED_IF;
    }
    if (ifs != thens || elses != endifs)
        return SYNTAX_UNBALANCED_IF;

    if (FirstOrderFault(nodes) >= 0)
        return SYNTAX_ERROR;

    ExpressionWords postfix;
    // A clause without its ELSE part balances the counts yet has no compiled form.
    if (!ToPostfix(ToWords(WithStore(nodes, writeTagIndex)), postfix))
        return SYNTAX_ERROR;
    // PostfixToBytes fails when the bytes pass kMaxCompiledExpressionBytes or a token's words are
    // cut short; both are reported as too long.
    const std::optional<QByteArray> compiled = PostfixToBytes(postfix);
    if (!compiled)
        return SYNTAX_TOO_LONG;
    // The compiled size plus existingNameLength plus 6 when a length is given, or plus 5 when not,
    // must stay within kMaxExpressionEntryBytes.
    const int entry = existingNameLength ? int(compiled->size()) + *existingNameLength + 6 : int(compiled->size()) + 5;
    return entry > kMaxExpressionEntryBytes ? SYNTAX_TOO_LONG : SYNTAX_OK;
}

// Runs the same checks as CheckSyntax in the same order, but returns the node to point at. That is
// the unmatched ")", else the last unclosed "("; then a THEN with no open IF, an ENDIF with no
// open ELSE, the last unclosed IF or ELSE; and finally the first node out of order. It runs no
// trial compile, so faults found only that way give -1.
int SyntaxFaultNode(const OpratOprandList& nodes)
{
    std::vector<int> openParens;
    for (int i = 0; i < int(nodes.size()); ++i) {
        if (nodes[std::size_t(i)].tokenCode == TOKEN_LEFT_PAREN)
            openParens.push_back(i);
        else if (nodes[std::size_t(i)].tokenCode == TOKEN_RIGHT_PAREN) {
            if (openParens.empty())
                return i;
            openParens.pop_back();
        }
    }
    if (!openParens.empty())
        return openParens.back();
    std::vector<int> openIfs;
    std::vector<int> openElses;
    for (int i = 0; i < int(nodes.size()); ++i) {
        const std::uint32_t code = nodes[std::size_t(i)].tokenCode;
        if (code == TOKEN_IF)
            openIfs.push_back(i);
        else if (code == TOKEN_THEN && openIfs.empty())
            return i;
        else if (code == TOKEN_THEN)
            openIfs.pop_back();
        else if (code == TOKEN_ELSE)
            openElses.push_back(i);
        else if (code == TOKEN_ENDIF && openElses.empty())
            return i;
        else if (code == TOKEN_ENDIF)
            openElses.pop_back();
    }
    if (!openIfs.empty())
        return openIfs.back();
    if (!openElses.empty())
        return openElses.back();
    return FirstOrderFault(nodes);
}

bool UsesAccumulator(const OpratOprandList& nodes)
{
    for (const COpratOprand& node : nodes)
        if (node.tokenCode == TOKEN_ACCUMULATOR)
            return true;
    return false;
}

namespace {

bool ReachesWriteTag(const OpratOprandList& nodes, std::uint32_t writeTagIndex, const CTagDatabase& database,
                     QSet<std::uint32_t>& visited)
{
    // A depth-first walk through the operands of the expression tags.
    for (const COpratOprand& node : nodes) {
        if (node.tokenCode != TOKEN_TAG)
            continue;
        // A direct reference to the write tag counts before any lookup.
        if (node.value == writeTagIndex)
            return true;
        const CTagList* tag = database.FindTagByIndex(node.value);
        // Unknown tags, tags that are not expressions, and tags already walked are leaves. The
        // visited set expands each expression tag only once, so a loop that avoids the write tag
        // still ends.
        if (tag == nullptr || tag->tagType != TAG_TYPE_EXPRESSION || visited.contains(node.value))
            continue;
        visited.insert(node.value);
        OpratOprandList inner;
        // Stored words that fail to decode are treated as a leaf.
        if (FromWords(tag->operandWords, inner) && ReachesWriteTag(inner, writeTagIndex, database, visited))
            return true;
    }
    return false;
}

}  // namespace

bool IsRecursive(const OpratOprandList& nodes, std::uint32_t writeTagIndex, const CTagDatabase& database)
{
    QSet<std::uint32_t> visited;
    return ReachesWriteTag(nodes, writeTagIndex, database, visited);
}

ExpressionWords ToWords(const OpratOprandList& nodes)
{
    ExpressionWords words;
    for (const COpratOprand& node : nodes) {
        // Each node becomes its code plus 0, 1 or 2 value words, low half first. The value
        // 0x00012345 with two extra words gives code, 0x2345, 0x0001.
        words.push_back(std::uint16_t(node.tokenCode));
        const int extra = ExtraWords(node.tokenCode);
        if (extra >= 1)
            words.push_back(std::uint16_t(node.value));
        if (extra == 2)
            words.push_back(std::uint16_t(node.value >> 16));
    }
    // A single END closes the list, and ToPostfix requires it at the top level.
    words.push_back(TOKEN_END);
    return words;
}

bool FromWords(std::span<const std::uint16_t> words, OpratOprandList& nodes)
{
    nodes.clear();
    std::size_t pos = 0;
    // Reading stops at END or at the end of the span; a missing END is not an error.
    while (pos < words.size() && words[pos] != TOKEN_END) {
        const std::uint16_t code = words[pos++];
        if (code > kHighestTokenCode)
            return false;
        const int extra = ExtraWords(code);
        // A token whose value words run past the end fails the whole read, and nodes is left with
        // what came before it.
        if (pos + std::size_t(extra) > words.size())
            return false;
        std::uint32_t value = 0;
        if (extra >= 1)
            value = words[pos];
        if (extra == 2)
            value |= std::uint32_t(words[pos + 1]) << 16;
        pos += std::size_t(extra);
        if (IsConstantToken(code)) {
            nodes.push_back(MakeConstant(code, value));
        } else {
            COpratOprand node;
            node.tokenCode = code;
            node.value = value;
            nodes.push_back(node);
        }
    }
    return true;
}

namespace {

// Converts one segment up to and including its end code, which is returned.
std::optional<std::uint16_t> ConvertSegment(std::span<const std::uint16_t> in, std::size_t& pos,
                                            ExpressionWords& out, int depth)
{
    // A shunting-yard pass over one segment, ending at its end code.
    std::vector<std::uint16_t> stack;
    while (pos < in.size()) {
        const std::uint16_t code = in[pos++];
        if (code > kHighestTokenCode)
            return std::nullopt;
        if (IsOperandToken(code)) {
            const std::size_t extra = std::size_t(ExtraWords(code));
            if (pos + extra > in.size())
                return std::nullopt;
            // Operands go straight out with their value words.
            out.push_back(code);
            out.insert(out.end(), in.begin() + std::ptrdiff_t(pos), in.begin() + std::ptrdiff_t(pos + extra));
            pos += extra;
        } else if (code == TOKEN_LEFT_PAREN) {
            stack.push_back(code);
        } else if (code == TOKEN_RIGHT_PAREN) {
            while (!stack.empty() && stack.back() != TOKEN_LEFT_PAREN) {
                out.push_back(stack.back());
                stack.pop_back();
            }
            if (stack.empty())
                return std::nullopt;
            stack.pop_back();
            // The ")" itself is written out, so the postfix keeps the parentheses as markers.
            // RebuildSegment restores them from these.
            out.push_back(code);
        } else if (IsUnaryToken(code) || code == TOKEN_STORE || IsBinaryToken(code)) {
            const int precedence = TokenPrecedence(code);
            // Binary operators are left-associative and also pop operators of equal precedence, so
            // "A - B - C" gives "A B - C -". Unary operators and STORE pop only higher precedence.
            const bool rightAssociative = !IsBinaryToken(code);
            while (!stack.empty() && stack.back() != TOKEN_LEFT_PAREN &&
                   (TokenPrecedence(stack.back()) > precedence ||
                    (!rightAssociative && TokenPrecedence(stack.back()) == precedence))) {
                out.push_back(stack.back());
                stack.pop_back();
            }
            stack.push_back(code);
        } else if (code == TOKEN_IF) {
            if (depth >= kMaxIfNesting)
                return std::nullopt;
            // IF and three offset slots are reserved. The three nested segments must end with
            // THEN, ELSE and ENDIF in that order, and each slot gets the distance from the IF word
            // to the end of out. For "IF <1> THEN <2> ELSE <3> ENDIF" with one value word per tag,
            // the offsets are 7, 10 and 13.
            const std::size_t start = out.size();
            out.insert(out.end(), {TOKEN_IF, 0, 0, 0});
            for (int part = 0; part < 3; ++part) {
                const std::optional<std::uint16_t> end = ConvertSegment(in, pos, out, depth + 1);
                if (end != std::uint16_t(TOKEN_THEN + part))
                    return std::nullopt;
                const std::size_t offset = out.size() - start;
                if (offset > 0xFFFF)
                    return std::nullopt;
                out[start + 1 + std::size_t(part)] = std::uint16_t(offset);
            }
        } else {  // an end code: 0, THEN, ELSE or ENDIF
            // At an end code the remaining operators are flushed. A "(" still open means an
            // unclosed parenthesis.
            while (!stack.empty()) {
                if (stack.back() == TOKEN_LEFT_PAREN)
                    return std::nullopt;
                out.push_back(stack.back());
                stack.pop_back();
            }
            out.push_back(code);
            // The caller checks which end code closed the segment, so END inside an IF clause
            // fails there.
            return code;
        }
    }
    // Running out without any end code fails.
    return std::nullopt;
}

}  // namespace

bool ToPostfix(std::span<const std::uint16_t> infix, ExpressionWords& postfix)
{
    postfix.clear();
    std::size_t pos = 0;
    const std::optional<std::uint16_t> end = ConvertSegment(infix, pos, postfix, 0);
    if (end != std::uint16_t(TOKEN_END)) {
        // On failure the output is cleared, so no partial postfix is kept.
        postfix.clear();
        return false;
    }
    return true;
}

namespace {

// Rebuilds one postfix segment into infix words; returns its end code.
std::optional<std::uint16_t> RebuildSegment(std::span<const std::uint16_t> in, std::size_t& pos,
                                            ExpressionWords& result, int depth)
{
    // Each stack entry is a run of infix words built so far.
    std::vector<ExpressionWords> stack;
    while (pos < in.size()) {
        const std::uint16_t code = in[pos++];
        if (code > kHighestTokenCode)
            return std::nullopt;
        if (IsOperandToken(code)) {
            const std::size_t extra = std::size_t(ExtraWords(code));
            if (pos + extra > in.size())
                return std::nullopt;
            ExpressionWords operand{code};
            operand.insert(operand.end(), in.begin() + std::ptrdiff_t(pos), in.begin() + std::ptrdiff_t(pos + extra));
            pos += extra;
            stack.push_back(std::move(operand));
        } else if (code == TOKEN_RIGHT_PAREN) {
            if (stack.empty())
                return std::nullopt;
            // The ")" marker wraps the top run in parentheses again.
            stack.back().insert(stack.back().begin(), TOKEN_LEFT_PAREN);
            stack.back().push_back(TOKEN_RIGHT_PAREN);
        } else if (IsUnaryToken(code)) {
            if (stack.empty())
                return std::nullopt;
            stack.back().insert(stack.back().begin(), code);
        } else if (IsBinaryToken(code) || code == TOKEN_STORE) {
            if (stack.size() < 2)
                return std::nullopt;
            ExpressionWords right = std::move(stack.back());
            stack.pop_back();
            // The two top runs are joined with the operator between them.
            stack.back().push_back(code);
            stack.back().insert(stack.back().end(), right.begin(), right.end());
        } else if (code == TOKEN_IF) {
            // The offsets only help the marquee skip parts; the end codes say the same.
            if (depth >= kMaxIfNesting || pos + 3 > in.size())
                return std::nullopt;
            pos += 3;
            ExpressionWords clause{TOKEN_IF};
            for (int part = 0; part < 3; ++part) {
                ExpressionWords inner;
                if (RebuildSegment(in, pos, inner, depth + 1) != std::uint16_t(TOKEN_THEN + part))
                    return std::nullopt;
                // Each part brings its own end code, so the clause comes out as IF cond THEN a
                // ELSE b ENDIF.
                clause.insert(clause.end(), inner.begin(), inner.end());
            }
            stack.push_back(std::move(clause));
        } else if (code == TOKEN_LEFT_PAREN) {
            // ConvertSegment never writes "(" into postfix, so one found here fails.
            return std::nullopt;
        } else {
            // Exactly one run must remain; "A B END" leaves two and fails.
            if (stack.size() != 1)
                return std::nullopt;
            result = std::move(stack.back());
            result.push_back(code);
            return code;
        }
    }
    return std::nullopt;
}

}  // namespace

bool PostfixToInfix(std::span<const std::uint16_t> postfix, ExpressionWords& infix)
{
    infix.clear();
    std::size_t pos = 0;
    // On failure the output is cleared, as in ToPostfix.
    if (RebuildSegment(postfix, pos, infix, 0) != std::uint16_t(TOKEN_END)) {
        infix.clear();
        return false;
    }
    return true;
}

std::optional<QByteArray> PostfixToBytes(std::span<const std::uint16_t> postfix)
{
    QByteArray bytes;
    // Every word is written high byte first.
    auto put = [&bytes](std::uint16_t word) {
        bytes.append(char(word >> 8));
        bytes.append(char(word & 0xFF));
    };
    std::size_t pos = 0;
    while (pos < postfix.size()) {
        const std::uint16_t code = postfix[pos++];
        put(code);
        // IF is followed by its three offset words.
        const int extra = code == TOKEN_IF ? 3 : ExtraWords(code);
        // A token whose words are cut short fails.
        if (pos + std::size_t(extra) > postfix.size())
            return std::nullopt;
        if (extra == 2) {  // the whole 32-bit value reads most significant first
            // The two value words are swapped so that the 32-bit value reads high first. The words
            // code, 0x2345, 0x0001 become the code's two bytes followed by 00 01 23 45.
            put(postfix[pos + 1]);
            put(postfix[pos]);
        } else {
            for (int i = 0; i < extra; ++i)
                put(postfix[pos + std::size_t(i)]);
        }
        pos += std::size_t(extra);
        // The size is checked after each token against kMaxCompiledExpressionBytes.
        if (bytes.size() > kMaxCompiledExpressionBytes)
            return std::nullopt;
    }
    return bytes;
}

std::optional<QByteArray> CompileNodes(const OpratOprandList& nodes, std::uint32_t writeTagIndex)
{
    ExpressionWords postfix;
    // The same path as CheckSyntax's trial compile, without the count and order checks.
    if (!ToPostfix(ToWords(WithStore(nodes, writeTagIndex)), postfix))
        return std::nullopt;
    return PostfixToBytes(postfix);
}

bool Compile(CTagList& tag)
{
    OpratOprandList nodes;
    const ExpressionWords stored(tag.operandWords.begin(), tag.operandWords.end());
    if (!FromWords(stored, nodes))
        return false;
    // With noWriteTag set, the index becomes 0, so no store is put in front.
    const std::uint32_t writeTag = tag.noWriteTag ? 0 : tag.writeTagIndex;
    std::optional<QByteArray> compiled = CompileNodes(nodes, writeTag);
    // On any failure, tag.compiledExpression is left as it was.
    if (!compiled)
        return false;
    tag.compiledExpression = std::move(*compiled);
    return true;
}
