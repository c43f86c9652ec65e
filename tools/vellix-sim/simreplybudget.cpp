/*
 * Gives out reply bytes from an optional limit.
 */
#include "tools/vellix-sim/simreplybudget.h"

#include <algorithm>

qint64 CSimReplyBudget::Take(qint64 frameSize)
{
    if (!m_remaining)
        return frameSize;
    // With 10 bytes left and a 25-byte frame, 10 go out and none remain.
    const qint64 allowed = std::min(frameSize, *m_remaining);
    *m_remaining -= allowed;
    return allowed;
}
