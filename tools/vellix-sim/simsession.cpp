/*
 * Feeds a link's bytes to the request reader and hands each whole request to the marquee, encoding
 * the reply it gives. A damaged frame is refused instead. The state is saved whenever the marquee
 * reports a change. The last request and its frame are kept, so a repeated request with a nonzero
 * sequence gets the same frame again without being carried out twice.
 */
#include "tools/vellix-sim/simsession.h"

#include <utility>

#include "tools/vellix-sim/simstatus.h"

CSimSession::CSimSession(CSimMarquee& marquee, bool corruptChecksum, StateSaver saveState)
    : m_marquee(marquee), m_corruptChecksum(corruptChecksum), m_saveState(std::move(saveState))
{
}

std::vector<QByteArray> CSimSession::Receive(const QByteArray& bytes)
{
    std::vector<QByteArray> replies;
    for (const SimReceived& received : m_reader.Feed(bytes)) {
        if (received.damaged) {
            const int status = received.badChecksum ? simstatus::kChecksum : simstatus::kIncorrectFormat;
            if (const std::optional<commframe::Reply> refusal = m_marquee.Refuse(received.address, received.code, status))
                replies.push_back(Encode(*refusal));
            continue;
        }
        const CommRequest& request = received.request;
        // Sequence 0 is never matched, so such a request is always carried out again.
        if (request.sequence != 0 && m_lastAnswered && m_lastAnswered->request == request) {
            replies.push_back(m_lastAnswered->frame);
            continue;
        }
        const SimOutcome outcome = m_marquee.Handle(request);
        if (outcome.stateChanged && m_saveState)
            m_saveState(m_marquee.State());
        if (!outcome.reply) {
            // A request with no reply clears the memory, so a resend after it is carried out anew.
            m_lastAnswered.reset();
            continue;
        }
        commframe::Reply reply = *outcome.reply;
        // The reply echoes the request's sequence.
        reply.sequence = request.sequence;
        const QByteArray frame = Encode(reply);
        m_lastAnswered = Answered{request, frame};
        replies.push_back(frame);
    }
    return replies;
}

QByteArray CSimSession::Encode(const commframe::Reply& reply) const
{
    QByteArray frame = commframe::EncodeReply(reply);
    // Flips the lowest bit of the last byte, the checksum. Refusals and repeated frames pass
    // through here too.
    if (m_corruptChecksum)
        frame[frame.size() - 1] = char(frame[frame.size() - 1] ^ 0x01);
    return frame;
}
