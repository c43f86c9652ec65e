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
        std::optional<commframe::Reply> reply;
        if (received.damaged) {
            const int status = received.badChecksum ? simstatus::kChecksum : simstatus::kIncorrectFormat;
            reply = m_marquee.Refuse(received.address, received.code, status);
        } else {
            const SimOutcome outcome = m_marquee.Handle(received.request);
            if (outcome.stateChanged && m_saveState)
                m_saveState(m_marquee.State());
            reply = outcome.reply;
        }
        if (reply)
            replies.push_back(Encode(*reply));
    }
    return replies;
}

QByteArray CSimSession::Encode(const commframe::Reply& reply) const
{
    QByteArray frame = commframe::EncodeReply(reply);
    if (m_corruptChecksum)
        frame[frame.size() - 1] = char(frame[frame.size() - 1] ^ 0x01);
    return frame;
}
