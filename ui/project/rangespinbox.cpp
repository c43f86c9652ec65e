/*
 * Builds a spin box whose validator keeps any digit text of up to m_maxDigits digits (commas do
 * not count) while it is being typed. An optional text check runs after each user edit and selects
 * any text it refuses. valueFromText clamps the result, so the spin value itself never leaves the
 * range.
 */
#include "ui/project/rangespinbox.h"

#include <QLineEdit>
#include <algorithm>

#include "project/projectattributeschecks.h"

CRangeSpinBox::CRangeSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setAccelerated(true);
    // textEdited fires only for user edits, not for setText, which is why TypeText calls Accepts
    // itself.
    connect(lineEdit(), &QLineEdit::textEdited, this, &CRangeSpinBox::Accepts);
}

void CRangeSpinBox::SetRange(int minimum, int maximum, int maxDigits)
{
    m_maxDigits = maxDigits;
    setRange(minimum, maximum);
    // Room for the widest value, and a comma or two typed with it.
    lineEdit()->setMaxLength(maxDigits + 1);
}

void CRangeSpinBox::TypeText(const QString& text)
{
    lineEdit()->setText(text);
    if (Accepts(text))
        interpretText();
}

// For example, with a range of 1 to 60 and 2 digits, "75" is Intermediate (kept but not accepted),
// "123" and "7a" are Invalid, and an empty text is Intermediate.
QValidator::State CRangeSpinBox::validate(QString& input, int&) const
{
    int digits = 0;
    for (const QChar c : input) {
        if (c == QLatin1Char(','))
            continue;
        if (!c.isDigit())
            return QValidator::Invalid;
        ++digits;
    }
    if (digits > m_maxDigits)
        return QValidator::Invalid;
    const int value = ParseFieldText(input);
    return digits > 0 && value >= minimum() && value <= maximum() ? QValidator::Acceptable
                                                                  : QValidator::Intermediate;
}

int CRangeSpinBox::valueFromText(const QString& text) const
{
    // Text outside the range still yields a value inside it.
    return std::clamp(ParseFieldText(text), minimum(), maximum());
}

bool CRangeSpinBox::Accepts(const QString& text)
{
    // With no check set, every text is accepted.
    if (!m_check || m_check(text))
        return true;
    lineEdit()->selectAll();
    return false;
}
