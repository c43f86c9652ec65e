#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/commchannel.h"
#include "platform/commworker.h"
#include "platform/modemoptions.h"

class CTextProgressCtrl;

// One connection to a marquee. Set up for a link, it carries one command at a
// time on a worker thread of its own while the caller polls the status; the
// bytes go through a CCommChannel chosen for the link.
//
// Every call is meant for the thread that owns the object, except
// AbortCommunication and the status getters, which any thread may call while
// a transfer runs.
class CSerialComm final {
public:
    CSerialComm();
    ~CSerialComm();
    CSerialComm(const CSerialComm&) = delete;
    CSerialComm& operator=(const CSerialComm&) = delete;

    // Set by the application at start-up; the editor is application type 3.
    static inline int m_enumAppType = 0;
    // Names of the serial ports of this machine, refreshed by every constructor.
    // Plain data: connections made on another thread (the tag monitor's)
    // rewrite it too, so readers must not overlap with those.
    static inline QStringList m_arrCOMPortNames;
    // Set when the stored IP address changes; taken by the next Lantronix opening.
    static inline bool m_bResetLantronixServer = false;

    // Serial path: mode, port, address, then InitializeCommMode.
    void SetCommModeToCOM();
    void SetCommPortName(const QString& name);
    void SetGroupAndUnit(quint16 groupAndUnit);
    // Opens the link of the current mode (dials, for a modem): 0 or a status.
    int InitializeCommMode();

    // Network path; the link opens with the first command.
    void SetCommModeToEthernetCE();
    void SetCommModeToLantronix();
    void SetIPAndPort(const QString& ip, quint32 port);
    // The QZEther card, through the module that drives it; false without one.
    bool SetCommModeToEthernet(void* moduleHandle);

    void SetCommModeToModem();
    bool IsModemInitialized() const;

    void SetPlcNum(int plcNum);
    void SetScreenID(quint16 screenId);

    // Starts one command. tx is copied before this returns; rx and rxLength
    // must stay valid until the status leaves 27 and TerminateThread has been
    // called. At most rxCapacity bytes land in rx. Returns 0 when the transfer
    // started, otherwise a status and nothing runs.
    int ProccessMsgCode_NoThread(quint8 code, bool flag, const quint8* tx, quint32 txLength,
                                 quint8* rx, quint32 rxCapacity, quint32* rxLength);
    // 27 while a transfer runs, then its final status (0 = success).
    int GetCommunicationStatusOfDll() const;
    // Blocks until the running transfer ends or bound passes; true when it ended.
    bool WaitForTransferEnd(std::chrono::milliseconds bound) { return WaitForEnd(bound); }
    // Payload bytes put on the wire by the current or last transfer.
    quint32 GetAmountOfDataSent() const;
    // Ends the worker; a transfer still running is aborted first.
    void TerminateThread();
    // The last transfer's status until the caller writes 29 back.
    int GetCommErrorCode() const;
    void SetCommErrorCode(int code);

    // Type 1 is CRC-16/MODBUS (reflected polynomial 0xA001, initial 0xFFFF,
    // no final XOR). Other types are unknown and return false.
    static bool CalculateChecksum(int type, const quint8* data, quint32 len, quint16* out);
    // OR-ed with the first-packet bit, asks for message titles instead of bodies.
    quint8 GetImageTitleBit() const { return kImageTitleBit; }

    // Sends a PLC driver (path + extension) or a firmware file (the whole
    // path) in chunks, moving the bar from 0 to 100 as it goes. Blocks until
    // done while letting the caller's event loop run, so that an Abort button
    // stays live. 0 or a status.
    int UploadDriverExecToPanel(const QString& path, CTextProgressCtrl* progress, bool isDriver,
                                const QString& extension, int reserved);

    // Ends the running transfer with status 212.
    void AbortCommunication();
    void CloseComPort();
    void EthernetClose();

    // The core has no windows: the editor shows its own modem dialog over
    // Get/SetModemOptions, so this only reports that nothing was shown.
    bool ShowModemSetUpDlg();
    // Hangs up the modem.
    void ShutDownTAPICommunication();
    static void SetModemOptions(const ModemOptions& options);
    static ModemOptions GetModemOptions();

    // Replaces the channel that the mode would pick, until reset with nullptr.
    void SetChannel(std::unique_ptr<CCommChannel> channel);

    // Sent with every request; set by the command layer before commands 53 and 97.
    quint8 m_byImageKind = 0;
    // Extra text about the last failure, for the error box; the reader empties it.
    QString m_strLastErrorDetail;

    static constexpr quint8 kImageTitleBit = 0x80;
    static constexpr quint32 kUploadChunkBytes = 256;

private:
    void ChangeEndpoint(const CommEndpoint& endpoint);
    CCommChannel* EnsureChannel();
    // The endpoint with what is only read at the moment of opening.
    CommEndpoint EndpointForOpening();
    void CloseChannel();
    bool IsRunning() const;
    // Joins the worker, if any, and takes over what it left for the caller.
    void JoinWorker();
    // Ends a call before any transfer starts, leaving status as its result.
    int Refuse(int status);
    int StartWorker(std::function<void()> work);
    // On the worker: opens the channel when an endpoint is given.
    int OpenForTransfer(const CommEndpoint* endpoint);
    void RunCommand(const CommRequest& request, const CommEndpoint* endpoint, quint8* rx,
                    quint32 rxCapacity, quint32* rxLength);
    void RunUpload(const CommRequest& base, const QByteArray& file, const CommEndpoint* endpoint);
    void Finish(int status, const QString& detail);
    bool WaitForEnd(std::chrono::milliseconds bound);
    // The next request's sequence number, 1..255 and round again.
    quint8 NextSequence();

    CommEndpoint m_endpoint;
    // A random start, so that a new connection's first request is not taken
    // for a resend of the last one the marquee answered.
    quint8 m_sequence = 0;
    quint16 m_groupAndUnit = 0;
    quint16 m_screenId = 0;
    int m_plcNum = 0;

    std::unique_ptr<CCommChannel> m_channel;
    bool m_channelInstalled = false;

    CCommTransfer m_transfer;
    std::atomic<int> m_status{kCommSuccess};
    std::atomic<int> m_errorCode{kCommResultTaken};
    QString m_workerDetail;  // written by the worker, taken over once it is joined
    mutable std::mutex m_endMutex;
    std::condition_variable m_endChanged;
    // Last, so that it ends before anything it uses goes away.
    CCommWorker m_worker;
};
