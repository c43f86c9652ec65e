/*
 * Checks the message preview at three levels: the geometry and scroll-bar rules of
 * CMsgPreviewLogic alone, then the CDlgMsgPreview dialog built from a message, a tag database, a
 * model name and a content extent, and finally the command-line renderer's PNG output when the
 * build defines VELLIX_TOOL_PROGRAM. The fixture's message embeds a numeric command for tag 7,
 * whose initial value is 72. Its active text scrolls at rate 7 and its inactive text blinks, so
 * sample values, timer periods and pane motion can all be read back from the dialog. Modal
 * previews are answered by a zero timer that reads the dialog and then rejects it.
 */
#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "messages/bzmsglist.h"
#include "tags/tagdatabase.h"
#include "testsupport.h"
#include "ui/messages/dlgmsgpreview.h"
#include "ui/messages/ledpane.h"
#include "ui/messages/msgpreviewlogic.h"

namespace {

using ScrollBarRange = CMsgPreviewLogic::ScrollBarRange;

// Each preset entry fixes a geometry and the two scroll bars. A default ScrollBarRange is a hidden
// bar, so entries 1 and 2 show no bar, and entry 3 shows only the horizontal one.
TEST(MsgPreviewLogic, PresetSizesAndTheirScrollBars)
{
    struct Case {
        int entry;
        LedGeometry geometry;
        ScrollBarRange vertical;
        ScrollBarRange horizontal;
    };
    const Case cases[] = {
        {0, {8, 80}, {true, 5}, {true, 61}},
        {1, {2, 20}, {}, {}},
        {2, {4, 20}, {}, {}},
        {3, {4, 40}, {}, {true, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // A new logic object for each case keeps one preset from building on the one before.
        CMsgPreviewLogic logic(QStringLiteral("MX-1"));
        logic.ChoosePreset(c.entry);
        EXPECT_EQ(logic.Geometry(), c.geometry);
        EXPECT_EQ(logic.VerticalBar(), c.vertical);
        EXPECT_EQ(logic.HorizontalBar(), c.horizontal);
    }
}

// A custom size may use at most 16 sticks: 4 × 4 = 16 is accepted, while 3 × 6 = 18 and 9 × 2 = 18
// are refused. Each width step is 20 columns, so width 4 gives 80 columns and width 3 gives 60.
TEST(MsgPreviewLogic, SixteenSticksAreAcceptedAndMoreRefused)
{
    // A TestApplication is needed because the refusal is shown through the test UI.
    TestApplication test;
    CMsgPreviewLogic logic(QStringLiteral("MX-1"));
    logic.SetCustom(true);
    EXPECT_TRUE(logic.SetCustomWidth(4));
    EXPECT_TRUE(logic.SetCustomHeight(4));
    EXPECT_EQ(logic.Geometry(), (LedGeometry{4, 80}));
    EXPECT_EQ(logic.HorizontalBar(), (ScrollBarRange{true, 61}));
    EXPECT_EQ(logic.VerticalBar(), ScrollBarRange{});
    EXPECT_TRUE(test.Ui().ShownTexts().isEmpty());

    // 3 × 6: the height that was changed goes back.
    EXPECT_TRUE(logic.SetCustomWidth(3));
    // The refused height goes back to 4, which leaves a 3 × 4 sign of {4, 60}, and exactly one
    // message is shown.
    EXPECT_FALSE(logic.SetCustomHeight(6));
    EXPECT_EQ(logic.CustomHeight(), 4);
    EXPECT_EQ(logic.Geometry(), (LedGeometry{4, 60}));
    ASSERT_EQ(test.Ui().ShownTexts().size(), 1);
    EXPECT_EQ(test.Ui().ShownTexts()[0],
              QStringLiteral("Maximum of 16 sticks are allowed for a MX-1. Please choose a right combination of Width and Height"));
    // And the width likewise.
    logic.SetCustomHeight(2);
    EXPECT_FALSE(logic.SetCustomWidth(9));
    EXPECT_EQ(logic.CustomWidth(), 3);
}

TEST(MsgPreviewLogic, TextBeyondTheSignGrowsTheScrollRange)
{
    CMsgPreviewLogic logic(QStringLiteral("MX-1"));
    logic.ChoosePreset(1);
    // Content of 3 lines by 24 columns exceeds preset 1's {2, 20}. The geometry stays the same,
    // while the pane grows to 3 lines and the horizontal range becomes 5.
    logic.SetContentExtent({3, 24});
    EXPECT_EQ(logic.Geometry(), (LedGeometry{2, 20}));
    EXPECT_EQ(logic.PaneLines(), 3);
    EXPECT_EQ(logic.HorizontalBar(), (ScrollBarRange{true, 5}));
}

TEST(MsgPreviewLogic, AnimationPeriods)
{
    // Rates 1, 7 and 99 give scroll periods of 60, 120 and 1040. The blink periods for 5 and 0 are
    // 100 and 50.
    EXPECT_EQ(CMsgPreviewLogic::ScrollPeriod(1), 60);
    EXPECT_EQ(CMsgPreviewLogic::ScrollPeriod(99), 1040);
    EXPECT_EQ(CMsgPreviewLogic::BlinkPeriod(5), 100);
    EXPECT_EQ(CMsgPreviewLogic::BlinkPeriod(0), 50);
}

// Builds an internal tag whose initial value is stored in four bytes, lowest byte first, so 72
// becomes 72, 0, 0, 0.
CTagList Tag(std::uint32_t index, const char* name, TAG_DATA_TYPE type, std::uint32_t initial)
{
    CTagList tag;
    tag.index = index;
    tag.name = QString::fromLatin1(name);
    tag.tagType = TAG_TYPE_INTERNAL;
    tag.dataType = type;
    tag.hasInitialValue = true;
    for (int i = 0; i < 4; ++i)
        tag.initialValue[std::size_t(i)] = std::uint8_t(initial >> (8 * i));
    return tag;
}

// The characters a pane's block shows, in order.
QByteArray Shown(const CBZMsgProp& block)
{
    QByteArray text;
    for (const CBZMsgProp::CHAR_PROP& character : block.CharLayout())
        text.append(char(character.character));
    return text;
}

class DlgMsgPreviewTest : public ::testing::Test {
protected:
    DlgMsgPreviewTest()
    {
        m_tags.Append(Tag(7, "LEVEL", UNSIGNED_INT_16, 72));
        m_message.number = 12;
        m_message.activeText.SetText(QByteArray("Tank ") + MakeNumericTagCommand(7, 0, 0, 0, 0) + QByteArray(" %"));
        m_message.activeText.SetEnableScrolling(true);
        m_message.activeText.SetScrollRate(7);
        m_message.inactiveText.SetText(MakeBlinkCommand(true) + QByteArray("ALARM"));
    }

    TestApplication m_test;
    CTagDatabase m_tags;
    CBZMsg m_message;
};

TEST_F(DlgMsgPreviewTest, EmbeddedTagsShowSampleValues)
{
    // The sample model has one row per embedded tag, holding the tag name and the value taken from
    // its initial value.
    CDlgMsgPreview dialog(m_message, m_tags, QStringLiteral("MX-1"), {3, 10});
    ASSERT_EQ(dialog.SampleModel().rowCount(), 1);
    EXPECT_EQ(dialog.SampleModel().item(0, 0)->text(), QStringLiteral("LEVEL"));
    EXPECT_EQ(dialog.SampleModel().item(0, 1)->text(), QStringLiteral("72"));
    EXPECT_EQ(Shown(dialog.Message().activeText), QByteArray("Tank 72 %"));
    // Each character is 24 pixels wide: "Tank 72 %" has 9 characters and gives 216, and "Tank 105
    // %" has 10 and gives 240.
    EXPECT_EQ(dialog.ActivePane().Frame(true).width(), 9 * 24);
    // Editing a sample value lays the message out again right away.
    dialog.SampleModel().item(0, 1)->setText(QStringLiteral("105"));
    EXPECT_EQ(Shown(dialog.Message().activeText), QByteArray("Tank 105 %"));
    EXPECT_EQ(dialog.ActivePane().Frame(true).width(), 10 * 24);
    // Emptied, the initial value comes back.
    dialog.SampleModel().item(0, 1)->setText(QString());
    EXPECT_EQ(Shown(dialog.Message().activeText), QByteArray("Tank 72 %"));
}

TEST_F(DlgMsgPreviewTest, TimersTakeTheirPeriods)
{
    CDlgMsgPreview dialog(m_message, m_tags, QStringLiteral("MX-1"), {3, 10});
    // Scroll rate 7 gives 120. The active pane scrolls left and the inactive pane stands still.
    EXPECT_EQ(dialog.ActiveScrollPeriod(), 120);
    EXPECT_EQ(dialog.BlinkOnPeriod(), 80);
    EXPECT_EQ(dialog.BlinkOffPeriod(), 150);
    EXPECT_EQ(dialog.ActivePane().BlockMotion(), CLedPane::Motion::Left);
    EXPECT_EQ(dialog.InactivePane().BlockMotion(), CLedPane::Motion::None);
}

TEST_F(DlgMsgPreviewTest, ScrollingLeftMovesOnlyTheScrollLine)
{
    // Two lines of '!': LED column 2 of row 0 is lit in each line's first cell.
    m_message.activeText.SetText(QByteArray("!\xFF!"));
    // Grabs the pane, samples pixel x = 9 and checks that it is opaque red. y = 1 falls in the
    // first text line and y = 33 in the second.
    const auto litAt = [](CLedPane& pane, int y) { return pane.grab().toImage().pixel(9, y) == 0xFFFF0000u; };
    for (const int scrollLine : {1, 2}) {
        SCOPED_TRACE(scrollLine);
        m_message.activeText.SetScrollLine(std::uint16_t(scrollLine));
        CDlgMsgPreview dialog(m_message, m_tags, QStringLiteral("MX-1"), {});
        // The moving line starts beyond the sign's right edge; the other stands.
        EXPECT_EQ(litAt(dialog.ActivePane(), 1), scrollLine != 1);
        EXPECT_EQ(litAt(dialog.ActivePane(), 33), scrollLine != 2);
    }
    m_message.activeText.SetEnableScrolling(false);
    CDlgMsgPreview still(m_message, m_tags, QStringLiteral("MX-1"), {});
    EXPECT_TRUE(litAt(still.ActivePane(), 1));
    EXPECT_TRUE(litAt(still.ActivePane(), 33));
}

TEST_F(DlgMsgPreviewTest, InactivePaneOnlyWhenAllowed)
{
    // With inactive text not allowed, the dialog does not show the inactive pane.
    m_message.allowInactiveText = false;
    CDlgMsgPreview dialog(m_message, m_tags, QStringLiteral("MX-1"), {});
    EXPECT_FALSE(dialog.InactiveShown());
}

TEST_F(DlgMsgPreviewTest, TextThatDoesNotFitIsNamed)
{
    m_message.activeText.SetText(QByteArray(24, 'x') + '\xFF' + QByteArray("ok"));
    CDlgMsgPreview dialog(m_message, m_tags, QStringLiteral("MX-1"), {});
    dialog.ChoosePreset(1);
    EXPECT_EQ(dialog.FitNote(), QStringLiteral("Active text: line 1 does not fit a sign of 2 lines x 20 columns (outlined)."));
    dialog.ChoosePreset(3);
    EXPECT_TRUE(dialog.FitNote().isEmpty());
    EXPECT_TRUE(dialog.ActiveHorizontalBar().isVisibleTo(&dialog));
    EXPECT_EQ(dialog.ActiveHorizontalBar().maximum(), 21);
}

TEST_F(DlgMsgPreviewTest, RefusedCustomSizeKeepsTheCombo)
{
    CDlgMsgPreview dialog(m_message, m_tags, QStringLiteral("MX-1"), {});
    // The refused 3 × 6 keeps width 3 but height 4, giving {4, 60}, and only one message is shown
    // in all.
    dialog.ChooseCustom(4, 4);
    EXPECT_EQ(dialog.Logic().Geometry(), (LedGeometry{4, 80}));
    dialog.ChooseCustom(3, 6);
    EXPECT_EQ(dialog.Logic().Geometry(), (LedGeometry{4, 60}));
    EXPECT_EQ(m_test.Ui().ShownTexts().size(), 1);
}

// Number 3 exists in both the power-up list and the normal list with different texts, and the flag
// picks which list is used.
TEST(ShowMessagePreview, OpensTheMessageOfTheListAsked)
{
    TestApplication test;
    CBZMsg message;
    message.number = 3;
    message.activeText.SetText(QByteArray("POWER"));
    ASSERT_TRUE(test.App().PowerUpMessages().Add(message));
    message.activeText.SetText(QByteArray("NORMAL"));
    ASSERT_TRUE(test.App().Messages().Add(message));

    const auto shownFor = [&test](int number, bool powerUp) {
        QByteArray shown;
        // Queued before the modal call, the timer copies the laid-out characters and then rejects
        // the dialog. For number 4 no dialog opens, so the timer finds nothing and shown stays
        // empty.
        QTimer::singleShot(0, [&shown] {
            if (auto* dialog = qobject_cast<CDlgMsgPreview*>(QApplication::activeModalWidget())) {
                for (const CBZMsgProp::CHAR_PROP& character : dialog->Message().activeText.CharLayout())
                    shown.append(char(character.character));
                dialog->reject();
            }
        });
        ShowMessagePreview(test.App(), nullptr, number, powerUp);
        // Lets a timer that is still pending run now, so it cannot fire during the next call.
        QApplication::processEvents();
        return shown;
    };
    EXPECT_EQ(shownFor(3, true), QByteArray("POWER"));
    EXPECT_EQ(shownFor(3, false), QByteArray("NORMAL"));
    // No such message: no dialog, and nothing changes.
    EXPECT_TRUE(shownFor(4, false).isEmpty());
    EXPECT_EQ(test.App().Messages().Count(), 1);
}

#ifdef VELLIX_TOOL_PROGRAM

// The LED rows of '!' and '-' exactly as size0.txt draws them.
const char* const kExclamation[8] = {"..#...", "..#...", "..#...", "..#...", "..#...", "......", "..#...", "......"};
const char* const kHyphen[8] = {"......", "......", "......", "#####.", "......", "......", "......", "......"};
const char* const kDot[4] = {".##.", "####", "####", ".##."};

// The tool creates a new project, the test adds one message to each list and saves, and the tool
// then renders those messages to PNG files.
TEST(MessagesRenderTool, WritesTheBlockAsLedPixels)
{
    TestApplication test;
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // The config and temp folders point into the work directory, so the tool's settings and
    // temporary files stay inside it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("TMPDIR"), work.path());
    const auto run = [&](const QStringList& arguments) {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(VELLIX_TOOL_PROGRAM), arguments);
        tool.waitForFinished(60000);
        // Returns the exit code, or −1 when the tool did not exit normally.
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    };
    const QString project = work.filePath(QStringLiteral("site.vlx"));
    ASSERT_EQ(run({QStringLiteral("project"), QStringLiteral("new"), project}), 0);

    CCorvelMarqueeApp& app = test.App();
    app.PrepareTempFolder();
    ASSERT_TRUE(app.OpenProjectFile(project));
    CBZMsg message;
    message.number = 5;
    message.activeText.SetText(MakeColourCommand('2') + QByteArray("!-"));
    ASSERT_TRUE(app.Messages().Add(message));
    CBZMsg powerUp;
    powerUp.number = 2;
    powerUp.activeText.SetText(MakeSizeCommand('3') + QByteArray("Hi"));
    ASSERT_TRUE(app.PowerUpMessages().Add(powerUp));
    // The modified flag is set so that the save writes the message lists.
    app.MessagesModified = true;
    ASSERT_TRUE(app.SaveProject());
    ASSERT_TRUE(app.CloseProject());

    const QString png = work.filePath(QStringLiteral("five.png"));
    ASSERT_EQ(run({QStringLiteral("messages"), QStringLiteral("render"), project, QStringLiteral("5"), QStringLiteral("--out"), png}), 0);
    // Two characters, each 6 LED columns by 8 LED rows of 4 × 4 pixels, give 48 × 32.
    const QImage image = QImage(png).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.width(), 48);
    ASSERT_EQ(image.height(), 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) {
            const char* const* glyph = x < 24 ? kExclamation : kHyphen;
            // A pixel is lit only where the glyph's LED is '#' and the dot pattern at its spot
            // within the 4 × 4 cell is '#'. Lit pixels must be 0xFF00FF00 and all others opaque
            // black.
            const bool lit = glyph[y / 4][(x % 24) / 4] == '#' && kDot[y % 4][x % 4] == '#';
            ASSERT_EQ(image.pixel(x, y), lit ? 0xFF00FF00u : 0xFF000000u) << x << ',' << y;
        }

    // A message that is not there, and a missing --out, are refused without a file.
    const QString none = work.filePath(QStringLiteral("none.png"));
    // A missing message exits with 1 and a missing --out exits with 2.
    EXPECT_EQ(run({QStringLiteral("messages"), QStringLiteral("render"), project, QStringLiteral("6"), QStringLiteral("--out"), none}), 1);
    EXPECT_EQ(run({QStringLiteral("messages"), QStringLiteral("render"), project, QStringLiteral("5")}), 2);
    // The inactive text of message 5 is empty: refused, no file.
    EXPECT_EQ(run({QStringLiteral("messages"), QStringLiteral("render"), project, QStringLiteral("5"), QStringLiteral("--inactive"),
                   QStringLiteral("--out"), none}),
              1);
    // None of the refused runs wrote the output file.
    EXPECT_FALSE(QFileInfo::exists(none));

    // Power-up message 2: two size '3' characters, 8 units by 4.
    const QString large = work.filePath(QStringLiteral("large.png"));
    ASSERT_EQ(run({QStringLiteral("messages"), QStringLiteral("render"), project, QStringLiteral("2"), QStringLiteral("--power-up"),
                   QStringLiteral("--out"), large}),
              0);
    // The two size '3' characters render to 192 × 128, four times the 48 × 32 image of message 5.
    EXPECT_EQ(QImage(large).size(), QSize(192, 128));
}

#endif

}  // namespace
