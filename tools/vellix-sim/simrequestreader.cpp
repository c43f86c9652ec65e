#include "tools/vellix-sim/simrequestreader.h"

#include "platform/commframe.h"
#include "drivers/api/littleendian.h"

std::vector<SimReceived> CSimRequestReader::Feed(const QByteArray& bytes)
{
    m_pending += bytes;
    std::vector<SimReceived> frames;
    for (;;) {
        const qsizetype start = m_pending.indexOf(char(commframe::kRequestStart));
        if (start < 0) {
            m_pending.clear();
            break;
        }
        m_pending.remove(0, start);
        const commframe::ParsedRequest parsed = commframe::ParseRequest(m_pending);
        if (parsed.state == commframe::ParseState::NeedMore)
            break;
        if (parsed.state == commframe::ParseState::Complete) {
            frames.push_back(SimReceived{false, false, parsed.request, 0, 0});
        } else if (parsed.consumed > 0) {
            // A whole frame by its length but wrong inside: what it claims
            // still says who should refuse it.
            frames.push_back(SimReceived{true, parsed.badChecksum, {}, U16At(m_pending, 1), quint8(m_pending[3])});
        }
        // A start byte whose length field is beyond any frame was noise.
        m_pending.remove(0, parsed.consumed > 0 ? parsed.consumed : 1);
    }
    return frames;
}
