/*
 * Writes the open project into the marquee as one long sequence and fills a ProjectWriteResult
 * with the project size, memory figures, firmware and PLC link state. Write first runs checks that
 * show their own message and send nothing. It then prepares the QZEther card if that mode is used,
 * and checks the ports, the model and that the project fits. Only after that does it clear the
 * marquee and send drivers, PLC attributes, tags, project attributes, both message lists and
 * groups. After a warm start it may copy RAM to Flash, commit Ethernet configuration and, for
 * Quorra, finalize. m_abortEnabled decides whether Abort reaches the command layer; it is off
 * around the warm start, the Flash copy and the Ethernet commit.
 */
#include "comm/projectwriter.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/checksummedimage.h"
#include "comm/comminterface.h"
#include "comm/grouppackets.h"
#include "comm/marqueeinfo.h"
#include "comm/plcattributesimage.h"
#include "messages/bzmsg.h"
#include "messages/bzmsglist.h"
#include "platform/textprogressctrl.h"
#include "project/projectattributes.h"
#include "tags/plcdrivermanager.h"
#include "tags/tagdatabase.h"
#include "tags/tagimage.h"

namespace {

// Length of the Quorra finalizing wait, one progress step per second.
constexpr int kFinalizingSeconds = 30;
// The value the file command sends once a Quorra write has finished.
constexpr quint8 kFinishFileValue = 2;

// Waits a second while the window keeps answering, as the command layer does.
void WaitOneSecond()
{
    // The nested loop quits from the single-shot timer after 1000 ms, and other events are
    // processed meanwhile.
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
}

// The bytes of one message list as the marquee stores them.
quint64 MessageListBytes(const CBZMsgList& list, const CTagDatabase& tags, bool networkAddressing)
{
    quint64 bytes = 0;
    for (const CBZMsg& message : list.Messages()) {
        const std::optional<QByteArray> record =
            message.BuildRecord(true, MessageRecordContext::For(message, tags, networkAddressing));
        // A message whose record cannot be built adds nothing; the preflight has already refused
        // such a project before the size is asked for.
        if (record)
            bytes += quint64(record->size());
    }
    return bytes;
}

quint64 PlcAttributesBytes(const QString& attributesFile)
{
    QFile file(attributesFile);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const std::optional<QByteArray> image = plcattributesimage::ForWrite(file.readAll());
    // Counts the image command 91 would send, length prefix and checksum included; an unreadable
    // or too short file counts 0.
    return image ? quint64(image->size()) : 0;
}

}  // namespace

CProjectWriter::CProjectWriter(CCorvelMarqueeApp& app, CCommInterface& comm, CTextProgressCtrl* progress)
    : m_app(app),
      m_comm(comm),
      m_progress(progress),
      m_secondWait(WaitOneSecond),
      m_sizeOfProject([&app] { return ProjectBytes(app); })
{
}

quint32 CProjectWriter::ProjectBytes(CCorvelMarqueeApp& app)
{
    // Every image counts as the write sends it, for the marquee keeps each whole.
    const bool network = app.IsNetworkAddressing();
    // Sealed into its checksummed image, the form the write sends, rather than counted as the raw
    // record.
    quint64 bytes = quint64(SealChecksummedImage(app.Attributes().BuildRecord(app.IsExtendedDevice())).size());
    bytes += MessageListBytes(app.Messages(), app.Tags(), network);
    bytes += MessageListBytes(app.PowerUpMessages(), app.Tags(), network);
    CPlcDriverManager& drivers = app.PlcDrivers();
    bytes += PlcAttributesBytes(drivers.AtrPath(1));
    if (drivers.HasSecondPlc())
        bytes += PlcAttributesBytes(drivers.AtrPath(2));
    // An empty tag database adds nothing, matching Write, which skips the tag write in that case.
    if (!app.Tags().IsEmpty()) {
        if (const auto packets = CTagImage::BuildTagDatabasePackets(app.Tags(), drivers)) {
            for (const QByteArray& packet : *packets)
                bytes += quint64(packet.size());
        }
        const qsizetype initialValues = CTagImage::BuildInitialValuesImage(app.Tags()).size();
        // Counted only from CCommInterface::kSmallestInitialValues bytes up; a smaller image adds
        // nothing.
        if (initialValues >= CCommInterface::kSmallestInitialValues)
            bytes += quint64(initialValues);
    }
    if (app.IsQuorraMarquee() || app.IsOndrelMarquee()) {
        if (const auto packets = grouppackets::Build(app.Groups())) {
            for (const QByteArray& packet : *packets)
                bytes += quint64(packet.size());
        }
    }
    // Clamped to the quint32 range so a huge total still compares as too big instead of wrapping.
    // For example, 2^32+5 bytes gives 4294967295.
    return quint32(std::min<quint64>(bytes, std::numeric_limits<quint32>::max()));
}

void CProjectWriter::Status(const QString& text) const
{
    if (m_statusSink)
        m_statusSink(text);
}

void CProjectWriter::Abort()
{
    // Ignored while disabled: before the write starts commands, and during the warm start, the
    // Flash copy and the Ethernet commit.
    if (m_abortEnabled)
        m_comm.Abort();
}

ProjectWriteResult CProjectWriter::Fail(ProjectWriteResult result)
{
    // Every failure after the preflight ends here: the status line shows C58, abort is disabled,
    // and the result keeps whatever size and memory fields were filled so far.
    Status(MessageText(IDS_ERR_C58_OPERATION_CANNOT_BE_PERFORMED));
    m_abortEnabled = false;
    result.success = false;
    return result;
}

ProjectWriteResult CProjectWriter::Write()
{
    ProjectWriteResult result;
    // The marquee is cleared before the project goes; what would fail later
    // must stop the write before anything is sent.
    if (!PassesPreflight())
        return result;
    const bool qzEther = m_app.GetCommMode() == CommMode::QZEther;
    // Without its configuration the card cannot reach the marquee; nothing more to say.
    if (qzEther && !PrepareQZEther())
        return result;
    // Switched only after PrepareQZEther, so the card is used once its configuration exists.
    if (qzEther)
        m_comm.UseQZEtherCardOf(m_app.PlcDrivers());
    // From here on, Abort reaches the command layer.
    m_abortEnabled = true;
    m_comm.SetProgress(m_progress);
    m_comm.SetStatusSink(m_statusSink);
    if (m_progress) {
        m_progress->SetRange(1, 100);
        m_progress->SetStep(10);
    }
    Status(QStringLiteral("Checking Marquee connection..."));
    // The port check also reads the project attributes silently, so it doubles as the connection
    // test before anything in the marquee changes.
    if (!CheckPorts())
        return Fail(result);

    Status(QStringLiteral("Getting Marquee information..."));
    const std::optional<MarqueeInfo> info = m_comm.ReadMarqueeInfo();
    if (!info || !CheckModel(*info))
        return Fail(result);
    // Taken from this first answer, since the Flash question after the warm start depends on it.
    const bool hasUserFlash = info->HasUserFlash();

    // Clearing is the point of no return: a project that cannot fit is refused before it.
    if (!FitsInMarquee(*info, result))
        return Fail(result);
    Status(QStringLiteral("Writing start uploading command..."));
    if (!m_comm.StartOfWrite())
        return Fail(result);
    Status(QStringLiteral("Clearing Marquee memory..."));
    if (!m_comm.ClearMemory())
        return Fail(result);

    CPlcDriverManager& drivers = m_app.PlcDrivers();
    // PLC 2's driver goes only when the project has a second PLC; a PLC without a driver file
    // succeeds at once in WriteDriver.
    if (!WriteDriver(1) || (drivers.HasSecondPlc() && !WriteDriver(2)))
        return Fail(result);
    if (!WritePlcAttributes())
        return Fail(result);

    Status(QStringLiteral("Writing tag database to Marquee..."));
    // An empty tag database is not sent at all, though the status still shows the step.
    if (!m_app.Tags().IsEmpty() && !m_comm.WriteTagDatabase(m_app.Tags(), drivers))
        return Fail(result);

    Status(QStringLiteral("Writing project attributes to Marquee..."));
    if (!m_comm.WriteProjectAttributes(m_app.Attributes().BuildRecord(m_app.IsExtendedDevice())))
        return Fail(result);

    Status(QStringLiteral("Writing Messages to the Marquee..."));
    if (!m_comm.WriteMessages(m_app.Messages(), false, m_app.Tags()))
        return Fail(result);
    Status(QStringLiteral("Writing Power-Up Messages"));
    if (!m_comm.WriteMessages(m_app.PowerUpMessages(), true, m_app.Tags()))
        return Fail(result);

    const bool quorra = m_app.IsQuorraMarquee();
    if (quorra || m_app.IsOndrelMarquee()) {
        Status(QStringLiteral("Writitng Marquee Info..."));
        if (!m_comm.WriteGroups(m_app.Groups()))
            return Fail(result);
    }

    // Read back after all parts are written; a failed read only shows C58 and leaves the memory
    // fields empty, and the write continues.
    ShowMarqueeMemory(result);
    if (!WarmStart(result))
        return Fail(result);
    CopyToFlash(hasUserFlash);
    if (qzEther)
        CommitEthernetConfiguration();

    if (quorra) {
        // Quorra marquees get the finish value, then a 30-second wait before the write counts as
        // done.
        if (!m_comm.SendFileCommand(kFinishFileValue))
            return Fail(result);
        Finalize();
    }

    if (m_progress)
        m_progress->SetPos(100);
    Status(QStringLiteral("Operation complete - project written to the Marquee."));
    m_abortEnabled = false;
    result.success = true;
    return result;
}

bool CProjectWriter::PassesPreflight() const
{
    // The checks run in this order and stop at the first that fails; each shows its own message.
    return HasPlc() && DriverFilesPresent() && MessageRecordsBuild() && ExpressionsCompiled();
}

bool CProjectWriter::HasPlc() const
{
    if (m_app.PlcDrivers().Driver(1) != nullptr)
        return true;
    ShowMessage(IDS_PROJECT_HAS_NO_PLC, MessageBoxType::Ok | MessageBoxType::IconError);
    return false;
}

bool CProjectWriter::DriverFilesPresent() const
{
    const CPlcDriverManager& drivers = m_app.PlcDrivers();
    const int plcs = drivers.HasSecondPlc() ? 2 : 1;
    for (int plc = 1; plc <= plcs; ++plc) {
        const PLC_DLL_LIST* driver = drivers.Driver(plc);
        // A driver without a marquee-side file has nothing to send.
        if (driver == nullptr || driver->fileName.isEmpty()
            || !drivers.DriverFilePath(plc, m_app.PlcDriverUploadFolder()).isEmpty())
            continue;
        ShowMessage(plc == 1 ? IDS_ERR_C05_UNABLE_TO_UPDATE_PLC_DRIVER : IDS_ERR_C06_UNABLE_TO_UPDATE_PLC2_DRIVER,
                    MessageBoxType::Ok | MessageBoxType::IconError);
        return false;
    }
    return true;
}

bool CProjectWriter::MessageRecordsBuild() const
{
    const bool network = m_app.IsNetworkAddressing();
    for (const bool powerUp : {false, true}) {
        const CBZMsgList& list = powerUp ? m_app.PowerUpMessages() : m_app.Messages();
        for (const CBZMsg& message : list.Messages()) {
            // The same record building the write and ProjectBytes use; any message whose record
            // fails stops the write here.
            if (message.BuildRecord(true, MessageRecordContext::For(message, m_app.Tags(), network)))
                continue;
            const std::optional<CBZMsg::OversizedTextBlock> block = message.FindOversizedTextBlock(true);
            ShowMessage(IDS_MESSAGE_RECORD_CANNOT_BE_WRITTEN, MessageBoxType::Ok | MessageBoxType::IconError,
                        MessageText(powerUp ? IDS_WORD_POWERUP_MESSAGE : IDS_WORD_MESSAGE), int(message.number),
                        block ? block->Name() : "Active Text", block ? block->bytes : 0, CBZMsg::kMaxTextBlockBytes);
            return false;
        }
    }
    return true;
}

bool CProjectWriter::ExpressionsCompiled() const
{
    for (const CTagList& tag : m_app.Tags().Tags()) {
        // Only the first such tag is named.
        if (tag.tagType == TAG_TYPE_EXPRESSION && tag.compiledExpression.isEmpty()) {
            ShowMessage(IDS_ERR_E10_EXPRESSION_NOT_COMPILED, MessageBoxType::Ok | MessageBoxType::IconError, tag.name);
            return false;
        }
    }
    return true;
}

bool CProjectWriter::PrepareQZEther()
{
    CPlcDriverManager& drivers = m_app.PlcDrivers();
    if (drivers.IsConfigurationInitialized())
        return true;
    // The message only informs; the outcome depends on whether InitializeConfiguration then
    // succeeds.
    ShowMessage(IDS_ETHERNET_NOT_CONFIGURED, MessageBoxType::Ok | MessageBoxType::IconInformation);
    return drivers.InitializeConfiguration();
}

void CProjectWriter::CommitEthernetConfiguration()
{
    m_abortEnabled = false;
    Status(QStringLiteral("Sending ethernet configuration data to Marquee..."));
    CPlcDriverManager& drivers = m_app.PlcDrivers();
    const int plcs = drivers.HasSecondPlc() ? 2 : 1;
    for (int plc = 1; plc <= plcs; ++plc) {
        // Only PLCs whose driver is a configuration library commit; other kinds are skipped.
        if (drivers.Kind(plc) == PlcDriverKind::ConfigurationLibrary)
            drivers.CommitToPanel(plc);
    }
    m_abortEnabled = true;
}

bool CProjectWriter::CheckPorts()
{
    const QTemporaryDir folder;
    // Without a temporary folder the check is skipped, and the write goes on as if the ports
    // matched.
    if (!folder.isValid())
        return true;
    const QString path = folder.filePath(QStringLiteral("marquee.klq"));
    // Silent read: the command layer keeps its failure reason, and it is shown here as status
    // instead of in a message box.
    if (!m_comm.ReadProjectAttributes(path, true)) {
        // The first contact tells why the marquee cannot be reached.
        if (const QString cause = m_comm.TakeSilentFailure(); !cause.isEmpty())
            Status(cause);
        return false;
    }
    CProjectAttributes marquee;
    const bool extended = m_app.IsExtendedDevice();
    // An unreadable record counts as the first port, as old marquees report it.
    const std::uint8_t marqueePort =
        marquee.Load(path, extended) ? marquee.Port(PortRole::COMPUTER_INTERFACE) : std::uint8_t(PORT_COM1);
    // Compares the marquee's computer-interface port with the project's; on a mismatch the user
    // chooses, and only Continue goes on.
    if (marqueePort == m_app.Attributes().Port(PortRole::COMPUTER_INTERFACE))
        return true;
    return m_app.UserInteraction().ShowTwoChoiceBox(QStringLiteral("Ports Mismatch"),
                                                    MessageText(IDS_ERR_E59_PORTS_MISMATCH),
                                                    MessageBoxType::IconWarning, QStringLiteral("Continue"),
                                                    QStringLiteral("Abort")) == MessageBoxButton::Ok;
}

bool CProjectWriter::CheckModel(const MarqueeInfo& info)
{
    if (info.TypeCode() == m_app.DeviceType())
        return true;
    ShowMessage(IDS_DEVICE_CONNECTED_IS_NOT_A, MessageBoxType::Ok | MessageBoxType::IconError,
                m_app.Panel().ModelName(m_app.DeviceType()));
    return false;
}

bool CProjectWriter::FitsInMarquee(const MarqueeInfo& info, ProjectWriteResult& result)
{
    // For example, a project of 70000 bytes against 65536 bytes of user memory is refused with
    // both numbers; projectBytes is set either way.
    const quint32 needed = m_sizeOfProject();
    result.projectBytes = needed;
    if (needed <= info.TotalUserMemory())
        return true;
    ShowMessage(IDS_PROJECT_DOES_NOT_FIT, MessageBoxType::Ok | MessageBoxType::IconError, uint(needed),
                uint(info.TotalUserMemory()));
    return false;
}

bool CProjectWriter::WriteDriver(int plc)
{
    const QString file = m_app.PlcDrivers().DriverFilePath(plc, m_app.PlcDriverUploadFolder());
    // A PLC without a marquee-side driver file has nothing to send.
    if (file.isEmpty())
        return true;
    const QString step =
        plc == 1 ? QStringLiteral("Writing PLC driver to Marquee...") : QStringLiteral("Writing PLC 2 driver to Marquee...");
    const QFileInfo driver(file);
    Status(step + QLatin1Char(' ') + driver.fileName());
    // The connection addresses the given PLC only for this transfer and is set back to 1 whether
    // or not it worked.
    m_comm.Connection().SetPlcNum(plc);
    // Text on the progress control is shown for the transfer only.
    if (m_progress)
        m_progress->SetShowText(true);
    const QString withoutExtension = driver.path() + QLatin1Char('/') + driver.completeBaseName();
    const int status = m_comm.Connection().UploadDriverExecToPanel(
        withoutExtension, m_progress, true, QLatin1Char('.') + driver.suffix(), 0);
    if (m_progress)
        m_progress->SetShowText(false);
    m_comm.Connection().SetPlcNum(1);
    if (status == 0)
        return true;
    m_comm.ReportCommError(status, 0);
    ShowMessage(plc == 1 ? IDS_ERR_C05_UNABLE_TO_UPDATE_PLC_DRIVER : IDS_ERR_C06_UNABLE_TO_UPDATE_PLC2_DRIVER,
                MessageBoxType::Ok | MessageBoxType::IconInformation);
    return false;
}

bool CProjectWriter::WritePlcAttributes()
{
    CPlcDriverManager& drivers = m_app.PlcDrivers();
    Status(QStringLiteral("Writing PLC attributes to the Marquee..."));
    // PLC 1's attributes are written for every project, PLC 2's only when a second PLC exists,
    // each with its own failure message.
    if (!m_comm.WritePlcAttributes(1, drivers.AtrPath(1))) {
        ShowMessage(IDS_ERR_C07_PLC_ATTRIBUTES_NOT_WRITTEN, MessageBoxType::Ok | MessageBoxType::IconError);
        return false;
    }
    if (!drivers.HasSecondPlc())
        return true;
    Status(QStringLiteral("Writing PLC 2 attributes to the Marquee..."));
    if (!m_comm.WritePlcAttributes(2, drivers.AtrPath(2))) {
        ShowMessage(IDS_ERR_C08_PLC2_ATTRIBUTES_NOT_WRITTEN, MessageBoxType::Ok | MessageBoxType::IconError);
        return false;
    }
    return true;
}

void CProjectWriter::ShowMarqueeMemory(ProjectWriteResult& result)
{
    const std::optional<MarqueeInfo> info = m_comm.ReadMarqueeInfo();
    if (!info) {
        Status(MessageText(IDS_ERR_C58_OPERATION_CANNOT_BE_PERFORMED));
        return;
    }
    result.totalMemory = QString::number(info->TotalUserMemory());
    result.freeMemory = QString::number(info->FreeMemory());
    result.firmwareRevision = info->FirmwareVersionText();
}

bool CProjectWriter::WarmStart(ProjectWriteResult& result)
{
    // Abort is off from the first PLC status check through the second status read; on a failure it
    // stays off.
    m_abortEnabled = false;
    Status(QStringLiteral("Checking PLC status..."));
    // This first status read only has to succeed; its value is not used.
    if (!m_comm.ReadPlcStatus())
        return false;
    Status(QStringLiteral("Warm starting Marquee..."));
    if (!m_comm.WarmStart())
        return false;
    const std::optional<quint16> plcStatus = m_comm.ReadPlcStatus();
    if (!plcStatus)
        return false;
    m_abortEnabled = true;
    // Only a status of 0 after the warm start sets the PLC link to Connected; other values leave
    // it as it was, and the write still succeeds.
    if (*plcStatus == 0)
        result.plcLink = QStringLiteral("Connected");
    return true;
}

void CProjectWriter::CopyToFlash(bool hasUserFlash)
{
    // Quorra marquees always copy without asking; others are asked only when they have user flash,
    // and copy on Yes.
    const bool copy = m_app.IsQuorraMarquee() ||
                      (hasUserFlash && ShowMessage(IDS_ASK_TRANSFER_PROGRAM_TO_FLASH,
                                                   MessageBoxType::YesNo | MessageBoxType::IconQuestion) ==
                                           MessageBoxButton::Yes);
    if (!copy)
        return;
    m_abortEnabled = false;
    Status(QStringLiteral("Transferring user program to Flash..."));
    // A failed copy leaves the program in RAM, which still runs: the write goes on.
    if (!m_comm.CopyRamToFlash())
        ShowMessage(IDS_ERR_C11_FLASH_SMALLER_THAN_RAM, MessageBoxType::Ok | MessageBoxType::IconError);
    m_abortEnabled = true;
}

void CProjectWriter::Finalize()
{
    // On a serial link the user is told to leave setup mode before the wait starts.
    if (m_app.GetCommMode() == CommMode::Serial)
        ShowMessage(IDS_EXIT_SETUP_MODE, MessageBoxType::Ok | MessageBoxType::IconInformation);
    Status(QStringLiteral("Finalizing 'Write Program To Marquee'..."));
    if (m_progress) {
        m_progress->SetRange(0, kFinalizingSeconds);
        m_progress->SetStep(1);
    }
    // Thirty waits of one second, each stepping the progress, so the bar runs from 0 to 30.
    for (int second = 0; second < kFinalizingSeconds; ++second) {
        m_secondWait();
        if (m_progress)
            m_progress->StepIt();
    }
}
