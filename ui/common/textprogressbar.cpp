/*
 * Puts the core's progress-control interface onto a Qt progress bar, which starts at 0 of 0..100
 * with a step of 10 and its text hidden. The bar paints the text set by SetWindowText in place of
 * Qt's percentage.
 */
#include "ui/common/textprogressbar.h"

CTextProgressBar::CTextProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
    setAlignment(Qt::AlignCenter);
}

void CTextProgressBar::SetRange(int lower, int upper)
{
    setRange(lower, upper);
}

void CTextProgressBar::SetPos(int pos)
{
    // Positions outside the range are clamped, so 150 on 0..100 shows as 100.
    setValue(qBound(minimum(), pos, maximum()));
}

void CTextProgressBar::SetStep(int step)
{
    m_step = step;
}

void CTextProgressBar::StepIt()
{
    const long long next = static_cast<long long>(value()) + m_step;
    // The sum is taken as long long so a large step cannot overflow int. Leaving the range in
    // either direction wraps to minimum: with range 0..100, step 10 and value 95, 105 exceeds 100
    // and the bar restarts at 0.
    setValue(next > maximum() || next < minimum() ? minimum() : static_cast<int>(next));
}

void CTextProgressBar::SetShowText(bool show)
{
    setTextVisible(show);
}

void CTextProgressBar::SetWindowText(const QString& text)
{
    m_text = text;
    // update() repaints the bar, since the painted text comes from text().
    update();
}

QString CTextProgressBar::text() const
{
    return m_text;
}
