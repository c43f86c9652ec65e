/*
 * Drives one marquee connection. The setters build a CommEndpoint, ChangeEndpoint closes the old
 * link on each change, and EnsureChannel creates a transport for the link only when a command
 * needs one. A command or upload is validated on the caller's thread and set to kCommInProgress by
 * StartWorker. It then runs as RunCommand or RunUpload on m_worker, which opens the channel there
 * if needed and ends in Finish. Callers poll the status or wait in WaitForEnd, and JoinWorker then
 * hands the worker's failure text to m_strLastErrorDetail. Port names and modem options are
 * process-wide, each behind its own mutex.
 */
#include "platform/serialcomm.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSerialPortInfo>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/briefspin.h"
#include "platform/modemchannel.h"
#include "platform/serialportchannel.h"
#include "platform/tcpcommchannel.h"
#include "platform/textprogressctrl.h"

namespace {

// How often a blocking upload lets the caller's events run and moves the bar.
constexpr std::chrono::milliseconds kUploadPollInterval{20};
// How long a waiter keeps the processor before sleeping on the end of a transfer.
constexpr std::chrono::microseconds kEndSpin{200};
// The marquee only acknowledges an upload chunk.
constexpr quint32 kUploadReplyBytes = 64;

std::mutex& PortNamesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::mutex& ModemOptionsMutex()
{
    static std::mutex mutex;
    return mutex;
}

ModemOptions& StoredModemOptions()
{
    static ModemOptions options;
    return options;
}

// The transport of the endpoint's link; none while no port or address is
// chosen, so that a command is refused at once instead of failing later.
std::unique_ptr<CCommChannel> CreateChannelFor(const CommEndpoint& endpoint)
{
    switch (endpoint.link) {
    case CommLink::SerialPort:
        if (endpoint.portName.isEmpty())
            return nullptr;
        return std::make_unique<CSerialPortChannel>();
    case CommLink::Ethernet:
    case CommLink::Lantronix:
    case CommLink::EthernetModule:
        if (endpoint.ipAddress.isEmpty())
            return nullptr;
        return std::make_unique<CTcpCommChannel>();
    case CommLink::Modem:
        // Its port may come from the stored modem options at opening.
        return std::make_unique<CModemChannel>();
    case CommLink::None:
        break;
    }
    return nullptr;
}

bool IsNetworkLink(CommLink link)
{
    return link == CommLink::Ethernet || link == CommLink::Lantronix
           || link == CommLink::EthernetModule;
}

}  // namespace

CSerialComm::CSerialComm()
{
    // The ports are listed before locking, so only the swap into the shared list is held under the
    // mutex.
    QStringList names;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    names.reserve(ports.size());
    for (const QSerialPortInfo& port : ports)
        names.append(port.portName());
    // Connections made on other threads (the tag monitor's) refresh it too.
    const std::lock_guard lock(PortNamesMutex());
    m_arrCOMPortNames = std::move(names);
}

CSerialComm::~CSerialComm()
{
    // The worker is stopped before the channel closes, so a running exchange never has its channel
    // closed under it.
    TerminateThread();
    if (m_channel && m_channel->IsOpen())
        m_channel->Close();
}

void CSerialComm::SetCommModeToCOM()
{
    CommEndpoint endpoint = m_endpoint;
    endpoint.link = CommLink::SerialPort;
    ChangeEndpoint(endpoint);
}

void CSerialComm::SetCommPortName(const QString& name)
{
    CommEndpoint endpoint = m_endpoint;
    endpoint.portName = name;
    ChangeEndpoint(endpoint);
}

void CSerialComm::SetGroupAndUnit(quint16 groupAndUnit)
{
    m_groupAndUnit = groupAndUnit;
}

int CSerialComm::InitializeCommMode()
{
    // Any running transfer is aborted first; an open link is closed and reopened, so each call
    // reconnects with the current endpoint.
    TerminateThread();
    CCommChannel* channel = EnsureChannel();
    // No transport exists while the mode is None or no port or address is set, which is reported
    // as an open failure.
    if (!channel)
        return kCommPortOpenFailed;
    if (channel->IsOpen())
        channel->Close();
    const int status = channel->Open(EndpointForOpening());
    // The error box says why the link would not open.
    if (status != kCommSuccess)
        m_strLastErrorDetail = channel->OpenFailureDetail();
    return status;
}

void CSerialComm::SetCommModeToEthernetCE()
{
    CommEndpoint endpoint = m_endpoint;
    endpoint.link = CommLink::Ethernet;
    ChangeEndpoint(endpoint);
}

void CSerialComm::SetCommModeToLantronix()
{
    CommEndpoint endpoint = m_endpoint;
    endpoint.link = CommLink::Lantronix;
    ChangeEndpoint(endpoint);
}

void CSerialComm::SetIPAndPort(const QString& ip, quint32 port)
{
    CommEndpoint endpoint = m_endpoint;
    endpoint.ipAddress = ip;
    endpoint.ipPort = port;
    ChangeEndpoint(endpoint);
}

bool CSerialComm::SetCommModeToEthernet(void* moduleHandle)
{
    // A null handle leaves the mode unchanged.
    if (!moduleHandle)
        return false;
    CommEndpoint endpoint = m_endpoint;
    endpoint.link = CommLink::EthernetModule;
    endpoint.moduleHandle = moduleHandle;
    ChangeEndpoint(endpoint);
    return true;
}

void CSerialComm::SetCommModeToModem()
{
    CommEndpoint endpoint = m_endpoint;
    endpoint.link = CommLink::Modem;
    ChangeEndpoint(endpoint);
}

bool CSerialComm::IsModemInitialized() const
{
    if (m_endpoint.link != CommLink::Modem || !m_channel)
        return false;
    // A running transfer owns the channel; it only runs over a live line.
    return IsRunning() || m_channel->IsOpen();
}

void CSerialComm::SetPlcNum(int plcNum)
{
    m_plcNum = plcNum;
}

void CSerialComm::SetScreenID(quint16 screenId)
{
    m_screenId = screenId;
}

int CSerialComm::ProccessMsgCode_NoThread(quint8 code, bool flag, const quint8* tx,
                                          quint32 txLength, quint8* rx, quint32 rxCapacity,
                                          quint32* rxLength)
{
    // A second command while one runs is refused without touching the status of the running one.
    if (IsRunning())
        return kCommBusy;
    // Joins a finished worker so its failure text reaches m_strLastErrorDetail before the new
    // transfer clears it.
    JoinWorker();
    // A null buffer is allowed only with a zero length.
    if ((txLength > 0 && !tx) || (rxCapacity > 0 && !rx))
        return Refuse(kCommInvalidArgument);
    CCommChannel* channel = EnsureChannel();
    if (!channel)
        return Refuse(kCommPortOpenFailed);

    CommRequest request;
    request.code = code;
    request.flag = flag;
    if (txLength > 0)
        request.payload = QByteArray(reinterpret_cast<const char*>(tx), qsizetype(txLength));
    request.groupAndUnit = m_groupAndUnit;
    request.screenId = m_screenId;
    request.plcNum = m_plcNum;
    request.imageKind = m_byImageKind;
    // Each command takes a fresh sequence number, even when the transfer then fails to start.
    request.sequence = NextSequence();
    // Cleared before starting, so a failed or aborted transfer leaves zero.
    if (rxLength)
        *rxLength = 0;

    // Whether to open is decided here. The endpoint is copied into the task so the worker opens
    // with values taken now, including the one-shot Lantronix reset.
    const bool needsOpen = !channel->IsOpen();
    const CommEndpoint endpoint = needsOpen ? EndpointForOpening() : m_endpoint;
    return StartWorker([this, request = std::move(request), endpoint, needsOpen, rx, rxCapacity,
                        rxLength] {
        RunCommand(request, needsOpen ? &endpoint : nullptr, rx, rxCapacity, rxLength);
    });
}

int CSerialComm::GetCommunicationStatusOfDll() const
{
    return m_status.load();
}

quint32 CSerialComm::GetAmountOfDataSent() const
{
    return m_transfer.BytesSent();
}

void CSerialComm::TerminateThread()
{
    if (!m_worker.IsBusy())
        return;
    AbortCommunication();
    JoinWorker();
}

int CSerialComm::GetCommErrorCode() const
{
    return m_errorCode.load();
}

void CSerialComm::SetCommErrorCode(int code)
{
    m_errorCode.store(code);
}

bool CSerialComm::CalculateChecksum(int type, const quint8* data, quint32 len, quint16* out)
{
    // Only type 1 is known; empty input is accepted with a null pointer and gives 0xFFFF.
    if (type != 1 || !out || (len > 0 && !data))
        return false;
    quint16 crc = 0xFFFF;
    for (quint32 i = 0; i < len; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? quint16((crc >> 1) ^ 0xA001u) : quint16(crc >> 1);
    }
    *out = crc;
    return true;
}

int CSerialComm::UploadDriverExecToPanel(const QString& path, CTextProgressCtrl* progress,
                                         bool isDriver, const QString& extension,
                                         [[maybe_unused]] int reserved)
{
    if (IsRunning())
        return kCommBusy;
    JoinWorker();

    // A driver file is named by path plus extension, a firmware file by the path alone.
    const QString fileName = isDriver ? path + extension : path;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_strLastErrorDetail = fileName + QStringLiteral(": ") + file.errorString();
        return Refuse(kCommFileReadError);
    }
    const QByteArray bytes = file.readAll();
    // An empty file would give a zero total and divide by zero in the percent step below; a size
    // over 32 bits cannot fit totalLength.
    if (bytes.isEmpty() || quint64(bytes.size()) > std::numeric_limits<quint32>::max()) {
        m_strLastErrorDetail = fileName;
        return Refuse(kCommFileReadError);
    }
    CCommChannel* channel = EnsureChannel();
    if (!channel)
        return Refuse(kCommPortOpenFailed);

    CommRequest base;
    base.kind = isDriver ? CommRequestKind::DriverUpload : CommRequestKind::FirmwareUpload;
    base.flag = isDriver;
    base.groupAndUnit = m_groupAndUnit;
    base.screenId = m_screenId;
    base.plcNum = m_plcNum;
    base.imageKind = m_byImageKind;
    base.totalLength = quint32(bytes.size());
    if (isDriver)
        base.extension = extension;

    if (progress) {
        progress->SetRange(0, 100);
        progress->SetPos(0);
        progress->SetShowText(true);
        progress->SetWindowText(CTextProgressCtrl::PercentText(0));
    }

    const bool needsOpen = !channel->IsOpen();
    const CommEndpoint endpoint = needsOpen ? EndpointForOpening() : m_endpoint;
    const int started = StartWorker([this, base, bytes, endpoint, needsOpen] {
        RunUpload(base, bytes, needsOpen ? &endpoint : nullptr);
    });
    if (started != kCommSuccess)
        return started;

    int shown = 0;
    while (!WaitForEnd(kUploadPollInterval)) {
        const int percent =
            int(std::min<quint64>(100, quint64(m_transfer.BytesSent()) * 100 / base.totalLength));
        if (progress && percent != shown) {
            shown = percent;
            progress->SetPos(percent);
            progress->SetWindowText(CTextProgressCtrl::PercentText(percent));
        }
        // The Abort button of the caller's dialog has to stay live.
        CTextProgressCtrl::LetCallerEventsRun();
    }
    // Joins so the worker's detail is taken over before the status is returned.
    JoinWorker();

    const int status = m_status.load();
    // The bar is set to 100 only on success, since the last poll may have seen fewer than all
    // bytes.
    if (progress && status == kCommSuccess) {
        progress->SetPos(100);
        progress->SetWindowText(CTextProgressCtrl::PercentText(100));
    }
    return status;
}

void CSerialComm::AbortCommunication()
{
    if (!IsRunning())
        return;
    // The flag comes first so that the interrupted exchange, once awake, finds the transfer
    // aborted.
    m_transfer.Abort();
    if (m_channel)
        m_channel->Interrupt();
}

void CSerialComm::CloseComPort()
{
    // Closes only when the current link is the serial port; the other closers check their own link
    // the same way.
    if (m_endpoint.link == CommLink::SerialPort)
        CloseChannel();
}

void CSerialComm::EthernetClose()
{
    if (IsNetworkLink(m_endpoint.link))
        CloseChannel();
}

bool CSerialComm::ShowModemSetUpDlg()
{
    return false;
}

void CSerialComm::ShutDownTAPICommunication()
{
    if (m_endpoint.link == CommLink::Modem)
        CloseChannel();
}

void CSerialComm::SetModemOptions(const ModemOptions& options)
{
    // Shared by all connections in the process and read at each modem opening.
    const std::lock_guard lock(ModemOptionsMutex());
    StoredModemOptions() = options;
}

ModemOptions CSerialComm::GetModemOptions()
{
    const std::lock_guard lock(ModemOptionsMutex());
    return StoredModemOptions();
}

void CSerialComm::SetChannel(std::unique_ptr<CCommChannel> channel)
{
    // The old channel is closed, with any transfer aborted, before it is replaced. An installed
    // channel survives link changes; nullptr hands the choice back to EnsureChannel.
    CloseChannel();
    m_channel = std::move(channel);
    m_channelInstalled = m_channel != nullptr;
}

void CSerialComm::ChangeEndpoint(const CommEndpoint& endpoint)
{
    // An unchanged endpoint keeps the link open; any change closes it so the next opening uses the
    // new values.
    if (endpoint == m_endpoint)
        return;
    CloseChannel();
    // Another link needs another kind of transport.
    if (endpoint.link != m_endpoint.link && !m_channelInstalled)
        m_channel.reset();
    m_endpoint = endpoint;
}

CCommChannel* CSerialComm::EnsureChannel()
{
    if (m_endpoint.link == CommLink::None)
        return nullptr;
    if (!m_channel)
        m_channel = CreateChannelFor(m_endpoint);
    return m_channel.get();
}

CommEndpoint CSerialComm::EndpointForOpening()
{
    CommEndpoint endpoint = m_endpoint;
    if (endpoint.link == CommLink::Modem) {
        endpoint.modem = GetModemOptions();
        // Without a chosen port, the stored modem's device number picks one of
        // the machine's serial ports.
        if (endpoint.portName.isEmpty()) {
            const std::lock_guard lock(PortNamesMutex());
            // value returns an empty name when the device number is outside the list.
            endpoint.portName = m_arrCOMPortNames.value(endpoint.modem.deviceId);
        }
    }
    if (endpoint.link == CommLink::Lantronix) {
        // The reset request is consumed: only the first Lantronix opening after it is set carries
        // it.
        endpoint.resetLantronixServer = m_bResetLantronixServer;
        m_bResetLantronixServer = false;
    }
    return endpoint;
}

void CSerialComm::CloseChannel()
{
    TerminateThread();
    if (m_channel && m_channel->IsOpen())
        m_channel->Close();
}

bool CSerialComm::IsRunning() const
{
    return m_status.load() == kCommInProgress;
}

void CSerialComm::JoinWorker()
{
    if (!m_worker.IsBusy())
        return;
    m_worker.Wait();
    // Only a non-empty worker text replaces the previous detail.
    if (!m_workerDetail.isEmpty())
        m_strLastErrorDetail = std::exchange(m_workerDetail, QString());
}

int CSerialComm::Refuse(int status)
{
    m_errorCode.store(status);
    // The error code and the status both get the refusal, so a caller polling either sees why
    // nothing ran.
    m_status.store(status);
    return status;
}

int CSerialComm::StartWorker(std::function<void()> work)
{
    m_transfer.Restart();
    m_workerDetail.clear();
    m_errorCode.store(kCommInProgress);
    // The status goes to kCommInProgress before the thread starts. A poll right after this call
    // already sees a running transfer, and a second call is refused.
    m_status.store(kCommInProgress);
    if (!m_worker.Start(std::move(work)))
        return Refuse(kCommThreadFailed);
    return kCommSuccess;
}

quint8 CSerialComm::NextSequence()
{
    // bounded(1, 256) excludes 256, so the first number is 1..255; after that 255 wraps to 1 and 0
    // never recurs.
    if (m_sequence == 0)
        m_sequence = quint8(QRandomGenerator::global()->bounded(1, 256));
    else
        m_sequence = m_sequence == 255 ? 1 : quint8(m_sequence + 1);
    return m_sequence;
}

int CSerialComm::OpenForTransfer(const CommEndpoint* endpoint)
{
    // An abort that came before the worker ran skips opening altogether.
    if (m_transfer.IsAborted())
        return kCommUserAborted;
    // m_channel is set here because the caller got it from EnsureChannel before starting the
    // worker.
    return endpoint ? m_channel->Open(*endpoint) : kCommSuccess;
}

void CSerialComm::RunCommand(const CommRequest& request, const CommEndpoint* endpoint, quint8* rx,
                             quint32 rxCapacity, quint32* rxLength)
{
    CommReply reply;
    reply.status = OpenForTransfer(endpoint);
    if (reply.status == kCommSuccess)
        reply = m_channel->Exchange(request, rxCapacity, m_transfer);
    else
        reply.detail = m_channel->OpenFailureDetail();
    // Once aborted the caller may no longer be waiting for the reply.
    if (m_transfer.IsAborted()) {
        Finish(kCommUserAborted, QString());
        return;
    }
    // The reply is cut to the buffer: 300 bytes with capacity 256 copies 256 and reports 256.
    const auto count = quint32(std::min<quint64>(quint64(reply.data.size()), rxCapacity));
    if (count > 0)
        std::memcpy(rx, reply.data.constData(), count);
    if (rxLength)
        *rxLength = count;
    Finish(reply.status, reply.detail);
}

void CSerialComm::RunUpload(const CommRequest& base, const QByteArray& file,
                            const CommEndpoint* endpoint)
{
    int status = OpenForTransfer(endpoint);
    QString detail = status == kCommSuccess ? QString() : m_channel->OpenFailureDetail();
    const quint64 total = base.totalLength;
    // A 600-byte file goes as chunks of 256, 256 and 88 bytes at offsets 0, 256 and 512; the first
    // failing status stops the loop.
    for (quint64 offset = 0; status == kCommSuccess && offset < total;
         offset += kUploadChunkBytes) {
        if (m_transfer.IsAborted())
            break;
        CommRequest chunk = base;
        // Each chunk has its own sequence number.
        chunk.sequence = NextSequence();
        chunk.offset = quint32(offset);
        chunk.payload = file.mid(qsizetype(offset), kUploadChunkBytes);
        CommReply reply = m_channel->Exchange(chunk, kUploadReplyBytes, m_transfer);
        status = reply.status;
        detail = std::move(reply.detail);
    }
    // An abort during or after the loop wins over any chunk status.
    if (m_transfer.IsAborted())
        Finish(kCommUserAborted, QString());
    else
        Finish(status, detail);
}

void CSerialComm::Finish(int status, const QString& detail)
{
    // The detail and error code are written before the status, so whoever sees the transfer end
    // finds them ready.
    m_workerDetail = detail;
    m_errorCode.store(status);
    {
        const std::lock_guard lock(m_endMutex);
        // Stored under m_endMutex so a waiter between checking its predicate and sleeping cannot
        // miss the notify.
        m_status.store(status);
    }
    m_endChanged.notify_all();
}

bool CSerialComm::WaitForEnd(std::chrono::milliseconds bound)
{
    // A short busy wait of at most 200 microseconds catches quick transfers before falling back to
    // sleeping on m_endChanged.
    if (SpinBriefly([this] { return !IsRunning(); }, std::min<std::chrono::microseconds>(bound, kEndSpin)))
        return true;
    std::unique_lock lock(m_endMutex);
    return m_endChanged.wait_for(lock, bound, [this] { return !IsRunning(); });
}
