#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <atomic>

#include "platform/modemoptions.h"

// Status codes of the communication library. The command layer turns the ones
// the marquee can send back into its numbered messages; the rest are ours.
inline constexpr int kCommSuccess = 0;
inline constexpr int kCommChecksumError = 1;
inline constexpr int kCommTimeOut = 2;
inline constexpr int kCommInProgress = 27;
// Written back by the caller once it has taken a transfer's result.
inline constexpr int kCommResultTaken = 29;
inline constexpr int kCommInvalidArgument = 31;
inline constexpr int kCommThreadFailed = 32;
inline constexpr int kCommTransmitError = 35;
inline constexpr int kCommPortOpenFailed = 36;
inline constexpr int kCommPortInUse = 37;
inline constexpr int kCommFileReadError = 101;
inline constexpr int kCommUserAborted = 212;
// A second transfer was asked for while one is still running.
inline constexpr int kCommBusy = 213;

// The kind of link a connection runs over.
enum class CommLink : int {
    None,
    SerialPort,
    Ethernet,        // TCP straight to the marquee
    Lantronix,       // TCP to a Lantronix serial server in front of the marquee
    EthernetModule,  // the QZEther card, through its own module
    Modem,
};

// Where a channel connects to. Only the fields of its link are meaningful.
struct CommEndpoint {
    CommLink link = CommLink::None;
    QString portName;
    QString ipAddress;
    quint32 ipPort = 0;
    void* moduleHandle = nullptr;
    ModemOptions modem;
    // Lantronix: the server keeps a session per client address; after the
    // address changed that session has to be dropped before connecting.
    bool resetLantronixServer = false;

    bool operator==(const CommEndpoint&) const = default;
};

enum class CommRequestKind : int {
    Command,         // one numbered marquee command
    DriverUpload,    // one chunk of a PLC driver file
    FirmwareUpload,  // one chunk of a firmware file
};

// Everything the marquee needs to act on one request.
struct CommRequest {
    CommRequestKind kind = CommRequestKind::Command;
    quint8 code = 0;
    bool flag = false;
    QByteArray payload;
    quint16 groupAndUnit = 0;
    quint16 screenId = 0;
    int plcNum = 0;
    quint8 imageKind = 0;
    // Tells a resent request from a new one (1..255; 0 when the sender keeps none).
    quint8 sequence = 0;
    // Uploads only: where the chunk sits in the file, the file's size and,
    // for a driver, the file's extension with its dot.
    quint32 offset = 0;
    quint32 totalLength = 0;
    QString extension;

    bool operator==(const CommRequest&) const = default;
};

struct CommReply {
    int status = kCommSuccess;
    QByteArray data;
    // Extra text for the error box, if the channel knows more than the code.
    QString detail;
};

// State of one transfer shared between the caller's thread and the library's
// worker: the abort request and the progress.
class CCommTransfer {
public:
    void Restart()
    {
        m_bytesSent.store(0);
        m_aborted.store(false);
    }
    void Abort() { m_aborted.store(true); }
    bool IsAborted() const { return m_aborted.load(); }
    void AddBytesSent(quint32 count) { m_bytesSent.fetch_add(count); }
    quint32 BytesSent() const { return m_bytesSent.load(); }

private:
    std::atomic<bool> m_aborted{false};
    std::atomic<quint32> m_bytesSent{0};
};

// The wire under a connection. A transport implements this for one kind of
// link; CSerialComm owns it and never calls it from two threads at once,
// except Interrupt, which may come from any thread while Exchange runs.
// Open, Exchange and Close may each come from a different thread.
class CCommChannel {
public:
    virtual ~CCommChannel() = default;
    CCommChannel(const CCommChannel&) = delete;
    CCommChannel& operator=(const CCommChannel&) = delete;

    // kCommSuccess or a status such as kCommPortOpenFailed or kCommPortInUse.
    virtual int Open(const CommEndpoint& endpoint) = 0;
    // Why the last Open failed, in the link's own words (empty when it cannot say).
    virtual QString OpenFailureDetail() const { return {}; }
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Sends the request and waits for the marquee's answer. Reports every
    // payload byte put on the wire to transfer.AddBytesSent, so that a
    // progress bar can follow. Must return soon after transfer.IsAborted()
    // turns true. A reply longer than replyCapacity is allowed; the caller
    // cuts it.
    virtual CommReply Exchange(const CommRequest& request, quint32 replyCapacity,
                               CCommTransfer& transfer) = 0;

    // Wakes a blocked Exchange so that it sees its transfer's abort flag.
    virtual void Interrupt() {}

protected:
    CCommChannel() = default;
};
