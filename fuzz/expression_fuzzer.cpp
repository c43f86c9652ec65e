// Feeds arbitrary word lists to the word and postfix converters and arbitrary
// runs of text to the tokenizer, checker and compiler. Besides memory errors it
// traps when a compiled form passes 600 bytes or a checked expression does not
// come back from its postfix form word for word.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzzapplication.h"
#include "tags/expressioncompiler.h"
#include "tags/expressiontokenizer.h"
#include "tags/tagdatabase.h"

namespace {

// Builds four internal tags with indexes 1 to 4, two of them with a space or a hyphen in the name,
// then the expression tag E, so that tag-name runs can hit every one.
CTagDatabase MakeDatabase()
{
    CTagDatabase database;
    const char* names[] = {"A", "B", "Line Speed", "A-B"};
    std::uint32_t index = 1;
    for (const char* name : names) {
        CTagList tag;
        tag.index = index++;
        tag.name = QString::fromLatin1(name);
        tag.tagType = TAG_TYPE_INTERNAL;
        database.Append(tag);
    }
    CTagList expression;
    // After the loop index is 5, so E follows the four plain tags.
    expression.index = index;
    expression.name = QStringLiteral("E");
    expression.tagType = TAG_TYPE_EXPRESSION;
    expression.operandWords = {26, 1, 10, 26, 5, 0};  // refers to itself
    database.Append(expression);
    return database;
}

// Joins each byte pair low byte first, so 0x1A 0x00 gives word 26; an odd last byte is dropped.
void Words(const std::uint8_t* data, std::size_t size)
{
    ExpressionWords words;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        words.push_back(std::uint16_t(data[i] | (data[i + 1] << 8)));
    OpratOprandList nodes;
    if (FromWords(words, nodes))
        (void)RenderExpression(nodes);
    ExpressionWords out;
    (void)ToPostfix(words, out);
    (void)PostfixToInfix(words, out);
    (void)PostfixToBytes(words);
}

// Character 3 starts a plain run; the run before the first control character keeps the default
// kind.
void Text(const QString& text, const CTagDatabase& database, std::uint32_t writeTag)
{
    // Control characters 1 and 2 start tag-name and keyword runs.
    ExpressionRuns runs;
    ExpressionRun run;
    for (const QChar c : text) {
        if (c.unicode() == 1 || c.unicode() == 2 || c.unicode() == 3) {
            // The finished run is pushed even when empty, so control characters next to each other
            // yield empty runs.
            runs.push_back(run);
            run = ExpressionRun{};
            run.kind = c.unicode() == 1 ? ExpressionRunKind::TagName
                     : c.unicode() == 2 ? ExpressionRunKind::Keyword
                                        : ExpressionRunKind::Plain;
        } else {
            run.text += c;
        }
    }
    runs.push_back(run);

    // The same text is tried twice: as the runs split above, and as ParseExpressionLine splits it
    // against the database.
    for (const ExpressionRuns& candidate : {runs, ParseExpressionLine(text, database)}) {
        OpratOprandList nodes;
        QString error;
        if (!TokenizeRuns(candidate, database, nodes, error))
            continue;
        const int syntax = CheckSyntax(nodes, writeTag);
        (void)UsesAccumulator(nodes);
        (void)IsRecursive(nodes, writeTag, database);
        // A compiled form is checked whatever the syntax result, so an expression CheckSyntax
        // refused still must not compile past the limit.
        const std::optional<QByteArray> compiled = CompileNodes(nodes, writeTag);
        if (compiled && compiled->size() > kMaxCompiledExpressionBytes)
            __builtin_trap();
        if (syntax == SYNTAX_OK) {
            const ExpressionWords infix = ToWords(nodes);
            ExpressionWords postfix;
            ExpressionWords back;
            // Traps only when both conversions succeed and disagree; a conversion that fails is
            // not treated as a fault here.
            if (ToPostfix(infix, postfix) && PostfixToInfix(postfix, back) && back != infix)
                __builtin_trap();
        }
        ExpressionDialogInput input;
        input.runs = candidate;
        input.writeTagIndex = writeTag;
        OpratOprandList accepted;
        (void)CheckExpressionDialog(input, database, accepted);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzApplication application;
    // Built once and shared by every input, since the fuzzer only reads it.
    static const CTagDatabase database = MakeDatabase();
    if (size == 0)
        return 0;
    // Bit 0 of the first byte picks word lists or text; the rest of the input is the payload.
    if (data[0] & 1) {
        Words(data + 1, size - 1);
    } else {
        const QByteArray raw(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
        // Shift binds tighter than &, so bits 1 to 3 give the write tag 0 to 7; for example
        // data[0] = 0x0A goes to text with write tag 5, which is E's index.
        Text(QString::fromUtf8(raw), database, data[0] >> 1 & 7);
    }
    return 0;
}
