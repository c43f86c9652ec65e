/*
 * Drives the message list control through the keyboard, mouse, header and context menu against a
 * test application, checking both what the rows show and what happens to the project's message
 * lists and clipboards. The fixture registers two tags, connects one control to the ordinary
 * messages and a second to the power-up messages, and shows the first. Tests change the
 * application's list and call Refresh(true) before reading rows. Sorting, deleting and replacing
 * change CBZMsgList itself, so results are read from the list with Numbers() as well as from the
 * view. Commands that would open other windows only emit signals, counted with QSignalSpy.
 */
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "testsupport.h"
#include "ui/messages/kldpromsglistctrl.h"
#include "ui/messages/messagelistmodel.h"
#include "ui/messages/propmsgfindpage.h"
#include "ui/messages/propmsgfindreplacesheet.h"
#include "bytetestsupport.h"

// Lets GoogleTest print QString values in failure messages as quoted text. It lives in the global
// namespace, QString's own, where argument-dependent lookup finds it.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Size '2' and yellow, as the marquee holds them.
const QByteArray kSize2 = B({27, 4, 11, 27, '2'});
// Raw in-text command bytes put ahead of visible text. The rows show kSize2 as "^S2" and kYellow
// as "^C3", as the first test expects.
const QByteArray kYellow = B({27, 5, 11, 27, 'C', '3'});

// Sets only index, name and data type; everything else keeps CTagList's defaults.
CTagList Tag(std::uint32_t index, const char* name, TAG_DATA_TYPE type)
{
    CTagList tag;
    tag.index = index;
    tag.name = QString::fromLatin1(name);
    tag.dataType = type;
    return tag;
}

// triggerTag defaults to 1, the MOTOR_ON tag the fixture registers. Only the active text is set.
CBZMsg Message(std::uint16_t number, const QByteArray& active, std::uint32_t triggerTag = 1)
{
    CBZMsg message;
    message.number = number;
    message.activeText.SetText(active);
    message.triggerTag = triggerTag;
    return message;
}

// Message numbers in the list's current order; sorts and deletions are checked through this.
std::vector<int> Numbers(const CBZMsgList& list)
{
    std::vector<int> numbers;
    for (const CBZMsg& message : list.Messages())
        numbers.push_back(message.number);
    return numbers;
}

// Display text of every column of one row, read through the view's model so that it shows what the
// user sees.
QStringList RowTexts(const CKLDProMsgListCtrl& list, int row)
{
    QStringList texts;
    for (int column = 0; column < list.model()->columnCount(); ++column)
        texts.append(list.model()->index(row, column).data().toString());
    return texts;
}

class MsgListCtrlTest : public ::testing::Test {
protected:
    // Tags 1 and 2 exist before either control is connected. The size and show() give the header
    // real sections and the viewport real cells, which header clicks and visualRect depend on.
    MsgListCtrlTest()
    {
        App().Tags().Append(Tag(1, "MOTOR_ON", DISCRETE));
        App().Tags().Append(Tag(2, "tank_level", UNSIGNED_INT_16));
        m_list.SetApplication(&App());
        m_powerUp.SetApplication(&App());
        m_list.SetMessageList(&App().Messages());
        m_powerUp.SetMessageList(&App().PowerUpMessages());
        m_list.resize(900, 300);
        m_list.show();
    }

    CCorvelMarqueeApp& App() { return m_test.App(); }

    // Messages 2, 4, 6 and 8 with texts that sort the other way round.
    void AddFour()
    {
        // Numbers rise while the texts fall without regard to case (delta, Charlie, bravo, ALPHA),
        // and the tags alternate 2, 1, 2, 1. Each sort column therefore yields its own order.
        for (const auto& [number, text, tag] : {std::tuple{2, "delta", 2u}, {4, "Charlie", 1u}, {6, "bravo", 2u},
                                                {8, "ALPHA", 1u}})
            App().Messages().Add(Message(std::uint16_t(number), text, tag));
        m_list.Refresh(true);
    }

    void ClickHeader(int column)
    {
        QHeaderView* header = m_list.horizontalHeader();
        // Clicks 5 pixels inside the left edge of the section, halfway down the header.
        // sectionViewportPosition is in viewport coordinates, so the click goes to the header's
        // viewport.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }

    void SelectRows(std::initializer_list<int> rows)
    {
        // Clears the selection first so only the listed rows end up selected. Each row is selected
        // whole; the current index is not moved.
        m_list.clearSelection();
        for (const int row : rows)
            m_list.selectionModel()->select(m_list.model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    TestApplication m_test;
    CKLDProMsgListCtrl m_list{CKLDProMsgListCtrl::Kind::Messages};
    CKLDProMsgListCtrl m_powerUp{CKLDProMsgListCtrl::Kind::PowerUpMessages};
};

TEST_F(MsgListCtrlTest, RowsShowEveryColumnAsTheUserReadsIt)
{
    // The char(255) inside the text is expected to show as "<EOL>", and kSize2 as "^S2".
    CBZMsg level = Message(5, kSize2 + "HIGH" + char(255) + "LEVEL", 2);
    // The comma is expected to show as a tilde: "OK~ GO".
    level.inactiveText.SetText("OK, GO");
    level.type = MSG_TYPE_TIMED;
    level.displayCondition = COND_IN_RANGE;
    // Four bytes, lowest first: {10,0,0,0} shows 10, and {0x2C,0x01,0,0} is 0x012C, which shows
    // 300.
    level.lowLimit = {10, 0, 0, 0};
    level.highLimit = {0x2C, 0x01, 0, 0};
    level.marqueeGroup = 3;
    App().Messages().Add(level);
    // allowInactiveText is false, so the inactive column stays blank although a text is set.
    // discreteCondition 0 shows "Off", and the unset limits show "0".
    CBZMsg motor = Message(7, kYellow + "RUN", 1);
    motor.discreteCondition = 0;
    motor.allowInactiveText = false;
    motor.inactiveText.SetText("NOT SHOWN");
    App().Messages().Add(motor);
    // Trigger tag 99 matches no tag, so the tag name and data type are blank and so are the
    // limits. Its default display condition reads "Out of Range".
    CBZMsg orphan = Message(9, "NO TAG", 99);
    orphan.type = MSG_TYPE_PRIORITY;
    App().Messages().Add(orphan);
    // The group is appended after the message; Refresh still shows its name "DOCK" in the last
    // column.
    App().Groups().Append(CMarqueeComGroup::Group(3, QStringLiteral("DOCK"), {}));
    m_list.Refresh(true);

    ASSERT_EQ(m_list.model()->rowCount(), 3);
    EXPECT_EQ(RowTexts(m_list, 0), (QStringList{"5", "tank_level", "^S2HIGH<EOL>LEVEL", "OK~ GO", "TIMED MESSAGE",
                                                "Unsigned 16 bit", "In Range", "10", "300", "DOCK"}));
    EXPECT_EQ(RowTexts(m_list, 1), (QStringList{"7", "MOTOR_ON", "^C3RUN", "", "EVENT MESSAGE", "Discrete", "Off",
                                                "0", "0", ""}));
    EXPECT_EQ(RowTexts(m_list, 2),
              (QStringList{"9", "", "NO TAG", "", "PRIORITY MESSAGE", "", "Out of Range", "", "", ""}));
    const CMessageListModel& model = m_list.Model();
    EXPECT_EQ(model.RowStateOf(0), CMessageListModel::RowState::Ready);
    // Row 2's trigger tag 99 is missing, which gives the row its own state.
    EXPECT_EQ(model.RowStateOf(2), CMessageListModel::RowState::TriggerTagMissing);
    // The state icon sits in column 0 only. The pixmap check requires that it actually renders at
    // 16x16, not merely that the icon is non-null.
    EXPECT_FALSE(model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).isNull());
    EXPECT_FALSE(model.index(0, 1).data(Qt::DecorationRole).isValid());

    CBZMsg start = Message(3, "START");
    start.type = MSG_TYPE_POWER_UP;
    start.slaveGroup = 2;
    start.unit = 15;
    start.activeText.SetEnableScrolling(true);
    start.activeText.SetClearDisplay(true);
    start.activeText.SetBlinks(true);
    App().PowerUpMessages().Add(start);
    m_powerUp.Refresh(true);
    // The power-up columns zero-pad the slave group to two digits ("02") and the unit to four
    // ("0015"). The flags follow as YES or NO.
    EXPECT_EQ(RowTexts(m_powerUp, 0), (QStringList{"3", "START", "02", "0015", "YES", "YES", "NO", "YES"}));
    EXPECT_EQ(m_powerUp.Model().RowStateOf(0), CMessageListModel::RowState::Ready);

    // Refresh(false) empties the view while the list keeps its messages.
    m_list.Refresh(false);
    EXPECT_EQ(m_list.model()->rowCount(), 0);
}

TEST_F(MsgListCtrlTest, AHeaderClickSortsByThatColumnAndAgainReverses)
{
    App().Messages().Add(Message(4, "only"));
    m_list.Refresh(true);
    ClickHeader(2);
    // A single row leaves the sort column at 0. RemoveAll then starts the next part from an empty
    // list.
    EXPECT_EQ(App().Messages().SortColumn(), 0) << "one row is not sorted";
    App().Messages().RemoveAll();

    AddFour();
    ClickHeader(2);  // "Active Text", without regard to case
    // Ascending without regard to case: ALPHA(8), bravo(6), Charlie(4), delta(2).
    EXPECT_EQ(Numbers(App().Messages()), (std::vector<int>{8, 6, 4, 2}));
    EXPECT_EQ(m_list.model()->index(0, 2).data().toString(), QStringLiteral("ALPHA"));
    // A second click on the same section reverses the order.
    ClickHeader(2);
    EXPECT_EQ(Numbers(App().Messages()), (std::vector<int>{2, 4, 6, 8}));
    ClickHeader(1);  // "Tag Name": MOTOR_ON before tank_level, equal names keep their order
    // Messages 4 and 8 carry MOTOR_ON and come first, then 2 and 6 with tank_level, each pair in
    // the prior order 2, 4, 6, 8.
    EXPECT_EQ(Numbers(App().Messages()), (std::vector<int>{4, 8, 2, 6}));
    // Coming from another column, the first click sorts ascending and the second reverses.
    ClickHeader(0);
    EXPECT_EQ(Numbers(App().Messages()), (std::vector<int>{2, 4, 6, 8}));
    ClickHeader(0);
    EXPECT_EQ(Numbers(App().Messages()), (std::vector<int>{8, 6, 4, 2}));
}

TEST_F(MsgListCtrlTest, TheSortMenuSortsByNumberAndByName)
{
    AddFour();
    // Builds a fresh context menu and triggers the item of the Sort submenu whose text matches. If
    // no item matches, the test fails.
    const auto sortBy = [this](const QString& text) {
        const std::unique_ptr<QMenu> menu = m_list.CreateContextMenu();
        for (QAction* action : menu->actions())
            if (action->menu() && action->text() == QStringLiteral("Sort"))
                for (QAction* item : action->menu()->actions())
                    if (item->text() == text)
                        return item->trigger();
        ADD_FAILURE() << text.toStdString();
    };
    sortBy(QStringLiteral("By Msg Name"));
    // Gives the same 4, 8, 2, 6 as the "Tag Name" column.
    EXPECT_EQ(Numbers(App().Messages()), (std::vector<int>{4, 8, 2, 6}));
    sortBy(QStringLiteral("By Msg #"));
    EXPECT_EQ(Numbers(App().Messages()), (std::vector<int>{2, 4, 6, 8}));
    // Sorting by number twice in a row reverses it.
    sortBy(QStringLiteral("By Msg #"));
    EXPECT_EQ(Numbers(App().Messages()), (std::vector<int>{8, 6, 4, 2}));
}

TEST_F(MsgListCtrlTest, DeleteRemovesTheSelectedMessagesAndNothingWithoutASelection)
{
    AddFour();
    QSignalSpy changed(&m_list, &CKLDProMsgListCtrl::messagesChanged);
    // With no selection, Delete must remove nothing, leave the project unmodified and emit
    // nothing.
    m_list.clearSelection();
    QTest::keyClick(&m_list, Qt::Key_Delete);
    EXPECT_EQ(App().Messages().Count(), 4);
    EXPECT_FALSE(App().MessagesModified);
    EXPECT_EQ(changed.count(), 0);

    // Rows 1 and 2 hold messages 4 and 6 while the list is in number order.
    SelectRows({1, 2});
    QTest::keyClick(&m_list, Qt::Key_Delete);
    EXPECT_EQ(Numbers(App().Messages()), (std::vector<int>{2, 8}));
    EXPECT_EQ(m_list.model()->rowCount(), 2);
    EXPECT_TRUE(App().MessagesModified);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_list.SelectedNumbers(), (std::vector<int>{8})) << "the next row takes the selection";
}

TEST_F(MsgListCtrlTest, CtrlASelectsAllAndCtrlCFillsTheClipboardOfTheKind)
{
    AddFour();
    // Message 99 is already on the clipboard; the copy below replaces it rather than adding to it.
    App().MessageClipboard().Add(Message(99, "old"));
    QTest::keyClick(&m_list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(m_list.SelectedNumbers(), (std::vector<int>{2, 4, 6, 8}));
    // Rows 3 and 0 are picked in that order, yet the clipboard gets 2, 8: list order, not
    // selection order.
    SelectRows({3, 0});
    QTest::keyClick(&m_list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Numbers(App().MessageClipboard()), (std::vector<int>{2, 8}));
    // The copy on the clipboard equals the message in the project.
    EXPECT_EQ(App().MessageClipboard().GetCopyByNumber(8), App().Messages().GetCopyByNumber(8));
    EXPECT_EQ(App().PowerUpClipboard().Count(), 0);
    EXPECT_FALSE(App().MessagesModified) << "copying changes nothing of the project";

    // The power-up control fills a clipboard of its own and leaves the message clipboard's 2, 8
    // untouched.
    CBZMsg start = Message(1, "START");
    start.type = MSG_TYPE_POWER_UP;
    App().PowerUpMessages().Add(start);
    m_powerUp.Refresh(true);
    m_powerUp.show();
    QTest::keyClick(&m_powerUp, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&m_powerUp, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Numbers(App().PowerUpClipboard()), (std::vector<int>{1}));
    EXPECT_EQ(Numbers(App().MessageClipboard()), (std::vector<int>{2, 8}));
}

TEST_F(MsgListCtrlTest, CommandsThatOpenOtherWindowsWaitForAListener)
{
    AddFour();
    // Row 1, message 4, becomes current and selected; the menu commands below act on it.
    m_list.selectionModel()->setCurrentIndex(m_list.model()->index(1, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Texts of the enabled, non-separator items of a freshly built menu. A new menu is built on
    // every call, so each call reflects the present receivers and clipboard.
    const auto enabled = [this] {
        QStringList texts;
        const std::unique_ptr<QMenu> menu = m_list.CreateContextMenu();
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->isEnabled())
                texts.append(action->text());
        return texts;
    };
    // Without receivers, only the commands the control carries out itself are enabled.
    EXPECT_EQ(enabled(), (QStringList{"Delete Messages", "Copy Messages", "Find...", "Sort"}));

    QSignalSpy add(&m_list, &CKLDProMsgListCtrl::addMessageRequested);
    QSignalSpy open(&m_list, &CKLDProMsgListCtrl::openMessageRequested);
    QSignalSpy paste(&m_list, &CKLDProMsgListCtrl::pasteMessagesRequested);
    QSignalSpy preview(&m_list, &CKLDProMsgListCtrl::previewMessageRequested);
    // Each QSignalSpy connects a receiver, so Add, Properties and Preview become enabled. Paste
    // stays off while the clipboard is empty.
    EXPECT_EQ(enabled(), (QStringList{"Add Message...", "Delete Messages", "Copy Messages", "Find...", "Sort",
                                      "Properties...", "Message Preview..."}))
        << "nothing to paste yet";
    App().MessageClipboard().Add(Message(1, "x"));
    EXPECT_TRUE(enabled().contains(QStringLiteral("Paste Messages...")));

    const std::unique_ptr<QMenu> menu = m_list.CreateContextMenu();
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Properties...") || action->text() == QStringLiteral("Message Preview..."))
            action->trigger();
    // Properties and Preview both carry the number of the current message, 4.
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.at(0).at(0).toInt(), 4);
    ASSERT_EQ(preview.count(), 1);
    EXPECT_EQ(preview.at(0).at(0).toInt(), 4);

    // Row 2 holds message 6.
    const QModelIndex third = m_list.model()->index(2, 3);
    // A double-click reaches the view as a click and then the double-click.
    QTest::mouseClick(m_list.viewport(), Qt::LeftButton, {}, m_list.visualRect(third).center());
    QTest::mouseDClick(m_list.viewport(), Qt::LeftButton, {}, m_list.visualRect(third).center());
    ASSERT_EQ(open.count(), 2);
    EXPECT_EQ(open.at(1).at(0).toInt(), 6);
    m_list.setFocus();
    // Return opens the current message, which the click before it made 6.
    QTest::keyClick(&m_list, Qt::Key_Return);
    ASSERT_EQ(open.count(), 3);
    EXPECT_EQ(open.at(2).at(0).toInt(), 6);

    const std::unique_ptr<QMenu> again = m_list.CreateContextMenu();
    for (QAction* action : again->actions())
        if (action->text() == QStringLiteral("Add Message..."))
            action->trigger();
    EXPECT_EQ(add.count(), 1);
    // Add Message also clears the selection.
    EXPECT_TRUE(m_list.SelectedNumbers().empty()) << "a new message starts with no selection";
}

TEST_F(MsgListCtrlTest, CtrlFFindsAndCtrlHOpensTheReplaceText)
{
    AddFour();
    // Ctrl+F opens the find sheet in find mode with the replace field hidden. Ctrl+H then switches
    // the same sheet to replace mode and shows that field.
    QTest::keyClick(&m_list, Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(m_list.FindSheet(), nullptr);
    EXPECT_TRUE(m_list.FindSheet()->isVisible());
    EXPECT_FALSE(m_list.FindSheet()->Page().ReplaceMode());
    EXPECT_FALSE(m_list.FindSheet()->findChild<QLineEdit*>(QStringLiteral("replaceEdit"))->isVisible());
    QTest::keyClick(&m_list, Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(m_list.FindSheet()->Page().ReplaceMode());
    EXPECT_TRUE(m_list.FindSheet()->findChild<QLineEdit*>(QStringLiteral("replaceEdit"))->isVisible());
}

TEST_F(MsgListCtrlTest, FindNextSelectsEachHitAndSaysWhenThereIsNone)
{
    AddFour();
    // Message 50 carries "TANK" in its text after the colour bytes, and tag 1.
    App().Messages().Add(Message(50, kYellow + "TANK", 1));
    m_list.Refresh(true);
    m_list.ShowFind(true);
    CPropMsgFindPage& page = m_list.FindSheet()->Page();
    // "tank" matches the tag name tank_level of messages 2 and 6 and the text of 50, so the search
    // ignores case.
    page.SetFindText(QStringLiteral("tank"));
    QPushButton* findNext = page.findChild<QPushButton*>(QStringLiteral("findNextButton"));
    // Tag names of 2 and 6, then the text of 50; round again to 2.
    for (const int expected : {2, 6, 50, 2}) {
        QTest::mouseClick(findNext, Qt::LeftButton);
        EXPECT_EQ(m_list.SelectedNumbers(), (std::vector<int>{expected}));
    }
    page.SetFindText(QStringLiteral("C3"));  // only inside the colour command of 50
    // Clears earlier records so the not-found notice is the only text seen.
    m_test.Ui().Clear();
    QTest::mouseClick(findNext, Qt::LeftButton);
    EXPECT_EQ(m_test.Ui().ShownTexts(), (QStringList{"Cannot find \"C3\"."}));
}

TEST_F(MsgListCtrlTest, ReplaceAndReplaceAllChangeTextsAndMarkTheProjectModified)
{
    AddFour();
    // Message 50 holds "Charlie" in its visible text, plus "C3" both as visible text and within
    // kYellow's bytes.
    App().Messages().Add(Message(50, kYellow + "Charlie C3", 1));
    m_list.Refresh(true);
    m_list.ShowFind(true);
    CPropMsgFindPage& page = m_list.FindSheet()->Page();
    QPushButton* replace = page.findChild<QPushButton*>(QStringLiteral("replaceButton"));
    QPushButton* replaceAll = page.findChild<QPushButton*>(QStringLiteral("replaceAllButton"));
    page.SetFindText(QStringLiteral("charlie"));
    page.SetReplaceText(QStringLiteral("Delta"));
    // Match case is off, so "charlie" also finds "Charlie".
    page.SetMatchCase(false);

    QTest::mouseClick(replace, Qt::LeftButton);  // finds 4 first
    EXPECT_EQ(m_list.SelectedNumbers(), (std::vector<int>{4}));
    EXPECT_FALSE(App().MessagesModified);
    QTest::mouseClick(replace, Qt::LeftButton);  // replaces in 4, goes on to 50
    EXPECT_EQ(App().Messages().GetCopyByNumber(4).activeText.Text(), QByteArray("Delta"));
    EXPECT_EQ(m_list.SelectedNumbers(), (std::vector<int>{50}));
    EXPECT_TRUE(App().MessagesModified);
    // Row 1 is still message 4, and the view shows the replaced text.
    EXPECT_EQ(m_list.model()->index(1, 2).data().toString(), QStringLiteral("Delta"));

    page.SetFindText(QStringLiteral("C3"));
    page.SetReplaceText(QStringLiteral("X"));
    m_test.Ui().Clear();
    QTest::mouseClick(replaceAll, Qt::LeftButton);
    // Only the visible "C3" changes; kYellow's bytes stay, hence one replacement.
    EXPECT_EQ(App().Messages().GetCopyByNumber(50).activeText.Text(), kYellow + "Charlie X");
    EXPECT_EQ(m_test.Ui().ShownTexts(), (QStringList{"1 occurrence(s) replaced."}));

    // A replace text holding character code 27 brings one message, checked only by its start.
    page.SetReplaceText(QString(QChar(27)));
    m_test.Ui().Clear();
    QTest::mouseClick(replaceAll, Qt::LeftButton);
    ASSERT_EQ(m_test.Ui().ShownTexts().size(), 1);
    EXPECT_TRUE(m_test.Ui().ShownTexts().front().startsWith(QStringLiteral("The replace text")));
}

}  // namespace
