#pragma once

#include <QDialog>

class QTextBrowser;

// Shows the editor's HTML help file; a topic number is an anchor in it.
class CHelpWindow final : public QDialog {
    Q_OBJECT
public:
    explicit CHelpWindow(QWidget* parent = nullptr);
    // false when the help file cannot be read.
    bool ShowTopic(const QString& helpFile, int topic);
    QString CurrentSource() const;

private:
    QTextBrowser* m_browser;
};
