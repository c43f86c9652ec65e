#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class CTagNameReplaceDlg;
}

// "Search and Replace in Tag Name": the text to find and its replacement.
class CTagNameReplaceDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CTagNameReplaceDlg(QWidget* parent = nullptr);
    ~CTagNameReplaceDlg() override;
    QString FindText() const;
    QString ReplaceText() const;
    bool MatchCase() const;
    void SetTexts(const QString& find, const QString& replacement);

private:
    std::unique_ptr<Ui::CTagNameReplaceDlg> m_ui;
};
