/*
 * Checks the message list. Adding keeps number order, or appends after a sort by another column,
 * and refuses repeated numbers. Finding moves a cursor that reports the found index, and sorting a
 * column twice toggles the direction. A long random run applies the same edits to a plain vector
 * model with the same add and sort rules and compares the two orders at intervals. The fixture
 * tests save ordinary and power-up messages to files named after the project path, load them back,
 * and check the M02 texts shown when a file is damaged, cannot be opened or cannot hold a record.
 */
#include <QDir>
#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <gtest/gtest.h>

#include "messages/bzmsglist.h"
#include "tags/tagdatabase.h"
#include "testsupport.h"

namespace {

// Builds a message with only the number and active text set and every other field at the message
// defaults, so lists here differ by number and text alone.
CBZMsg Message(std::uint16_t number, const char* text = "")
{
    CBZMsg message;
    message.number = number;
    message.activeText.SetText(text);
    return message;
}

// Reads the numbers in the list's present display order, the order every check below compares
// against.
std::vector<int> Numbers(const CBZMsgList& list)
{
    std::vector<int> numbers;
    for (const CBZMsg& message : list.Messages())
        numbers.push_back(message.number);
    return numbers;
}

TEST(BZMsgList, AddKeepsNumberOrderAndRefusesRepeats)
{
    CBZMsgList list;
    // Added out of order, the numbers still come back ascending, because a new list sorts by
    // number in the ascending direction.
    for (const int number : {5, 2, 9, 7, 1})
        ASSERT_TRUE(list.Add(Message(std::uint16_t(number))));
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 2, 5, 7, 9}));
    // Adding does not move the cursor: it stays at index 0 after five messages went in.
    EXPECT_EQ(list.CursorIndex(), 0);
    // A repeated number is refused, and the stored message keeps its empty text rather than taking
    // "again".
    EXPECT_FALSE(list.Add(Message(7, "again")));
    EXPECT_EQ(list.GetCopyByNumber(7).activeText.Text(), QByteArray());
    EXPECT_EQ(list.HighestNumber(), 9);
    ASSERT_TRUE(list.FindByNumber(5));
    // Finding 5 puts the cursor on its index in 1, 2, 5, 7, 9, which is 2.
    EXPECT_EQ(list.CursorIndex(), 2);
    EXPECT_FALSE(list.FindByNumber(6));

    EXPECT_TRUE(list.ReplaceByNumber(Message(5, "five")));
    EXPECT_EQ(list.GetCopyByIndex(2).activeText.Text(), QByteArray("five"));
    EXPECT_FALSE(list.ReplaceByNumber(Message(6)));
    EXPECT_TRUE(list.RemoveByNumber(2));
    EXPECT_FALSE(list.RemoveByNumber(2));
    // Once 2 is gone, four messages remain, so index 4 is one past the end and is refused, while
    // index 0 removes message 1.
    EXPECT_FALSE(list.RemoveByIndex(4));
    EXPECT_TRUE(list.RemoveByIndex(0));
    EXPECT_EQ(Numbers(list), (std::vector<int>{5, 7, 9}));
    // An index past the end of the three remaining messages gives a default message instead of
    // failing, and an empty list reports 1 as its highest number.
    EXPECT_EQ(list.GetCopyByIndex(3), CBZMsg());
    EXPECT_EQ(CBZMsgList().HighestNumber(), 1);
}

TEST(BZMsgList, SortingTogglesTheDirectionAndAddFollowsIt)
{
    CBZMsgList list;
    const CTagDatabase tags;
    // Added as 3, 1, 2, the list holds 1, 2, 3, because a new list counts as sorted ascending by
    // column 0.
    list.Add(Message(3, "banana"));
    list.Add(Message(1, "cherry"));
    list.Add(Message(2, "Apple"));

    list.SortByColumn(0, false, tags, {});  // the list is ascending by number: this reverses it
    EXPECT_FALSE(list.Ascending());
    EXPECT_EQ(Numbers(list), (std::vector<int>{3, 2, 1}));
    // While the list is sorted by number, adds follow the current direction: 4 goes before 3 and 0
    // after 1 in the descending list.
    ASSERT_TRUE(list.Add(Message(4)));
    ASSERT_TRUE(list.Add(Message(0)));
    EXPECT_EQ(Numbers(list), (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_TRUE(list.FindByNumber(2));

    list.SortByColumn(2, false, tags, {});  // "Active Text", another column: ascending
    // A column other than the last one sorted always starts ascending, whatever the previous
    // direction was.
    EXPECT_TRUE(list.Ascending());
    EXPECT_EQ(Numbers(list), (std::vector<int>{4, 0, 2, 3, 1}));  // empty texts first, then by text
    // Sorting column 2 again flips it to descending. 4 and 0 share an empty text and keep their
    // relative order at the end, so equal texts stay in the order they already had.
    list.SortByColumn(2, false, tags, {});
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 3, 2, 4, 0}));
    ASSERT_TRUE(list.Add(Message(8)));  // sorted by text: new messages go to the end
    EXPECT_EQ(Numbers(list).back(), 8);
    // Finding still works after a text sort, when the list is no longer in number order.
    EXPECT_TRUE(list.FindByNumber(3));
}

// "Marquee or Marquee Group Name" shows the destination's name and sorts by
// it; the identifiers 1, 2 and 10 would sort the other way round.
TEST(BZMsgList, TheMarqueeGroupColumnShowsAndSortsByName)
{
    const CTagDatabase tags;
    const QHash<std::uint32_t, QString> names{
        {1, QStringLiteral("PRESS LINE")}, {2, QStringLiteral("DOCK")}, {10, QStringLiteral("ASSEMBLY")}};
    // ColumnText turns a message's marqueeGroup identifier into a name through the names table for
    // this column.
    constexpr int kGroupColumn = 9;
    CBZMsgList list;
    for (const auto& [number, group] : {std::pair{1, 1u}, {2, 2u}, {3, 10u}, {4, 7u}}) {
        CBZMsg message = Message(std::uint16_t(number));
        message.marqueeGroup = group;
        list.Add(message);
    }
    EXPECT_EQ(CBZMsgList::ColumnText(list.GetCopyByNumber(1), kGroupColumn, false, tags, names),
              QStringLiteral("PRESS LINE"));
    // No marquee or group with that identifier: nothing to show.
    EXPECT_EQ(CBZMsgList::ColumnText(list.GetCopyByNumber(4), kGroupColumn, false, tags, names), QString());
    // Ascending by name puts message 4's empty name first, then ASSEMBLY (message 3), DOCK (2) and
    // PRESS LINE (1).
    list.SortByColumn(kGroupColumn, false, tags, names);
    EXPECT_EQ(Numbers(list), (std::vector<int>{4, 3, 2, 1}));
}

TEST(BZMsgList, AListHoldsAtMost65001Messages)
{
    CBZMsgList list;
    // Numbers 0 to 65000 inclusive fill the list to its 65001 limit, and the next number is
    // refused even though it is new.
    for (int number = 0; number <= 65000; ++number)
        ASSERT_TRUE(list.Add(Message(std::uint16_t(number))));
    EXPECT_EQ(list.Count(), 65001);
    EXPECT_FALSE(list.Add(Message(65001)));
}

// The list against the add, remove and sort rules done the plain way, over
// enough adds after a text sort to run past the end of its slots and back.
TEST(BZMsgList, KeepsTheOrderOfThePlainRulesThroughLongEditing)
{
    // A plain model of the list's rules: a vector in display order, whether the last sort was by
    // number, its direction and the last column sorted. It starts as a new list does, ascending by
    // column 0.
    struct Plain {
        std::vector<int> numbers;
        bool byNumber = true;
        bool ascending = true;
        int lastColumn = 0;

        // While sorted by number, a new number goes before the first element it should precede in
        // the current direction, and otherwise at the end. For ascending 1, 4, 9, adding 5 stops
        // at 9 and gives 1, 4, 5, 9.
        void Add(int number)
        {
            auto at = numbers.end();
            if (byNumber)
                at = std::ranges::find_if(numbers, [&](int n) { return ascending ? n > number : n < number; });
            numbers.insert(at, number);
        }
        void Sort(int column, const std::function<QString(int)>& text)
        {
            // Sorting the same column again while ascending turns the order descending, and every
            // other case sorts ascending. Stable sorting keeps equal texts in their current order,
            // which the list must match.
            ascending = !(column == lastColumn && ascending);
            lastColumn = column;
            byNumber = column == 0;
            std::ranges::stable_sort(numbers, [&](int a, int b) {
                const int compared = column == 0 ? a - b : text(a).compare(text(b));
                return ascending ? compared < 0 : compared > 0;
            });
        }
    };
    // Texts are the number reduced modulo 97 while numbers run to 119, so several numbers share a
    // text and the order of ties matters.
    const auto text = [](int number) { return QStringLiteral("t%1").arg((number * 7919) % 97); };
    // A fixed seed makes the step number printed by a failing assertion repeat from run to run.
    std::mt19937 random(42);
    const CTagDatabase tags;
    CBZMsgList list;
    Plain plain;
    // Each step picks a number below 120 and an action out of 1000. Two in 1000 sort by column 0
    // or 2, about half add, a quarter remove by number, a tenth remove by index and the remaining
    // 15 percent find.
    for (int step = 0; step < 300000; ++step) {
        const auto number = int(random() % 120);
        const auto action = random() % 1000;
        if (action < 2 && list.Count() > 1) {
            const int column = action == 0 ? 0 : 2;
            list.SortByColumn(column, false, tags, {});
            plain.Sort(column, text);
        } else if (action < 500) {
            // Each message carries its model text, so a text sort of the list compares the same
            // values as the model does.
            const bool added = list.Add(Message(std::uint16_t(number), text(number).toLatin1().constData()));
            // Adding must succeed exactly when the model does not yet hold the number.
            ASSERT_EQ(added, std::ranges::find(plain.numbers, number) == plain.numbers.end()) << step;
            if (added) {
                plain.Add(number);
            }
        } else if (action < 750) {
            const auto found = std::ranges::find(plain.numbers, number);
            ASSERT_EQ(list.RemoveByNumber(std::uint16_t(number)), found != plain.numbers.end()) << step;
            if (found != plain.numbers.end())
                plain.numbers.erase(found);
        } else if (action < 850 && !plain.numbers.empty()) {
            // The index is drawn within the model's length, and this branch runs only when the
            // model is not empty, so removing by index always names an existing entry.
            const auto index = int(random() % plain.numbers.size());
            ASSERT_TRUE(list.RemoveByIndex(index));
            plain.numbers.erase(plain.numbers.begin() + index);
        } else {
            const auto found = std::ranges::find(plain.numbers, number);
            ASSERT_EQ(list.FindByNumber(std::uint16_t(number)), found != plain.numbers.end()) << step;
            if (found != plain.numbers.end()) {
                // After a successful find, the cursor must equal the number's position in the
                // model's order.
                EXPECT_EQ(list.CursorIndex(), found - plain.numbers.begin()) << step;
                EXPECT_EQ(list.GetCopyByIndex(list.CursorIndex()).number, number) << step;
            }
        }
        // The whole order is compared every 5000 steps; between those steps, only each action's
        // result is checked.
        if (step % 5000 == 0) {
            ASSERT_EQ(Numbers(list), plain.numbers) << step;
        }
    }
    EXPECT_EQ(Numbers(list), plain.numbers);
    EXPECT_EQ(list.Count(), int(plain.numbers.size()));

    // Sorted by text, with no sort in between: new messages keep going to the end.
    if (plain.byNumber) {
        list.SortByColumn(2, false, tags, {});
        plain.Sort(2, text);
    }
    // Each round removes the first message and adds it back, so it moves to the end; 200000 rounds
    // rotate the list many times over.
    for (int step = 0; step < 200000; ++step) {
        const int number = plain.numbers.front();
        ASSERT_TRUE(list.RemoveByNumber(std::uint16_t(number)));
        plain.numbers.erase(plain.numbers.begin());
        ASSERT_TRUE(list.Add(Message(std::uint16_t(number))));
        plain.Add(number);
    }
    EXPECT_EQ(Numbers(list), plain.numbers);
    // After the rotations, finding a number still lands on the model's index.
    ASSERT_TRUE(list.FindByNumber(std::uint16_t(plain.numbers[3])));
    EXPECT_EQ(list.CursorIndex(), 3);
}

// Added in descending order, as a file saved after a descending sort holds
// them, the messages still stand in number order.
TEST(BZMsgList, RemovingEverythingInAnyOrderLeavesAnEmptyListThatFillsAgain)
{
    CBZMsgList list;
    // Adding 300 down to 1 leaves the list ascending, since adding never changes the sort
    // direction.
    for (int number = 300; number >= 1; --number)
        ASSERT_TRUE(list.Add(Message(std::uint16_t(number))));
    std::vector<int> expected(300);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(Numbers(list), expected);
    std::vector<int> shuffled = expected;
    // The removal order is shuffled with its own fixed seed.
    std::ranges::shuffle(shuffled, std::mt19937(7));
    for (const int number : shuffled)
        ASSERT_TRUE(list.RemoveByNumber(std::uint16_t(number)));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(Numbers(list).empty());
    // An empty list answers index 0 with a default message.
    EXPECT_EQ(list.GetCopyByIndex(0), CBZMsg());
    // The emptied list still accepts new messages.
    ASSERT_TRUE(list.Add(Message(9)));
    EXPECT_EQ(Numbers(list), std::vector<int>{9});
}

// m_test gives the folder the files are written to and records the texts shown through its Ui, and
// m_tags is an empty tag database used for saving.
class BZMsgListFileTest : public ::testing::Test {
protected:
    // The message files sit beside this path: plant.mad for ordinary messages and plant.mmd for
    // power-up ones, as the saves below show.
    QString ProjectPath() const { return m_test.Path(QStringLiteral("plant.klq")); }

    TestApplication m_test;
    CTagDatabase m_tags;
};

TEST_F(BZMsgListFileTest, SaveAndLoadBothKinds)
{
    CBZMsgList messages;
    CBZMsgList powerUp;
    for (std::uint16_t number : {3, 1, 2}) {
        messages.Add(Message(number, "TEXT"));
        CBZMsg first = Message(number, "HELLO");
        // Power-up messages are marked by their type, and the list holding them is saved with the
        // power-up argument set.
        first.type = MSG_TYPE_POWER_UP;
        powerUp.Add(first);
    }
    ASSERT_TRUE(messages.Save(ProjectPath(), false, m_tags, false));
    ASSERT_TRUE(powerUp.Save(ProjectPath(), true, m_tags, false));
    EXPECT_TRUE(QFileInfo::exists(m_test.Path(QStringLiteral("plant.mad"))));
    EXPECT_TRUE(QFileInfo::exists(m_test.Path(QStringLiteral("plant.mmd"))));

    CBZMsgList loaded;
    ASSERT_TRUE(loaded.Load(ProjectPath(), false));
    // Loaded messages must equal the saved ones field by field and in the same order.
    EXPECT_EQ(loaded.Messages(), messages.Messages());
    CBZMsgList loadedPowerUp;
    ASSERT_TRUE(loadedPowerUp.Load(ProjectPath(), true));
    EXPECT_EQ(loadedPowerUp.Messages(), powerUp.Messages());
    // Successful saves and loads show no message.
    EXPECT_TRUE(m_test.Ui().Shown().isEmpty());
}

TEST_F(BZMsgListFileTest, DuplicatesInAFileKeepTheFirst)
{
    // Records are built directly with a DISCRETE trigger context, the same record form that Load
    // reads.
    const MessageRecordContext context{false, DISCRETE};
    WriteWholeFile(m_test.Path(QStringLiteral("plant.mad")), *Message(4, "FIRST").BuildRecord(false, context) +
                                                                 *Message(2, "TWO").BuildRecord(false, context) +
                                                                 *Message(4, "SECOND").BuildRecord(false, context));
    CBZMsgList list;
    ASSERT_TRUE(list.Load(ProjectPath(), false));
    // Loading follows the add rules: the order is by number, and the second 4 is refused like any
    // repeated add, so the first text stays.
    EXPECT_EQ(Numbers(list), (std::vector<int>{2, 4}));
    EXPECT_EQ(list.GetCopyByNumber(4).activeText.Text(), QByteArray("FIRST"));
}

TEST_F(BZMsgListFileTest, DamagedFilesStopWithTheMessagesReadSoFar)
{
    const MessageRecordContext context{false, DISCRETE};
    // One good record is followed by a damaged tail, and each case breaks the record framing in a
    // different way.
    const QByteArray good = *Message(1, "ONE").BuildRecord(false, context);
    const QByteArray next = *Message(2, "TWO").BuildRecord(false, context);
    struct Case {
        const char* name;
        QByteArray tail;
    };
    const Case cases[] = {
        {"record cut short", next.left(next.size() - 5)},
        {"length field cut", next.left(2)},
        {"length below 4", B({0x03, 0x00, 0x00, 0x01})},
        {"length past the end", B({0xFF, 0xFF, 0xFF, 0x02, 0x00})},
        {"length too short for the fields", B({0x06, 0x00, 0x00, 0x02, 0x00, 0x00})},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The recorded texts are cleared for each case, so each case must show exactly one
        // message.
        m_test.Ui().Clear();
        WriteWholeFile(m_test.Path(QStringLiteral("plant.mad")), good + testCase.tail);
        CBZMsgList list;
        // Load reports failure but keeps message 1, which was read before the damage.
        EXPECT_FALSE(list.Load(ProjectPath(), false));
        EXPECT_EQ(Numbers(list), std::vector<int>{1});
        EXPECT_EQ(m_test.Ui().ShownTexts(),
                  QStringList{QStringLiteral("Error M02:  Message database file plant.mad is damaged.\n"
                                             "The messages before the damage were read.")});
    }
}

// The trigger tags of these records are not in the tag database (an empty
// one here): saving must write each record back as it was read.
TEST_F(BZMsgListFileTest, RecordsWhoseTriggerTagIsMissingAreSavedAsRead)
{
    const QByteArray sixteenBit = B({
        0x27, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,  // length 39, number 7, revision, EVENT
        0x01, 0x00, 0x01, 0x05, 0x20, 0x01,        // log, print, slave, group 2 unit 5, match
        0x03, 0x00, 0x02, 0x02,                    // tag 3, In Range + 2, SIGNED_INT_16
        0x34, 0x12, 0x78, 0x56,                    // limits, two bytes each
        0x01, 0x01, 0x1B, 0x0A, 0x0B, 0x0A,        // scroll rate, frame info, text unit
        0x40, 0x1B, 'F', '0', '1', '0', '4', 'A', 'B', 0x00,
        0x00, 0x6A,                                // no inactive text, checksum
    });
    const QByteArray floating = B({
        0x2A, 0x00, 0x00, 0x08, 0x00, 0x00, 0x01,  // length 42, number 8, revision, TIMED
        0x00, 0x00, 0x01, 0x00, 0x00, 0x01,
        0x09, 0x00, 0x07, 0x0A,                    // tag 9, Less Than + 2, FLOATING_PT_32
        0x00, 0x00, 0x48, 0x42, 0x00, 0x00, 0xC8, 0x42,
        0x01, 0x01, 0x1B, 0x0A, 0x0B, 0x09,
        0x40, 0x1B, 'F', '0', '1', '0', '4', 'C', 0x00,
        0x00, 0x39,
    });
    const QString file = m_test.Path(QStringLiteral("plant.mad"));
    WriteWholeFile(file, sixteenBit + floating);
    CBZMsgList list;
    ASSERT_TRUE(list.Load(ProjectPath(), false));
    ASSERT_TRUE(list.Save(ProjectPath(), false, m_tags, false));
    EXPECT_EQ(ReadWholeFile(file), sixteenBit + floating);

    // Once the message names a tag of the database, that tag's type counts;
    // another missing tag has no recorded type.
    m_tags.Append([] {
        CTagList tag;
        tag.index = 5;
        tag.name = QStringLiteral("SPEED");
        tag.dataType = UNSIGNED_INT_8;
        return tag;
    }());
    CBZMsg edited = list.GetCopyByNumber(7);
    edited.triggerTag = 5;
    // The record context takes the trigger data type from the database when the tag is present,
    // and falls back to DISCRETE when it is not.
    EXPECT_EQ(MessageRecordContext::For(edited, m_tags, false).triggerDataType, UNSIGNED_INT_8);
    edited.triggerTag = 4;
    EXPECT_EQ(MessageRecordContext::For(edited, m_tags, false).triggerDataType, DISCRETE);
    EXPECT_TRUE(m_test.Ui().Shown().isEmpty());
}

// A text block too long for its record's length byte: the save names the
// message and the block, and the file keeps what it held.
TEST_F(BZMsgListFileTest, AMessageWithoutARecordStopsTheSaveAndNamesItself)
{
    struct Case {
        const char* name;
        bool powerUp;
        bool inactive;
        const char* shown;
    };
    const Case cases[] = {
        {"inactive text", false, true,
         "Error M02:  Message #12 cannot be saved: its InActive Text takes 258 bytes, more than the 255 bytes a "
         "message record holds.\nThe message database file was not changed."},
        {"active text", false, false,
         "Error M02:  Message #12 cannot be saved: its Active Text takes 258 bytes, more than the 255 bytes a "
         "message record holds.\nThe message database file was not changed."},
        {"power-up", true, false,
         "Error M02:  Powerup Message #12 cannot be saved: its Active Text takes 258 bytes, more than the 255 "
         "bytes a message record holds.\nThe message database file was not changed."},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        m_test.Ui().Clear();
        // Power-up messages go to plant.mmd and the others to plant.mad.
        const QString file = m_test.Path(testCase.powerUp ? QStringLiteral("plant.mmd") : QStringLiteral("plant.mad"));
        // Known bytes are written first so a failed save can be seen to leave the file untouched.
        const QByteArray before("what the last save wrote");
        WriteWholeFile(file, before);
        CBZMsgList list;
        for (const std::uint16_t number : {3, 12, 20}) {
            CBZMsg message = Message(number, "SHORT");
            if (testCase.powerUp)
                message.type = MSG_TYPE_POWER_UP;
            if (number == 12)
                (testCase.inactive ? message.inactiveText : message.activeText).SetText(QByteArray(250, 'X'));
            list.Add(message);
        }
        // The save fails on message 12 even though message 3 before it fits, and the file keeps
        // its earlier contents.
        EXPECT_FALSE(list.Save(ProjectPath(), testCase.powerUp, m_tags, false));
        EXPECT_EQ(m_test.Ui().ShownTexts(), QStringList{QString::fromLatin1(testCase.shown)});
        EXPECT_EQ(ReadWholeFile(file), before);
        // No half-written file left beside it either.
        EXPECT_EQ(QDir(m_test.Path(QString())).entryList({QFileInfo(file).fileName() + QLatin1Char('*')}).size(), 1);
    }
}

TEST_F(BZMsgListFileTest, FilesThatCannotBeOpenedShowM02)
{
    CBZMsgList list;
    list.Add(Message(1));
    // A project path with no message file beside it: loading fails and keeps the message already
    // in the list.
    EXPECT_FALSE(list.Load(m_test.Path(QStringLiteral("missing.klq")), false));
    EXPECT_EQ(list.Count(), 1);

    QDir(m_test.Path(QString())).mkpath(QStringLiteral("plant.mad"));  // a folder where the file should go
    // Saving cannot open a folder as a file, so it fails.
    EXPECT_FALSE(list.Save(ProjectPath(), false, m_tags, false));
    // Two identical M02 texts appear, one from the failed load and one from the failed save.
    EXPECT_EQ(m_test.Ui().ShownTexts(),
              QStringList(2, QStringLiteral("Error M02:  Unable to open Message database  file.")));
}

}  // namespace
