/*
 * A text editor for sign messages in which each character's size, colour and blink live in its Qt
 * character format, and anything that is not a plain byte is held as a chip: one
 * object-replacement character whose format carries the bytes, a label and a data flag.
 * CMsgChipObject sizes and paints those chips. SetBody turns a TextBody into characters, chips and
 * line-end marks, and Body walks the document back into runs. Every line end is a visible mark
 * character followed by a new block, and Body depends on that pairing. Key presses, pastes and
 * double-clicks are filtered so that only single bytes are stored.
 */
#include "ui/messages/qzmsgricheditctrl.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <optional>

namespace {

// Point sizes of the sign's five character sizes; the narrow 8" shares the 8" height.
constexpr std::array<int, 5> kPointSizes = {9, 12, 15, 18, 18};
// Size 5 is the narrow size; it is drawn at 70% of normal width.
constexpr int kNarrowSize = 5;
constexpr int kNarrowStretch = 70;
const QChar kChipCharacter = QChar::ObjectReplacementCharacter;
const QChar kLineEndCharacter = QChar(uchar(kLineEndMark));

QColor ToColor(CharacterColour colour)
{
    const Rgb rgb = ColourRgb(colour);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

CharacterFormat FormatOf(const QTextCharFormat& format)
{
    CharacterFormat result;
    // Size is clamped to 1..5 on reading, so a format with no size property still yields a valid
    // size.
    result.size = std::clamp(format.intProperty(CMsgChipObject::kSizeProperty), 1, 5);
    const QColor colour = format.foreground().color();
    result.colour = ColourFromRgb({colour.red(), colour.green(), colour.blue()});
    // Blink is held as underline, since Qt has no blinking text.
    result.blink = format.fontUnderline();
    return result;
}

// Bytes that are not shown as characters: they become chips with their token.
bool IsChipByte(std::uint8_t byte)
{
    // Control bytes 0..31 and the range 127..159.
    return byte < 32 || (byte >= 127 && byte < 160);
}

QString ChipByteLabel(std::uint8_t byte)
{
    if (byte == kReservedPosition)
        return QStringLiteral("<OL>");
    // Gives upper-case hex digits with a lower-case prefix, for example byte 27 becomes "<0x1B>".
    return QStringLiteral("<0x%1>").arg(byte, 2, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("<0X"),
                                                                                            QLatin1String("<0x"));
}

}  // namespace

namespace {

// A chip's label in the size of the characters around it, a little smaller so that it fits its box.
QFont ChipFont(const QTextDocument* document, const QTextFormat& format)
{
    QFont font = document->defaultFont();
    const int size = std::clamp(format.intProperty(CMsgChipObject::kSizeProperty), 1, 5);
    // Integer four fifths of the size's point size, never below the smallest: size 4 gives 18*4/5
    // = 14, size 1 gives 9*4/5 = 7, raised to 9.
    font.setPointSizeF(std::max(kPointSizes[0], kPointSizes[std::size_t(size - 1)] * 4 / 5));
    return font;
}

}  // namespace

QSizeF CMsgChipObject::intrinsicSize(QTextDocument* document, int position, const QTextFormat& format)
{
    static_cast<void>(position);
    const QFontMetricsF metrics(ChipFont(document, format));
    // Eight pixels wider and four taller than the label, which leaves room for the one-pixel inset
    // and the rounded border drawn below.
    return QSizeF(metrics.horizontalAdvance(format.stringProperty(kLabelProperty)) + 8, metrics.height() + 4);
}

void CMsgChipObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                                const QTextFormat& format)
{
    static_cast<void>(position);
    const QTextCharFormat charFormat = format.toCharFormat();
    const bool data = format.boolProperty(kDataProperty);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect.adjusted(1, 1, -1, -1);
    painter->setPen(QPen(charFormat.foreground().color(), 1));
    // Data-command chips get a bluish fill and single-byte chips a grey one, so the two kinds can
    // be told apart.
    painter->setBrush(data ? QColor(60, 60, 90) : QColor(70, 70, 70));
    painter->drawRoundedRect(box, 3, 3);
    painter->setFont(ChipFont(document, format));
    painter->setPen(Qt::white);
    painter->drawText(box, Qt::AlignCenter, format.stringProperty(kLabelProperty));
    painter->restore();
}

CQzMsgRichEditCtrl::CQzMsgRichEditCtrl(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::NoWrap);
    // The sign's own background, so that yellow and green read as they will.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, Qt::red);
    setPalette(colours);
    viewport()->setPalette(colours);
    // Without this handler the layout would not know how to size or draw chip characters.
    document()->documentLayout()->registerHandler(CMsgChipObject::kObjectType, new CMsgChipObject(this));
    // An empty CharacterFormat gives the starting size, colour and blink for typing into an empty
    // editor.
    setCurrentCharFormat(TextFormat({}));
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        // Typing after a chip writes plain characters in the chip's formatting.
        if (currentCharFormat().objectType() == CMsgChipObject::kObjectType)
            setCurrentCharFormat(TextFormat(FormatOf(currentCharFormat())));
        emit formatChanged();
    });
    connect(this, &QTextEdit::currentCharFormatChanged, this, [this] { emit formatChanged(); });
}

QTextCharFormat CQzMsgRichEditCtrl::TextFormat(const CharacterFormat& format) const
{
    QTextCharFormat result;
    result.setProperty(CMsgChipObject::kSizeProperty, format.size);
    // The size property is stored as given, but the point size uses the clamped value so the array
    // index stays within 0..4.
    result.setFontPointSize(kPointSizes[std::size_t(std::clamp(format.size, 1, 5) - 1)]);
    result.setFontStretch(format.size == kNarrowSize ? kNarrowStretch : 100);
    result.setForeground(ToColor(format.colour));
    result.setFontUnderline(format.blink);
    return result;
}

QTextCharFormat CQzMsgRichEditCtrl::ChipFormat(const CharacterFormat& format, const QByteArray& bytes,
                                               const QString& label, bool dataCommand) const
{
    // A chip starts from the text format so that its size, colour and blink are read back by
    // FormatOf like any character's.
    QTextCharFormat result = TextFormat(format);
    result.setObjectType(CMsgChipObject::kObjectType);
    result.setProperty(CMsgChipObject::kBytesProperty, bytes);
    result.setProperty(CMsgChipObject::kLabelProperty, label);
    result.setProperty(CMsgChipObject::kDataProperty, dataCommand);
    return result;
}

void CQzMsgRichEditCtrl::SetBody(const TextBody& body)
{
    // Each line end is written as its visible mark and then a block break, the pairing Body relies
    // on.
    clear();
    QTextCursor cursor(document());
    for (const FormattedRun& run : BodyToRuns(body)) {
        switch (run.kind) {
        case FormattedRun::LineEnd:
            cursor.insertText(QString(kLineEndCharacter), TextFormat(run.format));
            cursor.insertBlock();
            break;
        case FormattedRun::Data:
            cursor.insertText(QString(kChipCharacter), ChipFormat(run.format, run.bytes, run.label, true));
            break;
        case FormattedRun::Text: {
            QString characters;
            const QTextCharFormat textFormat = TextFormat(run.format);
            for (const char raw : run.bytes) {
                const auto byte = std::uint8_t(raw);
                if (!IsChipByte(byte)) {
                    characters.append(QChar(byte));
                    continue;
                }
                // Plain characters gathered so far are flushed before each chip, so bytes "AB", 7,
                // "C" become "AB", a chip labelled "<0x07>", then "C", all in the run's format.
                cursor.insertText(characters, textFormat);
                characters.clear();
                cursor.insertText(QString(kChipCharacter),
                                  ChipFormat(run.format, QByteArray(1, raw), ChipByteLabel(byte), false));
            }
            cursor.insertText(characters, textFormat);
            break;
        }
        }
    }
    // Without resetting the current format, typing at the start could inherit the first chip's
    // object type.
    moveCursor(QTextCursor::Start);
    setCurrentCharFormat(TextFormat(FormatOf(currentCharFormat())));
    // Loading is not counted as an edit.
    document()->setModified(false);
}

TextBody CQzMsgRichEditCtrl::Body() const
{
    FormattedRuns runs;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const bool lastBlock = !block.next().isValid();
        CharacterFormat lastFormat;
        // The block length counts the block separator, so one is taken off to get the visible
        // characters.
        const int blockLength = block.length() - 1;
        int offset = 0;
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            const QTextCharFormat format = piece.charFormat();
            const CharacterFormat characterFormat = FormatOf(format);
            for (const QChar character : piece.text()) {
                // True only for the last visible character of the block, where a line-end mark is
                // expected.
                const bool atBlockEnd = offset == blockLength - 1;
                ++offset;
                lastFormat = characterFormat;
                // Only a replacement character carrying a chip format is a chip; chips without the
                // data flag give back their single stored byte as text.
                if (character == kChipCharacter && format.objectType() == CMsgChipObject::kObjectType) {
                    const QByteArray bytes = format.property(CMsgChipObject::kBytesProperty).toByteArray();
                    const bool data = format.boolProperty(CMsgChipObject::kDataProperty);
                    runs.push_back({data ? FormattedRun::Data : FormattedRun::Text, bytes, characterFormat, {}});
                    continue;
                }
                // The mark of a line end is shown, not stored.
                if (character == kLineEndCharacter && atBlockEnd && !lastBlock)
                    continue;
                const char16_t code = character.unicode();
                // Characters above 255 cannot be stored in one byte and are written as '?'.
                runs.push_back({FormattedRun::Text, QByteArray(1, char(code > 255 ? '?' : code)), characterFormat, {}});
            }
        }
        // The line end takes the format of the block's last character, or the default format when
        // the block is empty.
        if (!lastBlock)
            runs.push_back({FormattedRun::LineEnd, QByteArray(1, char(kLineEnd)), lastFormat, {}});
    }
    return RunsToBody(runs);
}

int CQzMsgRichEditCtrl::DataCommandCount() const
{
    // Rebuilds the whole body on each call.
    return CountDataCommands(Body());
}

CharacterFormat CQzMsgRichEditCtrl::CurrentFormat() const
{
    return FormatOf(currentCharFormat());
}

void CQzMsgRichEditCtrl::MergeFormat(const QTextCharFormat& format)
{
    // Applies to the selection if there is one, otherwise to what is typed next.
    mergeCurrentCharFormat(format);
    emit formatChanged();
}

void CQzMsgRichEditCtrl::ApplySize(int size)
{
    // Only size fields are set, so merging keeps the colour and blink already present.
    QTextCharFormat format;
    const int clamped = std::clamp(size, 1, 5);
    format.setProperty(CMsgChipObject::kSizeProperty, clamped);
    format.setFontPointSize(kPointSizes[std::size_t(clamped - 1)]);
    format.setFontStretch(clamped == kNarrowSize ? kNarrowStretch : 100);
    MergeFormat(format);
}

void CQzMsgRichEditCtrl::ApplyColour(CharacterColour colour)
{
    QTextCharFormat format;
    format.setForeground(ToColor(colour));
    MergeFormat(format);
}

void CQzMsgRichEditCtrl::ApplyBlink(bool on)
{
    QTextCharFormat format;
    format.setFontUnderline(on);
    MergeFormat(format);
}

void CQzMsgRichEditCtrl::InsertChip(const QByteArray& bytes, const QString& label, bool dataCommand)
{
    // Read before inserting, while the cursor still sits in text formatting.
    const CharacterFormat format = CurrentFormat();
    QTextCursor cursor = textCursor();
    cursor.insertText(QString(kChipCharacter), ChipFormat(format, bytes, label, dataCommand));
    setTextCursor(cursor);
    // Typing after the chip must not produce another object-type character.
    setCurrentCharFormat(TextFormat(format));
}

void CQzMsgRichEditCtrl::InsertCommand(const QByteArray& command)
{
    InsertChip(command, EmbeddedDataLabel(command), true);
}

void CQzMsgRichEditCtrl::InsertNonPrintable(std::uint8_t byte)
{
    InsertChip(QByteArray(1, char(byte)), ChipByteLabel(byte), false);
}

void CQzMsgRichEditCtrl::InsertLineEnd()
{
    const CharacterFormat format = CurrentFormat();
    QTextCursor cursor = textCursor();
    cursor.insertText(QString(kLineEndCharacter), TextFormat(format));
    cursor.insertBlock();
    setTextCursor(cursor);
}

std::optional<QByteArray> CQzMsgRichEditCtrl::ChipCommandAtCursor(QTextCursor* chipCursor) const
{
    const QTextCursor at = textCursor();
    // Looks at the character after the cursor first, then the one before, so a chip is found with
    // the cursor on either side of it.
    for (const int position : {at.position(), at.position() - 1}) {
        if (position < 0 || document()->characterAt(position) != kChipCharacter)
            continue;
        QTextCursor chip(document());
        chip.setPosition(position);
        // Selecting the single chip character lets charFormat report the chip's own format and
        // lets the caller overwrite it.
        chip.setPosition(position + 1, QTextCursor::KeepAnchor);
        const QTextCharFormat format = chip.charFormat();
        // Single-byte chips are not commands and are skipped.
        if (format.objectType() != CMsgChipObject::kObjectType || !format.boolProperty(CMsgChipObject::kDataProperty))
            continue;
        if (chipCursor)
            *chipCursor = chip;
        return format.property(CMsgChipObject::kBytesProperty).toByteArray();
    }
    return std::nullopt;
}

void CQzMsgRichEditCtrl::ReplaceChipAtCursor(const QByteArray& command)
{
    QTextCursor chip;
    // Does nothing unless a data chip touches the cursor.
    if (!ChipCommandAtCursor(&chip))
        return;
    const CharacterFormat format = FormatOf(chip.charFormat());
    // Inserting over the one-character selection replaces the chip in place, keeping its size and
    // colour.
    chip.insertText(QString(kChipCharacter), ChipFormat(format, command, EmbeddedDataLabel(command), true));
}

int CQzMsgRichEditCtrl::CursorLine() const
{
    // One-based line and column; a chip counts as one column.
    return textCursor().blockNumber() + 1;
}

int CQzMsgRichEditCtrl::CursorColumn() const
{
    return textCursor().positionInBlock() + 1;
}

void CQzMsgRichEditCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A plain Enter would apply the whole sheet; new lines take Ctrl+Enter.
        if (event->modifiers() & Qt::ControlModifier)
            InsertLineEnd();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F7) {
        emit nonPrintableRequested();
        event->accept();
        return;
    }
    // The sign knows single bytes only; control bytes come through F7.
    const QString text = event->text();
    const bool unstorable = std::any_of(text.begin(), text.end(), [](QChar character) {
        return character.unicode() > 255 || character == kChipCharacter;
    });
    // Characters above 255 and typed replacement characters, which would pose as chips, are
    // dropped; with Ctrl or Alt held the key goes on so shortcuts still work.
    if (unstorable && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void CQzMsgRichEditCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The cursor is moved to the click first so ChipCommandAtCursor looks at the clicked spot;
    // elsewhere the usual word selection follows.
    setTextCursor(cursorForPosition(event->position().toPoint()));
    if (const auto command = ChipCommandAtCursor()) {
        emit chipEditRequested(*command);
        event->accept();
        return;
    }
    QTextEdit::mouseDoubleClickEvent(event);
}

void CQzMsgRichEditCtrl::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    // Rich formatting on the clipboard is ignored; each line after the first begins with a line
    // end.
    const QStringList lines = source->text().split(QLatin1Char('\n'));
    for (qsizetype line = 0; line < lines.size(); ++line) {
        if (line > 0)
            InsertLineEnd();
        QString kept;
        for (const QChar character : lines[line])
            if (character.unicode() >= 32 && character.unicode() <= 255 && !IsChipByte(std::uint8_t(character.unicode())))
                kept.append(character);
        // Pasted text takes the format current at the cursor.
        textCursor().insertText(kept, TextFormat(CurrentFormat()));
    }
}

void CQzMsgRichEditCtrl::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    // Signals after Qt has handled the focus change, so listeners see the editor already focused
    // or unfocused.
    emit focusEntered();
}

void CQzMsgRichEditCtrl::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    emit focusLeft();
}
