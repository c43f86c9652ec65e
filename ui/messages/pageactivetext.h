#pragma once

#include <QWidget>
#include <memory>

#include "messages/bzmsgprop.h"

class CQzMsgRichEditCtrl;
class CTagDatabase;
namespace Ui {
class CPageActiveText;
}

// A text page of the message editor: one text block's body in the rich edit
// control and its display properties.
class CPageActiveText final : public QWidget {
    Q_OBJECT
public:
    CPageActiveText(bool inactive, const CTagDatabase& tags, QWidget* parent = nullptr);
    ~CPageActiveText() override;

    void Load(const CBZMsgProp& block);
    // The block with the page's fields; fields that do not read as numbers keep the block's values.
    CBZMsgProp Collect(const CBZMsgProp& base) const;
    // Checks the fields in order; the first failure shows its message, takes
    // the focus and returns false.
    bool Validate();
    // While inactive text is not used the page shows why instead of the editor.
    void SetAvailable(bool available);
    bool IsAvailable() const;
    // While the inactive text matches the active text's frame and lines, those fields are the active page's.
    void SetFrameAndLinesFollowActive(bool follow);

    CQzMsgRichEditCtrl& Editor() const;
    QString CursorText() const;
    QString LengthText() const;
    // Opens the embedded data dialog (a double-clicked chip is edited).
    void EmbedData();
    void EmbedNonPrintable();

signals:
    // The rich edit control gained or lost the focus: the main window's formatting commands follow it.
    void editorFocusChanged(bool focused);

private:
    void ShowFormat();
    void ShowCursorAndLength();
    void ShowScrollFields();
    void EditChip(const QByteArray& command);
    bool Fail(QWidget* field, int messageId, int low = 0, int high = 0);

    std::unique_ptr<Ui::CPageActiveText> m_ui;
    const CTagDatabase& m_tags;
    bool m_inactive;
    bool m_followsActive = false;
};
