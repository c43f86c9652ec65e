/*
 * Checks the expression pipeline from typed text to stored and compiled forms. ParseExpressionLine
 * splits a line into tag-name, keyword and plain runs against a tag database, and TokenizeRuns
 * turns those runs into token nodes or an error message. CheckSyntax, CountTokens, UsesAccumulator
 * and IsRecursive judge the nodes, and CheckExpressionDialog runs its checks in a fixed order.
 * Nodes are stored as 16-bit words through ToWords and FromWords, converted between infix and
 * postfix, and compiled to bytes with an optional write tag in front and a store code before the
 * end. Several cases require text, nodes and words to round-trip unchanged.
 */
#include <gtest/gtest.h>

#include "tags/expressioncompiler.h"
#include "tags/expressiontokenizer.h"
#include "tags/tagdatabase.h"
#include "testsupport.h"

namespace {

// Every test tag is unsigned 16-bit and internal unless a type is given; only the index, name and
// types are set.
CTagList Tag(std::uint32_t index, const char* name, std::int32_t type = TAG_TYPE_INTERNAL)
{
    CTagList tag;
    tag.index = index;
    tag.name = QString::fromLatin1(name);
    tag.tagType = type;
    tag.dataType = UNSIGNED_INT_16;
    return tag;
}

// A = 1, B = 2, W = 3.
CTagDatabase Database()
{
    CTagDatabase database;
    database.Append(Tag(1, "A"));
    database.Append(Tag(2, "B"));
    database.Append(Tag(3, "W"));
    database.Append(Tag(4, "Line Speed"));
    database.Append(Tag(5, "Line"));
    database.Append(Tag(6, "A-B"));
    return database;
}

// Tokenizes a whole line and expects success, printing the tokenizer's message otherwise. Tests
// with extra tags pass their own database instead of the default.
OpratOprandList Nodes(const QString& line, const CTagDatabase& database = Database())
{
    OpratOprandList nodes;
    QString error;
    EXPECT_TRUE(TokenizeRuns(ParseExpressionLine(line, database), database, nodes, error)) << error.toStdString();
    return nodes;
}

// A failed tokenize must leave the node list empty and return its message.
QString TokenizeError(const QString& line)
{
    const CTagDatabase database = Database();
    OpratOprandList nodes;
    QString error;
    EXPECT_FALSE(TokenizeRuns(ParseExpressionLine(line, database), database, nodes, error));
    EXPECT_TRUE(nodes.empty());
    return error;
}

// Keeps only the token codes, so tests can compare sequences without values.
std::vector<std::uint32_t> Codes(const OpratOprandList& nodes)
{
    std::vector<std::uint32_t> codes;
    for (const COpratOprand& node : nodes)
        codes.push_back(node.tokenCode);
    return codes;
}

// The code depends on how a constant is written as well as its value. Hex takes 29 for $FFFF but
// 33 for five digits, even for the small $0001F. Decimal goes to 27 up to 32767, 28 up to 65535,
// 31 up to 2147483647 and 32 above that. Octal splits at 0xFFFF between 30 and 34. 1.5 takes 35
// with the IEEE single bits 0x3FC00000. The typed text is kept as constantText.
TEST(Expression, ConstantsTakeTheirCodeByTextAndValue)
{
    struct Case {
        const char* text;
        std::uint32_t code;
        std::uint32_t value;
        TAG_DATA_TYPE type;
    };
    const Case cases[] = {
        {"$FFFF", 29, 0xFFFF, UNSIGNED_INT_16},         {"$10000", 33, 0x10000, UNSIGNED_INT_32},
        {"$0001F", 33, 0x1F, UNSIGNED_INT_32},          {"32767", 27, 32767, SIGNED_INT_16},
        {"65535", 28, 65535, UNSIGNED_INT_16},          {"65536", 31, 65536, SIGNED_INT_32},
        {"2147483647", 31, 2147483647u, SIGNED_INT_32}, {"2147483648", 32, 2147483648u, UNSIGNED_INT_32},
        {"4294967295", 32, 4294967295u, UNSIGNED_INT_32}, {"1.5", 35, 0x3FC00000u, FLOATING_PT_32},
        {"#177777", 30, 0xFFFF, UNSIGNED_INT_16},       {"#200000", 34, 0x10000, UNSIGNED_INT_32},
    };
    for (const Case& c : cases) {
        const OpratOprandList nodes = Nodes(QString::fromLatin1(c.text));
        ASSERT_EQ(nodes.size(), 1u) << c.text;
        EXPECT_EQ(nodes[0].tokenCode, c.code) << c.text;
        EXPECT_EQ(nodes[0].value, c.value) << c.text;
        EXPECT_EQ(nodes[0].dataType, c.type) << c.text;
        EXPECT_EQ(nodes[0].constantText, QString::fromLatin1(c.text));
    }
}

// The node value is least significant byte first, the reverse of the compiled bytes, which put the
// high byte first.
TEST(Expression, ConstantBytesAreLeastSignificantFirst)
{
    const OpratOprandList nodes = Nodes("$1234 $12345");
    EXPECT_EQ(nodes[0].constantValue, (ValueBytes{0x34, 0x12, 0, 0}));
    EXPECT_EQ(nodes[1].constantValue, (ValueBytes{0x45, 0x23, 0x01, 0}));
}

// An over-range number in any base gives E02, as does a number followed by letters. An unknown
// character gives E01, and an unknown tag name gives E09 with the name shown without brackets.
// "Speed" alone is no tag even though "Line Speed" is.
TEST(Expression, BadTextsGiveTheirMessages)
{
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"4294967296", "Error E02: Illegal Token: Token \" 4294967296 \" value exceeds max allowed value"},
        {"$123456789", "Error E02: Illegal Token: Token \" $123456789 \" value exceeds max allowed value"},
        {"#8", "Error E02: Illegal Token: Token \" #8 \" value exceeds max allowed value"},
        {"12AB", "Error E02: Illegal Token: Token \" 12AB \" value exceeds max allowed value"},
        {"A @ 1", "Error E01: Illegal Token \"@\" is found"},
        {"A + Speed", "Error E09: Illegal token: tag name \" Speed \" not found"},
        {"[No Such Tag] + 1", "Error E09: Illegal token: tag name \" No Such Tag \" not found"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TokenizeError(QString::fromLatin1(c.line)), QString::fromLatin1(c.message)) << c.line;
}

// Tokenize has no error parameter and instead shows the same E01 text through the user interface,
// which TestApplication records.
TEST(Expression, TokenizeShowsItsMessage)
{
    TestApplication test;
    const CTagDatabase database = Database();
    OpratOprandList nodes;
    const ExpressionRuns runs{{ExpressionRunKind::Plain, QStringLiteral("1 @")}};
    EXPECT_FALSE(Tokenize(runs, database, nodes));
    EXPECT_EQ(test.Ui().ShownTexts(), QStringList{QStringLiteral("Error E01: Illegal Token \"@\" is found")});
}

// A sign at the start or right after "(" becomes unary, 5 for minus and 6 for plus. Elsewhere,
// even straight after another operator as in "A * -5", minus is binary 11, which CheckSyntax later
// rejects with 4.
TEST(Expression, SignIsUnaryFirstAndAfterLeftParenthesis)
{
    EXPECT_EQ(Codes(Nodes("-5")), (std::vector<std::uint32_t>{5, 27}));
    EXPECT_EQ(Codes(Nodes("+A")), (std::vector<std::uint32_t>{6, 26}));
    EXPECT_EQ(Codes(Nodes("A * (-5)")), (std::vector<std::uint32_t>{26, 8, 1, 5, 27, 2}));
    EXPECT_EQ(Codes(Nodes("A * -5")), (std::vector<std::uint32_t>{26, 8, 11, 27}));
    // Two-character operators such as "<=", "<<", "<>", "&&" and "||" must each come out as a
    // single code. Adjacent one-character ones such as "~!" and "%?" split into separate tokens,
    // with ? as code 36.
    EXPECT_EQ(Codes(Nodes("A<=B<<1<>2>=3>>4&&5||6&7|8^~!9%?")),
              (std::vector<std::uint32_t>{26, 15, 26, 12, 27, 19, 27, 17, 27, 13, 27, 23, 27, 24, 27, 20, 27, 22,
                                          27, 21, 3, 4, 27, 7, 36}));
}

// 0 means accepted. In these cases unbalanced parentheses give 2, and a THEN or ELSE outside its
// IF gives 3. Other faults, such as a dangling operator, two operands in a row or an IF without
// ELSE and ENDIF, give 4. The accumulator ? counts as an operand.
TEST(Expression, SyntaxCheckResults)
{
    const struct {
        const char* line;
        int result;
    } cases[] = {
        {"A + B * 2", 0},
        {"A * (-5)", 0},
        {"A * -5", 4},
        {"(A", 2},
        {"A)(", 2},
        {"IF A THEN 1 ELSE 2 ENDIF", 0},
        {"THEN A", 3},
        {"IF A THEN 1 ENDIF ELSE", 3},
        {"IF A THEN 1", 4},
        {"A +", 4},
        {"A B", 4},
        {"(+)", 4},
        {"A + THEN", 3},
        {"IF A + THEN 1 ELSE 2 ENDIF", 4},
        {"()", 4},
        {"-", 4},
        {"? * 2", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckSyntax(Nodes(QString::fromLatin1(c.line))), c.result) << c.line;
}

// The cases put the limit at 200 bytes: 192 + 2 + 6 = 200 passes and 201 fails with 5. A third
// argument of n adds n + 6 bytes in place of the 5 added with none. Write tag 3 adds its tag word
// pair and store word.
TEST(Expression, LengthRuleCountsTheNameOfAnExistingTag)
{
    // 32 constants of 4 bytes and 31 operators of 2: 128 + 62 + 2 = 192 bytes.
    QString line = QStringLiteral("1");
    for (int i = 0; i < 31; ++i)
        line += QStringLiteral("+1");
    const OpratOprandList nodes = Nodes(line);
    EXPECT_EQ(CheckSyntax(nodes), 0);                     // 192 + 5
    EXPECT_EQ(CheckSyntax(nodes, 0, 2), 0);               // 192 + 2 + 6
    EXPECT_EQ(CheckSyntax(nodes, 0, 3), 5);               // 192 + 3 + 6
    EXPECT_EQ(CheckSyntax(nodes, 3), 5);                  // 192 + 6 for W and 2 for store, + 5
}

TEST(Expression, CompiledFormOfTheSum)
{
    // Postfix W A B 2 * + 25 0, each word most significant byte first.
    const std::optional<QByteArray> bytes = CompileNodes(Nodes("A + B * 2"), 3);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, B({0, 26, 0, 3, 0, 26, 0, 1, 0, 26, 0, 2, 0, 27, 0, 2, 0, 8, 0, 10, 0, 25, 0, 0}));
}

// A 32-bit constant takes two words after its code, high word first in the compiled bytes, so
// 0x12345678 reads 12 34 56 78.
TEST(Expression, ThirtyTwoBitConstantReadsMostSignificantFirst)
{
    const std::optional<QByteArray> bytes = CompileNodes(Nodes("$12345678"), 0);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, B({0, 33, 0x12, 0x34, 0x56, 0x78, 0, 0}));
}

// The stored word list puts the low half first, 0x5678 before 0x1234, the reverse of the compiled
// bytes.
TEST(Expression, StoredWordsLowHalfFirst)
{
    EXPECT_EQ(ToWords(Nodes("A - $12345678 + 7")),
              (ExpressionWords{26, 1, 11, 33, 0x5678, 0x1234, 10, 27, 7, 0}));
}

// Each constant comes back as text that tokenizes to the same code. A 32-bit hex value below
// 0x10000 gets a leading zero, "$0FFFF", because "$FFFF" would give code 29. Code 27 reads 0xFFFF
// as signed -1, and code 34 with 0x10000 gives "#200000". Converting the nodes back must give
// identical words.
TEST(Expression, WordsGiveConstantTextsBack)
{
    const ExpressionWords words{29, 0x1F, 30, 8, 34, 0, 1, 33, 0xFFFF, 0, 27, 0xFFFF, 32, 0, 0x8000, 35, 0, 0x3FC0, 0};
    OpratOprandList nodes;
    ASSERT_TRUE(FromWords(words, nodes));
    QStringList texts;
    for (const COpratOprand& node : nodes)
        texts << node.constantText;
    EXPECT_EQ(texts, (QStringList{"$1F", "#10", "#200000", "$0FFFF", "-1", "2147483648", "1.5"}));
    EXPECT_EQ(ToWords(nodes), words);
}

// A float constant comes back from its words as the shortest text that reads
// back as the same value, with its point and without an exponent, so that the
// text tokenizes to the same words again.
TEST(Expression, FloatConstantsKeepTheirPrecisionAsText)
{
    struct Case {
        std::uint32_t word;  // the IEEE single of the value
        const char* text;
    };
    const Case cases[] = {
        {0x33D6BF95u, "0.0000001"},        // 1e-7
        {0x3DCCCCCDu, "0.1"},
        {0x3FC00000u, "1.5"},
        {0x40000000u, "2.0"},
        {0x47F12066u, "123456.8"},
        {0x501502F9u, "10000000000.0"},    // 1e10, the largest a text may give
        {0x00000000u, "0.0"},
        {0x3F9E0610u, "1.23456"},
    };
    const CTagDatabase database = Database();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The float's bits are split low half first, as in the stored form, then the end word.
        const ExpressionWords words{35, std::uint16_t(c.word & 0xFFFF), std::uint16_t(c.word >> 16), 0};
        OpratOprandList nodes;
        ASSERT_TRUE(FromWords(words, nodes));
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_EQ(nodes[0].constantText, QString::fromLatin1(c.text));
        // Typed again, the text gives the same words.
        EXPECT_EQ(ToWords(Nodes(QString::fromLatin1(c.text), database)), words);
    }
}

// An unknown code 41 is refused, as is a constant with code 31 that lacks its second value word.
// An empty list is accepted and gives no nodes.
TEST(Expression, BadWordListsAreRefused)
{
    OpratOprandList nodes;
    EXPECT_FALSE(FromWords(ExpressionWords{26, 1, 41, 0}, nodes));
    EXPECT_FALSE(FromWords(ExpressionWords{31, 1}, nodes));
    EXPECT_TRUE(FromWords(ExpressionWords{}, nodes));
    EXPECT_TRUE(nodes.empty());
}

// Each pair must convert both ways exactly, so PostfixToInfix has to restore the parentheses and
// IF layout that the infix held. Tag and constant codes keep their value words beside them in both
// forms.
TEST(Expression, PostfixConversionTable)
{
    const struct {
        ExpressionWords infix;
        ExpressionWords postfix;
    } cases[] = {
        // W := A + B * 2
        {{26, 3, 25, 26, 1, 10, 26, 2, 8, 27, 2, 0}, {26, 3, 26, 1, 26, 2, 27, 2, 8, 10, 25, 0}},
        // (A)
        {{1, 26, 1, 2, 0}, {26, 1, 2, 0}},
        // A - B - 1 is left-associative
        {{26, 1, 11, 26, 2, 11, 27, 1, 0}, {26, 1, 26, 2, 11, 27, 1, 11, 0}},
        // - ~ A is right-associative
        {{5, 3, 26, 1, 0}, {26, 1, 3, 5, 0}},
        // (A + 1) * ?
        {{1, 26, 1, 10, 27, 1, 2, 8, 36, 0}, {26, 1, 27, 1, 10, 2, 36, 8, 0}},
        // IF A > 1 THEN 2 ELSE 3 ENDIF
        {{37, 26, 1, 16, 27, 1, 38, 27, 2, 39, 27, 3, 40, 0},
         {37, 10, 13, 16, 26, 1, 27, 1, 16, 38, 27, 2, 39, 27, 3, 40, 0}},
        // 65536 + 1
        {{31, 0, 1, 10, 27, 1, 0}, {31, 0, 1, 27, 1, 10, 0}},
    };
    for (const auto& c : cases) {
        ExpressionWords postfix;
        ASSERT_TRUE(ToPostfix(c.infix, postfix));
        EXPECT_EQ(postfix, c.postfix);
        ExpressionWords infix;
        ASSERT_TRUE(PostfixToInfix(postfix, infix));
        EXPECT_EQ(infix, c.infix);
    }
}

// Infix lists fail without an end word, with an unmatched parenthesis, with an IF lacking ELSE,
// with an unknown code, or with a tag code lacking its index. Postfix lists fail for an operator
// with no operands, two values left unjoined, a missing end word, an end word alone or a lone ")".
TEST(Expression, MalformedSequencesFailToConvert)
{
    const ExpressionWords bad[] = {
        {26, 1},                      // no end
        {1, 26, 1, 0},                // "(" never closed
        {26, 1, 2, 0},                // ")" without "("
        {37, 26, 1, 38, 27, 2, 40, 0},  // no ELSE
        {41, 0},
        {26},
    };
    for (const ExpressionWords& words : bad) {
        ExpressionWords out;
        EXPECT_FALSE(ToPostfix(words, out));
    }
    const ExpressionWords badPostfix[] = {{10, 0}, {26, 1, 26, 2, 0}, {37, 1, 2}, {0}, {2, 0}};
    for (const ExpressionWords& words : badPostfix) {
        ExpressionWords out;
        EXPECT_FALSE(PostfixToInfix(words, out));
    }
}

// Compile reads operandWords and sets compiledExpression. With a write tag, the bytes start with
// tag code 26 and index 3 and end with store 25 before the end word. With noWriteTag set, both are
// left out. An unknown code makes Compile return false.
TEST(Expression, CompileWritesTheTagRecord)
{
    CTagList tag = Tag(7, "E", TAG_TYPE_EXPRESSION);
    tag.operandWords = {26, 1, 10, 27, 1, 0};
    tag.noWriteTag = false;
    tag.writeTagIndex = 3;
    ASSERT_TRUE(Compile(tag));
    EXPECT_EQ(tag.compiledExpression, B({0, 26, 0, 3, 0, 26, 0, 1, 0, 27, 0, 1, 0, 10, 0, 25, 0, 0}));
    tag.noWriteTag = true;
    ASSERT_TRUE(Compile(tag));
    EXPECT_EQ(tag.compiledExpression, B({0, 26, 0, 1, 0, 27, 0, 1, 0, 10, 0, 0}));
    tag.operandWords = {26, 1, 41, 0};
    EXPECT_FALSE(Compile(tag));
}

// Each appended "1 + 1" skips its first node and adds only "+ 1", so the list grows to 100
// constants and 99 operators.
TEST(Expression, CompiledFormStopsAt600Bytes)
{
    OpratOprandList nodes = Nodes("1");
    for (int i = 0; i < 99; ++i) {
        const OpratOprandList more = Nodes("1 + 1");
        nodes.insert(nodes.end(), more.begin() + 1, more.end());
    }
    // 100 constants of 4 bytes, 99 operators of 2 and the end word: 600 bytes.
    const std::optional<QByteArray> bytes = CompileNodes(nodes, 0);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 600);
    // A write tag adds six bytes, its tag word pair and the store word, so 606 bytes exceed the
    // limit and compilation fails.
    EXPECT_FALSE(CompileNodes(nodes, 3));
}

// CountTokens fills both counts and fails on the unknown code 41. UsesAccumulator is true only
// when ? appears.
TEST(Expression, CountsAccumulatorAndRecursion)
{
    int operators = 0;
    int operands = 0;
    EXPECT_TRUE(CountTokens(Nodes("IF (A) THEN -? ELSE 1 ENDIF"), operators, operands));
    EXPECT_EQ(operators, 3);
    EXPECT_EQ(operands, 7);
    OpratOprandList unknown = Nodes("A");
    COpratOprand bad;
    bad.tokenCode = 41;
    unknown.push_back(bad);
    EXPECT_FALSE(CountTokens(unknown, operators, operands));

    EXPECT_TRUE(UsesAccumulator(Nodes("A + ?")));
    EXPECT_FALSE(UsesAccumulator(Nodes("A + 1")));

    // IsRecursive follows expression tags through the database. W (index 3) in the line itself is
    // recursive, and "A + E2" reaches W through E2, then E1. The E1 and E2 loop alone does not
    // make write tag B recursive, and the call still returns.
    CTagDatabase database = Database();
    CTagList e1 = Tag(10, "E1", TAG_TYPE_EXPRESSION);
    e1.operandWords = {26, 11, 10, 26, 3, 0};  // E2 + W
    CTagList e2 = Tag(11, "E2", TAG_TYPE_EXPRESSION);
    e2.operandWords = {26, 10, 0};  // E1: a loop among other tags ends
    database.Append(e1);
    database.Append(e2);
    EXPECT_TRUE(IsRecursive(Nodes("A + W"), 3, database));
    EXPECT_TRUE(IsRecursive(Nodes("A + E2", database), 3, database));
    EXPECT_FALSE(IsRecursive(Nodes("A + E2", database), 2, database));
    EXPECT_FALSE(IsRecursive(Nodes("A + B"), 3, database));
}

// At each point the longest tag name wins, so "Line Speed" beats "Line". When the longer text is
// no tag, "Line" is taken and "Speeds" still becomes a TagName run, left for the tokenizer to
// refuse. Bracketed names lose their brackets. Keywords match in any case and are upper-cased,
// while tag names keep their typed case.
TEST(Expression, LineFindsLongestTagNamesAndKeywords)
{
    const CTagDatabase database = Database();
    using K = ExpressionRunKind;
    EXPECT_EQ(ParseExpressionLine("Line Speed*2", database),
              (ExpressionRuns{{K::TagName, "Line Speed"}, {K::Plain, "*2"}}));
    EXPECT_EQ(ParseExpressionLine("Line + 1", database), (ExpressionRuns{{K::TagName, "Line"}, {K::Plain, " + 1"}}));
    EXPECT_EQ(ParseExpressionLine("Line Speeds", database),
              (ExpressionRuns{{K::TagName, "Line"}, {K::Plain, " "}, {K::TagName, "Speeds"}}));
    EXPECT_EQ(ParseExpressionLine("[A-B]-A-B", database),
              (ExpressionRuns{{K::TagName, "A-B"}, {K::Plain, "-"}, {K::TagName, "A-B"}}));
    EXPECT_EQ(ParseExpressionLine("if a then 1 Else 2 endif", database),
              (ExpressionRuns{{K::Keyword, "IF"},
                              {K::Plain, " "},
                              {K::TagName, "a"},
                              {K::Plain, " "},
                              {K::Keyword, "THEN"},
                              {K::Plain, " 1 "},
                              {K::Keyword, "ELSE"},
                              {K::Plain, " 2 "},
                              {K::Keyword, "ENDIF"}}));
}

// Rendering puts spaces between tokens and keeps "Line Speed" as one TagName run without brackets,
// so tokenizing the runs again gives nodes equal to the originals.
TEST(Expression, RenderedExpressionTokenizesToTheSameNodes)
{
    const CTagDatabase database = Database();
    const OpratOprandList nodes = Nodes("IF [Line Speed] > $1F THEN -(A%#17) ELSE 1.5 ENDIF");
    const ExpressionRuns runs = RenderExpression(nodes);
    EXPECT_EQ(RunsText(runs), QStringLiteral("IF Line Speed > $1F THEN - ( A % #17 ) ELSE 1.5 ENDIF"));
    EXPECT_EQ(runs[2], (ExpressionRun{ExpressionRunKind::TagName, "Line Speed"}));
    OpratOprandList again;
    QString error;
    ASSERT_TRUE(TokenizeRuns(runs, database, again, error));
    EXPECT_EQ(again, nodes);
}

// Each case passes every earlier check and fails only at its own, which fixes the order: empty
// text, tokenizing, parentheses, IF-clause, syntax, a write tag when one is required, a write tag
// when ? is used, then recursion. An empty message means accepted. Write tag 1 is A itself, hence
// recursive.
TEST(Expression, DialogChecksInOrder)
{
    const CTagDatabase database = Database();
    const struct {
        const char* line;
        bool noWriteTag;
        std::uint32_t writeTag;
        const char* message;
    } cases[] = {
        {"  ", true, 0, "Expression cannot be empty."},
        {"A @", true, 0, "Error E01: Illegal Token \"@\" is found"},
        {"(A", true, 0, "Unbalanced parentheses."},
        {"ELSE", true, 0, "Unbalanced IF-clause."},
        {"A +", true, 0, "Expression syntax is incorrect."},
        {"A + 1", false, 0, "Please select write tag."},
        {"?", true, 0, "Please select write tag as you have selected accumulator in expression"},
        {"A + 1", false, 1,
         "Expression is recursive; Please make sure that write tag does not appear in expression or expression "
         "does not include tag name for which it is being defined."},
        {"A + 1", false, 3, ""},
        {"A + 1", true, 3, ""},
        {"? + 1", false, 3, ""},
    };
    for (const auto& c : cases) {
        ExpressionDialogInput input;
        input.runs = ParseExpressionLine(QString::fromLatin1(c.line), database);
        input.noWriteTag = c.noWriteTag;
        input.writeTagIndex = c.writeTag;
        OpratOprandList nodes;
        EXPECT_EQ(CheckExpressionDialog(input, database, nodes), QString::fromLatin1(c.message)) << c.line;
    }
}

// Forty-one constants exceed the operand limit of 40. In the second line each parenthesis counts
// as an operator, so the parentheses alone pass 40 around a single operand.
TEST(Expression, DialogLimitsOperatorsAndOperands)
{
    const CTagDatabase database = Database();
    ExpressionDialogInput input;
    input.noWriteTag = true;
    QString line = QStringLiteral("1");
    for (int i = 0; i < 40; ++i)
        line += QStringLiteral("+1");
    input.runs = ParseExpressionLine(line, database);
    OpratOprandList nodes;
    EXPECT_EQ(CheckExpressionDialog(input, database, nodes), QStringLiteral("Maximum operand cannot be more than 40."));
    input.runs = ParseExpressionLine(QStringLiteral("(((((((((((((((((((((A)))))))))))))))))))))"), database);
    EXPECT_EQ(CheckExpressionDialog(input, database, nodes),
              QStringLiteral("Maximum operators cannot be more than 40."));
}

}  // namespace
