/*
 * Joins uploaded chunks into one file and checks that each one continues the file it belongs to.
 */
#include "tools/vellix-sim/simuploadassembler.h"

#include "platform/commframe.h"

CSimUploadAssembler::Result CSimUploadAssembler::Add(const CommRequest& chunk)
{
    // A chunk at offset 0 always starts over, even in the middle of a file.
    if (chunk.offset == 0) {
        m_file.clear();
        m_totalLength = chunk.totalLength;
    }
    // A chunk must start where the file so far ends and must repeat the total length the first
    // chunk gave.
    const bool inOrder = chunk.offset == quint32(m_file.size()) && chunk.totalLength == m_totalLength;
    const bool fits = quint64(chunk.offset) + quint64(chunk.payload.size()) <= m_totalLength &&
                      m_totalLength <= commframe::kMaxBodyBytes * 16;
    if (!inOrder || !fits) {
        // A refusal throws away the partial file, so the next accepted chunk must be at offset 0.
        m_file.clear();
        m_totalLength = 0;
        return Result::Refused;
    }
    m_file += chunk.payload;
    // A file with a total of 0 is complete as soon as an empty chunk arrives at offset 0.
    return quint32(m_file.size()) == m_totalLength ? Result::Complete : Result::Incomplete;
}
