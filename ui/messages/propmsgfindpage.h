#pragma once

#include <QWidget>
#include <memory>

#include "messages/msgfindreplace.h"

namespace Ui {
class CPropMsgFindPage;
}
class QAbstractButton;

// The page of the find and replace sheet: the find text, the replace text and
// the two match options, with the buttons that act on them.
class CPropMsgFindPage final : public QWidget {
    Q_OBJECT
public:
    explicit CPropMsgFindPage(QWidget* parent = nullptr);
    ~CPropMsgFindPage() override;

    MsgFindOptions Options() const;
    QString ReplaceText() const;
    void SetFindText(const QString& text);
    void SetReplaceText(const QString& text);
    void SetWholeWord(bool on);
    void SetMatchCase(bool on);
    // Shows or hides the replace text and its buttons.
    void SetReplaceMode(bool replace);
    bool ReplaceMode() const { return m_replaceMode; }
    // Puts the keyboard into the find text, all of it selected.
    void FocusFindText();

signals:
    void findNextClicked();
    void replaceClicked();
    void replaceAllClicked();

private:
    void UpdateButtons();

    std::unique_ptr<Ui::CPropMsgFindPage> m_ui;
    bool m_replaceMode = false;
};
