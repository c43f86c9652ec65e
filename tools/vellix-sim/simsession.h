#pragma once

#include <QByteArray>
#include <functional>
#include <optional>
#include <vector>

#include "tools/vellix-sim/simmarquee.h"
#include "tools/vellix-sim/simrequestreader.h"

// The marquee as seen from one link: bytes in, reply frames out, in order.
class CSimSession {
public:
    using StateSaver = std::function<void(const SimState&)>;

    CSimSession(CSimMarquee& marquee, bool corruptChecksum, StateSaver saveState = {});

    std::vector<QByteArray> Receive(const QByteArray& bytes);
    CSimRequestReader& Reader() { return m_reader; }

private:
    QByteArray Encode(const commframe::Reply& reply) const;

    // The last request carried out and the frame that answered it: the same
    // request again (a resend after a damaged answer) gets that frame again
    // instead of being carried out twice.
    struct Answered {
        CommRequest request;
        QByteArray frame;
    };

    CSimMarquee& m_marquee;
    bool m_corruptChecksum;
    std::optional<Answered> m_lastAnswered;
    StateSaver m_saveState;
    CSimRequestReader m_reader;
};
