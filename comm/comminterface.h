#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "comm/marqueeinfo.h"
#include "comm/tagvaluerecords.h"
#include "platform/serialcomm.h"

class CBZMsg;
class CBZMsgList;
class CMarqueeGroups;
class CPlcDriverHost;
class CPlcDriverManager;
class CTagDatabase;
class CTextProgressCtrl;
enum class CommMode : int;

// The editor's one way to the marquee: turns an operation into numbered
// commands over one connection, waits for each transfer while moving the
// progress bar, and reports failures with the numbered C-messages.
// Settings (link, port, address, group and unit) come from the application
// object at the moment of connecting and sending.
class CCommInterface {
public:
    // Receives the texts the status window shows while an operation runs.
    using StatusSink = std::function<void(const QString&)>;

    // The longest a wait pass lasts before the bar and the events get a turn.
    static constexpr int kWaitPassMilliseconds = 400;

    CCommInterface();
    explicit CCommInterface(CTextProgressCtrl* progress);
    virtual ~CCommInterface();
    CCommInterface(const CCommInterface&) = delete;
    CCommInterface& operator=(const CCommInterface&) = delete;

    void SetProgress(CTextProgressCtrl* progress) { m_progress = progress; }
    void SetStatusSink(StatusSink sink) { m_statusSink = std::move(sink); }
    // The QZEther card replaces the configured link while the flag is on.
    void SetUseQZEther(bool use) { m_useQZEther = use; }
    void SetQZEtherModule(void* moduleHandle) { m_qzEtherModule = moduleHandle; }
    // Where the card answers: the panel chosen in its configuration.
    void SetQZEtherAddress(const QString& ip, quint16 port)
    {
        m_qzEtherIp = ip;
        m_qzEtherPort = port;
    }

    // The QZEther card of the drivers' configuration replaces the configured
    // link: its module, reaching the first panel of the configuration.
    void UseQZEtherCardOf(const CPlcDriverManager& drivers);

    // The connection, for tests to install a channel and for uploads.
    CSerialComm& Connection() { return m_connection; }
    bool IsSetUp() const { return m_setUp; }
    // Wait passes the last command took, counted so that a quick command can
    // be seen not to wait out a whole pass.
    int LastWaitPasses() const { return m_lastWaitPasses; }

    // Sets the connection up for the configured link, once.
    bool Connect();
    // Sends one command to the configured group and unit and waits for it.
    // A broadcast (group and unit 0) never fails and reports nothing.
    bool SendCommand(quint8 code, bool flag, const quint8* tx, quint32 txLength, quint8* rx,
                     quint32 rxCapacity, quint32* rxLength);
    // Shows the box for a status; command's low byte, when not 0, is named.
    void ReportCommError(int status, int command);
    // The failure a silent command kept instead of showing it, as its box
    // would have read; empty when there was none. Taking it empties it.
    QString TakeSilentFailure() { return std::exchange(m_silentFailure, QString()); }
    // Keeps every failure for TakeSilentFailure instead of showing it: for a
    // connection used off the user-interface thread, which may show nothing.
    void SetSilent(bool silent) { m_silent = silent; }
    // Ends the running transfer (status 212).
    void Abort();

    // Holds the bar for an operation of several commands (here or in the
    // caller), which moves it itself; the single commands leave it alone until the hold ends.
    class BarHold {
    public:
        explicit BarHold(CCommInterface& comm) : m_comm(comm), m_previous(std::exchange(comm.m_barHeld, true)) {}
        ~BarHold() { m_comm.m_barHeld = m_previous; }
        BarHold(const BarHold&) = delete;
        BarHold& operator=(const BarHold&) = delete;

    private:
        CCommInterface& m_comm;
        bool m_previous;
    };

    // ---- Marquee operations; each reports its own failure. ----
    bool WarmStart();                                                    // 4
    bool ReadProjectAttributes(const QString& path, bool silent = false);  // 6
    bool WriteProjectAttributes(const QByteArray& attributes);           // 7
    bool StartOfWrite();                                                 // 8
    bool ClearMemory();                                                  // 11
    std::optional<QByteArray> ReadClock();                               // 12: 7 bytes
    bool SetClock(const QByteArray& clock);                              // 13
    std::optional<MarqueeInfo> ReadMarqueeInfo();                        // 18
    // kind: 1 RAM, 2 Flash, 3 both. Reply byte 0: 0 passed.
    std::optional<QByteArray> TestMemory(quint8 kind);                   // 39
    bool WriteMessage(const CBZMsg& message, bool powerUp, const CTagDatabase& tags);  // 48
    std::optional<QByteArray> ReadMessage(quint16 number);               // 49
    bool DeleteMessage(quint16 number);                                  // 50
    // Numbers of the messages (power-up: 65001..65500) the marquee holds.
    std::optional<std::vector<quint16>> ListMessages(bool powerUp);      // 53
    bool WriteTagValue(const QByteArray& request);                       // 55
    std::optional<QByteArray> ReadTagValues(const QByteArray& request);  // 56
    bool CopyRamToFlash();                                               // 60
    bool CopyFlashToRam();                                               // 61
    // One step of a firmware change: 62 or 63.
    bool FirmwareStep(quint8 code, const QByteArray& request);           // 62, 63
    std::optional<quint16> ReadPlcStatus();                              // 84
    std::optional<QByteArray> MonitorRegisters(const QByteArray& request);  // 85
    // Less than 3 bytes hold no value: nothing is sent.
    static constexpr int kSmallestInitialValues = 3;
    bool WriteInitialValues(const QByteArray& image);                    // 88
    std::optional<std::vector<TagValueRecord>> ReadTagValueRecords(
        const QByteArray& request, const TagValueWidth& widthOf);        // 89
    bool WritePlcAttributes(int plc, const QString& attributesFile);     // 91
    // Writes the attributes of PLC plc (1 or 2) as a file at path.
    bool ReadPlcAttributes(int plc, const QString& path);                // 92
    // The packets of CTagImage::BuildTagDatabasePackets, then the initial values.
    bool WriteTagDatabase(const std::vector<QByteArray>& packets,
                          const QByteArray& initialValues);              // 97, 88
    // The same from the project's tags; false (after T08) when no image can be built.
    bool WriteTagDatabase(const CTagDatabase& tags, CPlcDriverHost& drivers);  // 97, 88
    bool ReadTagDatabase(const QString& path);                           // 98
    bool SetGroupAndUnit(quint16 groupAndUnit);                          // 99
    bool WriteGroups(const CMarqueeGroups& groups);                      // 100
    std::optional<CMarqueeGroups> ReadGroups();                          // 101
    bool WriteEthernetText(const QByteArray& text);                      // 102
    bool WriteEthernetOption(quint8 option, const QByteArray& text);     // 118
    // The marquee's identification (103 or 119): up to 20 characters.
    std::optional<QString> ReadIdentification(quint8 code);              // 103, 119
    // The same reply as bytes, none cut off: the Ethernet details carry zeros.
    std::optional<QByteArray> ReadIdentificationBytes(quint8 code);      // 103, 119
    bool WriteFile(const QByteArray& file);                              // 104
    bool SendFileCommand(quint8 value);                                  // 105
    bool WriteMessages(const CBZMsgList& messages, bool powerUp,
                       const CTagDatabase& tags);                        // 48 each
    // Every message of the list the marquee holds, their images one after the
    // other into the file at path (created anew).
    bool ReadMessages(bool powerUp, const QString& path);                // 53, then 49 each

protected:
    // SendCommand to an explicit address; what goes to every marquee uses 0.
    bool SendTo(quint16 groupAndUnit, quint8 code, bool flag, const quint8* tx, quint32 txLength,
                quint8* rx, quint32 rxCapacity, quint32* rxLength);
    // A command with request bytes and a reply of at most rxCapacity bytes,
    // sent with the command's own flag (CommandFlag).
    bool Exchange(quint8 code, const QByteArray& tx = {}, quint32 rxCapacity = 0, QByteArray* rx = nullptr);
    bool ExchangeWith(quint16 groupAndUnit, quint8 code, const QByteArray& tx, quint32 rxCapacity, QByteArray* rx);
    bool WaitForTransfer(bool broadcast);
    void ShowStatus(const QString& text) const;
    void SetBarPercent(int percent);

private:
    bool ConnectNetwork(CommMode mode);
    bool ConnectModem();
    bool ConnectSerial();
    quint16 ConfiguredGroupAndUnit() const;
    bool WriteReplyFile(const QString& path, const QByteArray& bytes) const;
    bool WriteChecksummedImage(quint8 code, const QByteArray& image, quint32 expected);

    CSerialComm m_connection;
    CTextProgressCtrl* m_progress = nullptr;
    StatusSink m_statusSink;
    bool m_setUp = false;
    bool m_useQZEther = false;
    void* m_qzEtherModule = nullptr;
    QString m_qzEtherIp;
    quint16 m_qzEtherPort = 0;
    // Payload bytes the running command puts on the wire; 0 when unknown.
    quint32 m_expectedBytes = 0;
    // While an operation moves the bar itself, single commands leave it alone.
    bool m_barHeld = false;
    // A read that may fail without a word (the write's port pre-check).
    bool m_silent = false;
    QString m_silentFailure;
    int m_lastWaitPasses = 0;
};
