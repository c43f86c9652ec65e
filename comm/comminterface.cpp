/*
 * Sends marquee commands over the connection chosen by the application's settings and waits for
 * them while keeping the window live. Connect sets the link up once (QZEther card, modem, network
 * or serial) and marks m_setUp. SendCommand and Exchange resolve the unit address and go through
 * SendTo, which starts the command on the connection and hands over to WaitForTransfer. That wait
 * drives the progress bar from m_expectedBytes, collects the result, marks it taken and passes any
 * failure to ReportCommError, which either shows the box or, when the interface is silent, keeps
 * the text.
 */
#include "comm/comminterface.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <utility>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/commandflag.h"
#include "comm/commerrortable.h"
#include "platform/textprogressctrl.h"
#include "tags/plcdrivermanager.h"

namespace {

// How often the window's events run while a transfer goes on; the end of the
// transfer itself wakes the wait at once.
constexpr int kPollSliceMilliseconds = 20;
constexpr quint16 kLocalHostPort = 10001;

}  // namespace

CCommInterface::CCommInterface() = default;

CCommInterface::CCommInterface(CTextProgressCtrl* progress) : m_progress(progress) {}

// Closing both links covers whichever mode was set up.
CCommInterface::~CCommInterface()
{
    m_connection.CloseComPort();
    m_connection.EthernetClose();
}

quint16 CCommInterface::ConfiguredGroupAndUnit() const
{
    const CCorvelMarqueeApp* app = CCorvelMarqueeApp::Instance();
    // Without an application object the default address is used.
    return app ? app->GroupAndUnit() : kDefaultGroupAndUnit;
}

void CCommInterface::UseQZEtherCardOf(const CPlcDriverManager& drivers)
{
    SetUseQZEther(true);
    SetQZEtherModule(drivers.ConfigurationContext());
    SetQZEtherAddress(drivers.ConfigurationPanelAddress(), drivers.ConfigurationPanelPort());
}

bool CCommInterface::Connect()
{
    // Once set up, the link is reused for every later command without being configured again.
    if (m_setUp)
        return true;
    if (m_useQZEther) {
        // The QZEther path needs the module that UseQZEtherCardOf sets. Without it nothing is sent
        // and the user is told.
        if (!m_qzEtherModule) {
            ShowMessage(IDS_ERR_C45_QZETHER_NOT_INITIALIZED, MessageBoxType::Ok | MessageBoxType::IconInformation);
            return false;
        }
        m_connection.SetCommModeToEthernet(m_qzEtherModule);
        m_connection.SetIPAndPort(m_qzEtherIp, m_qzEtherPort);
        m_connection.SetGroupAndUnit(ConfiguredGroupAndUnit());
        m_setUp = true;
        return true;
    }
    const CCorvelMarqueeApp* app = CCorvelMarqueeApp::Instance();
    // With no application object, a serial connection is used.
    const CommMode mode = app ? app->GetCommMode() : CommMode::Serial;
    switch (mode) {
    case CommMode::Modem:
        return ConnectModem();
    case CommMode::Ethernet:
    case CommMode::LocalHost:
    case CommMode::NrxWiFi:
    case CommMode::Lantronix:
        return ConnectNetwork(mode);
    default:
        return ConnectSerial();
    }
}

bool CCommInterface::ConnectModem()
{
    m_connection.SetCommModeToModem();
    m_connection.SetGroupAndUnit(ConfiguredGroupAndUnit());
    bool connected = true;
    if (!m_connection.IsModemInitialized()) {
        ShowStatus(QStringLiteral("Initializing modem..."));
        // Only an uninitialised modem is dialled; InitializeCommMode returning 0 means it
        // connected.
        connected = m_connection.InitializeCommMode() == 0;
        ShowStatus(connected ? QStringLiteral("Modem connection established.")
                             : QStringLiteral("Modem connection could not be established."));
    }
    // A failed dial is not tried again by the next command; the user
    // reconnects through the modem set-up.
    m_setUp = true;
    return connected;
}

bool CCommInterface::ConnectNetwork(CommMode mode)
{
    const CCorvelMarqueeApp* app = CCorvelMarqueeApp::Instance();
    std::array<std::uint8_t, 4> address{127, 0, 0, 1};
    quint32 port = kLocalHostPort;
    if (mode == CommMode::NrxWiFi) {
        address = {192, 168, 4, 1};
    } else if ((mode == CommMode::Ethernet || mode == CommMode::Lantronix) && app) {
        address = app->EthernetAddress();
        port = app->EthernetPort();
    }
    m_connection.SetCommModeToEthernetCE();
    // Lantronix mode is applied after the Ethernet CE mode has been set.
    if (mode == CommMode::Lantronix)
        m_connection.SetCommModeToLantronix();
    m_connection.SetIPAndPort(QString::asprintf("%d.%d.%d.%d", address[0], address[1], address[2], address[3]),
                              port);
    m_connection.SetGroupAndUnit(ConfiguredGroupAndUnit());
    m_setUp = true;
    // Nothing is opened on this path, so it always reports success.
    return true;
}

bool CCommInterface::ConnectSerial()
{
    const CCorvelMarqueeApp* app = CCorvelMarqueeApp::Instance();
    m_connection.SetCommModeToCOM();
    m_connection.SetCommPortName(app ? app->SerialPortName() : QString());
    m_connection.SetGroupAndUnit(ConfiguredGroupAndUnit());
    const int result = m_connection.InitializeCommMode();
    // A failed serial open is reported with no command number and leaves m_setUp clear, so the
    // next command tries to open the port again.
    if (result != 0) {
        ReportCommError(result, 0);
        return false;
    }
    m_setUp = true;
    return true;
}

bool CCommInterface::SendCommand(quint8 code, bool flag, const quint8* tx, quint32 txLength, quint8* rx,
                                 quint32 rxCapacity, quint32* rxLength)
{
    // The address can change between commands (the user picks another unit).
    return SendTo(ConfiguredGroupAndUnit(), code, flag, tx, txLength, rx, rxCapacity, rxLength);
}

bool CCommInterface::SendTo(quint16 groupAndUnit, quint8 code, bool flag, const quint8* tx, quint32 txLength,
                            quint8* rx, quint32 rxCapacity, quint32* rxLength)
{
    if (!Connect()) {
        // m_expectedBytes is reset on every exit, so a later command does not show progress
        // against this command's size.
        m_expectedBytes = 0;
        return false;
    }
    // Group and unit 0 addresses every marquee at once.
    const bool broadcast = groupAndUnit == 0;
    m_connection.SetGroupAndUnit(groupAndUnit);
    const int started = m_connection.ProccessMsgCode_NoThread(code, flag, tx, txLength, rx, rxCapacity, rxLength);
    // For a broadcast, a start failure is neither reported nor fatal, and the wait still runs.
    if (!broadcast && started != 0) {
        m_expectedBytes = 0;
        ReportCommError(started, code);
        return false;
    }
    const bool success = WaitForTransfer(broadcast);
    // Nobody answers a broadcast, so nothing it does counts as failing.
    return success || broadcast;
}

bool CCommInterface::ExchangeWith(quint16 groupAndUnit, quint8 code, const QByteArray& tx, quint32 rxCapacity,
                                  QByteArray* rx)
{
    QByteArray buffer(qsizetype(rxCapacity), '\0');
    quint32 received = 0;
    const bool success =
        SendTo(groupAndUnit, code, CommandFlag(code), reinterpret_cast<const quint8*>(tx.constData()), quint32(tx.size()),
               reinterpret_cast<quint8*>(buffer.data()), rxCapacity, &received);
    if (rx) {
        // The reply is never longer than the buffer, even if the connection reports more received;
        // a null rx discards the reply.
        buffer.truncate(qsizetype(std::min(received, rxCapacity)));
        *rx = std::move(buffer);
    }
    return success;
}

bool CCommInterface::Exchange(quint8 code, const QByteArray& tx, quint32 rxCapacity, QByteArray* rx)
{
    return ExchangeWith(ConfiguredGroupAndUnit(), code, tx, rxCapacity, rx);
}

bool CCommInterface::WaitForTransfer(bool broadcast)
{
    // m_lastWaitPasses counts outer passes, each lasting at most kWaitPassMilliseconds.
    m_lastWaitPasses = 0;
    // While m_barHeld is set, the bar is not touched here and is left to the caller.
    if (m_progress && !m_barHeld) {
        m_progress->SetRange(0, 100);
        m_progress->SetPos(0);
    }
    while (m_connection.GetCommunicationStatusOfDll() == kCommInProgress) {
        ++m_lastWaitPasses;
        if (m_progress && !m_barHeld) {
            // With no expected size the bar just steps. Otherwise it shows the bytes sent as a
            // percent: 500 sent of 2000 expected is 25, capped at 100.
            if (m_expectedBytes == 0) {
                m_progress->SetShowText(false);
                m_progress->StepIt();
            } else {
                m_progress->SetShowText(true);
                const auto percent = int(std::min<quint64>(
                    100, quint64(m_connection.GetAmountOfDataSent()) * 100 / m_expectedBytes));
                m_progress->SetPos(percent);
                m_progress->SetWindowText(CTextProgressCtrl::PercentText(percent));
            }
        }
        CTextProgressCtrl::LetCallerEventsRun();
        // A pass ends the moment the transfer does, so a short command costs
        // about as long as its exchange; the window stays live in between.
        const auto passEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitPassMilliseconds);
        // Waits in 20 ms slices, running events between them, until the transfer ends or the
        // pass's time is up. The outer loop then rechecks the status and updates the bar.
        while (!m_connection.WaitForTransferEnd(std::chrono::milliseconds(kPollSliceMilliseconds))
               && std::chrono::steady_clock::now() < passEnd)
            CTextProgressCtrl::LetCallerEventsRun();
    }
    if (m_progress && !m_barHeld)
        m_progress->SetPos(100);
    m_expectedBytes = 0;
    // The worker is ended before its result is read.
    m_connection.TerminateThread();
    const bool success = m_connection.GetCommErrorCode() == 0;
    // Once read, the error code is overwritten with kCommResultTaken, so the result is counted
    // only once.
    m_connection.SetCommErrorCode(kCommResultTaken);
    const int status = m_connection.GetCommunicationStatusOfDll();
    // Broadcast failures are never shown.
    if (status != 0 && !broadcast)
        ReportCommError(status, 0);
    return success;
}

void CCommInterface::ReportCommError(int status, int command)
{
    if (status == 0)
        return;
    const CCorvelMarqueeApp* app = CCorvelMarqueeApp::Instance();
    const QString productName = app ? QString::fromUtf8(app->Branding().productName) : QString();
    // The detail is taken and cleared, so it is not repeated with a later error.
    const QString detail = std::exchange(m_connection.m_strLastErrorDetail, QString());
    const QString text = CommErrorBoxText(status, command, detail, productName);
    // A silent command keeps its failure for the caller to tell where it chooses.
    if (m_silent)
        m_silentFailure = text;
    else
        ShowMessageText(text, MessageBoxType::Ok | MessageBoxType::IconError);
}

void CCommInterface::Abort()
{
    m_connection.AbortCommunication();
}

void CCommInterface::ShowStatus(const QString& text) const
{
    if (m_statusSink)
        m_statusSink(text);
}

void CCommInterface::SetBarPercent(int percent)
{
    // Without a progress control this does nothing. Unlike WaitForTransfer, it ignores m_barHeld.
    if (!m_progress)
        return;
    m_progress->SetShowText(true);
    m_progress->SetPos(percent);
    m_progress->SetWindowText(CTextProgressCtrl::PercentText(percent));
}
