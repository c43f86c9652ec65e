#pragma once

#include <QDialog>
#include <memory>

#include "messages/bzmsglist.h"
#include "messages/messagepaste.h"

class CBZMsgList;
class CMsgPasteModel;
class QLineEdit;
class QTableView;
namespace Ui {
class CDlgMsgPaste;
}

// "Message Paste": shows the clipboard messages and their new numbers while
// the start number is typed, and on OK merges them into the project's list by
// the chosen overwrite mode. The paste itself is CMessagePaste's.
class CDlgMsgPaste final : public QDialog {
    Q_OBJECT
public:
    CDlgMsgPaste(const CBZMsgList& clipboard, CBZMsgList& target, bool powerUp, QWidget* parent = nullptr);
    ~CDlgMsgPaste() override;

    CMessagePaste& Paste() { return m_paste; }
    const PasteOutcome& Outcome() const { return m_outcome; }
    // After OK: every number the paste could write, and what the project's list held of them before.
    const std::vector<std::uint16_t>& TouchedNumbers() const { return m_touched; }
    std::vector<CBZMsgList::PlacedMessage> TakeBefore() { return std::move(m_before); }

    QLineEdit* StartEdit() const;
    QTableView* ClipboardList() const;
    QTableView* ConversionList() const;
    void SetOverwriteMode(PasteOverwriteMode mode);

    void accept() override;

private:
    void OnStartTextChanged(const QString& text);
    PasteOverwriteMode ChosenMode() const;

    std::unique_ptr<Ui::CDlgMsgPaste> m_ui;
    CMessagePaste m_paste;
    CBZMsgList& m_target;
    CMsgPasteModel* m_clipboardModel;
    CMsgPasteModel* m_conversionModel;
    PasteOutcome m_outcome;
    std::vector<std::uint16_t> m_touched;
    std::vector<CBZMsgList::PlacedMessage> m_before;
};
