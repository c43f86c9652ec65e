/*
 * Keeps a plain-text expression editor coloured by character kind and turns its text into marked
 * runs for the tokenizer. CharacterKinds parses the text against the tag database and marks each
 * character; a tag name written in square brackets is marked only inside the brackets. Recolour
 * paints those kinds, and Runs regroups them into runs with the brackets around names turned into
 * spaces, so each run character sits at the same index as in the text. SetRuns and InsertTagName
 * go the other way and add brackets around names that hold a non-name character.
 */
#include "ui/tags/expressionricheditctrl.h"

#include <QTextBlock>
#include <QTextCursor>

#include "tags/tagdatabase.h"

namespace {

// True for a character that may stand in an unbracketed tag name: anything except a space, a line
// break, or one of the operator and bracket characters listed.
bool IsNameChar(QChar c)
{
    return c != u' ' && c != u'\n' && c != u'\r' && !QStringView(u"<>=&|^~!%*/()?-+[]").contains(c);
}

}  // namespace

CExpressionRichEditCtrl::CExpressionRichEditCtrl(QWidget* parent) : QTextEdit(parent)
{
    // Pasted text arrives without formatting, so the only colours are those Recolour sets.
    setAcceptRichText(false);
    setTabChangesFocus(true);
    // Every edit recolours the whole text; the flag keeps a textChanged raised while Recolour
    // itself runs from starting it again.
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!m_recolouring)
            Recolour();
    });
}

// The database is held by pointer, not owned, and must outlive the control; nullptr leaves every
// character plain.
void CExpressionRichEditCtrl::SetDatabase(const CTagDatabase* tags)
{
    m_tags = tags;
    Recolour();
}

std::vector<ExpressionRunKind> CExpressionRichEditCtrl::CharacterKinds() const
{
    const QString text = toPlainText();
    std::vector<ExpressionRunKind> kinds(std::size_t(text.size()), ExpressionRunKind::Plain);
    if (m_tags == nullptr)
        return kinds;
    qsizetype pos = 0;
    // Each run's text is expected to follow on from the previous one, with pos tracking the text
    // position. For "[A B]+1" with a TagName run "A B": pos 0 is '[' and mid(1, 3) is "A B", so
    // positions 1 to 3 are marked, and pos jumps to 5, past the closing bracket.
    for (const ExpressionRun& run : ParseExpressionLine(text, *m_tags)) {
        if (run.kind == ExpressionRunKind::TagName && pos < text.size() && text[pos] == u'[' &&
            text.mid(pos + 1, run.text.size()) == run.text) {
            ++pos;  // the opening bracket stays plain
            for (qsizetype i = 0; i < run.text.size(); ++i)
                kinds[std::size_t(pos + i)] = run.kind;
            pos += run.text.size() + 1;
            continue;
        }
        // The bound on pos + i stops a run that reaches past the text end from writing beyond
        // kinds.
        for (qsizetype i = 0; i < run.text.size() && pos + i < text.size(); ++i)
            kinds[std::size_t(pos + i)] = run.kind;
        pos += run.text.size();
    }
    return kinds;
}

// Built from the per-character kinds rather than the parser's runs, so an offset into the runs is
// the same offset into the editor. A bracket is blanked only when it is itself plain and touches a
// name character.
ExpressionRuns CExpressionRichEditCtrl::Runs() const
{
    const QString text = toPlainText();
    const std::vector<ExpressionRunKind> kinds = CharacterKinds();
    ExpressionRuns runs;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const ExpressionRunKind kind = kinds[std::size_t(i)];
        QChar c = text[i];
        // Brackets that hold a tag name mark it; the tokenizer sees spaces there.
        const bool opens = c == u'[' && i + 1 < text.size() && kinds[std::size_t(i + 1)] == ExpressionRunKind::TagName;
        const bool closes = c == u']' && i > 0 && kinds[std::size_t(i - 1)] == ExpressionRunKind::TagName;
        if (kind == ExpressionRunKind::Plain && (opens || closes))
            c = u' ';
        // A bracket closing one name and opening the next keeps the two apart.
        const bool startsNew = runs.empty() || runs.back().kind != kind ||
                               (kind == ExpressionRunKind::TagName && i > 0 && text[i - 1] == u']');
        if (startsNew)
            runs.push_back({kind, QString(c)});
        else
            runs.back().text += c;
    }
    return runs;
}

void CExpressionRichEditCtrl::SetRuns(const ExpressionRuns& runs)
{
    QString text;
    for (const ExpressionRun& run : runs) {
        // A TagName run is written bare only when it is non-empty and every character is a name
        // character, so "Level" stays as it is and "Tank 1" becomes "[Tank 1]". Other runs are
        // written unchanged.
        bool plain = run.kind != ExpressionRunKind::TagName;
        if (!plain) {
            bool simple = !run.text.isEmpty();
            for (const QChar c : run.text)
                simple = simple && IsNameChar(c);
            plain = simple;
        }
        text += plain ? run.text : QLatin1Char('[') + run.text + QLatin1Char(']');
    }
    // Replacing the text raises textChanged, which recolours it.
    setPlainText(text);
}

void CExpressionRichEditCtrl::InsertTagName(const QString& name)
{
    bool simple = !name.isEmpty();
    for (const QChar c : name)
        simple = simple && IsNameChar(c);
    InsertToken(simple ? name : QLatin1Char('[') + name + QLatin1Char(']'));
}

// A leading space is added only when the text before the cursor is non-empty and does not end in
// one; a trailing space is always added. With "A" before the cursor, "+" goes in as " + ".
void CExpressionRichEditCtrl::InsertToken(const QString& token)
{
    QTextCursor cursor = textCursor();
    const QString before = toPlainText().left(cursor.position());
    const bool needsSpace = !before.isEmpty() && !before.endsWith(u' ');
    cursor.insertText((needsSpace ? QStringLiteral(" ") : QString()) + token + QLatin1Char(' '));
    setTextCursor(cursor);
    setFocus();
}

// The mark is an extra selection, which lies over the text without changing its formats; the next
// Recolour, run on any edit, clears it. The cursor moves to the start of the fault.
void CExpressionRichEditCtrl::HighlightFault(const ExpressionSpan& span)
{
    QList<QTextEdit::ExtraSelection> selections;
    if (span.length > 0) {
        QTextEdit::ExtraSelection fault;
        fault.cursor = QTextCursor(document());
        fault.cursor.setPosition(int(span.start));
        fault.cursor.setPosition(int(span.start + span.length), QTextCursor::KeepAnchor);
        fault.format.setBackground(QColor(255, 220, 0));
        fault.format.setFontUnderline(true);
        fault.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        selections.append(fault);
        QTextCursor cursor = textCursor();
        cursor.setPosition(int(span.start));
        setTextCursor(cursor);
    }
    setExtraSelections(selections);
}

void CExpressionRichEditCtrl::Recolour()
{
    m_recolouring = true;
    const std::vector<ExpressionRunKind> kinds = CharacterKinds();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    std::size_t start = 0;
    // Groups equal neighbouring kinds into spans: kinds Plain, Plain, TagName, TagName, Keyword
    // give spans [0,2), [2,4) and [4,5). Plain text takes the palette's text colour.
    while (start < kinds.size()) {
        std::size_t end = start;
        while (end < kinds.size() && kinds[end] == kinds[start])
            ++end;
        QTextCharFormat format;
        format.setForeground(kinds[start] == ExpressionRunKind::TagName  ? TagNameColour()
                             : kinds[start] == ExpressionRunKind::Keyword ? KeywordColour()
                                                                          : palette().color(QPalette::Text));
        cursor.setPosition(int(start));
        cursor.setPosition(int(end), QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
        start = end;
    }
    cursor.endEditBlock();
    // Any edit may move the text a fault mark pointed at, so the mark is dropped.
    setExtraSelections({});
    m_recolouring = false;
}
