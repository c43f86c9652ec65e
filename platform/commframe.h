#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

#include "platform/commchannel.h"

// The frames on the wire between the editor and a marquee, the same on every
// link (docs/protocol.md). Both sides build and take them apart here.
namespace commframe {

inline constexpr quint8 kRequestStart = 0x02;
inline constexpr quint8 kReplyAck = 0x06;
inline constexpr quint8 kReplyNak = 0x15;
inline constexpr int kRequestHeaderSize = 14;
inline constexpr int kReplyHeaderSize = 10;
inline constexpr int kChecksumSize = 2;
// Larger than any image a command carries (512000 bytes); a length field
// above it is damage, not a frame to wait for.
inline constexpr quint32 kMaxBodyBytes = 1u << 20;
// Command codes of the upload chunks, outside the marquee's command table.
inline constexpr quint8 kDriverChunkCode = 0xF0;
inline constexpr quint8 kFirmwareChunkCode = 0xF1;

// What a parse of the bytes received so far found.
enum class ParseState {
    NeedMore,  // a frame has begun but is not complete
    Complete,  // a whole frame; consumed tells its length
    Invalid,   // not a frame: wrong start byte, length beyond the maximum, bad checksum
};

QByteArray EncodeRequest(const CommRequest& request);

struct ParsedRequest {
    ParseState state = ParseState::NeedMore;
    CommRequest request;
    int consumed = 0;
    bool badChecksum = false;
};
ParsedRequest ParseRequest(const QByteArray& received);

struct Reply {
    quint16 groupAndUnit = 0;
    quint8 code = 0;
    int status = kCommSuccess;  // 0, or the marquee's error 1..23
    QByteArray data;
    // The sequence number of the request answered; 0 for a request too damaged to tell.
    quint8 sequence = 0;
};
QByteArray EncodeReply(const Reply& reply);

struct ParsedReply {
    ParseState state = ParseState::NeedMore;
    Reply reply;
    int consumed = 0;
    bool badChecksum = false;
};
ParsedReply ParseReply(const QByteArray& received);

}  // namespace commframe
