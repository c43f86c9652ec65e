/*
 * Draws a text progress bar on a stream. Positions are kept inside the range, and each move
 * redraws one carriage-return line only when the whole percentage changes. Step texts wipe that
 * line before printing, so the bar comes back under them on the next move.
 */
#include "consoleprogress.h"

#include <algorithm>
#include <unistd.h>

namespace {

constexpr int kBarWidth = 30;

}  // namespace

CConsoleProgress::CConsoleProgress() : CConsoleProgress(stderr, isatty(fileno(stderr)) != 0) {}

CConsoleProgress::~CConsoleProgress()
{
    ClearLine();
}

void CConsoleProgress::Say(const QString& text)
{
    ClearLine();
    std::fprintf(m_out, "%s\n", text.toLocal8Bit().constData());
    std::fflush(m_out);
}

void CConsoleProgress::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    SetPos(m_pos);
}

void CConsoleProgress::SetPos(int pos)
{
    // The bounds are ordered first so that a reversed range still works: with range 100..0, a
    // position of 150 is kept at 100.
    m_pos = std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    Draw();
}

void CConsoleProgress::StepIt()
{
    int next = m_pos + m_step;
    // Stepping past the upper end wraps to the lower end: with range 0..100, step 10 and position
    // 95, the next position is 0.
    if (next > m_upper)
        next = m_lower;
    SetPos(next);
}

void CConsoleProgress::Draw()
{
    if (!m_terminal)
        return;
    const int span = m_upper - m_lower;
    const int percent = span <= 0 ? 0 : (m_pos - m_lower) * 100 / span;
    // Redrawn only when the figure changes: thousands of steps stay cheap.
    if (percent == m_drawnPercent)
        return;
    m_drawnPercent = percent;
    const int filled = percent * kBarWidth / 100;
    std::fprintf(m_out, "\r[%s%s] %3d%%", QByteArray(filled, '#').constData(),
                 QByteArray(kBarWidth - filled, ' ').constData(), percent);
    std::fflush(m_out);
}

void CConsoleProgress::ClearLine()
{
    if (!m_terminal || m_drawnPercent < 0)
        return;
    std::fprintf(m_out, "\r\033[K");
    // -1 makes the next Draw print even when the percentage has not changed.
    m_drawnPercent = -1;
}
