#pragma once

#include <QByteArray>
#include <functional>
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

    CSimMarquee& m_marquee;
    bool m_corruptChecksum;
    StateSaver m_saveState;
    CSimRequestReader m_reader;
};
