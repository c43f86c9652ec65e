// The marquee windows against the simulated marquee: "Write Program To
// Marquee" through its states and its abort, on-line editing from the message
// editor and the message list, and the Marquee menu's single operations.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/clockrecord.h"
#include "marqueetransferfixture.h"
#include "ui/main/commandstate.h"
#include "ui/main/editorshell.h"
#include "ui/main/maincommandhandler.h"
#include "ui/main/undo/projectundo.h"
#include "ui/marquee/commprogdlg.h"
#include "ui/marquee/marqueeinformationdlg.h"
#include "ui/marquee/marqueeoperations.h"
#include "ui/marquee/onlineeditdialogs.h"
#include "ui/marquee/timedatedlg.h"
#include "ui/marquee/uploadprogressdlg.h"
#include "ui/messages/kldpromsglistctrl.h"
#include "ui/messages/pageactivetext.h"
#include "ui/messages/qzmsgricheditctrl.h"
#include "ui/messages/sheetalarmdetails.h"
#include "ui/tags/tagdatabasedialog.h"

namespace {

// Fixture for the marquee window tests. It inherits the project, simulator and message helpers
// (OpenProject, SeedMarquee, UseSim, Write, Shown, MarqueeMessages) from MarqueeTransferTest and
// adds lookups for named child widgets and a way to read back single messages.
class MarqueeWindowsTest : public MarqueeTransferTest {
protected:
    template <typename T>
    static T* Child(const QWidget& parent, const char* name)
    {
        // findChild searches recursively by object name and returns nullptr when nothing matches.
        // The tests use the result directly, so a renamed widget shows up as a null dereference,
        // not as a failed expectation.
        return parent.findChild<T*>(QString::fromLatin1(name));
    }

    // Reads one message from the marquee through a fresh CCommInterface.
    QByteArray MarqueeMessage(quint16 number)
    {
        CCommInterface comm;
        // A failed read becomes an empty array, so callers can use isEmpty or contains without
        // unwrapping an optional.
        return comm.ReadMessage(number).value_or(QByteArray());
    }

    // The project of the marquee, opened for on-line editing.
    void EditOnline(int messages)
    {
        // The message count goes to OpenProject; device type kOndrel and a zero third argument are
        // fixed for every on-line test.
        OpenProject(kOndrel, messages, 0);
        App().SetEditMode(EditMode::Online);
        CCommInterface comm;
        // All project messages and tags are written before any edit, so that a later on-line
        // delete or undo acts on messages the marquee already holds; the ASSERT stops the test if
        // the simulator refuses them.
        ASSERT_TRUE(comm.WriteMessages(App().Messages(), false, App().Tags()));
    }

    // The project's message list on screen, its steps going to undo.
    std::unique_ptr<CKLDProMsgListCtrl> ShownList(CProjectUndo* undo)
    {
        // The list gets the application, the project's message list and the undo history.
        // Refresh(true) fills it before it is shown, and the tests then select rows in it.
        auto list = std::make_unique<CKLDProMsgListCtrl>(CKLDProMsgListCtrl::Kind::Messages);
        list->SetApplication(&App());
        list->SetMessageList(&App().Messages());
        list->SetUndo(undo);
        list->Refresh(true);
        list->show();
        // Returned through unique_ptr so the caller owns the widget for the whole test.
        return list;
    }
};

TEST_F(MarqueeWindowsTest, TheWriteWindowGoesFromStartToOk)
{
    // A simulator with no options answers every command normally; UseSim points the test's
    // communication at it.
    RunningSim sim({});
    UseSim(sim);
    OpenProject(kOndrel, 2, 0);
    SeedMarquee();
    // The empty lambda is the dialog's third constructor argument; nothing in this test depends on
    // it.
    CUploadProgressDlg dialog(App(), nullptr, [] {});
    auto* start = Child<QPushButton>(dialog, "start");
    auto* cancel = Child<QPushButton>(dialog, "cancel");
    auto* status = Child<QLabel>(dialog, "status");
    // Before Start the dialog is Idle, the progress bar is hidden and the link label reads "Not
    // Connected".
    EXPECT_EQ(dialog.CurrentState(), CUploadProgressDlg::State::Idle);
    EXPECT_EQ(status->text(), QStringLiteral("Press START to write program to Marquee"));
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(Child<QLabel>(dialog, "plcLink")->text(), QStringLiteral("Not Connected"));
    EXPECT_TRUE(Child<QWidget>(dialog, "progress")->isHidden());

    // The Ondrel marquee has user flash: it is asked about.
    m_test.Ui().QueueAnswers({MessageBoxButton::No});
    // The whole write runs inside the click, so the Done state can be checked on the next line
    // without waiting. The queued No answers the user-flash question the Ondrel marquee raises.
    start->click();

    EXPECT_EQ(dialog.CurrentState(), CUploadProgressDlg::State::Done) << Joined(Shown());
    EXPECT_EQ(status->text(), QStringLiteral("Operation complete - project written to the Marquee."));
    EXPECT_EQ(cancel->text(), QStringLiteral("OK"));
    EXPECT_FALSE(start->isEnabled());
    EXPECT_TRUE(Child<QWidget>(dialog, "progress")->isHidden());
    // Memory fields are compared with what the marquee itself reports after the write, not with
    // fixed numbers.
    CCommInterface comm;
    const std::optional<MarqueeInfo> info = comm.ReadMarqueeInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(Child<QLineEdit>(dialog, "totalMemory")->text(), QString::number(info->TotalUserMemory()));
    EXPECT_EQ(Child<QLineEdit>(dialog, "freeMemory")->text(), QString::number(info->FreeMemory()));
    EXPECT_EQ(Child<QLineEdit>(dialog, "firmware")->text(), QStringLiteral("C.3"));
    EXPECT_EQ(Child<QLabel>(dialog, "plcLink")->text(), QStringLiteral("Connected"));
    // OpenProject(kOndrel, 2, 0) made two messages, so the marquee now holds numbers 1 and 2.
    EXPECT_EQ(MarqueeMessages(false), (std::vector<quint16>{1, 2}));
}

TEST_F(MarqueeWindowsTest, AFailedWriteMayStartAgainAndTheButtonStillAborts)
{
    // The simulator is told to fail command 11 with status 10; the test checks only the dialog's
    // response to that failure.
    RunningSim sim({QStringLiteral("--fail-command"), QStringLiteral("11"), QStringLiteral("--status"),
                    QStringLiteral("10")});
    UseSim(sim);
    OpenProject(kOndrel, 1, 0);
    SeedMarquee();
    // Clearing the scripted UI first leaves Shown() holding only what the failed write reports.
    m_test.Ui().Clear();
    CUploadProgressDlg dialog(App(), nullptr, [] {});
    // Start is called directly, without a click, and also returns only after the write has ended.
    dialog.Start();

    EXPECT_EQ(dialog.CurrentState(), CUploadProgressDlg::State::Failed);
    EXPECT_EQ(Child<QLabel>(dialog, "status")->text(), MessageText(IDS_ERR_C58_OPERATION_CANNOT_BE_PERFORMED));
    // In Failed the start button is enabled again for a retry, while the cancel button keeps the
    // Abort label and stays enabled.
    EXPECT_TRUE(Child<QPushButton>(dialog, "start")->isEnabled());
    EXPECT_EQ(Child<QPushButton>(dialog, "cancel")->text(), MessageText(IDS_ABORT));
    EXPECT_TRUE(Child<QPushButton>(dialog, "cancel")->isEnabled());
    ASSERT_FALSE(Shown().isEmpty());
    EXPECT_TRUE(Shown().first().startsWith(QStringLiteral("Error C33"))) << Joined(Shown());
    // In that state the button closes the window.
    Child<QPushButton>(dialog, "cancel")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(MarqueeWindowsTest, AbortDuringTheWriteEndsItAndClosesTheWindow)
{
    // Each command is delayed by 150 ms, so writing 20 messages lasts longer than the 1500 ms
    // timer and the click lands in the middle of the write.
    RunningSim sim({QStringLiteral("--delay-ms"), QStringLiteral("150")});
    UseSim(sim);
    OpenProject(kOndrel, 20, 0);
    SeedMarquee();
    m_test.Ui().Clear();
    CUploadProgressDlg dialog(App(), nullptr, [] {});
    dialog.show();
    auto* cancel = Child<QPushButton>(dialog, "cancel");
    bool wasAbort = false;
    // The timer can only fire while Start is still running, so Start must keep the event loop
    // turning. wasAbort records whether the button showed an enabled Abort at that moment.
    QTimer::singleShot(1500, &dialog, [&] {
        wasAbort = cancel->text() == MessageText(IDS_ABORT) && cancel->isEnabled();
        cancel->click();
    });
    dialog.Start();

    EXPECT_TRUE(wasAbort);
    EXPECT_EQ(dialog.CurrentState(), CUploadProgressDlg::State::Failed);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    // Either the exact abort text with its error code or any shown text containing the abort
    // phrase is accepted.
    EXPECT_TRUE(Shown().contains(QStringLiteral("User aborted communication.\nError Code: 212")) ||
                Joined(Shown()).find("User aborted communication.") != std::string::npos)
        << Joined(Shown());
    // The marquee got only part of the list.
    EXPECT_LT(MarqueeMessages(false).size(), 20u);
}

TEST_F(MarqueeWindowsTest, AnAppliedMessageGoesToTheMarqueeOnLine)
{
    RunningSim sim({});
    UseSim(sim);
    EditOnline(2);
    // Message 2 is opened in the alarm-details sheet, and its active-text body is replaced before
    // Apply.
    CSheetAlarmDetails sheet(App(), false);
    sheet.OpenFor(2);
    sheet.ActiveTextPage().Editor().SetBody(QByteArrayLiteral("BELT 2 RUNNING"));

    // In Online mode Apply sends the edited message at once; the marquee copy must contain the new
    // body and no text may be shown.
    ASSERT_TRUE(sheet.Apply()) << Joined(Shown());

    EXPECT_TRUE(MarqueeMessage(2).contains("BELT 2 RUNNING"));
    EXPECT_TRUE(Shown().isEmpty()) << Joined(Shown());
}

TEST_F(MarqueeWindowsTest, AMessageTheMarqueeRefusesIsNamedInC20AndStaysInTheProject)
{
    // Command 48 fails with status 6. The project is set to Online without EditOnline, so the
    // marquee was never given the project beforehand.
    RunningSim sim({QStringLiteral("--fail-command"), QStringLiteral("48"), QStringLiteral("--status"),
                    QStringLiteral("6")});
    UseSim(sim);
    OpenProject(kOndrel, 1, 0);
    App().SetEditMode(EditMode::Online);
    CSheetAlarmDetails sheet(App(), false);
    sheet.OpenFor(1);
    sheet.ActiveTextPage().Editor().SetBody(QByteArrayLiteral("CHANGED"));

    // Apply still returns true; the refusal is reported through messages, not through the return
    // value.
    ASSERT_TRUE(sheet.Apply());

    // The project keeps the edited text even though the marquee refused it.
    EXPECT_EQ(App().Messages().GetCopyByNumber(1).activeText.Text(), QByteArrayLiteral("CHANGED"));
    // Exactly two texts are shown, a C29 error first and then a C20 that names the message.
    ASSERT_EQ(Shown().size(), 2) << Joined(Shown());
    EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("Error C29")));
    EXPECT_EQ(Shown()[1], QStringLiteral("Error C20:  Unable to delete message Message Screen # 1 from the Marquee."));
}

TEST_F(MarqueeWindowsTest, OffLineTheEditorSendsNothing)
{
    RunningSim sim({});
    UseSim(sim);
    // The edit mode is never set to Online, so Apply changes only the project.
    OpenProject(kOndrel, 1, 0);
    CSheetAlarmDetails sheet(App(), false);
    sheet.OpenFor(1);
    sheet.ActiveTextPage().Editor().SetBody(QByteArrayLiteral("CHANGED"));
    ASSERT_TRUE(sheet.Apply());
    // The marquee's message list stays empty, because nothing was ever written to it.
    EXPECT_TRUE(MarqueeMessages(false).empty());
}

TEST_F(MarqueeWindowsTest, DeletingInTheListDeletesOnTheMarqueeOnLine)
{
    RunningSim sim({});
    UseSim(sim);
    EditOnline(3);
    CKLDProMsgListCtrl list(CKLDProMsgListCtrl::Kind::Messages);
    list.SetApplication(&App());
    list.SetMessageList(&App().Messages());
    list.Refresh(true);
    list.show();
    // Row 1 is the second row, message 2. After the delete the marquee keeps 1 and 3, and the
    // project's count drops from 3 to 2.
    list.selectRow(1);

    list.DeleteSelected();

    EXPECT_EQ(MarqueeMessages(false), (std::vector<quint16>{1, 3}));
    EXPECT_EQ(App().Messages().Count(), 2);
    EXPECT_TRUE(App().MessagesModified);
}

// On-line the history moves the marquee with the project: a delete undone
// sends the messages back as they were, redone deletes them again.
TEST_F(MarqueeWindowsTest, AnOnLineDeleteIsUndoneAndRedoneOnTheMarquee)
{
    RunningSim sim({});
    UseSim(sim);
    EditOnline(3);
    // The bytes of message 2 are kept so the test can check that undo restores them byte for byte,
    // not just the number.
    const QByteArray second = MarqueeMessage(2);
    ASSERT_FALSE(second.isEmpty());
    CProjectUndo undo(App());
    const std::unique_ptr<CKLDProMsgListCtrl> shown = ShownList(&undo);
    CKLDProMsgListCtrl& list = *shown;
    list.selectRow(1);
    list.DeleteSelected();
    ASSERT_EQ(MarqueeMessages(false), (std::vector<quint16>{1, 3}));

    // Undo puts message 2 back both in the project and on the marquee.
    undo.Undo();
    EXPECT_EQ(MarqueeMessages(false), (std::vector<quint16>{1, 2, 3}));
    EXPECT_EQ(MarqueeMessage(2), second);
    EXPECT_EQ(App().Messages().Count(), 3);

    undo.Redo();
    EXPECT_EQ(MarqueeMessages(false), (std::vector<quint16>{1, 3}));
    EXPECT_EQ(App().Messages().Count(), 2);
    // After the redo the history can still be undone, and no text was shown at any step.
    EXPECT_TRUE(undo.CanUndo());
    EXPECT_TRUE(Shown().isEmpty()) << Joined(Shown());
}

// An undo the marquee refuses leaves the project and the marquee apart: the
// project keeps the undone state, and the history, which no longer matches
// the marquee, is cleared with a note naming the step.
TEST_F(MarqueeWindowsTest, AnUndoTheMarqueeRefusesEndsTheHistory)
{
    RunningSim sim({});
    UseSim(sim);
    EditOnline(3);
    CProjectUndo undo(App());
    const std::unique_ptr<CKLDProMsgListCtrl> shown = ShownList(&undo);
    CKLDProMsgListCtrl& list = *shown;
    list.selectRow(1);
    list.DeleteSelected();
    // The delete is checked with the accepting simulator before the refusing one is swapped in.
    ASSERT_EQ(App().Messages().Count(), 2) << Joined(Shown());
    ASSERT_TRUE(Shown().isEmpty()) << Joined(Shown());
    // From here the marquee refuses every message sent to it.
    RunningSim refusing({QStringLiteral("--fail-command"), QStringLiteral("48"), QStringLiteral("--status"),
                         QStringLiteral("6")});
    // From here on, command 48 fails with status 6 for every message sent.
    UseSim(refusing);

    undo.Undo();

    // The project is back to 3 messages while the marquee still lacks message 2. Both undo and
    // redo are then unavailable.
    EXPECT_EQ(App().Messages().Count(), 3);
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_FALSE(undo.CanRedo());
    ASSERT_FALSE(Shown().isEmpty());
    // The note names the step with its label, "Delete 1 Message".
    EXPECT_EQ(Shown().last(), MessageText(IDS_UNDO_MARQUEE_DIFFERS, QStringLiteral("Delete 1 Message")));
}

TEST_F(MarqueeWindowsTest, AMessageTheMarqueeKeepsStaysInTheList)
{
    // Command 50 fails with status 7, and the test expects the delete from the list to be refused.
    RunningSim sim({QStringLiteral("--fail-command"), QStringLiteral("50"), QStringLiteral("--status"),
                    QStringLiteral("7")});
    UseSim(sim);
    OpenProject(kOndrel, 2, 0);
    App().SetEditMode(EditMode::Online);
    // The flag is cleared first, so its staying false at the end shows that the refused delete did
    // not mark the project changed.
    App().MessagesModified = false;
    CKLDProMsgListCtrl list(CKLDProMsgListCtrl::Kind::Messages);
    list.SetApplication(&App());
    list.SetMessageList(&App().Messages());
    list.Refresh(true);
    list.show();
    list.selectRow(0);

    list.DeleteSelected();

    // Both messages stay in the project, and the last text shown is a C20 naming message 1.
    EXPECT_EQ(App().Messages().Count(), 2);
    EXPECT_FALSE(App().MessagesModified);
    ASSERT_FALSE(Shown().isEmpty());
    EXPECT_EQ(Shown().last(), QStringLiteral("Error C20:  Unable to delete message Message Screen # 1 from the Marquee."));
}

TEST_F(MarqueeWindowsTest, TheTagDatabaseAndTheAttributesGoOutInTheProgressWindow)
{
    RunningSim sim({});
    UseSim(sim);
    // Zero messages: only tags are involved in this test.
    EditOnline(0);
    CTagList tag;
    tag.index = 1;
    tag.name = QStringLiteral("LEVEL");
    tag.tagType = TAG_TYPE_INTERNAL;
    tag.dataType = UNSIGNED_INT_16;
    App().Tags().Append(tag);
    // The flag is set so the test can see the successful send clear it.
    App().TagsModified = true;

    EXPECT_TRUE(SendTagDatabaseOnline(App(), nullptr)) << Joined(Shown());
    EXPECT_FALSE(App().TagsModified);
    EXPECT_TRUE(SendAttributesOnline(App(), nullptr)) << Joined(Shown());
    // The marquee's tag database is read back into a file under the test's temp folder and
    // searched for the new tag name.
    const QString image = m_test.Path(QStringLiteral("temp/read.$ap"));
    CCommInterface comm;
    ASSERT_TRUE(comm.ReadTagDatabase(image));
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("LEVEL"));
}

// A tag database changed on-line reaches the marquee at the editor's OK, not
// only with the next message sent.
TEST_F(MarqueeWindowsTest, TheTagEditorsOkSendsTheChangedDatabaseOnLine)
{
    RunningSim sim({});
    UseSim(sim);
    EditOnline(0);
    CTagList tag;
    tag.index = 1;
    tag.name = QStringLiteral("LEVEL");
    tag.tagType = TAG_TYPE_INTERNAL;
    tag.dataType = UNSIGNED_INT_16;
    App().Tags().Append(tag);
    // The flag starts false, so the false check later proves nothing alone. The read-back of
    // LEVEL_1, which only the dialog creates, shows that the OK sent the database.
    App().TagsModified = false;

    // A zero-delay timer runs once the modal dialog's own event loop has started, so
    // activeModalWidget returns the tag dialog. An ASSERT in the lambda returns only from the
    // lambda.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CTagDatabaseDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->SelectRows({0});
        // Duplicating row 0 once gives the copy that the marquee image must contain as LEVEL_1.
        dialog->DuplicateSelected(1);
        dialog->accept();
    });
    ASSERT_TRUE(RunTagDatabaseDialog(App(), nullptr)) << Joined(Shown());
    EXPECT_FALSE(App().TagsModified) << "written, so the next message need not send it again";
    const QString image = m_test.Path(QStringLiteral("temp/read.$ap"));
    CCommInterface comm;
    ASSERT_TRUE(comm.ReadTagDatabase(image));
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("LEVEL_1"));
}

TEST_F(MarqueeWindowsTest, TheSingleOperationsAskAndReport)
{
    RunningSim sim({});
    UseSim(sim);
    App().SetDeviceType(kOndrel);
    // Each case holds an operation, the answers to queue for its questions, and the exact list of
    // texts it must show.
    struct Case {
        void (*run)(CCorvelMarqueeApp&, QWidget*);
        std::vector<int> answers;
        QStringList shown;
    };
    const Case cases[] = {
        {&RunMarqueeReboot, {}, {MessageText(IDS_WARMBOOT_DONE)}},
        {&RunMarqueeClearProgram, {MessageBoxButton::No}, {MessageText(IDS_ASK_CLEAR_MARQUEE_PROGRAM)}},
        {&RunMarqueeClearProgram, {MessageBoxButton::Yes}, {MessageText(IDS_ASK_CLEAR_MARQUEE_PROGRAM)}},
        {&RunMarqueeRamToFlash, {MessageBoxButton::Yes},
         {MessageText(IDS_ASK_OVERWRITE_FLASH), MessageText(IDS_USER_FLASH_PROGRAMMED)}},
        {&RunMarqueeFlashToRam, {MessageBoxButton::Yes},
         {MessageText(IDS_ASK_OVERWRITE_RAM), MessageText(IDS_FLASH_TRANSFERRED_TO_RAM)}},
        {&RunMarqueeFlashToRam, {MessageBoxButton::No}, {MessageText(IDS_ASK_OVERWRITE_RAM)}},
    };
    for (const Case& c : cases) {
        // The scripted UI is cleared for each case, so every comparison covers that operation
        // alone.
        m_test.Ui().Clear();
        for (const int answer : c.answers)
            m_test.Ui().QueueAnswers({answer});
        // A No answer stops at the question. Clearing the program with Yes still shows only its
        // question, while the flash copies also report completion.
        c.run(App(), nullptr);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(MarqueeWindowsTest, AFailedRebootSaysSoAfterTheCommandsOwnMessage)
{
    // Command 4 fails with status 10, so the reboot's own error comes before the warm-boot failure
    // text.
    RunningSim sim({QStringLiteral("--fail-command"), QStringLiteral("4"), QStringLiteral("--status"),
                    QStringLiteral("10")});
    UseSim(sim);
    RunMarqueeReboot(App(), nullptr);
    ASSERT_EQ(Shown().size(), 2) << Joined(Shown());
    EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("Error C33")));
    EXPECT_EQ(Shown()[1], MessageText(IDS_ERR_C14_ERRORS_IN_WARMBOOT));
}

TEST_F(MarqueeWindowsTest, TheProgressWindowShowsItsTextRunsOnceAndCloses)
{
    int runs = 0;
    QString seen;
    // The lambda captures dialog by reference and reads its status while the operation runs. This
    // checks that the text is shown before the work starts and that the work runs once.
    CCommProgDlg dialog(QStringLiteral("Rebooting Marquee..."), [&](CCommInterface&, const auto&) {
        ++runs;
        seen = dialog.StatusText();
        return true;
    });
    EXPECT_TRUE(dialog.Run());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, QStringLiteral("Rebooting Marquee..."));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(MarqueeWindowsTest, TheTimeDialogSendsThePickedTimeInTwelveHourForm)
{
    // The dialog takes the current time from the lambda passed last, so this fixed 13:05:00 is
    // what it sends.
    const QDateTime now(QDate(2026, 7, 1), QTime(13, 5, 0));
    std::optional<QByteArray> sent;
    // The marquee's clock is in 24-hour form and is shown as 09:08:07 and 12/31/25, the year being
    // counted from 2000.
    ClockRecord marquee;
    marquee.twentyFourHour = true;
    marquee.hour = 9;
    marquee.minute = 8;
    marquee.second = 7;
    marquee.month = 12;
    marquee.day = 31;
    marquee.yearSince2000 = 25;
    CTimeDateDlg dialog(marquee, [&](const ClockRecord& clock) {
        sent = clock.Bytes();
        return true;
    }, nullptr, [&] { return now; });
    EXPECT_EQ(Child<QLabel>(dialog, "marqueeTime")->text(), QStringLiteral("09:08:07"));
    EXPECT_EQ(Child<QLabel>(dialog, "marqueeDate")->text(), QStringLiteral("12/31/25"));
    // Clicking the check box turns 24-hour form off, so the record sent for 13:05 uses the
    // twelve-hour form.
    Child<QAbstractButton>(dialog, "twentyFourHour")->click();
    Child<QPushButton>(dialog, "send")->click();
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(*sent, QByteArray::fromHex("00" "81" "05" "00" "07" "01" "1a"));
}

TEST_F(MarqueeWindowsTest, TheInformationOfTheMarqueeFillsEveryField)
{
    RunningSim sim({});
    UseSim(sim);
    OpenProject(kOndrel, 1, 0);
    SeedMarquee();
    // The No answers the user-flash question during the write that programs the marquee.
    m_test.Ui().QueueAnswers({MessageBoxButton::No});
    ASSERT_TRUE(Write().success) << Joined(Shown());
    m_test.Ui().Clear();
    CCommInterface comm;
    const std::optional<MarqueeInfo> info = comm.ReadMarqueeInfo();
    ASSERT_TRUE(info.has_value());
    // A default EthernetIdentity is passed, so the Ethernet fields hold no values.
    const MarqueeInformation described = MarqueeInformation::Describe(App(), *info, EthernetIdentity{});
    EXPECT_EQ(described.Value(QStringLiteral("Revisions"), QStringLiteral("Exec Software")), QStringLiteral("C.3"));
    EXPECT_EQ(described.Value(QStringLiteral("Memory  (bytes)"), QStringLiteral("User Memory")),
              QString::number(info->TotalUserMemory()));
    EXPECT_EQ(described.Value(QStringLiteral("Product Type"), QStringLiteral("Product Type")),
              App().Panel().ModelName(kOndrel));
    EXPECT_FALSE(described.Value(QStringLiteral("PLC Driver"), QStringLiteral("PLC Model")).isEmpty());
    CMarqueeInformationDlg dialog(described);
    // Each label's object name is its section and field joined by a slash.
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Revisions/Exec Software"))->text(), QStringLiteral("C.3"));
}

TEST_F(MarqueeWindowsTest, TheMarqueeCommandsAreRegisteredAndTheFlashCopiesFollowTheMarqueesFlash)
{
    CEditorShell shell(App());
    InstallMarqueeOperations(shell, App());
    for (const MainCommand id : {MainCommand::TransferToMarquee, MainCommand::Information, MainCommand::TimeDate,
                                 MainCommand::Reboot, MainCommand::ClearProgram, MainCommand::RamToFlash,
                                 MainCommand::FlashToRam})
        EXPECT_TRUE(shell.Hooks().commands.count(id)) << int(id);
    // The hook is checked for presence before it is called.
    ASSERT_TRUE(shell.Hooks().marqueeHasFlash);

    // An all-zero record carrying only the device type in byte 0 gives a marquee without user
    // flash.
    QByteArray record(MarqueeInfo::kSize, '\0');
    record[0] = char(kOndrel);
    MarqueeInfo::Remember(*MarqueeInfo::Parse(record));
    EXPECT_FALSE(shell.Hooks().marqueeHasFlash());
    record[11] = 1;  // user flash: 256 bytes
    MarqueeInfo::Remember(*MarqueeInfo::Parse(record));
    EXPECT_TRUE(shell.Hooks().marqueeHasFlash());

    // RamToFlash is marked registered in the context. The test then shows that it is enabled
    // on-line with flash and disabled off-line.
    MainCommandContext context;
    context.online = true;
    context.marqueeHasFlash = shell.Hooks().marqueeHasFlash();
    context.registered.set(std::size_t(MainCommand::RamToFlash));
    EXPECT_TRUE(EvaluateCommand(CommandRow(MainCommand::RamToFlash), context).enabled);
    context.online = false;
    EXPECT_FALSE(EvaluateCommand(CommandRow(MainCommand::RamToFlash), context).enabled);
    // The remembered marquee information is dropped so later tests do not inherit it.
    MarqueeInfo::Forget();
}

TEST(EthernetIdentityTest, TheIdentificationStringsSplitIntoTheirFields)
{
    // 103: MAC, DHCP flag, address, mask, gateway; a 0 byte is a value, not an end.
    const QByteArray first = QByteArray::fromHex("0a1b2c3d4e5f" "01" "0a000001" "ffffff00" "0a0000fe" "00");
    const EthernetIdentity dhcp = EthernetIdentity::FromIdentification(first);
    EXPECT_EQ(dhcp.macAddress, QStringLiteral("0A-1B-2C-3D-4E-5F"));
    EXPECT_EQ(dhcp.mode, QStringLiteral("DHCP"));
    EXPECT_EQ(dhcp.ipAddress, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(dhcp.subnetMask, QStringLiteral("255.255.255.0"));
    EXPECT_EQ(dhcp.gateway, QStringLiteral("10.0.0.254"));
    QByteArray staticReply = first;
    // Byte 6, the flag that follows the six-byte MAC, set to 0 switches the mode to Static.
    staticReply[6] = 0;
    EXPECT_EQ(EthernetIdentity::FromIdentification(staticReply).mode, QStringLiteral("Static"));
    // 119: no mode byte; the addresses start at 6.
    const EthernetIdentity second =
        EthernetIdentity::FromSecondIdentification(QByteArray::fromHex("000000000000" "c0a80102" "ffff0000" "c0a80101"));
    EXPECT_EQ(second.ipAddress, QStringLiteral("192.168.1.2"));
    EXPECT_EQ(second.subnetMask, QStringLiteral("255.255.0.0"));
    EXPECT_EQ(second.gateway, QStringLiteral("192.168.1.1"));
    // A short reply leaves what it does not hold empty.
    const EthernetIdentity cut = EthernetIdentity::FromIdentification(QByteArray::fromHex("0a1b2c"));
    EXPECT_TRUE(cut.macAddress.isEmpty());
    EXPECT_TRUE(cut.gateway.isEmpty());
}

}  // namespace
