// The tag editor's core: limits that follow a data type change, bulk renames
// and removals, where tags are used, and where an expression's fault lies.
#include <gtest/gtest.h>

#include <bit>

#include "messages/bzmsg.h"
#include "messages/bzmsglist.h"
#include "platform/recordingprogress.h"
#include "project/projectattributes.h"
#include "project/projectoptions.h"
#include "tags/expressioncompiler.h"
#include "tags/expressiontokenizer.h"
#include "tags/tagdatabase.h"
#include "tags/tagdatatypechange.h"
#include "tags/tageditoperations.h"
#include "tags/tagusage.h"
#include "testsupport.h"

namespace {

// A minimal INTERNAL UNSIGNED_INT_16 tag. Callers vary only the index and name, changing other
// fields afterwards.
CTagList Tag(std::uint32_t index, const QString& name)
{
    CTagList tag;
    tag.index = index;
    tag.name = name;
    tag.tagType = TAG_TYPE_INTERNAL;
    tag.dataType = UNSIGNED_INT_16;
    return tag;
}

// Gives the float's bit pattern least significant byte first, the same byte order as the integer
// limits here. For example, 1.5f is 0x3FC00000, giving {00, 00, C0, 3F}.
ValueBytes Float(float value)
{
    const auto word = std::bit_cast<std::uint32_t>(value);
    return {std::uint8_t(word), std::uint8_t(word >> 8), std::uint8_t(word >> 16), std::uint8_t(word >> 24)};
}

TEST(TagDataTypeChange, LimitsAreReadInTheOldTypeAndBroughtIntoTheNew)
{
    struct Case {
        const char* what;
        ValueBytes limit;
        TAG_DATA_TYPE from, to;
        ValueBytes expected;
    };
    // Each limit is read in the old type, then clamped or converted into the new one. 1000 (E8 03)
    // exceeds signed 8 and becomes 127 (7F). -5 (FB FF) becomes 0 in unsigned 8 but sign-extends
    // to FB FF FF FF in signed 32. 60000 becomes 32767, 1.5 becomes 1, and 1234 (0x04D2) is stored
    // as BCD 34 12. BCD 99 99 reads as 9999 and clamps to 255, a nonzero value into discrete gives
    // 1, and a string gets zeros.
    const std::vector<Case> cases = {
        {"1000 into signed 8", {0xE8, 0x03, 0, 0}, UNSIGNED_INT_16, SIGNED_INT_8, {0x7F, 0, 0, 0}},
        {"-5 into unsigned 8", {0xFB, 0xFF, 0, 0}, SIGNED_INT_16, UNSIGNED_INT_8, {0, 0, 0, 0}},
        {"-5 into signed 32", {0xFB, 0xFF, 0, 0}, SIGNED_INT_16, SIGNED_INT_32, {0xFB, 0xFF, 0xFF, 0xFF}},
        {"60000 into signed 16", {0x60, 0xEA, 0, 0}, UNSIGNED_INT_16, SIGNED_INT_16, {0xFF, 0x7F, 0, 0}},
        {"1.5 into unsigned 16", Float(1.5f), FLOATING_PT_32, UNSIGNED_INT_16, {1, 0, 0, 0}},
        {"-70000 into float", {0x90, 0xEE, 0xFE, 0xFF}, SIGNED_INT_32, FLOATING_PT_32, Float(-70000.0f)},
        {"1234 into BCD 16", {0xD2, 0x04, 0, 0}, UNSIGNED_INT_16, BCD_INT_16, {0x34, 0x12, 0, 0}},
        {"BCD 9999 into unsigned 8", {0x99, 0x99, 0, 0}, BCD_INT_16, UNSIGNED_INT_8, {0xFF, 0, 0, 0}},
        {"5 into discrete", {5, 0, 0, 0}, UNSIGNED_INT_16, DISCRETE, {1, 0, 0, 0}},
        {"anything into a string", {5, 0, 0, 0}, UNSIGNED_INT_16, ASCII_STRING, {0, 0, 0, 0}},
        {"bytes beyond the old width are not read", {7, 0, 0xAA, 0xAA}, UNSIGNED_INT_16, UNSIGNED_INT_32,
         {7, 0, 0, 0}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(AdjustLimitToDataType(test.limit, test.from, test.to), test.expected) << test.what;
}

TEST(TagDataTypeChange, OnlyTheMessagesTriggeredByTheTagChange)
{
    CBZMsgList messages;
    for (std::uint16_t number = 1; number <= 3; ++number) {
        CBZMsg message;
        message.number = number;
        // Message 2 triggers on tag 9 and messages 1 and 3 on tag 4, so only two messages may
        // change.
        message.triggerTag = number == 2 ? 9 : 4;
        message.lowLimit = {0x2C, 0x01, 0, 0};   // 300
        message.highLimit = {0x10, 0x27, 0, 0};  // 10000
        ASSERT_TRUE(messages.Add(message));
    }
    CRecordingProgress progress;
    // The return value counts the messages adjusted. A high limit of 10000 clamps to 255 in
    // unsigned 8, while message 2 keeps 0x2710.
    EXPECT_EQ(AdjustMessageLimitsForDataType(messages, 4, UNSIGNED_INT_16, UNSIGNED_INT_8, &progress), 2);
    std::vector<ValueBytes> highs;
    for (const CBZMsg& message : messages.Messages())
        highs.push_back(message.highLimit);
    EXPECT_EQ(highs, (std::vector<ValueBytes>{{0xFF, 0, 0, 0}, {0x10, 0x27, 0, 0}, {0xFF, 0, 0, 0}}));
    // Progress gets one text, and its position ends at the number of messages adjusted.
    EXPECT_EQ(progress.Texts(), QStringList{QString::fromLatin1(kChangingTagDataTypeText)});
    EXPECT_EQ(progress.GetPos(), 2);
}

TEST(TagDatabaseBulk, RemovingPositionsKeepsTheRestAndTheirLookups)
{
    CTagDatabase tags;
    for (std::uint32_t index = 1; index <= 6; ++index)
        tags.Append(Tag(index, QStringLiteral("T%1").arg(index)));
    // Positions are 0-based into the current order. The duplicate 4 and the out-of-range 9 remove
    // nothing more, so positions 0, 2 and 4 take out T1, T3 and T5.
    tags.RemoveAtPositions({4, 0, 4, 9, 2});
    ASSERT_EQ(tags.Size(), 3);
    EXPECT_EQ(tags.Tags()[0].name, QStringLiteral("T2"));
    EXPECT_EQ(tags.Tags()[2].name, QStringLiteral("T6"));
    // The lookups follow the removal. T5 is gone even when asked for in lower case, T6 now sits at
    // position 2, and the highest index stays 6 because T6 remains.
    EXPECT_EQ(tags.FindTagByName(QStringLiteral("t5")), nullptr);
    EXPECT_EQ(tags.PositionOfIndex(6), 2);
    EXPECT_EQ(tags.HighestTagIndex(), 6u);
}

TEST(TagEditOperations, ReplaceRenamesInOnePassAndRefusesCollisionsAsTheyArise)
{
    TestApplication test;
    CTagDatabase tags;
    tags.Append(Tag(1, QStringLiteral("PUMP 1")));
    tags.Append(Tag(2, QStringLiteral("PUMP 2")));
    tags.Append(Tag(3, QStringLiteral("MOTOR 2")));
    tags.Append(Tag(4, QStringLiteral("VALVE")));
    // PUMP 1 -> MOTOR 1 is free; PUMP 2 -> MOTOR 2 is taken; VALVE holds no PUMP.
    const ReplaceResult result = ReplaceInTagNames(tags, {0, 1, 3}, QStringLiteral("PUMP"), QStringLiteral("MOTOR"));
    EXPECT_EQ(result.replaced, 1);
    // Each refusal is numbered and carries the T01 text, and the same texts are shown to the user.
    EXPECT_EQ(result.failures,
              QStringList{QStringLiteral("1.  Text \"PUMP\" could not be replaced in tag \"PUMP 2\". Error T01:  Tag "
                                         "name already exists.")});
    EXPECT_EQ(test.Ui().ShownTexts(), result.failures);
    // Name lookup ignores case: "motor 1" finds "MOTOR 1".
    EXPECT_NE(tags.FindTagByName(QStringLiteral("motor 1")), nullptr);
    EXPECT_EQ(tags.FindTagByName(QStringLiteral("PUMP 1")), nullptr);
    EXPECT_EQ(tags.FindTagByIndex(1)->name, QStringLiteral("MOTOR 1"));

    // A name freed earlier in the same pass can be taken later in it.
    const ReplaceResult swap = ReplaceInTagNames(tags, {2, 1}, QStringLiteral("2"), QStringLiteral("3"));
    EXPECT_EQ(swap.replaced, 2);
    EXPECT_NE(tags.FindTagByName(QStringLiteral("MOTOR 3")), nullptr);
    EXPECT_NE(tags.FindTagByName(QStringLiteral("PUMP 3")), nullptr);

    // A replacement that empties the name is refused too.
    test.Ui().Clear();
    EXPECT_EQ(ReplaceInTagNames(tags, {3}, QStringLiteral("VALVE"), QString()).replaced, 0);
    EXPECT_EQ(tags.FindTagByIndex(4)->name, QStringLiteral("VALVE"));
}

TEST(TagEditOperations, ARenamedOperandIsRenamedInTheExpressionText)
{
    TestApplication test;
    CTagDatabase tags;
    tags.Append(Tag(1, QStringLiteral("FLOW")));
    CTagList expression = Tag(2, QStringLiteral("DOUBLE"));
    expression.tagType = TAG_TYPE_EXPRESSION;
    expression.expressionText = QStringLiteral("FLOW*2");
    // TOKEN_TAG is followed by the operand's tag index 1, and TOKEN_SIGNED_16 by the constant 2.
    expression.operandWords = {TOKEN_TAG, 1, TOKEN_MULTIPLY, TOKEN_SIGNED_16, 2};
    tags.Append(expression);
    CTagList other = expression;
    other.index = 3;
    other.name = QStringLiteral("OTHER");
    other.expressionText = QStringLiteral("7");
    other.operandWords = {TOKEN_SIGNED_16, 7};
    tags.Append(other);
    ASSERT_EQ(ReplaceInTagNames(tags, {0}, QStringLiteral("FLOW"), QStringLiteral("RATE")).replaced, 1);
    // The renamed text has spaces around the operator: "FLOW*2" becomes "RATE * 2". OTHER names no
    // renamed tag and keeps "7" as written.
    EXPECT_EQ(tags.FindTagByIndex(2)->expressionText, QStringLiteral("RATE * 2"));
    EXPECT_EQ(tags.FindTagByIndex(3)->expressionText, QStringLiteral("7"));
}

TEST(TagUsage, MessagesSystemTagsAndExpressionsCount)
{
    CBZMsgList messages;
    CBZMsg message;
    message.number = 3;
    message.triggerTag = 2;
    ASSERT_TRUE(messages.Add(message));
    CBZMsgList powerUp;
    CProjectAttributes attributes;
    attributes.SetTagReference(AttributeTag::WATCHDOG, 5);
    // Two attributes refer to the same tag 5, so both appear in its cross-reference.
    attributes.SetTagReference(AttributeTag::YEAR, 5);
    CTagDatabase tags;
    CTagList expression = Tag(7, QStringLiteral("SUM"));
    expression.tagType = TAG_TYPE_EXPRESSION;
    expression.operandWords = {TOKEN_TAG, 8, TOKEN_ADD, TOKEN_SIGNED_16, 1};
    expression.noWriteTag = false;
    expression.writeTagIndex = 9;
    tags.Append(expression);

    CTagUsage usage(messages, powerUp, &attributes);
    usage.AddExpressionTags(tags);
    EXPECT_TRUE(usage.UsedByMessage(2));
    EXPECT_TRUE(usage.UsedBySystemTag(5));
    EXPECT_TRUE(usage.UsedByExpression(8));
    EXPECT_TRUE(usage.UsedByExpression(9));
    // The expression tag 7 is not itself counted as used; only its operand 8 and its write tag 9
    // are.
    EXPECT_FALSE(usage.Used(7));
    EXPECT_FALSE(usage.Used(1));

    // Year is listed before Watch Dog, although WATCHDOG was set first, so the order is not that
    // of the SetTagReference calls.
    EXPECT_EQ(TagCrossReference(5, messages, powerUp, &attributes),
              (QStringList{QStringLiteral("Year"), QStringLiteral("Watch Dog")}));
    const QStringList lines = TagCrossReference(2, messages, powerUp, &attributes);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Message 3 ")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("(Display Condition)")));
    // There is one label for each attribute tag.
    EXPECT_EQ(SystemTagLabels().size(), kAttributeTagCount);
}

TEST(ExpressionFault, TheCheckNamesTheCharactersAtFault)
{
    CTagDatabase tags;
    tags.Append(Tag(1, QStringLiteral("A")));
    tags.Append(Tag(2, QStringLiteral("LINE 1")));
    struct Case {
        QString text;
        ExpressionSpan fault;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("A + 1"), {0, 0}},
        {QStringLiteral("A ) + 1"), {2, 1}},
        {QStringLiteral("((A + 1)"), {0, 1}},
        {QStringLiteral("IF A THEN 1 ELSE 2"), {12, 4}},
        {QStringLiteral("THEN A"), {0, 4}},
        {QStringLiteral("A 2"), {0, 1}},
        {QStringLiteral("[LINE 1] + + 2"), {9, 1}},
        {QStringLiteral("A + B"), {4, 1}},
        {QStringLiteral("A + $123456789"), {4, 10}},
    };
    for (const Case& test : cases) {
        ExpressionDialogInput input;
        // The text is split into runs against the tag names. No write tag is required, so the
        // check covers only the expression itself.
        input.runs = ParseExpressionLine(test.text, tags);
        input.noWriteTag = true;
        OpratOprandList nodes;
        ExpressionSpan fault;
        CheckExpressionDialogAt(input, tags, nodes, fault);
        EXPECT_EQ(fault.start, test.fault.start) << test.text.toStdString();
        EXPECT_EQ(fault.length, test.fault.length) << test.text.toStdString();
    }
}

TEST(ExpressionFault, SyntaxFaultNodeFindsTheUnmatchedOrMisplacedNode)
{
    const auto node = [](std::uint32_t code) {
        COpratOprand n;
        n.tokenCode = code;
        n.value = 1;
        return n;
    };
    // SyntaxFaultNode returns the offending node's position, or -1 for a well-formed list.
    // Examples: the first of two "(" when only one is closed, an unopened ")", a "*" right after
    // "+", and the ENDIF at 4 in IF A THEN A ENDIF.
    const auto a = node(TOKEN_TAG);
    EXPECT_EQ(SyntaxFaultNode({a, node(TOKEN_ADD), a}), -1);
    EXPECT_EQ(SyntaxFaultNode({node(TOKEN_LEFT_PAREN), node(TOKEN_LEFT_PAREN), a, node(TOKEN_RIGHT_PAREN)}), 0);
    EXPECT_EQ(SyntaxFaultNode({a, node(TOKEN_RIGHT_PAREN)}), 1);
    EXPECT_EQ(SyntaxFaultNode({a, node(TOKEN_ADD), node(TOKEN_MULTIPLY), a}), 2);
    EXPECT_EQ(SyntaxFaultNode({node(TOKEN_IF), a, node(TOKEN_THEN), a, node(TOKEN_ENDIF)}), 4);
}

TEST(ProjectOptionsSecondDefault, TravelsInTheWordAfterTheFirst)
{
    CProjectOptions options;
    // A fresh options object reports DISCRETE as the second default.
    EXPECT_EQ(options.SecondDefaultTagDataType(), DISCRETE);
    options.SetDefaultTagDataType(SIGNED_INT_16);
    options.SetSecondDefaultTagDataType(BCD_INT_16);
    const QByteArray file = options.BuildFile(false);
    // Bytes 16 to 23 hold the default and second default as 32-bit little-endian words: 2 is
    // SIGNED_INT_16 and 8 is BCD_INT_16, their positions in the data type table.
    EXPECT_EQ(file.mid(16, 8), QByteArray::fromHex("0200000008000000"));
    CProjectOptions read;
    ASSERT_TRUE(read.ParseFile(file));
    EXPECT_EQ(read.SecondDefaultTagDataType(), BCD_INT_16);
    // An unknown word there reads as no second default, and is written as 0.
    QByteArray odd = file;
    // Byte 20 is the low byte of the second-default word, and 0x33 is no known data type.
    odd[20] = char(0x33);
    ASSERT_TRUE(read.ParseFile(odd));
    EXPECT_EQ(read.SecondDefaultTagDataType(), DISCRETE);
    EXPECT_EQ(read.BuildFile(false).mid(20, 4), QByteArray(4, '\0'));
}

}  // namespace
