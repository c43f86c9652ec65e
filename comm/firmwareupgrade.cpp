/*
 * Loads a new firmware file into the connected marquee. Check comes first: it confirms a file was
 * chosen, prepares the QZEther card when that comm mode is active, reads and keeps the marquee's
 * information, and requires the marquee's type to match the project's device and the boot letter
 * to be high enough over QZEther. Run does not repeat these checks and does not use the kept
 * information. For Quorra marquees Run sends the raw file bytes through the comm interface and
 * then waits out a countdown. For other families it wraps the connection's upload between steps 62
 * and 63. Status texts go to an optional sink, and the progress control may be null.
 */
#include "comm/firmwareupgrade.h"

#include <QFile>
#include <QRegularExpression>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/comminterface.h"
#include "platform/textprogressctrl.h"
#include "tags/plcdrivermanager.h"

namespace {

constexpr quint8 kExecuteBoot = 62;
constexpr quint8 kFinishUpgrade = 63;

}  // namespace

std::optional<QString> FirmwareFileRevision(const QString& path)
{
    // lastIndexOf gives -1 when a separator is absent, so the +1 starts at 0. For example,
    // "C:\fw/DARozired_D5.hex" gives "DARozired_D5.hex", and a bare name stays whole.
    const QString name = path.mid(std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))) + 1);
    const qsizetype underscore = name.lastIndexOf(QLatin1Char('_'));
    if (underscore < 0)
        return std::nullopt;
    // The pattern is anchored at the text after the last underscore, and whatever follows the
    // digits (such as ".hex") is ignored. "D5.hex" and "D.05" both match with D and 5. "hex5"
    // fails because the digit must follow a single letter.
    static const QRegularExpression revision(QStringLiteral("^([A-Za-z])\\.?(\\d{1,3})"));
    const QRegularExpressionMatch match = revision.match(name.mid(underscore + 1));
    if (!match.hasMatch())
        return std::nullopt;
    // toInt drops leading zeros, so "05" prints as "D.5", the same form MarqueeRevisionText uses
    // for the marquee.
    return QString::asprintf("%c.%d", match.captured(1).at(0).toLatin1(), match.captured(2).toInt());
}

// m_secondWait paces each second of the Finalize countdown. SetSecondWait can replace it.
CFirmwareUpgrade::CFirmwareUpgrade(CCorvelMarqueeApp& app, CCommInterface& comm, CTextProgressCtrl* progress)
    : m_app(app), m_comm(comm), m_progress(progress), m_secondWait(WaitOneSecondLettingEventsRun)
{
}

bool CFirmwareUpgrade::IsQuorra() const
{
    return m_app.IsQuorraMarquee();
}

void CFirmwareUpgrade::Status(const QString& text) const
{
    if (m_statusSink)
        m_statusSink(text);
}

bool CFirmwareUpgrade::Fail(int messageId)
{
    Status(MessageText(messageId));
    return false;
}

QString CFirmwareUpgrade::MarqueeRevisionText() const
{
    // Empty until Check has read the marquee's information. Check keeps that information even when
    // the type test then fails.
    return m_info ? QString::asprintf("%c.%d", m_info->FirmwareLetter(), m_info->FirmwareNumber()) : QString();
}

bool CFirmwareUpgrade::Check(const QString& file)
{
    if (file.isEmpty()) {
        ShowMessage(IDS_FIRMWARE_FILE_NOT_SPECIFIED, MessageBoxType::Ok | MessageBoxType::IconInformation);
        return false;
    }
    const bool qzEther = m_app.GetCommMode() == CommMode::QZEther;
    // Over QZEther the driver configuration must exist before the comm interface can use its card.
    // The user is told first, and the check stops if initializing fails.
    if (qzEther) {
        CPlcDriverManager& drivers = m_app.PlcDrivers();
        if (!drivers.IsConfigurationInitialized()) {
            ShowMessage(IDS_ETHERNET_NOT_CONFIGURED, MessageBoxType::Ok | MessageBoxType::IconInformation);
            if (!drivers.InitializeConfiguration())
                return false;
        }
        m_comm.UseQZEtherCardOf(drivers);
    }
    // Replaced on every call, so a failed read leaves m_info empty.
    m_info = m_comm.ReadMarqueeInfo();
    if (!m_info)
        return false;
    if (m_info->TypeCode() != m_app.DeviceType()) {
        ShowMessage(IDS_DEVICE_CONNECTED_IS_NOT_A, MessageBoxType::Ok | MessageBoxType::IconError,
                    m_app.Panel().ModelName(m_app.DeviceType()));
        return false;
    }
    // Older boot software cannot take a firmware over the card.
    return !qzEther || QChar::fromLatin1(m_info->BootLetter()).toUpper().toLatin1() >= kLowestQZEtherBootLetter;
}

bool CFirmwareUpgrade::SendFile(const QString& file, bool quorra)
{
    if (!quorra) {
        // The upload reports success as 0. Any other status is passed to ReportCommError before
        // returning false.
        const int status = m_comm.Connection().UploadDriverExecToPanel(file, m_progress, false, QString(), 0);
        if (status == 0)
            return true;
        m_comm.ReportCommError(status, 0);
        return false;
    }
    // Quorra takes the whole file in memory. An open or read failure returns false without a
    // message here, and Run then reports C55.
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError)
        return false;
    // The progress control is handed to the comm interface before WriteFile so the transfer can
    // move it.
    m_comm.SetProgress(m_progress);
    return m_comm.WriteFile(bytes);
}

void CFirmwareUpgrade::Finalize()
{
    // Only serial mode asks the user to leave setup mode. The countdown then lasts
    // kFinalizingSeconds (50) ticks of m_secondWait.
    if (m_app.GetCommMode() == CommMode::Serial)
        ShowMessage(IDS_EXIT_SETUP_MODE, MessageBoxType::Ok | MessageBoxType::IconInformation);
    Status(QStringLiteral("Finalizing firmware upgrade..."));
    CountDownSeconds(kFinalizingSeconds, m_secondWait, m_progress);
}

bool CFirmwareUpgrade::Run(const QString& file)
{
    const QString productName = QString::fromUtf8(m_app.Branding().productName);
    if (file.isEmpty()) {
        ShowMessage(IDS_SELECT_FIRMWARE_FILE, MessageBoxType::Ok | MessageBoxType::IconInformation, productName,
                    productName);
        return false;
    }
    const bool quorra = IsQuorra();
    // Non-Quorra marquees must enter boot (62) before the upload. If that step fails, nothing is
    // sent and the sink gets C54.
    if (!quorra && !m_comm.FirmwareStep(kExecuteBoot, {}))
        return Fail(IDS_ERR_C54_ERROR_IN_EXECUTE_BOOT);
    Status(QStringLiteral("Upgrading firmware..."));
    // The progress bar is reset to 0 of 100 before every transfer.
    if (m_progress) {
        m_progress->SetRange(0, 100);
        m_progress->SetPos(0);
    }
    if (!SendFile(file, quorra))
        return Fail(IDS_ERR_C55_ERROR_WRITING_FIRMWARE);
    if (quorra) {
        Finalize();
    } else {
        // The library upload leaves no final position, so the bar is set to 100 before the
        // finishing step 63.
        if (m_progress) {
            m_progress->SetRange(0, 100);
            m_progress->SetPos(100);
        }
        if (!m_comm.FirmwareStep(kFinishUpgrade, {}))
            return Fail(IDS_ERR_C55_ERROR_WRITING_FIRMWARE);
    }
    Status(QStringLiteral("Firmware written to Marquee successfully."));
    // Only Quorra asks for a power cycle after success.
    if (quorra)
        ShowMessage(IDS_POWER_CYCLE_CONTROLLER, MessageBoxType::Ok | MessageBoxType::IconInformation);
    return true;
}

void CFirmwareUpgrade::Abort()
{
    m_comm.Abort();
}
