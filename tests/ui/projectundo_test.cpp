/*
 * Checks the project's undo history: message deletes, sorts, pastes, tag database OKs, the
 * tag-name-as-address switch, attributes and default data types, each undone and redone with the
 * modified flags set only while the project differs from its saved files. The message list's
 * TakeByNumbers, PutBack and RestoreOrder are tested alone first, since a delete's undo must put
 * messages back at their places under any sort. ProjectUndoTest opens plant.vlx off-line with
 * kControlLogix as first PLC; most tests save some messages as the baseline and drive steps
 * through the main frame's actions, refreshed before each use. An undo that would drop a tag added
 * outside the history is refused with a note. The last test runs 300 random steps, undoes all of
 * them and expects the same files, byte for byte.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "project/attributesedit.h"
#include "project/projectfilename.h"
#include "testsupport.h"
#include "ui/main/editorshell.h"
#include "ui/main/kldproview.h"
#include "ui/main/mainframe.h"
#include "ui/main/undo/projectundo.h"
#include "ui/messages/addnewtagdlg.h"
#include "ui/messages/dlgmsgpaste.h"
#include "ui/messages/kldpromsglistctrl.h"
#include "ui/messages/messagefilecommands.h"
#include "ui/project/attributesonlinewrite.h"
#include "ui/tags/tagdatabasedialog.h"
#include "ui/tags/tagdefaultdatatypedlg.h"
#include "ui/tags/tagdialogcommands.h"

namespace {

constexpr PlcIdentifier kControlLogix{0x01, 0x20};

// Message numbers in the list's display order.
std::vector<int> Numbers(const CBZMsgList& list)
{
    std::vector<int> numbers;
    for (const CBZMsg& message : list.Messages())
        numbers.push_back(message.number);
    return numbers;
}

// A message with the given number and its text stored as Latin-1.
CBZMsg Message(std::uint16_t number, const QString& text)
{
    CBZMsg message;
    message.number = number;
    message.activeText.SetText(text.toLatin1());
    return message;
}

// Taking messages out and putting them back leaves the list as it was,
// whatever order it is shown in.
TEST(MessageListPutBack, RestoresEveryMessageAtItsPlace)
{
    struct Case {
        const char* name;
        int sortColumn;  // -1: added in this order and never sorted
        std::vector<std::uint16_t> taken;
    };
    const Case cases[] = {
        {"by number, middle and ends", 0, {1, 5, 9}},
        {"by number, all", 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"by text, scattered", 2, {2, 9, 4}},
        {"by text, first and last", 2, {7, 3}},
        {"by text, none present", 2, {40}},
    };
    for (const Case& c : cases) {
        CBZMsgList list;
        // Texts run against the numbers so that a sort by text reorders them.
        const char* names[] = {"", "KILO", "ALFA", "JULIET", "BRAVO", "HOTEL", "CHARLIE", "ECHO", "DELTA", "GOLF"};
        for (std::uint16_t number = 1; number <= 9; ++number)
            list.Add(Message(number, QString::fromLatin1(names[number])));
        // Column 0 cases are left as added, which is also ascending by number.
        if (c.sortColumn > 0)
            list.SortByColumn(c.sortColumn, false, CTagDatabase(), {});
        if (c.sortColumn > 0) {
            // Guards against a text sort that changes nothing, which would let the put-back check
            // pass trivially.
            ASSERT_NE(Numbers(list), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << c.name;
        }
        const std::vector<int> before = Numbers(list);
        // Number 40 is not in the list, so that case takes nothing and PutBack must leave the list
        // untouched.
        std::vector<CBZMsgList::PlacedMessage> taken = list.TakeByNumbers(c.taken);
        for (const CBZMsgList::PlacedMessage& placed : taken)
            EXPECT_EQ(list.GetCopyByNumber(placed.message.number).number, 1) << c.name << " taken out";
        // Putting back must restore the exact order captured before taking, and keep the sort
        // column.
        list.PutBack(std::move(taken));
        EXPECT_EQ(Numbers(list), before) << c.name;
        EXPECT_EQ(list.SortColumn(), c.sortColumn < 0 ? 0 : c.sortColumn) << c.name;
    }
}

TEST(MessageListPutBack, OrderComesBackWithItsSortState)
{
    CBZMsgList list;
    // Number 3 gets "M1", 1 gets "M3", 2 gets "M2", so sorting by text gives 3, 2, 1 while the
    // number order is 1, 2, 3.
    for (std::uint16_t number : {3, 1, 2})
        list.Add(Message(number, QStringLiteral("M%1").arg(4 - number)));
    const std::vector<std::uint16_t> order = list.DisplayOrder();
    list.SortByColumn(2, false, CTagDatabase(), {});
    ASSERT_NE(Numbers(list), (std::vector<int>{1, 2, 3}));
    // RestoreOrder puts back both the captured order and sort column 0.
    list.RestoreOrder(order, 0, true);
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.SortColumn(), 0);
}

class ProjectUndoTest : public ::testing::Test {
protected:
    // Same opening as the dialog tests, but without adding tags or installing the editor dialogs.
    ProjectUndoTest() : m_shell(m_test.App())
    {
        InstallBuiltPlcDrivers(m_test.Path(QStringLiteral("program")));
        App().SetShell(&m_shell);
        EXPECT_TRUE(App().InitInstance({QStringLiteral("--nosplash")}));
        ProcessEventsFor(20);
        StartDialogResult choice;
        choice.action = EditMode::Offline;
        choice.mainPath = App().TempFolder() + QStringLiteral("plant.klq");
        choice.singleFilePath = m_test.Path(QStringLiteral("documents/plant.vlx"));
        choice.plc1 = kControlLogix;
        EXPECT_TRUE(App().OpenProjectFromStartDialog(choice));
        m_test.Ui().Clear();
    }
    ~ProjectUndoTest() override { App().SetShell(nullptr); }

    CCorvelMarqueeApp& App() { return m_test.App(); }
    CMainFrame& Frame() { return *m_shell.MainFrame(); }
    QAction& Action(MainCommand id)
    {
        Frame().UpdateCommands();
        return *Frame().Action(id);
    }
    CKLDProMsgListCtrl& List() { return Frame().View().MessageList(); }

    // A saved project of count messages, shown in the list.
    void SaveWithMessages(int count)
    {
        for (int number = 1; number <= count; ++number)
            App().Messages().Add(Message(std::uint16_t(number), QStringLiteral("MSG %1").arg(number)));
        ASSERT_TRUE(App().SaveProject());
        App().RefreshViews(true);
    }
    // The tag editor's OK with one tag added.
    void AddTagInTheEditor(std::uint32_t index, const QString& name)
    {
        CTagDatabaseDialog dialog(App(), &Frame());
        dialog.SetUndo(&m_shell.Undo());
        CTagList tag;
        tag.index = index;
        tag.name = name;
        tag.dataType = DISCRETE;
        tag.tagType = TAG_TYPE_INTERNAL;
        dialog.Copy().Append(tag);
        dialog.accept();
    }
    void DeleteRows(const std::vector<int>& rows)
    {
        // The selection is cleared first so only the given rows go; a row given twice is simply
        // selected once.
        List().selectionModel()->clearSelection();
        for (const int row : rows)
            List().selectionModel()->select(List().model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        List().DeleteSelected();
    }

    TestApplication m_test;
    CEditorShell m_shell;
};

TEST_F(ProjectUndoTest, DeleteIsUndoneAndRedoneAndTheFlagsFollow)
{
    SaveWithMessages(6);
    EXPECT_FALSE(Action(MainCommand::Undo).isEnabled());
    EXPECT_FALSE(Action(MainCommand::Redo).isEnabled());

    // Rows 1, 2 and 4 of messages 1 to 6 are messages 2, 3 and 5, leaving 1, 4 and 6.
    DeleteRows({1, 2, 4});
    EXPECT_EQ(Numbers(App().Messages()), (std::vector<int>{1, 4, 6}));
    EXPECT_TRUE(App().MessagesModified);
    EXPECT_TRUE(Action(MainCommand::Undo).isEnabled());
    EXPECT_EQ(Action(MainCommand::Undo).text(), QStringLiteral("&Undo Delete 3 Messages"));
    EXPECT_EQ(Action(MainCommand::Redo).text(), QStringLiteral("&Redo"));

    Action(MainCommand::Undo).trigger();
    EXPECT_EQ(Numbers(App().Messages()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(List().model()->rowCount(), 6) << "the list on screen follows";
    EXPECT_FALSE(App().AnyModified()) << "back at the saved state";
    EXPECT_EQ(Action(MainCommand::Redo).text(), QStringLiteral("&Redo Delete 3 Messages"));

    Action(MainCommand::Redo).trigger();
    EXPECT_EQ(Numbers(App().Messages()), (std::vector<int>{1, 4, 6}));
    EXPECT_TRUE(App().MessagesModified);
    EXPECT_EQ(List().model()->rowCount(), 3);

    // Saved here, the state before the delete is now the one that differs.
    ASSERT_TRUE(App().SaveProject());
    // The undone state now differs from the new save, while redoing lands on it again.
    Action(MainCommand::Undo).trigger();
    EXPECT_TRUE(App().MessagesModified);
    Action(MainCommand::Redo).trigger();
    EXPECT_FALSE(App().AnyModified());
}

TEST_F(ProjectUndoTest, ShortcutsAndSingleMessageText)
{
    EXPECT_EQ(Frame().Action(MainCommand::Undo)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(Frame().Action(MainCommand::Redo)->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))}));
    SaveWithMessages(2);
    DeleteRows({0});
    EXPECT_EQ(Action(MainCommand::Undo).text(), QStringLiteral("&Undo Delete 1 Message"));
}

TEST_F(ProjectUndoTest, ClosingTheProjectForgetsTheHistory)
{
    SaveWithMessages(3);
    DeleteRows({0});
    ASSERT_TRUE(Action(MainCommand::Undo).isEnabled());
    // The queued No answers the question CloseProject asks, so the close goes through without
    // saving.
    m_test.Ui().QueueAnswers({int(MessageBoxButton::No)});
    ASSERT_TRUE(App().CloseProject());
    EXPECT_FALSE(m_shell.Undo().CanUndo());
    EXPECT_FALSE(Action(MainCommand::Undo).isEnabled());
}

// An edit the history does not hold keeps the project modified even when
// the history comes back to where it was empty.
TEST_F(ProjectUndoTest, UnsavedEditsBeforeAClearKeepTheFlag)
{
    SaveWithMessages(3);
    // An edit the history does not hold, made before the history is cleared.
    App().AttributesModified = true;
    m_shell.Undo().Clear();
    DeleteRows({0});
    Action(MainCommand::Undo).trigger();
    EXPECT_TRUE(App().AttributesModified);
}

TEST_F(ProjectUndoTest, TagNameAsAddressIsUndoneAndRedone)
{
    SaveWithMessages(1);
    // The switch is a checkable action; undo must restore the option, the flags and the check
    // mark.
    const bool saved = App().Options().TagNameAsAddress();
    Action(MainCommand::TagNameAsAddress).trigger();
    EXPECT_NE(App().Options().TagNameAsAddress(), saved);
    EXPECT_TRUE(App().AttributesModified);
    EXPECT_EQ(Action(MainCommand::Undo).text(), QStringLiteral("&Undo Tag Name As Address"));
    Action(MainCommand::Undo).trigger();
    EXPECT_EQ(App().Options().TagNameAsAddress(), saved);
    EXPECT_FALSE(App().AnyModified());
    EXPECT_EQ(Action(MainCommand::TagNameAsAddress).isChecked(), saved);
    Action(MainCommand::Redo).trigger();
    EXPECT_NE(App().Options().TagNameAsAddress(), saved);
    EXPECT_TRUE(App().AttributesModified);
}

// The tag editor's OK is one step: the tags come back whole, and go again on redo.
TEST_F(ProjectUndoTest, TagDatabaseOkIsUndoneAndRedone)
{
    SaveWithMessages(1);
    const CTagDatabase saved = App().Tags();
    AddTagInTheEditor(4000, QStringLiteral("NEW_PUMP"));
    ASSERT_NE(App().Tags().FindTagByIndex(4000), nullptr);
    EXPECT_TRUE(App().TagsModified);
    EXPECT_EQ(Action(MainCommand::Undo).text(), QStringLiteral("&Undo Tag Database"));

    Action(MainCommand::Undo).trigger();
    EXPECT_EQ(App().Tags().FindTagByIndex(4000), nullptr);
    EXPECT_TRUE(App().Tags() == saved);
    EXPECT_FALSE(App().AnyModified());

    Action(MainCommand::Redo).trigger();
    ASSERT_NE(App().Tags().FindTagByIndex(4000), nullptr);
    EXPECT_TRUE(App().TagsModified);
}

// A tag database OK, undone after a save, comes back: saving leaves the tags
// as the step left them.
TEST_F(ProjectUndoTest, ATagDatabaseOkIsUndoneAfterASave)
{
    SaveWithMessages(1);
    const CTagDatabase saved = App().Tags();
    AddTagInTheEditor(4000, QStringLiteral("NEW_PUMP"));
    // Saving after the OK makes the undone state the unsaved one; the undo must still go through
    // without any note.
    ASSERT_TRUE(App().SaveProject());
    Action(MainCommand::Undo).trigger();
    EXPECT_TRUE(App().Tags() == saved);
    EXPECT_TRUE(m_test.Ui().Shown().isEmpty()) << m_test.Ui().ShownTexts().join(u'\n').toStdString();
}

// A tag added from the message editor is not a step. Undoing an earlier tag
// database OK would put back a database without it, and a redo would not
// bring it back either: the undo is refused, the tag stays, and the history
// ends with a note.
TEST_F(ProjectUndoTest, ATagAddedOutsideTheHistoryIsNotLostByAnUndo)
{
    SaveWithMessages(1);
    AddTagInTheEditor(4000, QStringLiteral("NEW_PUMP"));
    {
        // This dialog adds LATER_TAG directly to the tags, outside the history; a non-zero added
        // index confirms it was added.
        CAddNewTagDlg dialog(App(), &Frame());
        dialog.SetName(QStringLiteral("LATER_TAG"));
        dialog.SetDataTypeRow(0);
        dialog.accept();
        ASSERT_NE(dialog.AddedIndex(), 0U);
    }
    ASSERT_TRUE(App().Tags().FindTagByName(QStringLiteral("LATER_TAG")));
    const CTagDatabase withBoth = App().Tags();

    // The undo of the tag database OK is refused, so the tags keep both additions.
    Action(MainCommand::Undo).trigger();

    EXPECT_TRUE(App().Tags() == withBoth);
    EXPECT_FALSE(Action(MainCommand::Undo).isEnabled());
    EXPECT_FALSE(Action(MainCommand::Redo).isEnabled());
    EXPECT_TRUE(App().TagsModified);
    ASSERT_EQ(m_test.Ui().Shown().size(), 1);
    EXPECT_EQ(m_test.Ui().ShownTexts().first(),
              MessageText(IDS_UNDO_TAGS_CHANGED_SINCE, QStringLiteral("Tag Database"), QStringLiteral("Tag Database")));
}

// An edit outside the history between a step and its undo keeps the project
// modified: undone, the history is not back at the saved files.
TEST_F(ProjectUndoTest, AnUntrackedEditAfterAStepKeepsTheProjectModified)
{
    SaveWithMessages(3);
    DeleteRows({0});
    App().AttributesModified = true;  // as the attributes dialog leaves it
    Action(MainCommand::Undo).trigger();
    EXPECT_TRUE(App().AttributesModified);

    // A replace in the list sets a flag that was set already.
    ASSERT_TRUE(App().SaveProject());
    DeleteRows({0});
    MsgFindOptions options;
    options.findText = QStringLiteral("MSG");
    // Every remaining message's text is renamed; the flag it sets is one the delete already set.
    List().ReplaceAll(options, QStringLiteral("TXT"));
    Action(MainCommand::Undo).trigger();
    EXPECT_TRUE(App().MessagesModified);

    // And one made before the step.
    ASSERT_TRUE(App().SaveProject());
    App().AttributesModified = true;
    DeleteRows({0});
    Action(MainCommand::Undo).trigger();
    EXPECT_TRUE(App().AttributesModified);
}

// Every file of the saved project, by name.
std::map<QString, QByteArray> ProjectFiles(const QString& mainPath)
{
    std::map<QString, QByteArray> files;
    const QDir folder = QFileInfo(mainPath).dir();
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files))
        files[file.fileName()] = FileBytesOrMissing(file.filePath());
    return files;
}

// Runs answer on the modal dialog of type T when it comes up; answer closes it.
template <typename T>
void WhenOpens(std::function<void(T&)> answer)
{
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            WhenOpens<T>(answer);
            return;
        }
        answer(*dialog);
    });
}

// Random steps of every kind the history holds, with undos and redos between,
// undone to the start, save the files saved at the start.
TEST_F(ProjectUndoTest, RandomEditsUndoneToTheStartSaveTheSameFiles)
{
    SaveWithMessages(120);
    const std::map<QString, QByteArray> saved = ProjectFiles(App().CurrentProjectPath());
    ASSERT_GE(saved.size(), 3U) << "the messages, the tags and the options at least";
    // A fixed seed makes the sequence of steps the same on every run.
    QRandomGenerator random(20261213);
    int nextTag = 5000;
    const std::vector<std::function<void()>> edits = {
        [&] {
            // Between one and seven row picks, repeats allowed; an empty list is skipped.
            const int rows = List().model()->rowCount();
            if (rows == 0)
                return;
            std::vector<int> picked;
            for (int i = random.bounded(1, 8); i > 0; --i)
                picked.push_back(random.bounded(rows));
            DeleteRows(picked);
        },
        [&] { List().SortByColumn(random.bounded(2) * 2); },
        [&] {
            // A fresh clipboard of one to four messages numbered 1 to 199, pasted from a random
            // start with overwriting always allowed.
            App().MessageClipboard() = CBZMsgList();
            for (int count = random.bounded(1, 5); count > 0; --count)
                App().MessageClipboard().Add(
                    Message(std::uint16_t(random.bounded(1, 200)), QStringLiteral("PASTED %1").arg(random.bounded(1000))));
            const QString start = QString::number(random.bounded(1, 200));
            WhenOpens<CDlgMsgPaste>([start](CDlgMsgPaste& dialog) {
                dialog.StartEdit()->setText(start);
                dialog.SetOverwriteMode(PasteOverwriteMode::Always);
                dialog.accept();
            });
            RunPasteDialog(App(), &Frame(), false, &m_shell.Undo());
        },
        [&] { Action(MainCommand::TagNameAsAddress).trigger(); },
        [&] {
            CTagDatabaseDialog dialog(App(), &Frame());
            dialog.SetUndo(&m_shell.Undo());
            CTagList tag;
            tag.index = std::uint32_t(nextTag);
            tag.name = QStringLiteral("TAG_%1").arg(nextTag++);
            tag.dataType = DISCRETE;
            dialog.Copy().Append(tag);
            dialog.accept();
        },
        [&] {
            CAttributesEdit edit(App().Attributes(), App().Tags());
            edit.Attributes().SetBlinkOnTime(std::uint8_t(random.bounded(1, 100)));
            CommitProjectAttributes(App(), edit, &Frame(), &m_shell.Undo());
        },
        [&] {
            // Any data type from 0 up to FLOATING_PT_32 as the first default.
            const auto first = TAG_DATA_TYPE(random.bounded(int(FLOATING_PT_32) + 1));
            WhenOpens<CTagDefaultDatatypeDlg>([first](CTagDefaultDatatypeDlg& dialog) {
                dialog.SetDefaults(first, DISCRETE);
                dialog.accept();
            });
            RunDefaultTagDatatype(App(), &Frame(), &m_shell.Undo());
        },
        [&] { Action(MainCommand::Undo).trigger(); },
        [&] { Action(MainCommand::Redo).trigger(); },
    };
    // Counts how often each kind ran; with nine kinds over 300 steps each should come up well over
    // five times.
    std::vector<int> done(edits.size());
    for (int step = 0; step < 300; ++step) {
        const int edit = random.bounded(int(edits.size()));
        edits[std::size_t(edit)]();
        ++done[std::size_t(edit)];
        // A random step must never lead to a refusal or any other message.
        ASSERT_TRUE(m_test.Ui().Shown().isEmpty()) << m_test.Ui().ShownTexts().join(u'\n').toStdString();
    }
    for (std::size_t edit = 0; edit < edits.size(); ++edit)
        EXPECT_GT(done[edit], 5) << "edit " << edit << " was hardly tried";
    // Every step is undone; the project must then be unmodified and save the same set of files
    // with the same bytes.
    while (m_shell.Undo().CanUndo())
        Action(MainCommand::Undo).trigger();
    EXPECT_FALSE(App().AnyModified());
    ASSERT_TRUE(App().SaveProject());
    const std::map<QString, QByteArray> again = ProjectFiles(App().CurrentProjectPath());
    ASSERT_EQ(again.size(), saved.size());
    for (const auto& [name, bytes] : saved)
        EXPECT_TRUE(again.at(name) == bytes) << name.toStdString();
}

}  // namespace
