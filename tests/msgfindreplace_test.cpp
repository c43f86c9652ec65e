/*
 * Tests CMsgFindReplace on a single encoded body and on a message list. In a body, commands
 * starting with byte 27 and line ends (255) are not searchable text: FindInBody returns {offset,
 * length} in body bytes, and ReplaceInBody rewrites only those spans. On a list, FindNext,
 * Replace, ReplaceAll and HitsInRow work with {row, field, offset, length} hits. The tag name
 * field is looked up in a CTagDatabase.
 */
#include <gtest/gtest.h>

#include "messages/bzmsglist.h"
#include "messages/msgfindreplace.h"
#include "tags/tagdatabase.h"
#include "bytetestsupport.h"

namespace {

// Colour command for yellow: 27 5 11 27 'C' '3'; size '2': 27 4 11 27 '2'.
const QByteArray kYellow = B({27, 5, 11, 27, 'C', '3'});
const QByteArray kSize2 = B({27, 4, 11, 27, '2'});
// A discrete tag command whose ON and OFF texts hold the letters "ON" and "OFF":
// 27, n, 5, lo, hi, "ON", 0, "OFF", 0 with n = total length - 1 = 11.
const QByteArray kDiscreteTag = B({27, 11, 5, 1, 0, 'O', 'N', 0, 'O', 'F', 'F', 0});
// A blink-on command: its value byte 1 and the printer string's letters.
const QByteArray kPrinterCommand = B({27, 6, 10, 'C', 'A', 'T', 0});

struct FindCase {
    const char* name;
    QByteArray body;
    MsgFindOptions options;
    std::vector<BodyMatch> expected;
};

TEST(MsgFindReplace, FindsOnlyAmongTheCharactersOfABody)
{
    // Offsets count raw body bytes, commands included. kYellow is 6 bytes, so "CAT" after it
    // starts at 6, and the size command after "CAT" ends the word even though "S" follows. "X"
    // plus the 12-byte tag command puts "ON" at 13. The 7-byte printer command puts "CAT" at 7.
    // MsgFindOptions reads as {text, whole word, match case}.
    const FindCase cases[] = {
        {"plain", "HELLO WORLD", {"WORLD"}, {{6, 5}}},
        {"case folded by default", "Hello hello", {"HELLO"}, {{0, 5}, {6, 5}}},
        {"match case", "Hello hello", {"hello", false, true}, {{6, 5}}},
        {"whole word skips a part of a word", "CAT CATS SCAT CAT", {"CAT", true}, {{0, 3}, {14, 3}}},
        {"a command ends a word", kYellow + "CAT" + kSize2 + "S", {"CAT", true}, {{6, 3}}},
        {"the letters of a command are not text", kYellow + "ABC", {"C3"}, {}},
        {"the ON text of a tag command is not text", "X" + kDiscreteTag + "ON", {"ON"}, {{13, 2}}},
        {"a printer string's text is not text", kPrinterCommand + "CAT", {"CAT"}, {{7, 3}}},
        {"no match across a line end", B({'A', 'B', 255, 'C', 'D'}), {"BC"}, {}},
        {"no match across a command", "AB" + kYellow + "CD", {"BC"}, {}},
        {"a line end is not a character", B({'A', 255}), {QString(QChar(0xFF))}, {}},
        {"overlapping occurrences count once", "AAAA", {"AA"}, {{0, 2}, {2, 2}}},
        {"empty find text finds nothing", "ABC", {""}, {}},
        {"a truncated command at the end hides its bytes", B({'A', 'B', 27, 9, 'A', 'B'}), {"AB"}, {{0, 2}}},
    };
    // The search resumes after each match, so "AAAA" yields offsets 0 and 2, not 1. In the
    // truncated case, 27 and 9 announce a command longer than what remains, so the final "AB" is
    // hidden in it.
    for (const FindCase& c : cases)
        EXPECT_EQ(CMsgFindReplace::FindInBody(c.body, c.options), c.expected) << c.name;
}

struct ReplaceCase {
    const char* name;
    QByteArray body;
    const char* find;
    const char* replacement;
    QByteArray expected;
};

TEST(MsgFindReplace, ReplacingLeavesEveryCommandWhole)
{
    // Spans come from FindInBody, so command bytes are never rewritten: the "C3" inside kYellow
    // stays while the two plain "C3" become "XX", and an empty replacement drops only the matched
    // "B"s and keeps the 255 between them.
    const ReplaceCase cases[] = {
        {"between commands", kYellow + "RED" + kSize2, "RED", "GREEN", kYellow + "GREEN" + kSize2},
        {"command letters stay", kYellow + "C3C3", "C3", "X", kYellow + "XX"},
        {"tag texts stay", kDiscreteTag + "ON", "ON", "UP", kDiscreteTag + "UP"},
        {"empty replacement removes", B({'A', 'B', 255, 'A', 'B'}), "B", "", B({'A', 255, 'A'})},
        {"printer string text stays", kPrinterCommand + "CAT", "CAT", "DOG", kPrinterCommand + "DOG"},
    };
    for (const ReplaceCase& c : cases) {
        const MsgFindOptions options{QString::fromLatin1(c.find)};
        const TextBody result =
            CMsgFindReplace::ReplaceInBody(c.body, CMsgFindReplace::FindInBody(c.body, options), c.replacement);
        EXPECT_EQ(result.size(), c.expected.size()) << c.name;
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

TEST(MsgFindReplace, OnlyPlainCharactersCanBeAReplaceText)
{
    // Printable ASCII and Latin-1 letters such as é are storable. Escape, newline, 0x01, the C1
    // control 0x93, 0xFF (the line-end byte in bodies) and the euro sign beyond Latin-1 are not.
    EXPECT_TRUE(CMsgFindReplace::IsStorableReplaceText(QStringLiteral("Line 2, ok~ \u00e9")));
    EXPECT_TRUE(CMsgFindReplace::IsStorableReplaceText(QString()));
    for (const char16_t bad : {u'\x1b', u'\n', u'\x01', u'\x93', u'\xff', u'\u20ac'})
        EXPECT_FALSE(CMsgFindReplace::IsStorableReplaceText(QString(QChar(bad)))) << int(bad);
}

class MsgFindReplaceList : public ::testing::Test {
protected:
    // Three rows in number order 3, 12 and 30: rows 0 and 2 use tag 7, named PUMP_RUNNING; row 1
    // uses tag 0, which the database does not hold; and row 2 forbids its inactive text.
    MsgFindReplaceList()
    {
        CTagList tag;
        tag.index = 7;
        tag.name = QStringLiteral("PUMP_RUNNING");
        m_tags.Append(tag);
        Add(3, "PUMP 1 STOPPED", "PUMP 1 OK", 7);
        Add(12, "OVEN HOT", "OVEN COLD", 0);
        Add(30, "ALL CLEAR", "STOPPED PUMP", 7, false);
    }

    void Add(std::uint16_t number, const char* active, const char* inactive, std::uint32_t tag,
             bool allowInactive = true)
    {
        CBZMsg message;
        message.number = number;
        message.activeText.SetText(active);
        message.inactiveText.SetText(inactive);
        message.triggerTag = tag;
        message.allowInactiveText = allowInactive;
        m_list.Add(message);
    }

    CTagDatabase m_tags;
    CBZMsgList m_list;
};

TEST_F(MsgFindReplaceList, FindNextWalksRowsAndFieldsAndGoesRound)
{
    const CMsgFindReplace finder(m_list, m_tags, false);
    const MsgFindOptions options{QStringLiteral("pump")};
    using F = MsgFindField;
    // Row 0: tag name, active, inactive; row 2's inactive text is not in use.
    const std::vector<MsgFindHit> expected{
        {0, F::TagName, 0, 4}, {0, F::ActiveText, 0, 4}, {0, F::InactiveText, 0, 4},
        {2, F::TagName, 0, 4}, {0, F::TagName, 0, 4}};
    std::optional<MsgFindHit> hit;
    for (const MsgFindHit& want : expected) {
        hit = finder.FindNext(options, hit);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(*hit, want);
    }
    EXPECT_EQ(finder.FindNext({QStringLiteral("12")}, std::nullopt), (MsgFindHit{1, F::Number, 0, 2}));
    // Whole-word "1" skips row 1's number 12 and lands on the "1" at offset 5 of "PUMP 1 STOPPED".
    EXPECT_EQ(finder.FindNext({QStringLiteral("1"), true}, std::nullopt), (MsgFindHit{0, F::ActiveText, 5, 1}));
    EXPECT_FALSE(finder.FindNext({QStringLiteral("nowhere")}, std::nullopt).has_value());
    // A hit from before the list shrank starts the search at the top.
    EXPECT_EQ(finder.FindNext(options, MsgFindHit{7, F::Number, 0, 1}), (MsgFindHit{0, F::TagName, 0, 4}));
    // The only hit is found again from itself.
    const MsgFindHit oven{1, F::ActiveText, 0, 4};
    // The hit passed in has length 4, but the result takes the length 6 of the new search text.
    EXPECT_EQ(finder.FindNext({QStringLiteral("OVEN H")}, oven), (MsgFindHit{1, F::ActiveText, 0, 6}));
}

TEST_F(MsgFindReplaceList, ReplaceChangesOnlyTextsAndOnlyWhatIsStillThere)
{
    CMsgFindReplace finder(m_list, m_tags, false);
    const MsgFindOptions options{QStringLiteral("pump")};
    // Tag names are searched but never replaced; the database keeps the old name.
    EXPECT_EQ(finder.Replace({0, MsgFindField::TagName, 0, 4}, options, QStringLiteral("FAN")), MsgReplaceOutcome::NotAText);
    EXPECT_EQ(m_tags.FindTagByIndex(7)->name, QStringLiteral("PUMP_RUNNING"));

    const MsgFindHit active{0, MsgFindField::ActiveText, 0, 4};
    // An unstorable replacement is refused before anything changes, so the next line can still
    // replace at the same hit.
    EXPECT_EQ(finder.Replace(active, options, QStringLiteral("\x1b")), MsgReplaceOutcome::UnstorableText);
    EXPECT_EQ(finder.Replace(active, options, QStringLiteral("FAN")), MsgReplaceOutcome::Replaced);
    EXPECT_EQ(m_list.GetCopyByNumber(3).activeText.Text(), QByteArray("FAN 1 STOPPED"));
    // After the change, offset 0 of row 0 reads "FAN ", so the same hit no longer matches; row 9
    // is outside the list and gets the same answer.
    EXPECT_EQ(finder.Replace(active, options, QStringLiteral("FAN")), MsgReplaceOutcome::NoLongerMatches);
    EXPECT_EQ(finder.Replace({9, MsgFindField::ActiveText, 0, 4}, options, QStringLiteral("FAN")),
              MsgReplaceOutcome::NoLongerMatches);
}

TEST_F(MsgFindReplaceList, ReplaceAllSkipsUnusedInactiveTextsAndTooLongBodies)
{
    CMsgFindReplace finder(m_list, m_tags, false);
    // "STOPPED" also occurs in row 2's inactive text, but that text is not in use, so only one
    // text is counted as replaced.
    MsgReplaceAllResult result = finder.ReplaceAll({QStringLiteral("STOPPED")}, QStringLiteral("HALTED"));
    EXPECT_EQ(result.replaced, 1);
    EXPECT_EQ(result.tooLongBlocks, 0);
    EXPECT_EQ(m_list.GetCopyByNumber(3).activeText.Text(), QByteArray("PUMP 1 HALTED"));
    EXPECT_EQ(m_list.GetCopyByNumber(30).inactiveText.Text(), QByteArray("STOPPED PUMP"));

    // "OVEN HOT" becomes exactly 200 bytes and is taken; "OVEN COLD" would be 201.
    const QString longText(196, QLatin1Char('x'));
    // 8 − 4 + 196 = 200 bytes for "OVEN HOT" is accepted; 9 − 4 + 196 = 201 for "OVEN COLD" is
    // counted in tooLongBlocks and left alone.
    result = finder.ReplaceAll({QStringLiteral("OVEN")}, longText);
    EXPECT_EQ(result.replaced, 1);
    EXPECT_EQ(result.tooLongBlocks, 1);
    EXPECT_EQ(m_list.GetCopyByNumber(12).activeText.Text().size(), 200);
    EXPECT_EQ(m_list.GetCopyByNumber(12).inactiveText.Text(), QByteArray("OVEN COLD"));

    const CBZMsgList before = m_list;
    // A newline cannot be stored, so no text is replaced and the list stays equal to its copy.
    result = finder.ReplaceAll({QStringLiteral("PUMP")}, QStringLiteral("A\nB"));
    EXPECT_EQ(result.replaced, 0);
    EXPECT_EQ(m_list.Messages(), before.Messages());
}

TEST(MsgFindReplace, PowerUpRowsHoldOnlyTheNumberAndTheActiveText)
{
    CBZMsgList list;
    CBZMsg message;
    message.number = 5;
    message.type = MSG_TYPE_POWER_UP;
    message.activeText.SetText("5 READY");
    message.inactiveText.SetText("5 NOT SHOWN");
    list.Add(message);
    const CTagDatabase tags;
    // The true flag here makes a power-up list, so "5" is found only in the number and active
    // text, not in "5 NOT SHOWN".
    const CMsgFindReplace finder(list, tags, true);
    EXPECT_EQ(finder.HitsInRow(0, {QStringLiteral("5")}),
              (std::vector<MsgFindHit>{{0, MsgFindField::Number, 0, 1}, {0, MsgFindField::ActiveText, 0, 1}}));
}

}  // namespace
