#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <vector>

#include "platform/commchannel.h"

// One frame taken from the incoming bytes.
struct SimReceived {
    bool damaged = false;  // checksum wrong, or an upload chunk too short for its header
    bool badChecksum = false;
    CommRequest request;   // whole frames only
    quint16 address = 0;   // damaged frames: the address and code they claim
    quint8 code = 0;
};

// Cuts the byte stream of one link into request frames. Bytes that cannot
// start a frame are skipped, as on a noisy serial line.
class CSimRequestReader {
public:
    std::vector<SimReceived> Feed(const QByteArray& bytes);
    // Forgets a frame that stopped half-way (the line went quiet).
    void DiscardPartial() { m_pending.clear(); }
    bool HasPartial() const { return !m_pending.isEmpty(); }

private:
    QByteArray m_pending;
};
