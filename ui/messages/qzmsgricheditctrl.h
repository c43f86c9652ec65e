#pragma once

#include <QTextEdit>
#include <QTextObjectInterface>

#include "messages/formattedruns.h"
#include "messages/textbody.h"

// The message text as the sign shows it: sizes, colours and blinking
// (underlined) on the sign's black, line ends marked, and every embedded
// command as one labelled chip that the cursor steps over and Delete removes
// whole. Reads and writes the marquee's byte encoding.
class CQzMsgRichEditCtrl final : public QTextEdit {
    Q_OBJECT
public:
    explicit CQzMsgRichEditCtrl(QWidget* parent = nullptr);

    void SetBody(const TextBody& body);
    TextBody Body() const;
    int BodyBytes() const { return int(Body().size()); }
    int DataCommandCount() const;

    // Formatting of what is typed next and of the selection.
    CharacterFormat CurrentFormat() const;
    void ApplySize(int size);
    void ApplyColour(CharacterColour colour);
    void ApplyBlink(bool on);

    // Inserts at the cursor: a data command as its chip, a byte 1 to 31 as its token chip.
    void InsertCommand(const QByteArray& command);
    void InsertNonPrintable(std::uint8_t byte);
    void InsertLineEnd();
    // The command of the chip at the cursor (right after it or right before it), if any.
    std::optional<QByteArray> ChipCommandAtCursor(QTextCursor* chipCursor = nullptr) const;
    void ReplaceChipAtCursor(const QByteArray& command);

    // 1-based line and column of the cursor.
    int CursorLine() const;
    int CursorColumn() const;

signals:
    void formatChanged();
    // F7: the non-printable character dialog.
    void nonPrintableRequested();
    // Double-click on a data chip: its command, to be edited.
    void chipEditRequested(const QByteArray& command);
    void focusEntered();
    void focusLeft();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QTextCharFormat TextFormat(const CharacterFormat& format) const;
    QTextCharFormat ChipFormat(const CharacterFormat& format, const QByteArray& bytes, const QString& label,
                               bool dataCommand) const;
    void InsertChip(const QByteArray& bytes, const QString& label, bool dataCommand);
    void MergeFormat(const QTextCharFormat& format);
};

// Draws the chips of a CQzMsgRichEditCtrl.
class CMsgChipObject final : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    static constexpr int kObjectType = QTextFormat::UserObject + 1;
    static constexpr int kBytesProperty = QTextFormat::UserProperty + 1;
    static constexpr int kLabelProperty = QTextFormat::UserProperty + 2;
    static constexpr int kDataProperty = QTextFormat::UserProperty + 3;
    static constexpr int kSizeProperty = QTextFormat::UserProperty + 4;

    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;
};
