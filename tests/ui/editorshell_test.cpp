/*
 * Tests the editor shell around the main window: the columns and widths of both message lists, the
 * view's layout, stored column widths, the splash, window placement, help and closing. The fixture
 * builds a CEditorShell over the test application and registers it with SetShell. The destructor
 * clears that pointer before the members are destroyed. Most tests call InitInstance with
 * --nosplash, and only the splash tests let the splash appear.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "testsupport.h"
#include "ui/main/editorshell.h"
#include "ui/main/helpwindow.h"
#include "ui/messages/kldpromsglistctrl.h"
#include "ui/main/kldproview.h"
#include "ui/main/mainframe.h"
#include "ui/main/splashwnd.h"

namespace {

// Runs the event loop until done holds or a generous bound passes.
bool ProcessEventsUntil(const std::function<bool()>& done)
{
    // Waits at most 10 s, handling events for up to 20 ms on each pass, and returns the final
    // check, so running out of time yields false.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QStringList Headings(const CKLDProMsgListCtrl& list)
{
    QStringList headings;
    for (int column = 0; column < list.model()->columnCount(); ++column)
        headings.append(list.model()->headerData(column, Qt::Horizontal).toString());
    return headings;
}

// Each column takes its listed default width, or more where the heading would
// not fit in it: a heading is never clipped.
void ExpectDefaultWidthsFitTheirHeadings(const CKLDProMsgListCtrl& list)
{
    // For every column, the width must exceed the heading text's advance, be at least the header's
    // size hint, and equal the larger of the default width and that hint.
    const QList<int> widths = list.CurrentColumnWidths();
    const auto columns = CKLDProMsgListCtrl::Columns(list.ListKind());
    ASSERT_EQ(widths.size(), qsizetype(columns.size()));
    const QFontMetrics metrics(list.horizontalHeader()->font());
    for (std::size_t column = 0; column < columns.size(); ++column) {
        const QString heading = QString::fromLatin1(columns[column].heading);
        const int needed = list.horizontalHeader()->sectionSizeHint(int(column));
        EXPECT_GT(widths[qsizetype(column)], metrics.horizontalAdvance(heading)) << columns[column].heading;
        EXPECT_GE(widths[qsizetype(column)], needed) << columns[column].heading;
        EXPECT_EQ(widths[qsizetype(column)], std::max(columns[column].defaultWidth, needed)) << columns[column].heading;
    }
}

class EditorShellTest : public ::testing::Test {
protected:
    // Registering the shell lets InitInstance and the app's calls reach this shell's windows.
    EditorShellTest() : m_shell(m_test.App()) { m_test.App().SetShell(&m_shell); }
    ~EditorShellTest() override { m_test.App().SetShell(nullptr); }

    TestApplication m_test;
    CEditorShell m_shell;
};

TEST_F(EditorShellTest, MainWindowShowsBothListsWithTheirColumns)
{
    ASSERT_TRUE(m_test.App().InitInstance({QStringLiteral("--nosplash")}));
    CMainFrame* frame = m_shell.MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Vellix Editor ") + m_test.App().GetProductVersion());
    EXPECT_EQ(frame->minimumSize(), QSize(300, 300));

    const CKLDProMsgListCtrl& messages = frame->View().MessageList();
    const CKLDProMsgListCtrl& powerUp = frame->View().PowerUpList();
    EXPECT_EQ(Headings(messages),
              (QStringList{"Message #", "Tag Name", "Active Text", "InActive Text", "Msg Type", "Tag Datatype",
                           "Active State", "Minimum Value", "Maximum Value", "Marquee or Marquee Group Name"}));
    EXPECT_EQ(Headings(powerUp), (QStringList{"Message #", "Active Text", "Group #", "Unit #", "Enable Scroll",
                                              "Clear Display", "Center Message", "Blink Message"}));
    ExpectDefaultWidthsFitTheirHeadings(messages);
    ExpectDefaultWidthsFitTheirHeadings(powerUp);
    // The wide columns keep their listed widths.
    EXPECT_EQ(messages.CurrentColumnWidths().mid(1, 3), (QList<int>{150, 175, 175}));
    EXPECT_EQ(powerUp.CurrentColumnWidths().mid(1, 3), (QList<int>{175, 125, 125}));

    const auto boxes = frame->View().findChildren<QGroupBox*>();
    QStringList captions;
    for (const QGroupBox* box : boxes)
        captions.append(box->title());
    EXPECT_TRUE(captions.contains(QStringLiteral("Messages")));
    EXPECT_TRUE(captions.contains(QStringLiteral("Power-Up Messages (Triggered sequentially during Power-Up)")));
}

TEST_F(EditorShellTest, MessagesTakeTwoThirdsOfTheViewBelowTheTotals)
{
    CKLDProView view;
    // In an 800 × 1000 view, the messages box is 65% of the height from its top down, truncated.
    // The power-up box starts 10 pixels below it and ends on row 999, and the list is inset by 20
    // on every side.
    view.resize(800, 1000);
    view.show();
    QGroupBox* messages = nullptr;
    QGroupBox* powerUp = nullptr;
    for (QGroupBox* box : view.findChildren<QGroupBox*>())
        (box->title() == QStringLiteral("Messages") ? messages : powerUp) = box;
    ASSERT_TRUE(messages && powerUp);
    const int top = messages->geometry().top();
    EXPECT_EQ(messages->height(), int((1000 - top) * 0.65));
    EXPECT_EQ(powerUp->geometry().top(), messages->geometry().top() + messages->height() + 10);
    EXPECT_EQ(powerUp->geometry().bottom(), 999);
    EXPECT_EQ(view.MessageList().geometry(), messages->rect().adjusted(20, 20, -20, -20));
}

TEST_F(EditorShellTest, StoredColumnWidthsAreUsedWhenAnyIsSet)
{
    CKLDProView view;
    ListColumnWidths widths;
    // With nothing stored, the default widths apply, so column 1 gets 150.
    view.ApplyColumnWidths(widths);
    EXPECT_EQ(view.CurrentColumnWidths().messages[1], 150);

    // Storing one width switches to the stored set, so the unset messages[1] becomes 0.
    widths.powerUp[2] = 61;
    view.ApplyColumnWidths(widths);
    const ListColumnWidths applied = view.CurrentColumnWidths();
    EXPECT_EQ(applied.powerUp[2], 61);
    EXPECT_EQ(applied.messages[1], 0) << "once any width is stored, all stored widths are used";
}

TEST_F(EditorShellTest, SplashClosesOnAKeyAndThenSetsTheTitle)
{
    ASSERT_TRUE(m_test.App().InitInstance({}));
    CSplashWnd* splash = m_shell.Splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->IsOpen());
    // The title is cleared so the test can see it being set when the splash closes.
    m_shell.MainFrame()->setWindowTitle(QString());

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    // A key sent to the main frame closes the splash, which then sets the title to TitleText.
    QApplication::sendEvent(m_shell.MainFrame(), &press);
    EXPECT_FALSE(splash->IsOpen());
    EXPECT_EQ(m_shell.MainFrame()->windowTitle(), m_test.App().TitleText());
}

TEST_F(EditorShellTest, SplashClosesByItselfAfterItsTime)
{
    ASSERT_TRUE(m_test.App().InitInstance({}));
    CSplashWnd* splash = m_shell.Splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(ProcessEventsUntil([splash] { return !splash->IsOpen(); }));
}

TEST_F(EditorShellTest, StoredPlacementIsAppliedAndReadBack)
{
    ASSERT_TRUE(m_test.App().InitInstance({QStringLiteral("--nosplash")}));
    WindowPlacement placement;
    placement.showState = 1;
    placement.normalLeft = 40;
    placement.normalTop = 30;
    placement.normalRight = 640;
    placement.normalBottom = 530;
    // The placement has show state 1 and a normal rectangle from (40, 30) to (640, 530). Only the
    // 600 × 500 size is compared on reading back, not the position.
    m_shell.ShowMainWindow(placement);
    const std::optional<WindowPlacement> current = m_shell.CurrentWindowPlacement();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->showState, 1);
    EXPECT_EQ(current->normalRight - current->normalLeft, 600);
    EXPECT_EQ(current->normalBottom - current->normalTop, 500);
}

TEST_F(EditorShellTest, HelpOpensTheHelpFileAtItsTopic)
{
    // The help file carries anchor 10001, and ShowHelp with topic 0 must open the page at that
    // anchor.
    WriteWholeFile(m_test.App().GetHelpFilePath(), "<html><body><h1 id=\"10001\">Contents</h1></body></html>");
    ASSERT_TRUE(m_test.App().InitInstance({QStringLiteral("--nosplash")}));
    m_test.App().ShowHelp(m_shell.MainFrame(), 0);
    ASSERT_NE(m_shell.HelpWindow(), nullptr);
    EXPECT_TRUE(m_shell.HelpWindow()->isVisible());
    EXPECT_TRUE(m_shell.HelpWindow()->CurrentSource().endsWith(QStringLiteral("vellix-editor.html#10001")));
}

// Closing the main window closes the project first; a cancelled close keeps
// both, and a close that goes through keeps the settings.
TEST_F(EditorShellTest, ClosingTheMainWindowClosesTheProjectAndKeepsTheSettings)
{
    CCorvelMarqueeApp& app = m_test.App();
    ASSERT_TRUE(app.InitInstance({QStringLiteral("--nosplash")}));
    ASSERT_TRUE(app.OpenProjectFile(m_test.Path(QStringLiteral("documents/plant.vlx"))));
    app.MessagesModified = true;
    m_test.Ui().Clear();

    // Cancel at the save question refuses the close, so the window stays visible and the project
    // stays open.
    m_test.Ui().QueueAnswers({MessageBoxButton::Cancel});
    EXPECT_FALSE(m_shell.MainFrame()->close());
    EXPECT_TRUE(m_shell.MainFrame()->isVisible());
    EXPECT_TRUE(app.IsProjectOpen());
    EXPECT_EQ(m_test.Ui().ShownTexts(), QStringList{QStringLiteral("Do you want to save the project before closing?")});

    // No closes the project without saving, and the window closes. The settings file then holds
    // the placement group and the toolbar key.
    m_test.Ui().QueueAnswers({MessageBoxButton::No});
    EXPECT_TRUE(m_shell.MainFrame()->close());
    EXPECT_FALSE(app.IsProjectOpen());
    const QByteArray settings = ReadWholeFile(m_test.Environment().settingsFile);
    EXPECT_TRUE(settings.contains("[WindowPlacement]")) << settings.toStdString();
    EXPECT_TRUE(settings.contains("CorvelMarquee%20ToolBarPos")) << settings.toStdString();
}

}  // namespace
