#include "ui/main/helpwindow.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

CHelpWindow::CHelpWindow(QWidget* parent) : QDialog(parent), m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Help"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    m_browser->setOpenExternalLinks(true);
    resize(640, 520);
}

bool CHelpWindow::ShowTopic(const QString& helpFile, int topic)
{
    if (!QFileInfo(helpFile).isReadable())
        return false;
    QUrl url = QUrl::fromLocalFile(helpFile);
    url.setFragment(QString::number(topic));
    m_browser->setSource(url);
    return true;
}

QString CHelpWindow::CurrentSource() const
{
    return m_browser->source().toString();
}
