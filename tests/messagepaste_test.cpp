/*
 * Checks CMessagePaste, which gives clipboard messages new numbers from a typed start number,
 * keeping their gaps, and then merges them into a project list. Apply refuses a start that is no
 * number or that pushes any message out of range, and on collisions it follows the overwrite mode,
 * asking the user in Confirm mode. An optional sender sends each pasted message online, and
 * EditorText renders a message body the way the editor shows it.
 */
#include <gtest/gtest.h>

#include "messages/bzmsglist.h"
#include "messages/messagepaste.h"
#include "messages/textbody.h"
#include "testsupport.h"

namespace {

CBZMsg Message(std::uint16_t number, const QByteArray& text)
{
    CBZMsg message;
    message.number = number;
    message.activeText.SetText(text);
    return message;
}

// An unselected entry shows as -1, so a bad start number shows up as every entry being dropped.
std::vector<long long> NewNumbers(const CMessagePaste& paste)
{
    std::vector<long long> numbers;
    for (const PasteEntry& entry : paste.Entries())
        numbers.push_back(entry.selected ? entry.newNumber : -1);
    return numbers;
}

class MessagePasteTest : public ::testing::Test {
protected:
    // The clipboard holds 10, 12 and 15; the project's message 102 meets clipboard 12 once the
    // start is 100.
    MessagePasteTest()
    {
        for (const int number : {10, 12, 15})
            m_clipboard.Add(Message(std::uint16_t(number), "NEW " + QByteArray::number(number)));
        m_project.Add(Message(102, "OLD 102"));
    }

    // Ui() cannot be reached from a const member, so the const_cast lets this const helper read
    // the shown texts.
    QStringList Shown() const { return const_cast<TestApplication&>(m_test).Ui().ShownTexts(); }

    TestApplication m_test;
    CBZMsgList m_clipboard;
    CBZMsgList m_project;
};

TEST_F(MessagePasteTest, StartNumberKeepsTheGaps)
{
    CMessagePaste paste(m_clipboard, false);
    EXPECT_EQ(NewNumbers(paste), (std::vector<long long>{10, 12, 15}));
    paste.SetStartText(QStringLiteral("100"));
    // The first message takes the start number and the others keep their offsets: 10, 12, 15
    // become 100, 102, 105.
    EXPECT_EQ(NewNumbers(paste), (std::vector<long long>{100, 102, 105}));
    paste.SetStartText(QStringLiteral("10a"));
    EXPECT_EQ(NewNumbers(paste), (std::vector<long long>{-1, -1, -1}));
    // An empty start brings back the clipboard's own numbers.
    paste.SetStartText(QString());
    EXPECT_EQ(NewNumbers(paste), (std::vector<long long>{10, 12, 15}));
}

TEST_F(MessagePasteTest, OkWithoutAStartNumberIsRefused)
{
    // Digits past what a number holds, and digits of another script, are no number either.
    for (const QString& text : {QString(), QStringLiteral("ten"), QStringLiteral("-5"),
                                QStringLiteral("99999999999999999999"), QStringLiteral("\u0661\u0662")}) {
        CMessagePaste paste(m_clipboard, false);
        paste.SetStartText(text);
        EXPECT_FALSE(paste.Apply(m_project));
        // Each bad start gets the same error, and the project keeps its one message.
        EXPECT_EQ(Shown().last(), QStringLiteral("ERR_MSG_08: Incorrect Message Number")) << text.toStdString();
        EXPECT_EQ(m_project.Count(), 1);
    }
}

TEST_F(MessagePasteTest, NumbersOutsideTheKindAreRefused)
{
    struct Case {
        bool powerUp;
        const char* start;
    };
    // With gaps of 2 and 5, a start of 64996 puts the last message at 65001, past the ordinary
    // range; 499 does the same for power-up messages, and a start too big for the number is also
    // refused.
    for (const Case& c : {Case{false, "64996"}, Case{true, "499"}, Case{false, "99999999999"}}) {
        CMessagePaste paste(m_clipboard, c.powerUp);
        paste.SetStartText(QString::fromLatin1(c.start));
        EXPECT_FALSE(paste.Apply(m_project)) << c.start;
        EXPECT_TRUE(Shown().last().contains(QStringLiteral(" would be pasted as #"))) << c.start;
        EXPECT_EQ(m_project.Count(), 1);
    }
}

TEST_F(MessagePasteTest, TheThreeOverwriteModes)
{
    struct Case {
        PasteOverwriteMode mode;
        std::initializer_list<int> answers;
        const char* stored102;
        int replaced;
        int kept;
    };
    const Case cases[] = {
        {PasteOverwriteMode::Always, {}, "NEW 12", 1, 0},
        {PasteOverwriteMode::Never, {}, "OLD 102", 0, 1},
        {PasteOverwriteMode::Confirm, {MessageBoxButton::Yes}, "NEW 12", 1, 0},
        {PasteOverwriteMode::Confirm, {MessageBoxButton::No}, "OLD 102", 0, 1},
    };
    for (const Case& c : cases) {
        CBZMsgList project = m_project;
        m_test.Ui().Clear();
        m_test.Ui().QueueAnswers(c.answers);
        CMessagePaste paste(m_clipboard, false);
        paste.SetStartText(QStringLiteral("100"));
        paste.SetOverwriteMode(c.mode);
        PasteOutcome outcome;
        // Clipboard 10 and 15 are always added; only 102 depends on the mode, and it keeps its
        // number when replaced.
        ASSERT_TRUE(paste.Apply(project, &outcome));
        EXPECT_EQ(project.Count(), 3);
        EXPECT_EQ(project.GetCopyByNumber(100).activeText.Text(), QByteArray("NEW 10"));
        EXPECT_EQ(project.GetCopyByNumber(102).activeText.Text(), QByteArray(c.stored102));
        EXPECT_EQ(project.GetCopyByNumber(102).number, 102);
        EXPECT_EQ(project.GetCopyByNumber(105).activeText.Text(), QByteArray("NEW 15"));
        EXPECT_EQ(outcome.added, 2);
        EXPECT_EQ(outcome.replaced, c.replaced);
        EXPECT_EQ(outcome.kept, c.kept);
        const QStringList expectedQuestions =
            c.mode == PasteOverwriteMode::Confirm
                ? QStringList{QStringLiteral("102\n\nExisting Msg:\nOLD 102\n\nReplace With:\nNEW 12\n\nDo you want to replace Msg?")}
                : QStringList{};
        EXPECT_EQ(m_test.Ui().ShownTexts(), expectedQuestions);
    }
}

TEST_F(MessagePasteTest, AFullListTakesNothing)
{
    CBZMsgList full;
    // Numbers 1 through 65000 plus message 0 fill the list up to kMaxMessages.
    for (int number = 1; number <= 65000; ++number)
        full.Add(Message(std::uint16_t(number), "X"));
    CBZMsg extra = Message(0, "ZERO");
    full.Add(extra);
    ASSERT_EQ(full.Count(), CBZMsgList::kMaxMessages);
    CBZMsgList clipboard;
    clipboard.Add(Message(1, "A"));
    CMessagePaste paste(clipboard, false);
    paste.SetStartText(QStringLiteral("1"));
    paste.SetOverwriteMode(PasteOverwriteMode::Never);
    PasteOutcome outcome;
    // With Never the clash on 1 is kept, and the full list takes nothing new, yet Apply still
    // succeeds.
    ASSERT_TRUE(paste.Apply(full, &outcome));
    EXPECT_EQ(outcome.added, 0);
    EXPECT_EQ(outcome.kept, 1);
    EXPECT_EQ(full.GetCopyByNumber(1).activeText.Text(), QByteArray("X"));
}

TEST_F(MessagePasteTest, OnlineEditingSendsEveryPastedMessageAndGoesOnAfterAFailure)
{
    std::vector<int> sent;
    CMessagePaste paste(m_clipboard, true);
    paste.SetStartText(QStringLiteral("1"));
    // The sender's return value says whether the send worked; it fails only for message 3.
    paste.SetOnlineSender([&sent](const CBZMsg& message, bool powerUp) {
        EXPECT_TRUE(powerUp);
        sent.push_back(message.number);
        return message.number != 3;
    });
    CBZMsgList project;
    PasteOutcome outcome;
    ASSERT_TRUE(paste.Apply(project, &outcome));
    // From start 1 the gaps give 1, 3 and 6; the failure on 3 is counted while the rest still go.
    EXPECT_EQ(sent, (std::vector<int>{1, 3, 6}));
    EXPECT_EQ(outcome.sendFailures, 1);
    // All three stay in the list even though one send failed.
    EXPECT_EQ(project.Count(), 3);
}

TEST(MessagePasteText, TheTextAsTheEditorShowsIt)
{
    const QByteArray body = MakeSizeCommand('2') + "AB" + QByteArray(1, char(kLineEnd)) + "C" + MakeTimeCommand(1);
    // A line end shows as the pilcrow sign and the time command as <TIME>, while the size command
    // shows no text at all.
    EXPECT_EQ(CMessagePaste::EditorText(body), QStringLiteral("AB\u00B6C<TIME>"));
}

}  // namespace
