/*
 * Checks how requests and replies are framed. Encoding and parsing round-trip every field. Parsing
 * tells a frame that is still arriving (NeedMore) from one that can never be valid (Invalid).
 * CFrameLink::TakeReply picks the reply to one request out of a buffer of late answers. Multi-byte
 * fields are little-endian. A request has a start byte 0x02, then unit, code, flag, image kind,
 * PLC number, screen id, a four-byte body length and the sequence number, followed by the body and
 * a two-byte checksum.
 */
#include <gtest/gtest.h>

#include "platform/commframe.h"
#include "platform/framelink.h"
#include "testsupport.h"

namespace {

using commframe::ParseState;

// Command 18 to group 1 unit 1, sequence number 42, no body. CRC-16/MODBUS
// over bytes 1..13 (01 10 12 00 00 00 00 00 00 00 00 00 2A) is 0x321E, low
// byte first.
const QByteArray kInfoRequest = B({0x02, 0x01, 0x10, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                   0x2A, 0x1E, 0x32});

TEST(CommFrame, RequestBytesFollowTheLayout)
{
    CommRequest request;
    request.code = 18;
    request.groupAndUnit = 0x1001;
    request.sequence = 42;
    // Comparing hex dumps makes a failure print both frames byte by byte.
    EXPECT_EQ(commframe::EncodeRequest(request).toHex(' '), kInfoRequest.toHex(' '));

    // The trailing text is not part of the frame: consumed stops after the checksum, 16 bytes in.
    const commframe::ParsedRequest parsed = commframe::ParseRequest(kInfoRequest + "tail");
    ASSERT_EQ(parsed.state, ParseState::Complete);
    EXPECT_EQ(parsed.consumed, kInfoRequest.size());
    EXPECT_EQ(parsed.request, request);
}

TEST(CommFrame, EveryRequestFieldTravels)
{
    CommRequest request;
    request.code = 48;
    request.flag = true;
    request.groupAndUnit = 0x2005;
    request.screenId = 65012;
    request.plcNum = 2;
    request.imageKind = 3;
    request.payload = QByteArray("IMAGE");
    request.sequence = 255;
    const QByteArray frame = commframe::EncodeRequest(request);
    // Worked bytes: unit 0x2005 as 05 20, code 48, flag 1, image kind 3, PLC 2, screen 65012 =
    // 0xFDF4 as F4 FD, body length 5, sequence 255, then the body; the checksum follows.
    EXPECT_EQ(frame.left(19), B({0x02, 0x05, 0x20, 48, 0x01, 3, 2, 0xF4, 0xFD, 5, 0, 0, 0, 255, 'I', 'M', 'A', 'G', 'E'}));
    EXPECT_EQ(commframe::ParseRequest(frame).request, request);

    CommRequest chunk;
    chunk.kind = CommRequestKind::DriverUpload;
    chunk.groupAndUnit = 0x1001;
    chunk.plcNum = 1;
    chunk.offset = 256;
    chunk.totalLength = 300;
    chunk.extension = QStringLiteral(".vdr");
    chunk.payload = QByteArray(44, 'x');
    const QByteArray chunkFrame = commframe::EncodeRequest(chunk);
    // Code 0xF0, body: offset 256, size 300, ".vdr", the bytes.
    EXPECT_EQ(chunkFrame.mid(3, 1), B({0xF0}));
    // Offset 256 = 0x100 and size 300 = 0x12C take four little-endian bytes each, and the
    // extension is prefixed by its length, 4.
    EXPECT_EQ(chunkFrame.mid(14, 13), B({0, 1, 0, 0, 0x2C, 1, 0, 0, 4, '.', 'v', 'd', 'r'}));
    EXPECT_EQ(commframe::ParseRequest(chunkFrame).request, chunk);
}

TEST(CommFrame, ReplyBytesFollowTheLayout)
{
    commframe::Reply reply;
    reply.groupAndUnit = 0x1001;
    reply.code = 12;
    reply.data = B({0x30, 0x15});
    reply.sequence = 7;
    const QByteArray frame = commframe::EncodeReply(reply);
    // A reply header is ten bytes before the data: start byte 0x06, unit, code, status, a
    // four-byte data length (2 here) and the sequence number.
    EXPECT_EQ(frame.left(12), B({0x06, 0x01, 0x10, 12, 0, 2, 0, 0, 0, 7, 0x30, 0x15}));
    const commframe::ParsedReply parsed = commframe::ParseReply(frame);
    ASSERT_EQ(parsed.state, ParseState::Complete);
    EXPECT_EQ(parsed.reply.data, reply.data);
    EXPECT_EQ(parsed.reply.code, 12);
    EXPECT_EQ(parsed.reply.sequence, 7);

    reply.status = 16;
    reply.data.clear();
    // With a nonzero status the start byte becomes 0x15, the status sits in the fifth byte and the
    // data length is zero.
    EXPECT_EQ(commframe::EncodeReply(reply).left(10), B({0x15, 0x01, 0x10, 12, 16, 0, 0, 0, 0, 7}));
    EXPECT_EQ(commframe::ParseReply(commframe::EncodeReply(reply)).reply.status, 16);
}

TEST(CommFrame, PartialDamagedAndForeignBytesAreToldApart)
{
    commframe::Reply reply;
    reply.code = 18;
    reply.data = QByteArray(44, '\x01');
    const QByteArray good = commframe::EncodeReply(reply);

    // Cuts inside the header, right after it and one byte short of the end all wait for more bytes
    // rather than fail.
    for (int cut : {1, 8, 9, 10, int(good.size()) - 1})
        EXPECT_EQ(commframe::ParseReply(good.left(cut)).state, ParseState::NeedMore) << cut;

    QByteArray badChecksum = good;
    // Byte 20 lies inside the 44 data bytes, which start at byte 10, so the frame is whole but its
    // checksum no longer matches.
    badChecksum[20] = '\x02';
    const commframe::ParsedReply damaged = commframe::ParseReply(badChecksum);
    EXPECT_EQ(damaged.state, ParseState::Invalid);
    EXPECT_TRUE(damaged.badChecksum);

    QByteArray hugeLength = good;
    hugeLength[8] = '\x40';  // 1 GiB announced
    EXPECT_EQ(commframe::ParseReply(hugeLength).state, ParseState::Invalid);
    EXPECT_EQ(commframe::ParseReply(QByteArray("garbage")).state, ParseState::Invalid);

    // An ACK that carries an error status disagrees with itself.
    QByteArray ackWithError = good;
    ackWithError[4] = '\x05';
    EXPECT_EQ(commframe::ParseReply(ackWithError).state, ParseState::Invalid);

    // Thirteen bytes stop before the sequence number and the checksum.
    EXPECT_EQ(commframe::ParseRequest(kInfoRequest.left(13)).state, ParseState::NeedMore);
    QByteArray badRequest = kInfoRequest;
    // Byte 14 is the checksum's low byte, 0x1E, so zeroing it breaks only the checksum.
    badRequest[14] = '\x00';
    EXPECT_TRUE(commframe::ParseRequest(badRequest).badChecksum);
    // An upload chunk whose extension runs past its body.
    CommRequest chunk;
    chunk.kind = CommRequestKind::FirmwareUpload;
    QByteArray chunkFrame = commframe::EncodeRequest(chunk);
    // Byte 22 is the extension length, after the four-byte offset and size that start at byte 14;
    // 0x20 claims 32 bytes the body does not hold.
    chunkFrame[14 + 8] = '\x20';
    EXPECT_EQ(commframe::ParseRequest(chunkFrame).state, ParseState::Invalid);
}

// Replies for another sequence number are late answers to earlier requests:
// skipped whole, the request's own taken; one numbered 0 is taken as it is.
TEST(CommFrame, LateRepliesOfOtherSequenceNumbersAreSkipped)
{
    const auto reply = [](quint8 code, quint8 sequence, const QByteArray& data) {
        commframe::Reply made;
        made.groupAndUnit = 0x1001;
        made.code = code;
        made.sequence = sequence;
        made.data = data;
        return commframe::EncodeReply(made);
    };
    // Three frames come before the trailing text: a code-6 and a code-18 reply for sequence 9,
    // then the code-18 reply for sequence 10.
    QByteArray received = reply(6, 9, "late") + reply(18, 9, "stale") + reply(18, 10, "mine") + "rest";
    std::optional<CommReply> taken = CFrameLink::TakeReply(received, 18, 10, false);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->status, kCommSuccess);
    EXPECT_EQ(taken->data, QByteArray("mine"));

    QByteArray onlyLate = reply(18, 9, "stale") + reply(18, 10, "mi").left(5);
    // Skipped frames are removed from the buffer even when nothing is returned, so only the
    // partial frame stays, to be completed by later reads.
    EXPECT_FALSE(CFrameLink::TakeReply(onlyLate, 18, 10, false).has_value());
    EXPECT_EQ(onlyLate, reply(18, 10, "mi").left(5));

    QByteArray unnumbered = reply(18, 0, "old marquee");
    EXPECT_EQ(CFrameLink::TakeReply(unnumbered, 18, 10, false)->data, QByteArray("old marquee"));
    // The request's own number with another command is still a wrong answer.
    QByteArray wrongCode = reply(6, 10, "x");
    // It is returned as a failure rather than skipped.
    EXPECT_EQ(CFrameLink::TakeReply(wrongCode, 18, 10, false)->status, kCommTransmitError);
}

}  // namespace
