// A recording TCP proxy between the editor and a marquee: it forwards every
// frame both ways and keeps the requests in order with the size and status of
// their replies, so that the same exchanges can be replayed without the editor.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/framelink.h"

struct RecordedExchange {
    QByteArray request;  // the whole request frame, header to checksum
    bool answered = false;
    qsizetype replyBytes = 0;  // the whole reply frame
    quint8 replyStatus = 0;
    // When the whole frames had come through the proxy, to tell the editor's
    // time between exchanges from the marquee's time to answer.
    std::chrono::steady_clock::time_point requestAt;
    std::chrono::steady_clock::time_point replyAt;
};

// Bytes received from one side (requests or replies), taken apart into whole
// frames by the protocol's own parser.
class FrameSplitter {
public:
    explicit FrameSplitter(bool requests) : m_requests(requests) {}
    void Append(const char* bytes, qsizetype count) { m_pending.append(bytes, count); }
    // The next whole frame, or an empty array while one is still incomplete.
    QByteArray Next();

private:
    bool m_requests;
    QByteArray m_pending;
};

// Where each frame carries its body length (docs/protocol.md).
inline constexpr int kRequestLengthOffset = 9;
inline constexpr int kReplyLengthOffset = 5;

class RecordingProxy {
public:
    explicit RecordingProxy(quint16 targetPort);
    ~RecordingProxy();
    RecordingProxy(const RecordingProxy&) = delete;
    RecordingProxy& operator=(const RecordingProxy&) = delete;

    // 0 when no port could be opened.
    quint16 Port() const { return m_port; }
    std::vector<RecordedExchange> Exchanges() const;
    int Connections() const;

private:
    void AcceptLoop();
    void Relay(UniqueFd editor);
    void RecordRequest(const QByteArray& frame, std::vector<std::size_t>& awaiting);
    void RecordReply(const QByteArray& frame, std::vector<std::size_t>& awaiting);

    quint16 m_targetPort;
    UniqueFd m_listener;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<RecordedExchange> m_exchanges;
    int m_connections = 0;
    std::vector<std::thread> m_relays;
    std::thread m_acceptor;
};

// A blocking loopback connection to port with Nagle off; invalid on failure.
UniqueFd ConnectLoopback(quint16 port);
// Writes all of bytes; false when the connection broke.
bool SendAll(int fd, const char* bytes, qsizetype count);
