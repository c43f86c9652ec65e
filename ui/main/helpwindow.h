#pragma once

#include <QDialog>
#include <QUrl>
#include <vector>

class QLineEdit;
class QStandardItemModel;
class QTabWidget;
class QTextBrowser;
class QTreeView;
class QListView;

// Shows the editor's HTML help book: the contents (the links of the help
// file, grouped under its headings), back and forward, and a search through
// every page the contents lead to. A topic number opens the page it belongs to.
class CHelpWindow final : public QDialog {
    Q_OBJECT
public:
    // A page of the contents.
    struct ContentsEntry {
        QString section;
        QString title;
        QUrl url;
    };

    explicit CHelpWindow(QWidget* parent = nullptr);
    // false when the help file cannot be read.
    bool ShowTopic(const QString& helpFile, int topic);
    QString CurrentSource() const;
    QUrl CurrentUrl() const;

    // The entries of the loaded help file's contents, in order.
    const std::vector<ContentsEntry>& Contents() const { return m_contents; }
    // Pages whose text holds every word of words (without regard to case), by title.
    std::vector<ContentsEntry> Search(const QString& words) const;
    void ShowSearchResults(const QString& words);
    void Open(const QUrl& url);

private:
    void LoadContents(const QString& helpFile);

    QTextBrowser* m_browser;
    QTabWidget* m_side;
    QTreeView* m_contentsView;
    QStandardItemModel* m_contentsModel;
    QLineEdit* m_searchEdit;
    QListView* m_resultsView;
    QStandardItemModel* m_resultsModel;
    QString m_helpFile;
    std::vector<ContentsEntry> m_contents;
    QString m_lastSearch;
};

// The contents of a help file's HTML: each link to a local page, under the
// latest "<h2>" heading before it. base resolves relative links.
std::vector<CHelpWindow::ContentsEntry> ParseHelpContents(const QString& html, const QUrl& base);
