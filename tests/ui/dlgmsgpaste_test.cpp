/*
 * Exercises the message paste dialog and the copy and paste paths around it, all under a test
 * application. The fixture registers one discrete tag, fills a local clipboard list with messages
 * 10, 12 and 15 of two lines each, and puts message 102 in the project's list, so a start number
 * of 100 maps message 12 onto the existing 102. The dialog runs modally, so AnswerPasteDialog must
 * be armed before the call that opens it, and message-box answers are queued on the test UI before
 * the step that asks. The tests cover the conversion lists, the overwrite modes, the
 * system-clipboard round trip, file export and import, and undo of a paste.
 */
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "messages/bzmsglist.h"
#include "messages/kldproexcelutil.h"
#include "messages/messagetextrows.h"
#include "testsupport.h"
#include "ui/main/editorshell.h"
#include "ui/main/undo/projectundo.h"
#include "ui/messages/dlgmsgpaste.h"
#include "ui/messages/kldpromsglistctrl.h"
#include "ui/messages/messageclipboard.h"
#include "ui/messages/messagefilecommands.h"

namespace {

// Builds a message with the given number and active text, bound to trigger tag 1, which is the tag
// the fixture adds.
CBZMsg Message(std::uint16_t number, const QByteArray& text)
{
    CBZMsg message;
    message.number = number;
    message.triggerTag = 1;
    message.activeText.SetText(text);
    return message;
}

// Reads the display text of every row in one column of the view's model, from top to bottom.
QStringList Column(const QTableView& view, int column)
{
    QStringList texts;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        texts.append(view.model()->index(row, column).data().toString());
    return texts;
}

QStringList Headings(const QTableView& view)
{
    QStringList texts;
    for (int column = 0; column < view.model()->columnCount(); ++column)
        texts.append(view.model()->headerData(column, Qt::Horizontal).toString());
    return texts;
}

// When the paste dialog has opened (it runs modally), types the start number,
// picks the mode and presses OK.
void AnswerPasteDialog(const QString& start, PasteOverwriteMode mode, bool* seen)
{
    // The zero timer fires once an event loop runs, which is inside the modal dialog's own loop.
    // If no paste dialog is active yet, the lambda arms a new timer and tries again on the next
    // pass. The seen flag lets the caller check that the dialog really came up.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<CDlgMsgPaste*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            AnswerPasteDialog(start, mode, seen);
            return;
        }
        *seen = true;
        dialog->StartEdit()->setText(start);
        dialog->SetOverwriteMode(mode);
        // Accepting ends the modal loop, so the call that opened the dialog returns to the test.
        dialog->accept();
    });
}

class DlgMsgPasteTest : public ::testing::Test {
protected:
    DlgMsgPasteTest()
    {
        CTagList tag;
        tag.index = 1;
        tag.name = QStringLiteral("MOTOR_ON");
        tag.dataType = DISCRETE;
        App().Tags().Append(tag);
        // Each clipboard message reads "NEW n", a line end, then "X", so message 12 has "NEW 12"
        // as its first line.
        for (const int number : {10, 12, 15})
            m_clipboard.Add(Message(std::uint16_t(number), "NEW " + QByteArray::number(number) +
                                                               QByteArray(1, char(kLineEnd)) + "X"));
        // With a start of 100, message 12 converts to 102, so this message is the one every paste
        // collides with.
        App().Messages().Add(Message(102, "OLD"));
    }

    // The system clipboard outlives the test: other tests expect nothing to paste.
    ~DlgMsgPasteTest() override { QGuiApplication::clipboard()->clear(); }

    CCorvelMarqueeApp& App() { return m_test.App(); }

    TestApplication m_test;
    CBZMsgList m_clipboard;
};

TEST_F(DlgMsgPasteTest, ListsFollowTheStartNumber)
{
    CDlgMsgPaste dialog(m_clipboard, App().Messages(), false);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Message Paste"));
    EXPECT_EQ(Headings(*dialog.ClipboardList()),
              (QStringList{QStringLiteral("Msg.#"), QStringLiteral("Copy Msg To"), QStringLiteral("Copy Msg Text")}));
    EXPECT_EQ(Headings(*dialog.ConversionList()), (QStringList{QStringLiteral("Copy MsgNo"), QStringLiteral("Converted To")}));
    // The line end of the text shows as a pilcrow in the clipboard list's text column.
    EXPECT_EQ(Column(*dialog.ClipboardList(), 2).first(), QStringLiteral("NEW 10\u00B6X"));
    // An empty start number converts every message to its own number.
    EXPECT_EQ(Column(*dialog.ConversionList(), 1),
              (QStringList{QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("15")}));

    // The gaps between numbers are kept: 10, 12 and 15 with start 100 become 100, 102 and 105,
    // that is, start + (number − first number).
    QTest::keyClicks(dialog.StartEdit(), QStringLiteral("100"));
    EXPECT_EQ(Column(*dialog.ConversionList(), 1),
              (QStringList{QStringLiteral("100"), QStringLiteral("102"), QStringLiteral("105")}));
    EXPECT_EQ(Column(*dialog.ClipboardList(), 1),
              (QStringList{QStringLiteral("100"), QStringLiteral("102"), QStringLiteral("105")}));
    // The field now reads "100x", which is not a number. The conversion list empties and the
    // target column turns blank.
    QTest::keyClicks(dialog.StartEdit(), QStringLiteral("x"));
    EXPECT_EQ(dialog.ConversionList()->model()->rowCount(), 0);
    EXPECT_EQ(Column(*dialog.ClipboardList(), 1), (QStringList{QString(), QString(), QString()}));
}

TEST_F(DlgMsgPasteTest, OkWithoutANumberStaysOpen)
{
    CDlgMsgPaste dialog(m_clipboard, App().Messages(), false);
    dialog.show();
    // With an empty start number, accept is refused. The error goes through the test UI and
    // nothing is added.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_test.Ui().ShownTexts().last(), QStringLiteral("ERR_MSG_08: Incorrect Message Number"));
    EXPECT_EQ(App().Messages().Count(), 1);
}

TEST_F(DlgMsgPasteTest, OkPastesByTheChosenMode)
{
    // Each case gives an overwrite mode, the message-box answers to queue, and the text message
    // 102 must hold after the paste.
    struct Case {
        PasteOverwriteMode mode;
        std::initializer_list<int> answers;
        QByteArray stored;
    };
    // Only 102 collides, so Confirm asks a single question. No keeps OLD and Yes overwrites it.
    // The count is 3 in every case: 100 and 105 are added, and 102 is either kept or replaced.
    for (const Case& c : {Case{PasteOverwriteMode::Never, {}, "OLD"},
                          Case{PasteOverwriteMode::Always, {}, "NEW 12\xffX"},
                          Case{PasteOverwriteMode::Confirm, {MessageBoxButton::No}, "OLD"},
                          Case{PasteOverwriteMode::Confirm, {MessageBoxButton::Yes}, "NEW 12\xffX"}}) {
        // A fresh target in each case keeps an earlier overwrite from carrying into the next case.
        CBZMsgList target;
        target.Add(Message(102, "OLD"));
        m_test.Ui().QueueAnswers(c.answers);
        CDlgMsgPaste dialog(m_clipboard, target, false);
        dialog.show();
        QTest::keyClicks(dialog.StartEdit(), QStringLiteral("100"));
        dialog.SetOverwriteMode(c.mode);
        // Clicking the real OK button checks that it reaches the same accept path as the direct
        // call.
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(target.Count(), 3);
        EXPECT_EQ(target.GetCopyByNumber(102).activeText.Text(), c.stored);
    }
}

TEST_F(DlgMsgPasteTest, CopiedRowsLandOnTheSystemClipboardAndComeBackAsMessages)
{
    CKLDProMsgListCtrl list(CKLDProMsgListCtrl::Kind::Messages);
    list.SetApplication(&App());
    App().Messages().RemoveAll();
    for (const int number : {3, 4, 5})
        App().Messages().Add(Message(std::uint16_t(number), "TEXT,ONE " + QByteArray::number(number)));
    list.SetMessageList(&App().Messages());
    list.Refresh(true);
    list.show();
    list.selectAll();
    // Ctrl+C on the selected rows writes tab-separated text: a header row, then one row per
    // message, with 100 cells in each row.
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const std::vector<QStringList> rows = SplitTabSeparatedText(data->text());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].size(), 100);
    EXPECT_EQ(rows[0][0], QStringLiteral("Message Number"));
    EXPECT_EQ(rows[2][0], QStringLiteral("4"));
    EXPECT_EQ(rows[2][2], QStringLiteral("MOTOR_ON"));
    // Cell 2 holds the tag name and cell 14 the active text, where the comma appears as a tilde.
    EXPECT_EQ(rows[2][14], QStringLiteral("TEXT~ONE 4"));
    // The editor's own copy pastes from its clipboard list, whole.
    EXPECT_FALSE(ForeignMessageRows());
    EXPECT_EQ(App().MessageClipboard().Count(), 3);

    // A spreadsheet gives the rows back as plain text, without the header and renumbered.
    QString sheetText;
    // Row 0, the header, is skipped. Adding 20 renumbers 3, 4 and 5 to 23, 24 and 25, and each row
    // ends in CRLF as a spreadsheet writes it.
    for (std::size_t row = 1; row < rows.size(); ++row) {
        QStringList cells = rows[row];
        cells[0] = QString::number(cells[0].toInt() + 20);
        sheetText += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    // Replacing the clipboard text drops the editor's own data, so the rows now count as foreign.
    QGuiApplication::clipboard()->setText(sheetText);
    ASSERT_TRUE(ForeignMessageRows());
    QSignalSpy pasteAsked(&list, &CKLDProMsgListCtrl::pasteMessagesRequested);
    // Ctrl+V only emits the request signal, so this connection runs the paste whenever the signal
    // is emitted.
    QObject::connect(&list, &CKLDProMsgListCtrl::pasteMessagesRequested, &list,
                     [this] { RunMessagePaste(App(), nullptr, false); });
    bool seen = false;
    // Armed before Ctrl+V, because the paste opens the modal dialog while keyClick is still
    // running.
    AnswerPasteDialog(QStringLiteral("23"), PasteOverwriteMode::Never, &seen);
    QTest::keyClick(&list, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pasteAsked.count(), 1);
    EXPECT_TRUE(seen);
    // A foreign paste leaves the editor's clipboard list at 3. The project gains 23 to 25 beside 3
    // to 5, and the comma comes back in each text.
    EXPECT_EQ(App().MessageClipboard().Count(), 3);
    EXPECT_EQ(App().Messages().Count(), 6);
    for (const int number : {23, 24, 25})
        EXPECT_EQ(App().Messages().GetCopyByNumber(std::uint16_t(number)).activeText.Text(),
                  "TEXT,ONE " + QByteArray::number(number - 20));
    EXPECT_TRUE(App().MessagesModified);
}

TEST_F(DlgMsgPasteTest, SetupMenuCommandsExportAndImport)
{
    CEditorShell shell(App());
    InstallMessageFileCommands(shell, App());
    // All eight export and import commands, for both message lists and both file kinds, must be
    // registered on the shell.
    for (const MainCommand id : {MainCommand::ExportMessagesCsv, MainCommand::ExportMessagesExcel,
                                 MainCommand::ImportMessagesCsv, MainCommand::ImportMessagesExcel,
                                 MainCommand::ExportPowerUpMessagesCsv, MainCommand::ExportPowerUpMessagesExcel,
                                 MainCommand::ImportPowerUpMessagesCsv, MainCommand::ImportPowerUpMessagesExcel})
        EXPECT_TRUE(shell.Hooks().commands.count(id)) << int(id);

    // The queued name answers the save-file prompt. The report counts 1 message, the fixture's
    // 102.
    const QString path = m_test.Path(QStringLiteral("export.xlsx"));
    m_test.Ui().QueueFileNames({path});
    ASSERT_TRUE(RunMessageExport(App(), nullptr, false, true));
    EXPECT_EQ(m_test.Ui().ShownTexts().last(), QStringLiteral("Successfully exported 1 Message(s) to Excel file."));

    // Emptying the list and the shown texts means later checks count only what the import does.
    App().Messages().RemoveAll();
    m_test.Ui().Clear();
    // Rows another program left on the system clipboard do not take the place of the file's.
    QGuiApplication::clipboard()->setText(QStringLiteral("99\t0\tMOTOR_ON\tOn\n"));
    ASSERT_TRUE(ForeignMessageRows());
    // Ok answers the first message box the import shows, so index 1 then holds the success report.
    m_test.Ui().QueueAnswers({MessageBoxButton::Ok});
    bool seen = false;
    // A start of 7 places the file's message 102 at number 7. Its text OLD shows the rows came
    // from the file and not the clipboard's message 99.
    AnswerPasteDialog(QStringLiteral("7"), PasteOverwriteMode::Never, &seen);
    EXPECT_TRUE(RunMessageImport(App(), nullptr, false, true, path));
    EXPECT_TRUE(seen);
    EXPECT_EQ(App().Messages().GetCopyByNumber(7).activeText.Text(), QByteArray("OLD"));
    ASSERT_GE(m_test.Ui().ShownTexts().size(), 2);
    EXPECT_EQ(m_test.Ui().ShownTexts()[1],
              QStringLiteral("Successfully imported 1 Message(s) from file: %1.").arg(path));

    // Cancel at the question leaves the clipboard as it was.
    const int before = App().MessageClipboard().Count();
    // With Cancel at the question, the import returns false and the message clipboard keeps its
    // count.
    m_test.Ui().QueueAnswers({MessageBoxButton::Cancel});
    EXPECT_FALSE(RunMessageImport(App(), nullptr, false, false, path));
    EXPECT_EQ(App().MessageClipboard().Count(), before);
}

}  // namespace

// A paste that adds and overwrites is one step: undone, the overwritten
// message comes back and the added ones go; redone, the paste is back.
TEST_F(DlgMsgPasteTest, APasteIsUndoneAndRedoneAsOneStep)
{
    // RunPasteDialog pastes from the app's message clipboard, so the fixture's messages are copied
    // there first.
    for (const CBZMsg& message : m_clipboard.Messages())
        App().MessageClipboard().Add(message);
    // The undo history begins here, while the project holds only an unmodified message 102.
    CProjectUndo undo(App());
    bool seen = false;
    AnswerPasteDialog(QStringLiteral("100"), PasteOverwriteMode::Always, &seen);
    ASSERT_TRUE(RunPasteDialog(App(), nullptr, false, &undo));
    ASSERT_TRUE(seen);
    const auto numbers = [this] {
        std::vector<int> all;
        for (const CBZMsg& message : App().Messages().Messages())
            all.push_back(message.number);
        return all;
    };
    ASSERT_EQ(numbers(), (std::vector<int>{100, 102, 105}));
    // The whole paste is one undo entry, named with its message count.
    EXPECT_EQ(undo.UndoText(), QStringLiteral("&Undo Paste 3 Messages"));

    // One Undo removes 100 and 105 and gives 102 back its OLD text. The modified flag clears
    // because this is where the history began.
    undo.Undo();
    EXPECT_EQ(numbers(), (std::vector<int>{102}));
    EXPECT_EQ(App().Messages().GetCopyByNumber(102).activeText.Text(), QByteArray("OLD"));
    EXPECT_FALSE(App().MessagesModified) << "back where the history began";

    undo.Redo();
    EXPECT_EQ(numbers(), (std::vector<int>{100, 102, 105}));
    // left(6) compares only the first line, which stops before the line end.
    EXPECT_EQ(App().Messages().GetCopyByNumber(102).activeText.Text().left(6), QByteArray("NEW 12"));
    EXPECT_TRUE(App().MessagesModified);
}
