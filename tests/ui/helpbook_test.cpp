// The help book as shipped: every link leads somewhere, every page is reached
// from the contents, every topic has its page, and F1 and "&Help" in a window
// open the window's page; the help window's contents, search and history.
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <deque>
#include <gtest/gtest.h>
#include <set>

#include "testsupport.h"
#include "ui/main/aboutdlg.h"
#include "ui/main/editorshell.h"
#include "ui/main/helptopics.h"
#include "ui/main/helpwindow.h"
#include "ui/main/mainframe.h"
#include "ui/project/addeditipdlg.h"
#include "ui/project/marqueecomgroupdlg.h"
#include "ui/project/projectattributessheet.h"

namespace {

// Root folder of the book's sources, fixed at build time. Every test resolves pages against it:
// vellix-editor.html sits at the root and the topic pages sit under help/.
const QString kHelpDir = QStringLiteral(VELLIX_HELP_DIR);

// Reads a whole file as UTF-8. If the file cannot be opened, the result is an empty string, so
// that page yields no anchors and no links instead of failing here.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The anchors of a page: id and name attributes.
std::set<QString> Anchors(const QString& html)
{
    // Whitespace must come before id or name, so attributes such as data-id are not taken. Group 1
    // is the quoted value: ` id="address"` gives "address". The pattern is static, so it is
    // compiled once for all calls.
    static const QRegularExpression kAnchor(QStringLiteral("\\s(?:id|name)=\"([^\"]+)\""));
    std::set<QString> anchors;
    for (const QRegularExpressionMatch& match : kAnchor.globalMatch(html))
        anchors.insert(match.captured(1));
    return anchors;
}

// Whether a page-relative link (with its fragment) leads to an existing page and anchor.
::testing::AssertionResult Leads(const QUrl& url)
{
    // toLocalFile() drops the fragment, so the file test applies to the page alone. Only a link
    // with a fragment makes the page be read for its anchors. A link without one passes as soon as
    // its file exists.
    const QString path = url.toLocalFile();
    if (!QFileInfo(path).isFile())
        return ::testing::AssertionFailure() << "no page " << path.toStdString();
    if (url.hasFragment() && Anchors(ReadText(path)).count(url.fragment()) == 0)
        return ::testing::AssertionFailure() << path.toStdString() << " has no anchor " << url.fragment().toStdString();
    return ::testing::AssertionSuccess();
}

// Walks the book breadth-first from the root page, checking each link as it is met. It then
// requires every .html file on disk to have been reached.
TEST(HelpBook, EveryPageIsReachedFromTheContentsAndEveryLinkLeadsSomewhere)
{
    // Takes every href on the page, whatever element carries it.
    static const QRegularExpression kLink(QStringLiteral("href=\"([^\"]+)\""));
    const QUrl start = QUrl::fromLocalFile(QDir(kHelpDir).filePath(QStringLiteral("vellix-editor.html")));
    // Holds page paths without fragments, so "a.html#x" and "a.html#y" count as one page that is
    // read once. Putting the start page in first stops links back to the contents from queuing it
    // again.
    std::set<QString> reached{start.toLocalFile()};
    std::deque<QUrl> pending{start};
    while (!pending.empty()) {
        const QUrl page = pending.front();
        pending.pop_front();
        for (const QRegularExpressionMatch& link : kLink.globalMatch(ReadText(page.toLocalFile()))) {
            // Resolves against the linking page, so "../vellix-editor.html#10001" from help/x.html
            // points at the root page.
            const QUrl target = page.resolved(QUrl(link.captured(1)));
            // ASSERT ends the whole walk at the first link that is not a local file, such as a web
            // address.
            ASSERT_TRUE(target.isLocalFile()) << "only pages of the book: " << link.captured(1).toStdString();
            EXPECT_TRUE(Leads(target)) << "from " << page.toLocalFile().toStdString();
            QUrl pageOnly = target;
            pageOnly.setFragment(QString());
            // Only existing files are queued. A broken link has already been reported by Leads,
            // and reading it would only give empty text.
            if (QFileInfo(pageOnly.toLocalFile()).isFile() && reached.insert(pageOnly.toLocalFile()).second)
                pending.push_back(pageOnly);
        }
    }
    // Every .html file under the folder, subfolders included, must appear among the reached paths.
    QDirIterator pages(kHelpDir, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (pages.hasNext()) {
        const QString page = QFileInfo(pages.next()).absoluteFilePath();
        ++count;
        EXPECT_EQ(reached.count(page), 1u) << page.toStdString() << " is not reached from the contents";
    }
    // A lower bound, so that a wrong or empty folder, where the loop checks nothing, still fails.
    EXPECT_GE(count, 20);
}

TEST(HelpBook, EveryTopicHasItsPage)
{
    const QUrl base = QUrl::fromLocalFile(QDir(kHelpDir).filePath(QStringLiteral("vellix-editor.html")));
    std::set<int> topics;
    // Topic numbers must be unique. Each page string resolves against the root page, so topic
    // pages are written relative to it and may carry an anchor.
    for (const HelpTopicPage& topic : HelpTopicPages()) {
        EXPECT_TRUE(topics.insert(topic.topic).second) << "topic " << topic.topic << " twice";
        EXPECT_TRUE(Leads(base.resolved(QUrl(QString::fromLatin1(topic.page))))) << topic.topic;
    }
    EXPECT_EQ(HelpPageOf(helptopic::kContents), QStringLiteral("vellix-editor.html#10001"));
    // A number with no entry in the table is expected to fall back to the contents page.
    EXPECT_EQ(HelpPageOf(424242), HelpPageOf(helptopic::kContents)) << "an unknown topic shows the contents";
}

// Every page of the book is also in the help window's contents pane.
TEST(HelpBook, TheContentsPaneListsEveryPage)
{
    CHelpWindow window;
    // Topic 0 only loads the book; the contents pane is filled from it. ASSERT, because an empty
    // pane would make the rest meaningless.
    ASSERT_TRUE(window.ShowTopic(QDir(kHelpDir).filePath(QStringLiteral("vellix-editor.html")), 0));
    std::set<QString> listed;
    for (const CHelpWindow::ContentsEntry& entry : window.Contents()) {
        EXPECT_FALSE(entry.title.isEmpty());
        EXPECT_FALSE(entry.section.isEmpty()) << entry.title.toStdString();
        listed.insert(entry.url.toLocalFile());
    }
    // Only files directly in help/ are compared, not the root page. listed is a set, so equal
    // sizes plus one hit per file mean the pane's distinct pages are exactly these files.
    const QStringList pages = QDir(kHelpDir + QStringLiteral("/help")).entryList({QStringLiteral("*.html")});
    EXPECT_EQ(listed.size(), std::size_t(pages.size()));
    for (const QString& page : pages)
        EXPECT_EQ(listed.count(QDir(kHelpDir + QStringLiteral("/help")).absoluteFilePath(page)), 1u)
            << page.toStdString();
}

TEST(HelpBook, SearchFindsThePagesHoldingEveryWord)
{
    CHelpWindow window;
    ASSERT_TRUE(window.ShowTopic(QDir(kHelpDir).filePath(QStringLiteral("vellix-editor.html")), 0));
    // Keeps only the titles of the hits, in the order Search returns them.
    const auto titles = [&window](const QString& words) {
        QStringList found;
        for (const CHelpWindow::ContentsEntry& entry : window.Search(words))
            found << entry.title;
        return found;
    };
    // Two words in different letter cases; the page holding both must be among the hits.
    EXPECT_TRUE(titles(QStringLiteral("atleast MARQUEE")).contains(QStringLiteral("Marquee Database (network marquees and groups)")));
    // Compared as a whole list, so "--verify" must hit that one page and no other.
    EXPECT_EQ(titles(QStringLiteral("--verify")), QStringList{QStringLiteral("The vellix command-line tool")});
    EXPECT_TRUE(titles(QStringLiteral("nosuchwordanywhere")).isEmpty());
    // Input made only of blanks gives no hits rather than every page.
    EXPECT_TRUE(titles(QStringLiteral("  ")).isEmpty());
}

TEST(HelpBook, BackAndForwardRetraceThePagesSeen)
{
    CHelpWindow window;
    const QString book = QDir(kHelpDir).filePath(QStringLiteral("vellix-editor.html"));
    // Two topics shown one after another make a history of two pages: back is possible, forward is
    // not.
    ASSERT_TRUE(window.ShowTopic(book, helptopic::kProjectAttributes));
    ASSERT_TRUE(window.ShowTopic(book, helptopic::kCommandLine));
    QAction* back = window.findChild<QAction*>(QStringLiteral("helpBack"));
    QAction* forward = window.findChild<QAction*>(QStringLiteral("helpForward"));
    ASSERT_TRUE(back && forward);
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    back->trigger();
    EXPECT_TRUE(window.CurrentSource().endsWith(QStringLiteral("help/project-attributes.html")));
    EXPECT_TRUE(forward->isEnabled());
    forward->trigger();
    EXPECT_TRUE(window.CurrentSource().endsWith(QStringLiteral("help/command-line.html")));
    // Home goes to the contents anchor whatever the history holds.
    window.findChild<QAction*>(QStringLiteral("helpHome"))->trigger();
    EXPECT_TRUE(window.CurrentSource().endsWith(QStringLiteral("vellix-editor.html#10001")));
}

// Starts the application on the editor shell and then copies the book beside the help file path
// the application reports, so F1 opens the real pages. SetShell comes before InitInstance, and the
// copy needs InitInstance to have run first.
class HelpTopicTest : public ::testing::Test {
protected:
    HelpTopicTest() : m_shell(m_test.App())
    {
        m_test.App().SetShell(&m_shell);
        EXPECT_TRUE(m_test.App().InitInstance({QStringLiteral("--nosplash")}));
        // The book beside the program, as the build and the installation put it.
        const QString folder = QFileInfo(App().GetHelpFilePath()).absolutePath();
        QDir().mkpath(folder + QStringLiteral("/help"));
        // QFile::copy does not overwrite, so a file already standing at a destination is left as
        // it was.
        QFile::copy(QDir(kHelpDir).filePath(QStringLiteral("vellix-editor.html")), App().GetHelpFilePath());
        for (const QString& page : QDir(kHelpDir + QStringLiteral("/help")).entryList(QDir::Files))
            QFile::copy(kHelpDir + QStringLiteral("/help/") + page, folder + QStringLiteral("/help/") + page);
        App().SetDeviceType(209);
        App().Groups().Normalize();
    }
    // Detaches the shell before its destruction; m_shell is destroyed before m_test, so the
    // application must not keep pointing at it.
    ~HelpTopicTest() override { m_test.App().SetShell(nullptr); }
    CCorvelMarqueeApp& App() { return m_test.App(); }

    // Presses F1 in window and gives the page the help window shows.
    QString PressF1(QWidget& window)
    {
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F1);
        return Shown();
    }
    QString Shown() const
    {
        // Gives an empty string while no help window exists, so an endsWith check fails instead of
        // dereferencing null.
        return m_shell.HelpWindow() == nullptr ? QString() : m_shell.HelpWindow()->CurrentUrl().toString();
    }

    // Declared before m_shell so it is built first; m_shell's constructor takes its application.
    TestApplication m_test;
    CEditorShell m_shell;
};

TEST_F(HelpTopicTest, F1InAWindowOpensItsPage)
{
    {
        CProjectAttributesSheet sheet(App());
        EXPECT_TRUE(PressF1(sheet).endsWith(QStringLiteral("help/project-attributes.html")));
    }
    {
        CMarqueeComGroupDlg dialog(App());
        EXPECT_TRUE(PressF1(dialog).endsWith(QStringLiteral("help/marquee-database.html")));
    }
    {
        CAddEditIPDlg dialog(App(), App().Groups(), std::nullopt);
        EXPECT_TRUE(PressF1(dialog).endsWith(QStringLiteral("help/marquee-database.html#address")));
    }
    {
        CAboutDlg dialog(App());
        EXPECT_TRUE(PressF1(dialog).endsWith(QStringLiteral("help/about.html")));
    }
    EXPECT_TRUE(PressF1(*m_shell.MainFrame()).endsWith(QStringLiteral("vellix-editor.html#10001")));
    // No message box came up for any of these pages.
    EXPECT_EQ(m_test.Ui().ShownTexts(), QStringList{});
}

TEST_F(HelpTopicTest, TheHelpButtonOpensTheSamePage)
{
    CProjectAttributesSheet sheet(App());
    // The sheet's button box must hold a Help button labelled "&Help". Clicking it must show the
    // same page F1 shows, under the page's title.
    QPushButton* help = sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), QStringLiteral("&Help"));
    help->click();
    EXPECT_TRUE(Shown().endsWith(QStringLiteral("help/project-attributes.html")));
    ASSERT_NE(m_shell.HelpWindow(), nullptr);
    EXPECT_EQ(m_shell.HelpWindow()->windowTitle(), QStringLiteral("Project Attributes"));
}

}  // namespace
