/*
 * A help browser dialog, with the page shown on the right and, on the left, tabs for a contents
 * tree and a search page. ShowTopic parses the help file's links into contents once per file, then
 * opens either the topic's own page or the help file with the topic number as fragment. Items in
 * both the contents and results models carry their page URL under kUrlRole, and clicking or
 * activating one opens it in the browser. Search reads each distinct page from disk and keeps
 * those holding every word. ShowSearchResults fills the results list and remembers the words, so
 * the next page opened from the Search tab finds the first word.
 */
#include "ui/main/helpwindow.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QSplitter>
#include <QStandardItemModel>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <set>

#include "platform/plcutils.h"
#include "ui/main/helptopics.h"

namespace {

// Role under which both models store an item's target URL; section headings and the "no page" row
// have none, so openItem gets an invalid URL and ignores them.
constexpr int kUrlRole = Qt::UserRole;

// Strips tags and decodes entities through QTextDocument, so "<b>Tags &amp; data</b>" becomes
// "Tags & data".
QString PlainText(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// An unreadable page yields an empty string, which holds no search word. At most 1 MiB is read, so
// anything beyond that is not searched.
QString ReadPage(const QUrl& url)
{
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A help page is a few pages of text.
    return QString::fromUtf8(file.read(1 << 20));
}

// Lets pages be compared while ignoring anchors: "a.html#x" and "a.html#y" count as the same page.
QUrl WithoutFragment(QUrl url)
{
    url.setFragment(QString());
    return url;
}

}  // namespace

// One pattern alternates between an h2 heading (group 1) and a link (groups 2 and 3). Global
// matching walks them in document order, so each link takes the heading seen last. Lazy groups
// with dot-matches-all end each match at its first closing tag, even across lines.
std::vector<CHelpWindow::ContentsEntry> ParseHelpContents(const QString& html, const QUrl& base)
{
    static const QRegularExpression kPiece(
        QStringLiteral("<h2[^>]*>(.*?)</h2>|<a\\s+href=\"([^\"]+)\"[^>]*>(.*?)</a>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    std::vector<CHelpWindow::ContentsEntry> entries;
    QString section;
    for (const QRegularExpressionMatch& piece : kPiece.globalMatch(html)) {
        // Group 1 is non-empty only for headings; links before any heading keep an empty section,
        // which LoadContents shows as "Contents".
        if (!piece.captured(1).isEmpty()) {
            section = PlainText(piece.captured(1)).simplified();
            continue;
        }
        const QUrl target = base.resolved(QUrl(piece.captured(2)));
        if (!target.isLocalFile() || WithoutFragment(target) == WithoutFragment(base))
            continue;
        // A page the contents name twice (a quick-start list) is listed once.
        const bool listed = std::any_of(entries.cbegin(), entries.cend(), [&target](const auto& entry) {
            return WithoutFragment(entry.url) == WithoutFragment(target);
        });
        if (listed)
            continue;
        // The entry keeps the link's full URL, fragment included, so opening it scrolls to that
        // anchor.
        entries.push_back({section, PlainText(piece.captured(3)).simplified(), target});
    }
    return entries;
}

CHelpWindow::CHelpWindow(QWidget* parent)
    : QDialog(parent),
      m_browser(new QTextBrowser(this)),
      m_side(new QTabWidget(this)),
      m_contentsView(new QTreeView(this)),
      m_contentsModel(new QStandardItemModel(this)),
      m_searchEdit(new QLineEdit(this)),
      m_resultsView(new QListView(this)),
      m_resultsModel(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Help"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* home = bar->addAction(QIcon::fromTheme(QStringLiteral("go-home"), style()->standardIcon(QStyle::SP_DirHomeIcon)),
                                   QStringLiteral("&Contents"));
    QAction* back = bar->addAction(QIcon::fromTheme(QStringLiteral("go-previous"), style()->standardIcon(QStyle::SP_ArrowBack)),
                                   QStringLiteral("&Back"));
    QAction* forward = bar->addAction(
        QIcon::fromTheme(QStringLiteral("go-next"), style()->standardIcon(QStyle::SP_ArrowForward)), QStringLiteral("&Forward"));
    home->setObjectName(QStringLiteral("helpHome"));
    back->setObjectName(QStringLiteral("helpBack"));
    forward->setObjectName(QStringLiteral("helpForward"));
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    back->setEnabled(false);
    forward->setEnabled(false);
    layout->addWidget(bar);

    m_contentsView->setHeaderHidden(true);
    m_contentsView->setModel(m_contentsModel);
    m_contentsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_resultsView->setModel(m_resultsModel);
    m_resultsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_searchEdit->setPlaceholderText(QStringLiteral("Words to find"));
    m_searchEdit->setClearButtonEnabled(true);
    auto* searchPage = new QWidget(this);
    auto* searchColumn = new QVBoxLayout(searchPage);
    auto* searchLabel = new QLabel(QStringLiteral("&Find pages with:"), searchPage);
    searchLabel->setBuddy(m_searchEdit);
    searchColumn->addWidget(searchLabel);
    searchColumn->addWidget(m_searchEdit);
    searchColumn->addWidget(m_resultsView);
    m_side->addTab(m_contentsView, QStringLiteral("C&ontents"));
    m_side->addTab(searchPage, QStringLiteral("&Search"));

    auto* split = new QSplitter(this);
    split->addWidget(m_side);
    split->addWidget(m_browser);
    // Extra width on resize goes to the browser rather than the side tabs.
    split->setStretchFactor(1, 1);
    split->setSizes({360, 620});
    layout->addWidget(split, 1);

    // Links to non-local schemes are handed to the desktop's handler instead of being loaded into
    // the pane.
    m_browser->setOpenExternalLinks(true);
    connect(home, &QAction::triggered, this, [this] { ShowTopic(m_helpFile, helptopic::kContents); });
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    // Back and forward start disabled and then follow the browser's history availability.
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // The window title follows the page's title. When a search has been run and the Search tab is
    // showing, the first searched word is found and selected in the page just opened.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        setWindowTitle(m_browser->documentTitle().isEmpty() ? QStringLiteral("Help")
                                                            : m_browser->documentTitle());
        // Search hits are marked on the page the hit leads to.
        if (!m_lastSearch.isEmpty() && m_side->currentIndex() == 1)
            m_browser->find(m_lastSearch.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0));
        static_cast<void>(url);
    });
    const auto openItem = [this](const QModelIndex& index) {
        if (const QUrl url = index.data(kUrlRole).toUrl(); url.isValid())
            Open(url);
    };
    // clicked opens an item on a single click; activated covers keyboard Enter and the platform's
    // activation gesture.
    connect(m_contentsView, &QTreeView::activated, this, openItem);
    connect(m_contentsView, &QTreeView::clicked, this, openItem);
    connect(m_resultsView, &QListView::activated, this, openItem);
    connect(m_resultsView, &QListView::clicked, this, openItem);
    connect(m_searchEdit, &QLineEdit::returnPressed, this, [this] { ShowSearchResults(m_searchEdit->text()); });
    // Room to read, within the screen at any scale.
    const QSize wanted(980, 640);
    // Caps the window at 90% of the screen's available area, per dimension: on 1280x720, room is
    // 1152x648, so the window becomes 980x640. Without a screen, the wanted size is used as is.
    const QSize room = screen() != nullptr ? screen()->availableGeometry().size() * 9 / 10 : wanted;
    resize(wanted.boundedTo(room));
}

void CHelpWindow::LoadContents(const QString& helpFile)
{
    // Reparsing is skipped only when the same file already yielded entries; a file that gave no
    // entries is read again on every call.
    if (helpFile == m_helpFile && !m_contents.empty())
        return;
    m_helpFile = helpFile;
    QFile file(helpFile);
    // Clearing before the open means an unreadable file leaves the contents empty rather than
    // holding the previous file's entries.
    m_contents.clear();
    if (file.open(QIODevice::ReadOnly))
        m_contents = ParseHelpContents(QString::fromUtf8(file.read(1 << 20)), QUrl::fromLocalFile(helpFile));
    m_contentsModel->clear();
    QStandardItem* section = nullptr;
    QString sectionName;
    for (const ContentsEntry& entry : m_contents) {
        // Consecutive entries with the same section share one heading node. A section that comes
        // back after a different one gets a second node.
        if (section == nullptr || entry.section != sectionName) {
            sectionName = entry.section;
            section = new QStandardItem(sectionName.isEmpty() ? QStringLiteral("Contents") : sectionName);
            // Headings carry no URL and cannot be selected, so only page rows open anything.
            section->setSelectable(false);
            m_contentsModel->appendRow(section);
        }
        auto* item = new QStandardItem(entry.title);
        item->setData(entry.url, kUrlRole);
        section->appendRow(item);
    }
    m_contentsView->expandAll();
}

bool CHelpWindow::ShowTopic(const QString& helpFile, int topic)
{
    if (!QFileInfo(helpFile).isReadable())
        return false;
    LoadContents(helpFile);
    const QUrl base = QUrl::fromLocalFile(helpFile);
    QUrl url = base;
    // Topic 0 means kHelpContentsTopic. A topic with a readable page of its own opens that page;
    // for example 10030 opens help/tag-database.html beside the help file. Otherwise the help file
    // opens with the number as fragment, such as book.html#10030. An unlisted topic resolves
    // through HelpPageOf to the table's first page.
    const QString page = HelpPageOf(topic == 0 ? kHelpContentsTopic : topic);
    const QUrl pageUrl = base.resolved(QUrl(page));
    if (topic != kHelpContentsTopic && topic != 0 && QFileInfo(pageUrl.toLocalFile()).isReadable())
        url = pageUrl;
    else
        url.setFragment(QString::number(topic == 0 ? kHelpContentsTopic : topic));
    Open(url);
    return true;
}

void CHelpWindow::Open(const QUrl& url)
{
    m_browser->setSource(url);
}

QString CHelpWindow::CurrentSource() const
{
    return m_browser->source().toString();
}

QUrl CHelpWindow::CurrentUrl() const
{
    return m_browser->source();
}

std::vector<CHelpWindow::ContentsEntry> CHelpWindow::Search(const QString& words) const
{
    // simplified() collapses whitespace, so "  tag   entry " gives the two words "tag" and
    // "entry"; empty input returns no results.
    const QStringList wanted = words.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<ContentsEntry> found;
    if (wanted.isEmpty())
        return found;
    std::set<QString> seen;
    // The help file itself is searched first, under the title "Contents", followed by every
    // contents entry.
    std::vector<ContentsEntry> pages{{QString(), QStringLiteral("Contents"), QUrl::fromLocalFile(m_helpFile)}};
    pages.insert(pages.end(), m_contents.begin(), m_contents.end());
    for (const ContentsEntry& entry : pages) {
        const QUrl page = WithoutFragment(entry.url);
        // Pages are deduplicated by URL without fragment, so a page linked under several anchors
        // is read once and listed under its first entry.
        if (!seen.insert(page.toString()).second)
            continue;
        QTextDocument document;
        document.setHtml(ReadPage(page));
        const QString text = document.toPlainText();
        // Each word is a case-insensitive substring test, so "tag" matches "Tags"; word order and
        // adjacency are ignored.
        const bool all = std::all_of(wanted.cbegin(), wanted.cend(),
                                     [&text](const QString& word) { return text.contains(word, Qt::CaseInsensitive); });
        if (!all)
            continue;
        const QString title = document.metaInformation(QTextDocument::DocumentTitle);
        // The page's own title wins over the link text, and the stored URL has no fragment, so a
        // hit opens at the top of the page.
        found.push_back({entry.section, title.isEmpty() ? entry.title : title, page});
    }
    return found;
}

void CHelpWindow::ShowSearchResults(const QString& words)
{
    // The stored words drive the highlight in the sourceChanged handler, which also checks that
    // tab index 1 (Search) is current.
    m_lastSearch = words.simplified();
    m_searchEdit->setText(words);
    m_side->setCurrentIndex(1);
    m_resultsModel->clear();
    const std::vector<ContentsEntry> found = Search(words);
    for (const ContentsEntry& entry : found) {
        auto* item = new QStandardItem(entry.title);
        item->setData(entry.url, kUrlRole);
        m_resultsModel->appendRow(item);
    }
    if (found.empty())
        m_resultsModel->appendRow(new QStandardItem(QStringLiteral("No page holds every word.")));
}
