/*
 * Replays recorded exchanges in two ways and checks that the marquee answers as it did when they
 * were recorded. BareReplay sends each request over one blocking loopback socket and reads each
 * reply by its own header through ReadExactly, which keeps the reason for a failed read for Run's
 * error text. CommandLayerReplay instead unpacks each recorded request header into the editor's
 * command layer and lets that layer frame and send the command. Both stop at the first exchange
 * that goes differently and leave the reason in m_error.
 */
#include "transferreplay.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "comm/comminterface.h"
#include "platform/commframe.h"
#include "drivers/api/littleendian.h"

namespace {

// Offsets within a frame header: the command code sits at the same place in requests and replies,
// while the status exists only in replies.
constexpr int kCodeOffset = 3;
constexpr int kReplyStatusOffset = 4;

}  // namespace

bool BareReplay::ReadExactly(int fd, qsizetype count)
{
    // m_reply only grows, so once the largest reply has been read, later reads need no allocation.
    // Each call writes from the start of the buffer, so the body read overwrites the header that
    // Run has already taken apart.
    if (m_reply.size() < std::size_t(count))
        m_reply.resize(std::size_t(count));
    qsizetype received = 0;
    while (received < count) {
        const ssize_t got = ::recv(fd, m_reply.data() + received, std::size_t(count - received), 0);
        // A read cut short by a signal is retried instead of failing the run.
        if (got < 0 && errno == EINTR)
            continue;
        // Zero bytes means the marquee closed the connection. The reason goes to m_lastRecv so
        // that Run's error text can name it.
        if (got <= 0) {
            m_lastRecv = got < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("connection closed");
            return false;
        }
        received += got;
    }
    return true;
}

bool BareReplay::Run(const std::vector<RecordedExchange>& exchanges)
{
    m_bytes = 0;
    const UniqueFd socket = ConnectLoopback(m_port);
    if (!socket.IsValid()) {
        m_error = QStringLiteral("cannot connect to the marquee");
        return false;
    }
    for (std::size_t i = 0; i < exchanges.size(); ++i) {
        const RecordedExchange& exchange = exchanges[i];
        if (!SendAll(socket.Get(), exchange.request.constData(), exchange.request.size())) {
            m_error = QStringLiteral("request %1 not sent").arg(i);
            return false;
        }
        m_bytes += quint64(exchange.request.size());
        // No reply was seen for this request during recording, so none is awaited; reading here
        // would block with nothing to come.
        if (!exchange.answered)
            continue;
        if (!ReadExactly(socket.Get(), commframe::kReplyHeaderSize)) {
            m_error = QStringLiteral("no reply to request %1: %2").arg(i).arg(m_lastRecv);
            return false;
        }
        const quint8 code = quint8(m_reply[kCodeOffset]);
        const quint8 status = quint8(m_reply[kReplyStatusOffset]);
        // fromRawData wraps the header without copying it, so that U32At can read the body length
        // at kReplyLengthOffset.
        const quint32 length =
            U32At(QByteArray::fromRawData(m_reply.data(), commframe::kReplyHeaderSize), kReplyLengthOffset);
        // The reply must echo the request's command code and carry the recorded status. A length
        // above kMaxBodyBytes is refused before it can size the next read.
        if (code != quint8(exchange.request[kCodeOffset]) || status != exchange.replyStatus ||
            length > commframe::kMaxBodyBytes) {
            m_error = QStringLiteral("request %1 (command %2) answered with status %3 instead of %4")
                          .arg(i)
                          .arg(quint8(exchange.request[kCodeOffset]))
                          .arg(status)
                          .arg(exchange.replyStatus);
            return false;
        }
        if (!ReadExactly(socket.Get(), qsizetype(length) + commframe::kChecksumSize)) {
            m_error = QStringLiteral("reply %1 cut short: %2").arg(i).arg(m_lastRecv);
            return false;
        }
        // Counted as a whole frame: header, body and checksum.
        m_bytes += quint64(commframe::kReplyHeaderSize) + length + commframe::kChecksumSize;
    }
    return true;
}

bool CommandLayerReplay::Run(const std::vector<RecordedExchange>& exchanges)
{
    // Positions of the request header fields that the command layer rebuilds itself. The screen is
    // LE16 at 7 and 8, so bytes 0x34 0x12 give screen 0x1234.
    constexpr int kFlagOffset = 4;
    constexpr int kImageKindOffset = 5;
    constexpr int kPlcOffset = 6;
    constexpr int kScreenOffset = 7;
    CCommInterface comm;
    CSerialComm& connection = comm.Connection();
    for (std::size_t i = 0; i < exchanges.size(); ++i) {
        const QByteArray& frame = exchanges[i].request;
        const auto* bytes = reinterpret_cast<const quint8*>(frame.constData());
        const quint32 length = U32At(frame, kRequestLengthOffset);
        // Screen, PLC and image kind are set on the connection before each send, because the
        // command layer builds the header from these values, not from the recorded frame.
        connection.SetScreenID(quint16(bytes[kScreenOffset] | bytes[kScreenOffset + 1] << 8));
        connection.SetPlcNum(bytes[kPlcOffset]);
        connection.m_byImageKind = bytes[kImageKindOffset];
        quint32 received = 0;
        // Only bit 0 of the flag byte is passed on. The body starts right after the request header
        // and runs for the recorded length.
        const bool answered =
            comm.SendCommand(bytes[kCodeOffset], (bytes[kFlagOffset] & 1) != 0, bytes + commframe::kRequestHeaderSize,
                             length, m_reply.data(), quint32(m_reply.size()), &received);
        // A request whose recorded reply carried a nonzero status may fail again without failing
        // the run. One recorded with status 0 must succeed.
        if (!answered && exchanges[i].replyStatus == 0) {
            m_error = QStringLiteral("command layer: request %1 (command %2) failed").arg(i).arg(bytes[kCodeOffset]);
            return false;
        }
    }
    return true;
}
