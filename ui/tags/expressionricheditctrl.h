#pragma once

#include <QTextEdit>
#include <vector>

#include "tags/expressiontokenizer.h"

class CTagDatabase;

// The expression's edit control: tag names shown in red, the keywords IF,
// THEN, ELSE, ENDIF in blue, recoloured as the user types. The runs handed
// to the tokenizer come from the same marking as the colours, one character
// for one character of the text, so a fault's place maps straight back.
class CExpressionRichEditCtrl final : public QTextEdit {
    Q_OBJECT
public:
    explicit CExpressionRichEditCtrl(QWidget* parent = nullptr);

    void SetDatabase(const CTagDatabase* tags);
    // The text as marked runs; square brackets around a tag name read as spaces.
    ExpressionRuns Runs() const;
    // Writes runs back as text (names that would not read back alone get brackets).
    void SetRuns(const ExpressionRuns& runs);
    // Inserts a tag name at the cursor, with spaces around it.
    void InsertTagName(const QString& name);
    void InsertToken(const QString& token);
    // Marks the characters of a fault; length 0 clears the mark.
    void HighlightFault(const ExpressionSpan& span);

    // How each character of the text is marked.
    std::vector<ExpressionRunKind> CharacterKinds() const;

    static QColor TagNameColour() { return Qt::red; }
    static QColor KeywordColour() { return Qt::blue; }

private:
    void Recolour();

    const CTagDatabase* m_tags = nullptr;
    bool m_recolouring = false;
};
