/*
 * Builds and takes apart the request and reply frames exchanged with a marquee. Every frame is a
 * start byte, a fixed header carrying a little-endian body length, the body, and a two-byte CRC
 * over everything after the start byte. CheckFrame decides from the bytes received so far whether
 * a frame is whole, still arriving or damaged, and the two parsers read header fields only once it
 * reports a whole frame. Upload requests replace the command code with a chunk code and wrap the
 * payload in an offset, size and extension prefix.
 */
#include "platform/commframe.h"

#include "drivers/api/littleendian.h"
#include "platform/serialcomm.h"

namespace commframe {

namespace {

// Only bit 0 of the flag byte is written and read; a parse ignores the other bits.
constexpr quint8 kFlagSet = 0x01;

quint16 Crc(const QByteArray& bytes, int from, int length)
{
    quint16 crc = 0;
    CSerialComm::CalculateChecksum(1, reinterpret_cast<const quint8*>(bytes.constData()) + from, quint32(length), &crc);
    return crc;
}

// The chunk of an upload travels as: LE32 offset, LE32 file size, extension
// length, extension (Latin-1), then the chunk's bytes.
QByteArray UploadBody(const CommRequest& request)
{
    // Cut to 255 bytes so that its length fits the single length byte that follows the two
    // numbers.
    const QByteArray extension = request.extension.toLatin1().left(255);
    QByteArray body;
    AppendU32(body, request.offset);
    AppendU32(body, request.totalLength);
    AppendU8(body, unsigned(extension.size()));
    // Example: extension ".drv" and a 100-byte chunk give 4 + 4 + 1 + 4 + 100 = 113 body bytes.
    return body + extension + request.payload;
}

bool TakeUploadBody(CommRequest& request, const QByteArray& body)
{
    // A body shorter than the two numbers and the length byte, or too short for the extension it
    // announces, is refused, and the frame reads as Invalid.
    if (body.size() < 9)
        return false;
    const int extensionLength = quint8(body[8]);
    if (body.size() < 9 + extensionLength)
        return false;
    request.offset = U32At(body, 0);
    request.totalLength = U32At(body, 4);
    request.extension = QString::fromLatin1(body.mid(9, extensionLength));
    // Everything after the extension is the chunk, so an empty chunk is accepted.
    request.payload = body.mid(9 + extensionLength);
    return true;
}

// Where a frame's bytes stand: whole and intact, still arriving, or not a frame.
struct FrameCheck {
    ParseState state = ParseState::NeedMore;
    int length = 0;
    bool badChecksum = false;
};

// Both directions: a start byte, a header whose LE32 at lengthOffset counts
// the body, the body, and the CRC over everything after the start byte.
FrameCheck CheckFrame(const QByteArray& received, bool validStart, int headerSize, int lengthOffset)
{
    FrameCheck check;
    // No bytes yet, an incomplete header or a body still arriving all leave NeedMore with length
    // 0, so the caller keeps reading.
    if (received.isEmpty())
        return check;
    if (!validStart) {
        check.state = ParseState::Invalid;
        return check;
    }
    if (received.size() < headerSize)
        return check;
    const quint32 bodyLength = U32At(received, lengthOffset);
    if (bodyLength > kMaxBodyBytes) {
        check.state = ParseState::Invalid;
        return check;
    }
    const int frameLength = headerSize + int(bodyLength) + kChecksumSize;
    if (received.size() < frameLength)
        return check;
    check.length = frameLength;
    // Example: a request with a 3-byte body is 14 + 3 + 2 = 19 bytes; the CRC covers bytes 1 to 16
    // and is stored in bytes 17 and 18. A bad checksum still reports the frame length, so the
    // caller can drop exactly that frame.
    check.badChecksum = Crc(received, 1, frameLength - 1 - kChecksumSize) != U16At(received, frameLength - kChecksumSize);
    check.state = check.badChecksum ? ParseState::Invalid : ParseState::Complete;
    return check;
}

}  // namespace

QByteArray EncodeRequest(const CommRequest& request)
{
    quint8 code = request.code;
    QByteArray body = request.payload;
    // For uploads the request's own code is ignored and its payload wrapped, so a parsed upload
    // comes back with code 0 and its kind set instead.
    if (request.kind != CommRequestKind::Command) {
        code = request.kind == CommRequestKind::DriverUpload ? kDriverChunkCode : kFirmwareChunkCode;
        body = UploadBody(request);
    }
    QByteArray frame;
    frame.reserve(kRequestHeaderSize + body.size() + kChecksumSize);
    // Header order: start, group and unit, code, flag, image kind, PLC number, screen id, body
    // length, sequence, 14 bytes in all.
    AppendU8(frame, kRequestStart);
    AppendU16(frame, request.groupAndUnit);
    AppendU8(frame, code);
    AppendU8(frame, request.flag ? kFlagSet : 0);
    AppendU8(frame, request.imageKind);
    AppendU8(frame, unsigned(request.plcNum));
    AppendU16(frame, request.screenId);
    AppendU32(frame, quint32(body.size()));
    AppendU8(frame, request.sequence);
    frame += body;
    AppendU16(frame, Crc(frame, 1, int(frame.size()) - 1));
    return frame;
}

ParsedRequest ParseRequest(const QByteArray& received)
{
    ParsedRequest parsed;
    const FrameCheck check =
        CheckFrame(received, !received.isEmpty() && quint8(received[0]) == kRequestStart, kRequestHeaderSize, 9);
    parsed.consumed = check.length;
    parsed.badChecksum = check.badChecksum;
    if (check.state != ParseState::Complete) {
        parsed.state = check.state;
        return parsed;
    }
    const quint32 bodyLength = U32At(received, 9);
    CommRequest& request = parsed.request;
    request.groupAndUnit = U16At(received, 1);
    const quint8 code = quint8(received[3]);
    request.flag = (quint8(received[4]) & kFlagSet) != 0;
    request.imageKind = quint8(received[5]);
    request.plcNum = quint8(received[6]);
    request.screenId = U16At(received, 7);
    request.sequence = quint8(received[13]);
    const QByteArray body = received.mid(kRequestHeaderSize, int(bodyLength));
    if (code == kDriverChunkCode || code == kFirmwareChunkCode) {
        request.kind = code == kDriverChunkCode ? CommRequestKind::DriverUpload : CommRequestKind::FirmwareUpload;
        if (!TakeUploadBody(request, body)) {
            parsed.state = ParseState::Invalid;
            return parsed;
        }
    } else {
        request.code = code;
        request.payload = body;
    }
    parsed.state = ParseState::Complete;
    return parsed;
}

QByteArray EncodeReply(const Reply& reply)
{
    QByteArray frame;
    frame.reserve(kReplyHeaderSize + reply.data.size() + kChecksumSize);
    // The start byte follows from the status, and the status itself is written as one byte.
    AppendU8(frame, reply.status == kCommSuccess ? kReplyAck : kReplyNak);
    AppendU16(frame, reply.groupAndUnit);
    AppendU8(frame, reply.code);
    AppendU8(frame, unsigned(reply.status));
    AppendU32(frame, quint32(reply.data.size()));
    AppendU8(frame, reply.sequence);
    frame += reply.data;
    AppendU16(frame, Crc(frame, 1, int(frame.size()) - 1));
    return frame;
}

ParsedReply ParseReply(const QByteArray& received)
{
    ParsedReply parsed;
    const quint8 start = received.isEmpty() ? 0 : quint8(received[0]);
    const FrameCheck check = CheckFrame(received, start == kReplyAck || start == kReplyNak, kReplyHeaderSize, 5);
    parsed.consumed = check.length;
    parsed.badChecksum = check.badChecksum;
    if (check.state != ParseState::Complete) {
        parsed.state = check.state;
        return parsed;
    }
    const quint32 dataLength = U32At(received, 5);
    Reply& reply = parsed.reply;
    reply.groupAndUnit = U16At(received, 1);
    reply.code = quint8(received[3]);
    reply.status = quint8(received[4]);
    reply.sequence = quint8(received[9]);
    // An ACK carries success and a NAK an error; anything else disagrees with itself.
    if ((start == kReplyAck) != (reply.status == kCommSuccess)) {
        parsed.state = ParseState::Invalid;
        return parsed;
    }
    reply.data = received.mid(kReplyHeaderSize, int(dataLength));
    parsed.state = ParseState::Complete;
    return parsed;
}

}  // namespace commframe
