/*
 * Checks the message details sheet, which adds or edits one message of the normal or power-up
 * list. A sheet is opened for a number and edited through its attributes, active text and inactive
 * text pages. Apply validates the fields, stores the message and turns an add into an edit.
 * Refusals and questions go through the scripted user interaction, whose queued answers and shown
 * texts the tests read. The fixture registers tags 1 to 3, which trigger tags and limits refer to,
 * and later tests connect the sheet to the main frame's formatting commands, the message list,
 * undo and modal dialogs.
 */
#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "bytetestsupport.h"
#include "testsupport.h"
#include "ui/main/editorshell.h"
#include "ui/main/undo/projectundo.h"
#include "ui/main/kldproview.h"
#include "ui/main/maincommandhandler.h"
#include "ui/messages/kldpromsglistctrl.h"
#include "ui/main/mainframe.h"
#include "ui/messages/pageactivetext.h"
#include "ui/messages/pagemsgattributes.h"
#include "ui/messages/qzmsgricheditctrl.h"
#include "ui/messages/sheetalarmdetails.h"

namespace {

// Builds an internal tag; the fixture uses it for indexes 1 to 3 as discrete, 16-bit unsigned and
// string.
CTagList Tag(std::uint32_t index, const char* name, TAG_DATA_TYPE type)
{
    CTagList tag;
    tag.index = index;
    tag.name = QString::fromLatin1(name);
    tag.dataType = type;
    tag.tagType = TAG_TYPE_INTERNAL;
    return tag;
}

// Trigger tag 1 is the fixture's discrete MOTOR_ON tag, and the active text defaults to TEXT.
CBZMsg Message(std::uint16_t number, const QByteArray& active = "TEXT")
{
    CBZMsg message;
    message.number = number;
    message.triggerTag = 1;
    message.activeText.SetText(active);
    return message;
}

// Looks up a child widget by object name. A missing one is recorded as a failure naming it, and
// the null pointer is still returned.
template <typename T>
T* Field(QWidget& parent, const char* name)
{
    T* field = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(field, nullptr) << name;
    return field;
}

class SheetAlarmDetailsTest : public ::testing::Test {
protected:
    SheetAlarmDetailsTest()
    {
        App().Tags().Append(Tag(1, "MOTOR_ON", DISCRETE));
        App().Tags().Append(Tag(2, "LEVEL", UNSIGNED_INT_16));
        App().Tags().Append(Tag(3, "NAME", ASCII_STRING));
    }

    CCorvelMarqueeApp& App() { return m_test.App(); }
    CScriptedUserInteraction& Ui() { return m_test.Ui(); }

    // powerUp picks the power-up list and its rules. OpenFor with no number, or one above the
    // limit, adds at the first free number; with an existing number it edits that message.
    std::unique_ptr<CSheetAlarmDetails> Open(std::optional<int> number, bool powerUp = false)
    {
        auto sheet = std::make_unique<CSheetAlarmDetails>(App(), powerUp);
        sheet->OpenFor(number);
        return sheet;
    }

    // Power-up messages get that type and go into their own list; the others go into the normal
    // list with the type Message leaves.
    void AddMessages(std::initializer_list<int> numbers, bool powerUp = false)
    {
        for (const int number : numbers) {
            CBZMsg message = Message(std::uint16_t(number));
            if (powerUp)
                message.type = MSG_TYPE_POWER_UP;
            (powerUp ? App().PowerUpMessages() : App().Messages()).Add(message);
        }
    }

    // Owns the application and the scripted interaction, and is built before the constructor body
    // appends the tags.
    TestApplication m_test;
};

TEST_F(SheetAlarmDetailsTest, OpeningAnEmptyListAddsTheNumberAskedFor)
{
    const auto sheet = Open(5);
    // With nothing listed, 5 is free, so the sheet adds it with the add title, the add buttons and
    // all three pages.
    EXPECT_TRUE(sheet->IsAdding());
    EXPECT_EQ(sheet->Collected().number, 5);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Add New Message #5"));
    EXPECT_EQ(sheet->OkButton().text(), QStringLiteral("&Add"));
    EXPECT_EQ(sheet->CancelButton().text(), QStringLiteral("Cancel"));
    EXPECT_EQ(sheet->Tabs().count(), 3);
}

TEST_F(SheetAlarmDetailsTest, ANumberAboveTheLimitTakesTheFirstFreeNumber)
{
    // With no messages, 65100 falls back to 1. With 1, 2 and 4 listed it takes the gap at 3, and
    // asking for no number does the same.
    EXPECT_EQ(Open(65100)->Collected().number, 1);
    AddMessages({1, 2, 4});
    const auto sheet = Open(65100);
    EXPECT_TRUE(sheet->IsAdding());
    EXPECT_EQ(sheet->Collected().number, 3);
    EXPECT_EQ(Open(std::nullopt)->Collected().number, 3);
}

TEST_F(SheetAlarmDetailsTest, AnExistingNumberIsEdited)
{
    AddMessages({1, 2, 4});
    const auto sheet = Open(2);
    EXPECT_FALSE(sheet->IsAdding());
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Edit Message Details #2"));
    EXPECT_EQ(sheet->OkButton().text(), QStringLiteral("&Apply"));
    // An edit starts from an exact copy of the stored message and counts as unmodified until a
    // field changes.
    EXPECT_EQ(sheet->Collected(), App().Messages().GetCopyByNumber(2));
    EXPECT_FALSE(sheet->IsModified());
}

TEST_F(SheetAlarmDetailsTest, PowerUpMessagesHaveTheirOwnTitlesLimitAndOnePage)
{
    AddMessages({1, 2}, true);
    const auto adding = Open(501, true);
    // 501 is above the power-up limit, so the first free number after 1 and 2, which is 3, is
    // taken.
    EXPECT_EQ(adding->Collected().number, 3);
    EXPECT_EQ(adding->Collected().type, MSG_TYPE_POWER_UP);
    EXPECT_EQ(adding->windowTitle(), QStringLiteral("Add New Power-Up Message #3"));
    // Power-up messages have no inactive text page, which leaves two tabs.
    EXPECT_EQ(adding->Tabs().count(), 2);
    EXPECT_EQ(adding->InactiveTextPage(), nullptr);
    EXPECT_EQ(Open(2, true)->windowTitle(), QStringLiteral("Edit Power-Up Message Details #2"));
}

TEST_F(SheetAlarmDetailsTest, AFullListShowsTheLimitAndEditsTheFirstMessage)
{
    // 500 power-up messages fill the list.
    for (int number = 1; number <= 500; ++number)
        AddMessages({number}, true);
    const auto sheet = Open(std::nullopt, true);
    // With no free number the sheet shows the limit error and falls back to editing message 1.
    EXPECT_EQ(Ui().ShownTexts(), QStringList{QStringLiteral("ERR_MSG_02: Total messages limit reached.")});
    EXPECT_FALSE(sheet->IsAdding());
    EXPECT_EQ(sheet->Collected().number, 1);
}

TEST_F(SheetAlarmDetailsTest, ApplyAddsTheMessageAndTurnsTheSheetToEditing)
{
    const auto sheet = Open(7);
    Field<QCheckBox>(sheet->AttributesPage(), "logCheck")->setChecked(true);
    // Apply on an adding sheet stores message 7 with the ticked log flag and marks the messages
    // modified.
    ASSERT_TRUE(sheet->Apply());
    EXPECT_TRUE(Ui().ShownTexts().isEmpty());
    ASSERT_TRUE(App().Messages().FindByNumber(7));
    EXPECT_TRUE(App().Messages().GetCopyByNumber(7).log);
    EXPECT_TRUE(App().MessagesModified);
    // After the first Apply the same sheet edits message 7. The title and OK button change, and
    // Cancel becomes Close because the add has already happened.
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Edit Message Details #7"));
    EXPECT_EQ(sheet->OkButton().text(), QStringLiteral("&Apply"));
    EXPECT_EQ(sheet->CancelButton().text(), QStringLiteral("Close"));
    EXPECT_TRUE(sheet->AppliedAny());
}

// Each refusal shows its message and leaves the list as it was.
TEST_F(SheetAlarmDetailsTest, EachValidationShowsItsMessage)
{
    struct Case {
        const char* what;
        std::function<void(CSheetAlarmDetails&)> edit;
        QString message;
    };
    // Returns an edit that sets one line edit. A name starting with '*' is on the active text
    // page, and adding the comparison's 1 to the pointer skips the star, so *upperEdit finds
    // upperEdit there. Other names are on the attributes page.
    const auto set = [](const char* name, const char* text) {
        return [=](CSheetAlarmDetails& sheet) {
            QWidget* page = name[0] == '*' ? static_cast<QWidget*>(&sheet.ActiveTextPage()) : &sheet.AttributesPage();
            Field<QLineEdit>(*page, name + (name[0] == '*'))->setText(QString::fromLatin1(text));
        };
    };
    // Picks a scroll mode, then fills one field of that mode. As the cases' messages show, index 2
    // brings top and bottom lines into the checks and index 1 brings in the scroll line and rate.
    const auto scroll = [](int mode, const char* field, const char* text) {
        return [=](CSheetAlarmDetails& sheet) {
            Field<QComboBox>(sheet.ActiveTextPage(), "scrollCombo")->setCurrentIndex(mode);
            Field<QLineEdit>(sheet.ActiveTextPage(), field)->setText(QString::fromLatin1(text));
        };
    };
    // Each case breaks one rule while every other field keeps the values a new sheet opens with.
    // The upper row case sets only the upper row to 5, so its refusal rests on the lower row a new
    // sheet starts with.
    const std::vector<Case> cases = {
        {"empty number", set("numberEdit", ""), QStringLiteral("You must specify valid message number.")},
        {"number above the limit", set("numberEdit", "65001"), QStringLiteral("ERR_MSG_02: Total messages limit reached.")},
        {"unit above 4095", set("unitEdit", "4096"),
         QStringLiteral("ERR_MSG_PROP_05: Invalid Unit Number.\nUnit Number must be between 0 and 4095.")},
        {"201 bytes", [](CSheetAlarmDetails& sheet) { sheet.ActiveTextPage().Editor().SetBody(QByteArray(201, 'A')); },
         QStringLiteral("Length of current message = 201.\nLength of message should not exceed 200 characters "
                        "including the embed commands.")},
        {"bottom line above top line",
         [](CSheetAlarmDetails& sheet) {
             // Top 3 and bottom 2 are each within 1 to 8, so only their order is refused.
             Field<QComboBox>(sheet.ActiveTextPage(), "scrollCombo")->setCurrentIndex(2);
             Field<QLineEdit>(sheet.ActiveTextPage(), "topEdit")->setText(QStringLiteral("3"));
             Field<QLineEdit>(sheet.ActiveTextPage(), "bottomEdit")->setText(QStringLiteral("2"));
         },
         QStringLiteral("ERR_MSG_10: Bottom line must be greater than Top line.")},
        {"top line 9", scroll(2, "topEdit", "9"),
         QStringLiteral("ERR_MSG_PROP_02: Invalid TopLine.\nTopLine must be between 1 and 8.")},
        {"bottom line 0", scroll(2, "bottomEdit", "0"),
         QStringLiteral("ERR_MSG_PROP_01: Invalid BottomLine.\nBottomLine must be between 1 and 8.")},
        {"scroll line 9", scroll(1, "scrollLineEdit", "9"),
         QStringLiteral("ERR_MSG_PROP_03: Invalid ScrollLine.\nScroll line must be between 1 and 8.")},
        {"scroll rate 100", scroll(1, "rateEdit", "100"),
         QStringLiteral("ERR_MSG_PROP_04: Invalid ScrollRate.\nScroll rate must be between 1 and 99.")},
        {"upper row below lower row", set("*upperEdit", "5"),
         QStringLiteral("ERR_MSG_11: Upper Row must be less than or equal to Lower row.")},
        {"low limit outside the tag's type",
         [](CSheetAlarmDetails& sheet) {
             // Tag 2 is 16-bit unsigned, so limits must lie in 0 to 65535, and 70000 is refused.
             sheet.AttributesPage().SelectTriggerTag(2);
             Field<QLineEdit>(sheet.AttributesPage(), "lowEdit")->setText(QStringLiteral("70000"));
         },
         QStringLiteral("Low Limit is not valid with the data type of the Message Tag.\nIt must be between 0 and 65535.")},
    };
    for (const Case& test : cases) {
        // Clearing first leaves only this case's message in ShownTexts.
        Ui().Clear();
        // Each case gets a fresh adding sheet for number 9, so no refusal carries into the next
        // case.
        const auto sheet = Open(9);
        test.edit(*sheet);
        EXPECT_FALSE(sheet->Apply()) << test.what;
        EXPECT_EQ(Ui().ShownTexts(), QStringList{test.message}) << test.what;
        // A refused Apply stores nothing and leaves the sheet adding.
        EXPECT_EQ(App().Messages().Count(), 0) << test.what;
        EXPECT_TRUE(sheet->IsAdding()) << test.what;
    }
}

TEST_F(SheetAlarmDetailsTest, TwoHundredBytesAreAcceptedAndTheCountShowsLive)
{
    const auto sheet = Open(9);
    CPageActiveText& page = sheet->ActiveTextPage();
    // 200 bytes is the limit itself, and the count shows bytes used over the limit.
    page.Editor().SetBody(QByteArray(200, 'A'));
    EXPECT_EQ(page.LengthText(), QStringLiteral("200 / 200"));
    page.Editor().moveCursor(QTextCursor::End);
    QTest::keyClick(&page.Editor(), Qt::Key_B);
    // The count follows typing at once: one more byte shows 201 / 200.
    EXPECT_EQ(page.LengthText(), QStringLiteral("201 / 200"));
    // Backspace takes the body back to 200 bytes, so Apply succeeds.
    QTest::keyClick(&page.Editor(), Qt::Key_Backspace);
    ASSERT_TRUE(sheet->Apply());
    EXPECT_EQ(App().Messages().GetCopyByNumber(9).activeText.Text(), QByteArray(200, 'A'));
}

TEST_F(SheetAlarmDetailsTest, MovingAsksAboutChangesWithThreeAnswers)
{
    AddMessages({1, 2, 3});
    struct Case {
        int answer;
        int shownAfter;
        bool applied;
    };
    // Yes applies and moves on to 3, No drops the edits and moves on, and Cancel stays on 2.
    // GoNext reports whether it moved.
    for (const Case& test : {Case{MessageBoxButton::Yes, 3, true}, Case{MessageBoxButton::No, 3, false},
                             Case{MessageBoxButton::Cancel, 2, false}}) {
        // Message 2 is reset each round, because the Yes round stored print as set.
        App().Messages().ReplaceByNumber(Message(2));
        Ui().Clear();
        const auto sheet = Open(2);
        Field<QCheckBox>(sheet->AttributesPage(), "printCheck")->setChecked(true);
        // Ticking print made the sheet modified, so GoNext asks first and takes the queued answer.
        Ui().QueueAnswers({test.answer});
        EXPECT_EQ(sheet->GoNext(), test.answer != MessageBoxButton::Cancel);
        EXPECT_EQ(Ui().ShownTexts(),
                  QStringList{QStringLiteral("Message has been modified.  Do you want to apply changes?")});
        EXPECT_EQ(sheet->Collected().number, test.shownAfter);
        EXPECT_EQ(App().Messages().GetCopyByNumber(2).print, test.applied);
        if (test.answer == MessageBoxButton::Cancel) {
            EXPECT_TRUE(sheet->Collected().print);  // the edits stay
        }
    }
}

TEST_F(SheetAlarmDetailsTest, MovingWithoutChangesAsksNothingAndStopsAtTheEnds)
{
    AddMessages({1, 2, 3});
    const auto sheet = Open(1);
    int selected = 0;
    // The handler receives the number the sheet moves to.
    sheet->SetMoveHandler([&](int number) { selected = number; });
    // Message 1 is first, so there is no previous one. GoNext then reaches 2 and 3, and a third
    // GoNext from the last message returns false.
    EXPECT_FALSE(sheet->GoPrevious());
    EXPECT_TRUE(sheet->GoNext());
    EXPECT_EQ(selected, 2);
    EXPECT_TRUE(sheet->GoNext());
    EXPECT_FALSE(sheet->GoNext());
    EXPECT_TRUE(sheet->GoPrevious());
    EXPECT_EQ(sheet->Collected().number, 2);
    EXPECT_TRUE(Ui().ShownTexts().isEmpty());
}

TEST_F(SheetAlarmDetailsTest, SwitchingInactiveTextOffAsksAndResetsTheBlock)
{
    CBZMsg message = Message(4);
    message.inactiveText.SetText("OFF");
    message.inactiveText.SetCenterMessage(true);
    App().Messages().Add(message);
    const auto sheet = Open(4);
    auto* check = Field<QCheckBox>(sheet->AttributesPage(), "inactiveCheck");
    Ui().QueueAnswers({MessageBoxButton::No});
    // Unticking asks first. With No, the box is ticked again and the inactive page stays
    // available.
    check->setChecked(false);
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(sheet->InactiveTextPage()->IsAvailable());
    Ui().QueueAnswers({MessageBoxButton::Yes});
    check->setChecked(false);
    // Two questions were shown in total, one for each attempt.
    EXPECT_EQ(Ui().ShownTexts().size(), 2);
    EXPECT_EQ(Ui().ShownTexts().last(),
              QStringLiteral("Disallowing Inactive Text will cause the attributes of Inactive text set to defaults.  "
                             "Do you want to continue?"));
    EXPECT_FALSE(sheet->InactiveTextPage()->IsAvailable());
    const CBZMsg collected = sheet->Collected();
    EXPECT_FALSE(collected.allowInactiveText);
    // After Yes the inactive block is back to a default CBZMsgProp, losing its OFF text and
    // centring.
    EXPECT_EQ(collected.inactiveText, CBZMsgProp());
}

TEST_F(SheetAlarmDetailsTest, KindAndSchedulingAreTwoChoices)
{
    CBZMsg message = Message(8);
    message.type = MSG_TYPE_TIMED;
    App().Messages().Add(message);
    const auto sheet = Open(8);
    // The stored timed type shows as two checked radios: normal in one group and timed in the
    // other.
    EXPECT_TRUE(Field<QRadioButton>(sheet->AttributesPage(), "normalRadio")->isChecked());
    EXPECT_TRUE(Field<QRadioButton>(sheet->AttributesPage(), "timedRadio")->isChecked());
    Field<QRadioButton>(sheet->AttributesPage(), "priorityRadio")->setChecked(true);
    // Choosing priority changes only the kind, so timed stays checked while Collected reports
    // MSG_TYPE_PRIORITY.
    EXPECT_TRUE(Field<QRadioButton>(sheet->AttributesPage(), "timedRadio")->isChecked());
    EXPECT_EQ(sheet->Collected().type, MSG_TYPE_PRIORITY);
}

TEST_F(SheetAlarmDetailsTest, TriggerTagShowsOnOffOrConditionWithLimitsInItsType)
{
    CBZMsg message = Message(6);
    message.triggerTag = 2;
    message.displayCondition = COND_IN_RANGE;
    // Limits are stored as four bytes, low byte first: 0x34, 0x12 shows as 0x1234 = 4660, and
    // 0xFF, 0xFF shows as 65535.
    message.lowLimit = {0x34, 0x12, 0, 0};
    message.highLimit = {0xFF, 0xFF, 0, 0};
    App().Messages().Add(message);
    const auto sheet = Open(6);
    CPageMsgAttributes& page = sheet->AttributesPage();
    EXPECT_EQ(Field<QLineEdit>(page, "lowEdit")->text(), QStringLiteral("4660"));
    EXPECT_EQ(Field<QLineEdit>(page, "highEdit")->text(), QStringLiteral("65535"));
    EXPECT_EQ(Field<QComboBox>(page, "conditionCombo")->currentText(), QStringLiteral("In Range"));
    // Filling the fields from the stored message does not count as a change.
    EXPECT_FALSE(sheet->IsModified());
    // Tag 1 is discrete, so the condition list shrinks to On and Off.
    page.SelectTriggerTag(1);
    auto* condition = Field<QComboBox>(page, "conditionCombo");
    ASSERT_EQ(condition->count(), 2);
    EXPECT_EQ(condition->itemText(0), QStringLiteral("On"));
    EXPECT_EQ(condition->itemText(1), QStringLiteral("Off"));
    condition->setCurrentIndex(1);
    // Off, at index 1, is stored as discreteCondition 0.
    EXPECT_EQ(sheet->Collected().discreteCondition, 0);
    EXPECT_EQ(sheet->Collected().triggerTag, 1u);
}

TEST_F(SheetAlarmDetailsTest, TheFormattingToolBarFollowsTheTextPage)
{
    CMainFrame frame;
    EditorHooks hooks;
    // The handler runs main commands against the app and frame, and reports the context that
    // enables them.
    CMainCommandHandler handler(App(), frame, hooks);
    frame.SetCommandHandler([&](MainCommand id) { handler.Run(id); });
    frame.SetContextProvider([&] { return handler.Context(); });
    auto sheet = Open(3);
    // Linking the sheet to the frame makes its text page the target of formatting commands.
    sheet->SetMainFrame(&frame);
    // The attributes page is showing, so colour and size are not allowed.
    EXPECT_FALSE(handler.Context().colourAndSizeAllowed);
    // Tab 1 is the active text page, where colour, size, blink and fields are allowed and the
    // colour action is enabled.
    sheet->Tabs().setCurrentIndex(1);
    EXPECT_TRUE(handler.Context().colourAndSizeAllowed);
    EXPECT_TRUE(handler.Context().blinkAndFieldAllowed);
    EXPECT_TRUE(frame.Action(MainCommand::ColourGreen)->isEnabled());
    handler.Run(MainCommand::ColourGreen);
    handler.Run(MainCommand::Height6Inch);
    // Blink is triggered through the frame's action, which the command handler set above runs.
    frame.Action(MainCommand::Blink)->trigger();
    CQzMsgRichEditCtrl& editor = sheet->ActiveTextPage().Editor();
    editor.insertPlainText(QStringLiteral("A"));
    handler.Run(MainCommand::FieldHourMinuteSecond);
    // Colour, height and blink chosen with nothing typed are written ahead of A, and the field
    // command inserted after A comes last.
    EXPECT_EQ(editor.Body(), B({27, 4, 11, 27, '2', 27, 5, 11, 27, 'C', '2', 27, 3, 12, 1, 'A', 27, 3, 8, 0}));
    // Back on the attributes page, the formatting actions are disabled again.
    sheet->Tabs().setCurrentIndex(0);
    EXPECT_FALSE(handler.Context().colourAndSizeAllowed);
    EXPECT_FALSE(frame.Action(MainCommand::ColourGreen)->isEnabled());
    sheet.reset();
    // Destroying the sheet clears the frame's format target.
    EXPECT_EQ(frame.FormatTarget(), nullptr);
}

TEST_F(SheetAlarmDetailsTest, TheMessageListsOpenTheEditorAndFollowItsApply)
{
    CEditorShell shell(App());
    App().SetShell(&shell);
    App().SetProjectOpen(true);
    shell.CreateMainWindow(false);
    CKLDProMsgListCtrl& list = shell.MainFrame()->View().MessageList();
    QString title;
    // The sheet runs modally, so this check is queued to run inside its event loop, where it reads
    // the title, applies and closes.
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<CSheetAlarmDetails*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        title = sheet->windowTitle();
        sheet->Apply();
        sheet->CancelButton().click();
    });
    // Emitting the list's add signal opens the sheet and returns only once the sheet is closed.
    emit list.addMessageRequested();
    EXPECT_EQ(title, QStringLiteral("Add New Message #1"));
    EXPECT_EQ(App().Messages().Count(), 1);
    EXPECT_TRUE(App().MessagesModified);
    // The list shows the applied message as its one row.
    EXPECT_EQ(list.model()->rowCount(), 1);
    // Unsets the shell before the shell goes out of scope.
    App().SetShell(nullptr);
}

TEST_F(SheetAlarmDetailsTest, NetworkAddressingOffersTheMarqueesInsteadOfGroupAndUnit)
{
    // This device type switches addressing so that the sheet offers the marquee groups.
    App().SetDeviceType(208);
    App().Groups().Append(CMarqueeComGroup::Marquee(0x0102, QStringLiteral("HALL"), CMarqueeComInfo::ByGroupAndUnit(1, 1)));
    App().Groups().Append(CMarqueeComGroup::Marquee(0x0103, QStringLiteral("DOCK"), CMarqueeComInfo::ByGroupAndUnit(1, 2)));
    const auto sheet = Open(1);
    // Shown so that isVisible reports the page's real state.
    sheet->show();
    CPageMsgAttributes& page = sheet->AttributesPage();
    EXPECT_FALSE(Field<QLineEdit>(page, "unitEdit")->isVisible());
    EXPECT_FALSE(Field<QComboBox>(page, "groupCombo")->isVisible());
    auto* marquees = Field<QComboBox>(page, "marqueeGroupCombo");
    EXPECT_TRUE(marquees->isVisible());
    ASSERT_EQ(marquees->count(), 2);
    marquees->setCurrentIndex(1);
    // Index 1 is DOCK, so its group value 0x0103 is collected.
    EXPECT_EQ(sheet->Collected().marqueeGroup, 0x0103u);
    // The unit is not asked for, so it cannot be refused.
    Field<QLineEdit>(page, "unitEdit")->setText(QStringLiteral("9999"));
    EXPECT_TRUE(sheet->Apply());
}

TEST_F(SheetAlarmDetailsTest, PreviewAsksAboutChangesFirst)
{
    AddMessages({1});
    const auto sheet = Open(1);
    int previews = 0;
    // The handler receives the message to preview and whether it is a power-up message.
    sheet->SetPreviewHandler([&](const CBZMsg& message, bool powerUp) {
        ++previews;
        EXPECT_FALSE(powerUp);
        EXPECT_TRUE(message.log);
    });
    Field<QCheckBox>(sheet->AttributesPage(), "logCheck")->setChecked(true);
    // With log ticked, Preview asks about the change first; Cancel stops it with no preview.
    Ui().QueueAnswers({MessageBoxButton::Cancel});
    sheet->Preview();
    EXPECT_EQ(previews, 0);
    Ui().QueueAnswers({MessageBoxButton::No});
    // No previews the edited message with log set but does not apply it, so the stored message
    // keeps log off.
    sheet->Preview();
    EXPECT_EQ(previews, 1);
    EXPECT_FALSE(App().Messages().GetCopyByNumber(1).log);
}

TEST_F(SheetAlarmDetailsTest, AddNewTagFromTheAttributesPageSelectsTheNewTag)
{
    const auto sheet = Open(1);
    // The new-tag dialog is modal, so its fields are filled and accepted from a queued call once
    // it is open.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>(QStringLiteral("nameEdit"))->setText(QStringLiteral("PUMP_SPEED"));
        // The combo index is taken as the data type value UNSIGNED_INT_8.
        dialog->findChild<QComboBox*>(QStringLiteral("typeCombo"))->setCurrentIndex(UNSIGNED_INT_8);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    Field<QPushButton>(sheet->AttributesPage(), "addTagButton")->click();
    const CTagList* tag = App().Tags().FindTagByName(QStringLiteral("PUMP_SPEED"));
    ASSERT_NE(tag, nullptr);
    // The fixture holds tags 1 to 3, so the new tag gets index 4 and becomes the trigger tag.
    EXPECT_EQ(tag->index, 4u);
    EXPECT_EQ(sheet->Collected().triggerTag, 4u);
    // A numeric tag gets six conditions, against On and Off for a discrete one.
    EXPECT_EQ(Field<QComboBox>(sheet->AttributesPage(), "conditionCombo")->count(), 6);
}

TEST_F(SheetAlarmDetailsTest, AnEditedChipReplacesItsCommand)
{
    const auto sheet = Open(1);
    CQzMsgRichEditCtrl& editor = sheet->ActiveTextPage().Editor();
    editor.SetBody(B({'A', 27, 3, 8, 0, 'B'}));
    editor.moveCursor(QTextCursor::Start);
    // One step right from the start puts the cursor after A, just before the chip.
    editor.moveCursor(QTextCursor::Right);
    ASSERT_EQ(editor.ChipCommandAtCursor(), B({27, 3, 8, 0}));
    // The new command takes the old chip's place, and A and B are untouched.
    editor.ReplaceChipAtCursor(B({27, 3, 9, 2}));
    EXPECT_EQ(editor.Body(), B({'A', 27, 3, 9, 2, 'B'}));
}

TEST_F(SheetAlarmDetailsTest, F7InsertsTheChosenNonPrintableCharacter)
{
    const auto sheet = Open(1);
    CQzMsgRichEditCtrl& editor = sheet->ActiveTextPage().Editor();
    editor.SetBody("AB");
    editor.moveCursor(QTextCursor::Right);
    // F7 opens a modal chooser, and this queued call presses its bell button once it shows.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPushButton*>(QStringLiteral("bellButton"))->click();
    });
    QTest::keyClick(&editor, Qt::Key_F7);
    // The chosen byte 7 goes in at the cursor, between A and B.
    EXPECT_EQ(editor.Body(), B({'A', 7, 'B'}));
}

TEST_F(SheetAlarmDetailsTest, ATriggerTagMissingFromTheDatabaseIsKept)
{
    CBZMsg message = Message(5);
    // Tag 77 is not among the fixture's tags.
    message.triggerTag = 77;
    message.displayCondition = COND_LESS_THAN;
    message.lowLimit = {9, 0, 0, 0};
    App().Messages().Add(message);
    const auto sheet = Open(5);
    Field<QCheckBox>(sheet->AttributesPage(), "logCheck")->setChecked(true);
    // Applying another change keeps the unknown tag, its condition and its limit exactly as
    // stored.
    ASSERT_TRUE(sheet->Apply());
    const CBZMsg stored = App().Messages().GetCopyByNumber(5);
    EXPECT_EQ(stored.triggerTag, 77u);
    EXPECT_EQ(stored.displayCondition, COND_LESS_THAN);
    EXPECT_EQ(stored.lowLimit, message.lowLimit);
    EXPECT_TRUE(stored.log);
}

TEST_F(SheetAlarmDetailsTest, MatchingFrameAndLinesGivesTheInactiveTextTheActiveTextsSettings)
{
    const auto sheet = Open(2);
    CPageActiveText& active = sheet->ActiveTextPage();
    Field<QLineEdit>(active, "upperEdit")->setText(QStringLiteral("2"));
    Field<QLineEdit>(active, "lowerEdit")->setText(QStringLiteral("3"));
    Field<QLineEdit>(active, "scrollLineEdit")->setText(QStringLiteral("2"));
    // By default the inactive text follows these active text settings, and its own upper row field
    // is disabled.
    CBZMsgProp inactive = sheet->Collected().inactiveText;
    EXPECT_EQ(inactive.FrameUpperRow(), 2);
    EXPECT_EQ(inactive.FrameLowerRow(), 3);
    EXPECT_EQ(inactive.ScrollLine(), 2);
    auto* inactiveUpper = Field<QLineEdit>(*sheet->InactiveTextPage(), "upperEdit");
    EXPECT_FALSE(inactiveUpper->isEnabled());
    // Rows of its own that would be refused do not count while they follow the active text.
    inactiveUpper->setText(QStringLiteral("7"));
    // The 7 in the inactive upper field is ignored while it follows the active text, so Apply
    // succeeds and stores row 2.
    EXPECT_TRUE(sheet->Apply());
    // Unticking match enables the inactive fields and makes their own values count.
    Field<QCheckBox>(sheet->AttributesPage(), "matchCheck")->setChecked(false);
    EXPECT_TRUE(inactiveUpper->isEnabled());
    inactiveUpper->setText(QStringLiteral("1"));
    inactive = sheet->Collected().inactiveText;
    // Its own fields again: as applied, with the upper row changed.
    EXPECT_EQ(inactive.FrameUpperRow(), 1);
    EXPECT_EQ(inactive.FrameLowerRow(), 3);
    // The stored message still has row 2 from the Apply made while matching was on.
    EXPECT_EQ(App().Messages().GetCopyByNumber(2).inactiveText.FrameUpperRow(), 2);
}

}  // namespace

// Each apply is a step of its own: an added message goes on undo, a changed one takes its old details back.
TEST_F(SheetAlarmDetailsTest, EachApplyIsUndoneAndRedone)
{
    // Messages 1 and 4 exist, so 7 is added and the list holds two both before the add and after
    // it is undone.
    AddMessages({1, 4});
    CProjectUndo undo(App());
    const auto sheet = Open(7);
    // Undo is attached before the first Apply, so both applies are recorded.
    sheet->SetUndo(&undo, {});
    ASSERT_TRUE(sheet->Apply());
    // An Apply that adds records an add step named with the message number.
    EXPECT_EQ(undo.UndoText(), QStringLiteral("&Undo Add Message 7"));
    Field<QCheckBox>(sheet->AttributesPage(), "logCheck")->setChecked(true);
    ASSERT_TRUE(sheet->Apply());
    // An Apply on the now existing message records a change step.
    EXPECT_EQ(undo.UndoText(), QStringLiteral("&Undo Change Message 7"));
    ASSERT_TRUE(App().Messages().GetCopyByNumber(7).log);

    // Undoing the change restores the old details with log off. Undoing the add then removes
    // message 7 and clears the modified flag.
    undo.Undo();
    ASSERT_TRUE(App().Messages().FindByNumber(7));
    EXPECT_FALSE(App().Messages().GetCopyByNumber(7).log);
    undo.Undo();
    EXPECT_FALSE(App().Messages().FindByNumber(7));
    EXPECT_EQ(App().Messages().Count(), 2);
    EXPECT_FALSE(App().MessagesModified);

    // Redoing both steps brings back message 7 with log set, along with the modified flag.
    undo.Redo();
    undo.Redo();
    EXPECT_TRUE(App().Messages().GetCopyByNumber(7).log);
    EXPECT_TRUE(App().MessagesModified);
}
