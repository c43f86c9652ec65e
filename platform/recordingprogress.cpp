/*
 * Mimics a progress control's range, position and text rules in memory, logging each position
 * change and text.
 */
#include "platform/recordingprogress.h"

#include <algorithm>

void CRecordingProgress::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = std::max(lower, upper);
    m_pos = std::clamp(m_pos, m_lower, m_upper);
}

void CRecordingProgress::SetPos(int pos)
{
    // A bar cannot show more than full or less than empty.
    MoveTo(std::clamp(pos, m_lower, m_upper));
}

void CRecordingProgress::StepIt()
{
    const long long next = static_cast<long long>(m_pos) + m_step;
    // This is computed in long long so a large step cannot overflow. Leaving the range wraps to
    // the bottom: range 0..100, step 10, at 95 gives 0.
    MoveTo(next > m_upper || next < m_lower ? m_lower : static_cast<int>(next));
}

void CRecordingProgress::SetWindowText(const QString& text)
{
    m_text = text;
    m_texts.append(text);
}

void CRecordingProgress::MoveTo(int pos)
{
    m_pos = pos;
    m_positions.push_back(pos);
}
