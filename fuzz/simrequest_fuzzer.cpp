// Bytes arriving on a marquee's link: the simulator's marquee must take any of
// them without crashing or reading past what it was given.
//
// The first byte chooses how the rest is used. Even: the bytes as they come
// off the wire, cut in two to exercise frames split across reads. Odd: a list
// of requests (code, flag, image kind, PLC number, screen id LE16, body
// length, body) sent as intact frames to the marquee's address, so that the
// commands themselves are reached past the checksum.

#include <QByteArray>
#include <QDateTime>
#include <cstddef>
#include <cstdint>

#include "platform/commframe.h"
#include "drivers/api/littleendian.h"
#include "tools/vellix-sim/simmarquee.h"
#include "tools/vellix-sim/simsession.h"

namespace {

QDateTime FixedNow()
{
    return QDateTime(QDate(2026, 1, 1), QTime(12, 0, 0));
}

QByteArray RequestFrames(const QByteArray& script)
{
    constexpr int kHeader = 7;
    QByteArray frames;
    for (qsizetype at = 0; at + kHeader <= script.size();) {
        CommRequest request;
        request.groupAndUnit = SimState::kDefaultAddress;
        request.code = quint8(script[at]);
        request.flag = (quint8(script[at + 1]) & 1) != 0;
        request.imageKind = quint8(script[at + 2]);
        request.plcNum = quint8(script[at + 3]);
        request.screenId = quint16(quint8(script[at + 4]) | (quint8(script[at + 5]) << 8));
        const int bodyLength = quint8(script[at + 6]);
        request.payload = script.mid(at + kHeader, bodyLength);
        at += kHeader + bodyLength;
        frames += commframe::EncodeRequest(request);
    }
    return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    CSimMarquee marquee(SimState{}, SimSettings{}, &FixedNow);
    CSimSession session(marquee, false);
    if ((data[0] & 1) == 0) {
        const qsizetype cut = rest.size() / 2;
        session.Receive(rest.left(cut));
        session.Receive(rest.mid(cut));
    } else {
        session.Receive(RequestFrames(rest));
    }
    return 0;
}
