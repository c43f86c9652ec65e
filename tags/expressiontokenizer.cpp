/*
 * Turns the expression dialog's text into operator and operand nodes, and nodes back into text.
 * ParseExpressionLine splits a typed line into runs of plain text, tag names and keywords.
 * TokenizeRunsAt walks those runs in order: plain text becomes constants and operators, tag names
 * are looked up in the database, and keyword runs become keyword codes. For each node it records
 * the characters of the joined run text that the node came from. CheckExpressionDialogAt tokenizes
 * first, then applies the compiler's count, syntax, write-tag, accumulator and recursion checks,
 * and stops at the first failure with its message and span. RenderExpression goes the other way,
 * producing runs separated by spaces.
 */
#include "tags/expressiontokenizer.h"

#include <array>

#include "base/showmessage.h"
#include "tags/expressioncompiler.h"
#include "tags/tagdatabase.h"

namespace {

// TokenizePlain scans kOperators in array order and takes the first entry whose text starts at the
// current position.
struct OperatorText {
    const char* text;
    std::uint32_t code;
};

// Two-character operators first, so that the longest one wins.
constexpr std::array<OperatorText, 23> kOperators = {{
    {"<=", TOKEN_LESS_EQUAL},  {"<<", TOKEN_SHIFT_LEFT},   {"<>", TOKEN_NOT_EQUAL},  {">=", TOKEN_GREATER_EQUAL},
    {">>", TOKEN_SHIFT_RIGHT}, {"&&", TOKEN_LOGICAL_AND},  {"||", TOKEN_LOGICAL_OR}, {"<", TOKEN_LESS},
    {">", TOKEN_GREATER},      {"=", TOKEN_EQUAL},         {"&", TOKEN_BITWISE_AND}, {"|", TOKEN_BITWISE_OR},
    {"^", TOKEN_BITWISE_XOR},  {"~", TOKEN_BITWISE_NOT},   {"!", TOKEN_LOGICAL_NOT}, {"%", TOKEN_MODULUS},
    {"*", TOKEN_MULTIPLY},     {"/", TOKEN_DIVIDE},        {"(", TOKEN_LEFT_PAREN},  {")", TOKEN_RIGHT_PAREN},
    {"?", TOKEN_ACCUMULATOR},  {"-", TOKEN_SUBTRACT},      {"+", TOKEN_ADD},
}};

// Only space, CR and LF separate tokens; a tab in plain text is refused as an illegal token (E01).
bool IsSeparator(QChar c) { return c == u' ' || c == u'\r' || c == u'\n'; }

// These are exactly the characters of the kOperators texts; ParseExpressionLine treats them as
// word boundaries.
bool IsOperatorChar(QChar c) { return QStringView(u"<>=&|^~!%*/()?-+").contains(c); }

// Hex letters and '.' are included, so "3abc" is collected as one number text and then refused by
// ParseDigits in base 10 (E02).
bool IsNumberChar(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f') || c == u'.';
}

// Compares the word with TokenText of every code from TOKEN_IF to TOKEN_ENDIF, ignoring case, so
// "endif" matches.
std::optional<std::uint32_t> KeywordCode(const QString& word)
{
    for (std::uint32_t code = TOKEN_IF; code <= TOKEN_ENDIF; ++code)
        if (word.compare(TokenText(code), Qt::CaseInsensitive) == 0)
            return code;
    return std::nullopt;
}

// Parses digits of base into value; false when one is not a digit of base or
// the value passes 32 bits.
bool ParseDigits(QStringView digits, int base, std::uint32_t& value)
{
    // A lone "$" or "#" has no digits and is refused.
    if (digits.isEmpty())
        return false;
    std::uint64_t result = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        // 99 marks a non-digit, which fails for any base up to 16.
        const int digit = (u >= u'0' && u <= u'9')   ? u - u'0'
                          : (u >= u'A' && u <= u'F') ? u - u'A' + 10
                          : (u >= u'a' && u <= u'f') ? u - u'a' + 10
                                                     : 99;
        if (digit < 0 || digit >= base)
            return false;
        result = result * std::uint64_t(base) + std::uint64_t(digit);
        // Checked after every digit in 64 bits, so "4294967296" fails at its last digit rather
        // than wrapping.
        if (result > 0xFFFFFFFFull)
            return false;
    }
    value = std::uint32_t(result);
    return true;
}

// A number text to its constant node; nullopt when the value is not valid.
std::optional<COpratOprand> NumberNode(const QString& text)
{
    std::uint32_t value = 0;
    std::uint32_t code = TOKEN_END;
    if (text.startsWith(u'$')) {
        const QStringView digits = QStringView(text).mid(1);
        // Hex width follows the digit count, not the value: "$00FF" gives TOKEN_HEX_16,
        // "$000000FF" gives TOKEN_HEX_32.
        if (digits.size() > 8 || !ParseDigits(digits, 16, value))
            return std::nullopt;
        code = digits.size() <= 4 ? TOKEN_HEX_16 : TOKEN_HEX_32;
    } else if (text.startsWith(u'#')) {
        if (!ParseDigits(QStringView(text).mid(1), 8, value))
            return std::nullopt;
        // Octal width follows the value: "#177777" (0xFFFF) gives TOKEN_OCTAL_16, "#200000" gives
        // TOKEN_OCTAL_32. Overflow is caught by ParseDigits.
        code = value <= 0xFFFF ? TOKEN_OCTAL_16 : TOKEN_OCTAL_32;
    } else if (text.contains(u'.')) {
        if (CValueTypeUtilities(FLOATING_PT_32).TextToValue(text, value) != PARSE_VALID)
            return std::nullopt;
        code = TOKEN_FLOAT;
    } else {
        if (!ParseDigits(text, 10, value))
            return std::nullopt;
        // The smallest type that fits is chosen: 40000 gives UNSIGNED_16, 70000 gives SIGNED_32,
        // 3000000000 gives UNSIGNED_32. A minus sign is never part of the number text.
        code = value <= 32767 ? TOKEN_SIGNED_16
             : value <= 65535 ? TOKEN_UNSIGNED_16
             : value <= 2147483647u ? TOKEN_SIGNED_32
                                    : TOKEN_UNSIGNED_32;
    }
    COpratOprand node = MakeConstant(code, value);
    // RenderExpression shows constants by this text, so "$00FF" comes back as it was typed.
    node.constantText = text;
    return node;
}

// base is where text starts in the whole expression; spans get one entry per
// node and fault the characters of a refused token.
bool TokenizePlain(const QString& text, qsizetype base, OpratOprandList& nodes, std::vector<ExpressionSpan>& spans,
                   QString& error, ExpressionSpan& fault)
{
    const qsizetype size = text.size();
    qsizetype pos = 0;
    while (pos < size) {
        const QChar c = text[pos];
        if (IsSeparator(c)) {
            ++pos;
            continue;
        }
        // A number starts with a digit, '$' or '#' and extends over every following IsNumberChar
        // character.
        if (c.isDigit() || c == u'$' || c == u'#') {
            qsizetype end = pos + 1;
            while (end < size && IsNumberChar(text[end]))
                ++end;
            const QString number = text.mid(pos, end - pos);
            const std::optional<COpratOprand> node = NumberNode(number);
            if (!node) {
                error = MessageText(IDS_ERR_E02_VALUE_EXCEEDS_MAX, number);
                // The fault covers the whole refused number text.
                fault = {base + pos, end - pos};
                return false;
            }
            nodes.push_back(*node);
            spans.push_back({base + pos, end - pos});
            pos = end;
            continue;
        }
        bool matched = false;
        for (const OperatorText& op : kOperators) {
            const QLatin1StringView opText(op.text);
            if (!QStringView(text).mid(pos).startsWith(opText))
                continue;
            COpratOprand node;
            node.tokenCode = op.code;
            // Only a '-' or '+' at the very start of the nodes (earlier runs included) or right
            // after '(' becomes unary. After another operator, as in "*-3", it stays
            // TOKEN_SUBTRACT.
            const bool unaryPlace = nodes.empty() || nodes.back().tokenCode == TOKEN_LEFT_PAREN;
            if (unaryPlace && op.code == TOKEN_SUBTRACT)
                node.tokenCode = TOKEN_NEGATIVE;
            else if (unaryPlace && op.code == TOKEN_ADD)
                node.tokenCode = TOKEN_POSITIVE;
            nodes.push_back(node);
            spans.push_back({base + pos, opText.size()});
            pos += opText.size();
            matched = true;
            break;
        }
        // No operator matched here, for example a letter in a plain run. The fault is that single
        // character.
        if (!matched) {
            error = MessageText(IDS_ERR_E01_ILLEGAL_TOKEN, QString(c));
            fault = {base + pos, 1};
            return false;
        }
    }
    return true;
}

// Drops CR and LF so that names and emptiness are judged without the edit control's line breaks.
QString WithoutLineBreaks(QString text) { return text.remove(u'\r').remove(u'\n'); }

}  // namespace

bool TokenizeRunsAt(std::span<const ExpressionRun> runs, const CTagDatabase& database, OpratOprandList& nodes,
                    std::vector<ExpressionSpan>& spans, QString& error, ExpressionSpan& fault)
{
    nodes.clear();
    spans.clear();
    error.clear();
    fault = {};
    bool ok = true;
    // base is the offset of the current run in the joined text, so spans and faults index
    // RunsText(runs).
    qsizetype base = 0;
    for (const ExpressionRun& run : runs) {
        if (run.kind == ExpressionRunKind::Plain) {
            ok = TokenizePlain(run.text, base, nodes, spans, error, fault);
        } else if (run.kind == ExpressionRunKind::TagName) {
            // A tag-name run that is blank after removing line breaks and trimming adds no node.
            const QString name = WithoutLineBreaks(run.text).trimmed();
            if (!name.isEmpty()) {
                // The span starts at the first occurrence of the name's first character in the raw
                // run. For the run " Speed" this gives start base+1, length 5.
                const ExpressionSpan span{base + qsizetype(run.text.indexOf(name.front())), name.size()};
                const CTagList* tag = database.FindTagByName(name);
                if (tag == nullptr) {
                    error = MessageText(IDS_ERR_E09_TAG_NAME_NOT_FOUND, name);
                    fault = span;
                    ok = false;
                } else {
                    COpratOprand node;
                    node.tokenCode = TOKEN_TAG;
                    // The node carries the tag's database index as its value, with the name kept
                    // for rendering.
                    node.value = tag->index;
                    node.tagName = tag->name;
                    nodes.push_back(node);
                    spans.push_back(span);
                }
            }
        } else {
            // A keyword run is split at separators, and every word must be IF, THEN, ELSE or ENDIF
            // in any case. Otherwise E01 is returned with that word's span.
            qsizetype at = 0;
            while (ok && at < run.text.size()) {
                while (at < run.text.size() && IsSeparator(run.text[at]))
                    ++at;
                qsizetype end = at;
                while (end < run.text.size() && !IsSeparator(run.text[end]))
                    ++end;
                if (end == at)
                    break;
                const QString word = run.text.mid(at, end - at);
                const std::optional<std::uint32_t> code = KeywordCode(word);
                if (!code) {
                    error = MessageText(IDS_ERR_E01_ILLEGAL_TOKEN, word);
                    fault = {base + at, end - at};
                    ok = false;
                    break;
                }
                COpratOprand node;
                node.tokenCode = *code;
                nodes.push_back(node);
                spans.push_back({base + at, end - at});
                at = end;
            }
        }
        if (!ok) {
            // Any failure leaves no partial nodes or spans; error and fault stay set for the
            // caller.
            nodes.clear();
            spans.clear();
            return false;
        }
        // Advances by the raw run length, line breaks included, to stay aligned with RunsText.
        base += run.text.size();
    }
    return true;
}

// The spans and the fault are computed and discarded.
bool TokenizeRuns(std::span<const ExpressionRun> runs, const CTagDatabase& database, OpratOprandList& nodes,
                  QString& error)
{
    std::vector<ExpressionSpan> spans;
    ExpressionSpan fault;
    return TokenizeRunsAt(runs, database, nodes, spans, error, fault);
}

bool Tokenize(std::span<const ExpressionRun> runs, const CTagDatabase& database, OpratOprandList& nodes)
{
    QString error;
    if (TokenizeRuns(runs, database, nodes, error))
        return true;
    // Shows the error as an error message box with an OK button.
    ShowMessageText(error, MessageBoxType::Ok | MessageBoxType::IconError);
    return false;
}

namespace {

void AppendRun(ExpressionRuns& runs, ExpressionRunKind kind, const QString& text)
{
    // Only plain text merges into a preceding plain run; tag names and keywords always start their
    // own run, so adjacent names stay distinct.
    if (kind == ExpressionRunKind::Plain && !runs.empty() && runs.back().kind == ExpressionRunKind::Plain)
        runs.back().text += text;
    else
        runs.push_back({kind, text});
}

}  // namespace

ExpressionRuns RenderExpression(const OpratOprandList& nodes)
{
    ExpressionRuns runs;
    for (const COpratOprand& node : nodes) {
        // A single space precedes every node but the first; it merges into the neighbouring plain
        // run.
        if (!runs.empty())
            AppendRun(runs, ExpressionRunKind::Plain, QStringLiteral(" "));
        if (node.tokenCode == TOKEN_TAG)
            AppendRun(runs, ExpressionRunKind::TagName, node.tagName);
        else if (node.tokenCode >= TOKEN_IF && node.tokenCode <= TOKEN_ENDIF)
            AppendRun(runs, ExpressionRunKind::Keyword, TokenText(node.tokenCode));
        else if (IsConstantToken(node.tokenCode))
            AppendRun(runs, ExpressionRunKind::Plain, node.constantText);
        else
            AppendRun(runs, ExpressionRunKind::Plain, TokenText(node.tokenCode));
    }
    return runs;
}

QString RunsText(std::span<const ExpressionRun> runs)
{
    QString text;
    for (const ExpressionRun& run : runs)
        text += run.text;
    return text;
}

ExpressionRuns ParseExpressionLine(const QString& line, const CTagDatabase& database)
{
    ExpressionRuns runs;
    const qsizetype size = line.size();
    // A word may end before a separator or operator character.
    auto boundary = [&line](qsizetype at) { return IsSeparator(line[at]) || IsOperatorChar(line[at]); };
    qsizetype pos = 0;
    while (pos < size) {
        const QChar c = line[pos];
        if (c == u'[') {
            const qsizetype close = line.indexOf(u']', pos + 1);
            // The text between the brackets becomes a tag name as written, without lookup. An
            // unclosed '[' falls through and ends up as a plain character.
            if (close > pos) {
                runs.push_back({ExpressionRunKind::TagName, line.mid(pos + 1, close - pos - 1)});
                pos = close + 1;
                continue;
            }
        }
        // A word starts only at the line start or right after a separator, an operator character
        // or ']'. So the 'a' in "3abc" stays plain and joins the number.
        const bool atStart = pos == 0 || boundary(pos - 1) || line[pos - 1] == u']';
        const bool wordStart = !IsSeparator(c) && !IsOperatorChar(c) && !c.isDigit() && c != u'$' && c != u'#' &&
                               c != u'[';
        if (atStart && wordStart) {
            qsizetype wordEnd = pos;
            while (wordEnd < size && !boundary(wordEnd))
                ++wordEnd;
            const QString word = line.mid(pos, wordEnd - pos);
            // Keywords win over tag names, and the run stores TokenText, normalising the case.
            if (const std::optional<std::uint32_t> code = KeywordCode(word)) {
                runs.push_back({ExpressionRunKind::Keyword, TokenText(*code)});
                pos = wordEnd;
                continue;
            }
            qsizetype length = std::min<qsizetype>(kMaxTagNameLength, size - pos);
            for (; length > 0; --length) {
                const qsizetype end = pos + length;
                // A candidate must end at the line end, before a boundary character, or with a
                // boundary character as its last character.
                if (end < size && !boundary(end) && !boundary(end - 1))
                    continue;
                const QString candidate = line.mid(pos, length);
                if (candidate.trimmed() == candidate && database.FindTagByName(candidate) != nullptr)
                    break;
            }
            if (length > 0) {
                runs.push_back({ExpressionRunKind::TagName, line.mid(pos, length)});
                pos += length;
            } else if (c.isLetter() || c == u'_') {
                runs.push_back({ExpressionRunKind::TagName, word});
                pos = wordEnd;
            } else {
                AppendRun(runs, ExpressionRunKind::Plain, QString(c));
                ++pos;
            }
            continue;
        }
        // Everything else is added one character at a time to plain text.
        AppendRun(runs, ExpressionRunKind::Plain, QString(c));
        ++pos;
    }
    return runs;
}

QString CheckExpressionDialog(const ExpressionDialogInput& input, const CTagDatabase& database,
                              OpratOprandList& nodes)
{
    ExpressionSpan fault;
    // The fault span is computed and discarded.
    return CheckExpressionDialogAt(input, database, nodes, fault);
}

QString CheckExpressionDialogAt(const ExpressionDialogInput& input, const CTagDatabase& database,
                                OpratOprandList& nodes, ExpressionSpan& fault)
{
    nodes.clear();
    fault = {};
    // The length of the whole text, used as the fault when a check has no single node to point at.
    const qsizetype whole = RunsText(input.runs).size();
    if (WithoutLineBreaks(RunsText(input.runs)).trimmed().isEmpty())
        return MessageText(IDS_EXPRESSION_EMPTY);
    QString error;
    std::vector<ExpressionSpan> spans;
    if (!TokenizeRunsAt(input.runs, database, nodes, spans, error, fault))
        return error;
    // Maps a node index to its span; -1 or any index out of range faults the whole text.
    const auto atNode = [&spans, &fault, whole](int node) {
        fault = node >= 0 && node < int(spans.size()) ? spans[std::size_t(node)] : ExpressionSpan{0, whole};
    };
    int operators = 0;
    int operands = 0;
    // False means a code above 40 was found.
    if (!CountTokens(nodes, operators, operands))
        return MessageText(IDS_ERR_E03_UNKNOWN_TOKEN);
    if (operators > kMaxExpressionOperators)
        return MessageText(IDS_MAX_OPERATORS, kMaxExpressionOperators);
    if (operands > kMaxExpressionOperands)
        return MessageText(IDS_MAX_OPERANDS, kMaxExpressionOperands);
    // With noWriteTag set, the syntax, accumulator and recursion checks run as if no write tag
    // existed, whatever index was chosen.
    const std::uint32_t writeTag = input.noWriteTag ? 0 : input.writeTagIndex;
    // Syntax is checked before the write-tag choice, so a syntax error is reported first. The
    // default branch covers SYNTAX_ERROR and any other result.
    switch (CheckSyntax(nodes, writeTag, input.existingNameLength)) {
    case SYNTAX_OK: break;
    case SYNTAX_UNBALANCED_PARENTHESES: atNode(SyntaxFaultNode(nodes)); return MessageText(IDS_UNBALANCED_PARENTHESES);
    case SYNTAX_UNBALANCED_IF: atNode(SyntaxFaultNode(nodes)); return MessageText(IDS_UNBALANCED_IF_CLAUSE);
    case SYNTAX_TOO_LONG: atNode(-1); return MessageText(IDS_EXPRESSION_TOO_LONG);
    default: atNode(SyntaxFaultNode(nodes)); return MessageText(IDS_EXPRESSION_SYNTAX_INCORRECT);
    }
    // The fault stays empty from the start of the check, since a missing choice has no place in
    // the text.
    if (!input.noWriteTag && input.writeTagIndex == 0)
        return MessageText(IDS_SELECT_WRITE_TAG);
    // The accumulator needs a write tag; the fault is the first '?' node.
    if (writeTag == 0 && UsesAccumulator(nodes)) {
        for (int node = 0; node < int(nodes.size()); ++node)
            if (nodes[std::size_t(node)].tokenCode == TOKEN_ACCUMULATOR)
                return atNode(node), MessageText(IDS_SELECT_WRITE_TAG_FOR_ACCUMULATOR);
    }
    if (writeTag != 0 && IsRecursive(nodes, writeTag, database)) {
        int culprit = -1;
        // Each tag node is tested alone to find the first one that leads back to the write tag.
        // When none does alone, culprit stays -1 and the whole text is faulted.
        for (int node = 0; node < int(nodes.size()) && culprit < 0; ++node)
            if (nodes[std::size_t(node)].tokenCode == TOKEN_TAG &&
                IsRecursive(OpratOprandList{nodes[std::size_t(node)]}, writeTag, database))
                culprit = node;
        atNode(culprit);
        return MessageText(IDS_EXPRESSION_RECURSIVE);
    }
    return QString();
}
