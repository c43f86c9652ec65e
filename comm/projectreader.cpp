/*
 * Reads the connected marquee's program step by step into temporary files named from one base
 * path. Each step first passes through Step, which ends the read if Abort was called in between,
 * and then runs one read command; the first failure makes Read return false. Before anything is
 * read, the marquee must be one of the brand's devices and must hold a program. Its type code
 * becomes the project's device type before the groups are read.
 */
#include "comm/projectreader.h"

#include <QFile>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/comminterface.h"
#include "comm/marqueeinfo.h"
#include "platform/commchannel.h"
#include "platform/textprogressctrl.h"
#include "project/marqueegroups.h"
#include "tags/plcdrivermanager.h"

using namespace readbackfiles;

CProjectReader::CProjectReader(CCorvelMarqueeApp& app, CCommInterface& comm, CTextProgressCtrl* progress)
    : m_app(app), m_comm(comm), m_progress(progress)
{
}

void CProjectReader::Status(const QString& text) const
{
    if (m_statusSink)
        m_statusSink(text);
}

void CProjectReader::Abort()
{
    m_aborted = true;
    m_comm.Abort();
}

bool CProjectReader::Step(const QString& text)
{
    // An abort that came while no command ran would be lost with the
    // command it was meant for; it ends the read before the next step.
    if (m_aborted) {
        // Reported through the command layer with the user-aborted status, so it is shown the way
        // a failed command's status is.
        m_comm.ReportCommError(kCommUserAborted, 0);
        return false;
    }
    Status(text);
    return true;
}

QString CProjectReader::ResultText(bool success)
{
    return success ? QStringLiteral("Project read from Marquee successfully.")
                   : MessageText(IDS_ERR_C56_ERROR_READING_PROJECT);
}

bool CProjectReader::Read(const QString& tempBase)
{
    // Cleared at the start so an abort left from an earlier read does not end this one.
    m_aborted = false;
    m_comm.SetProgress(m_progress);
    m_comm.SetStatusSink(m_statusSink);
    // Without a configuration the card has no module: the command says so (C45).
    if (m_app.GetCommMode() == CommMode::QZEther)
        m_comm.UseQZEtherCardOf(m_app.PlcDrivers());

    if (!Step(QStringLiteral("Getting Marquee information...")))
        return false;
    const std::optional<MarqueeInfo> info = m_comm.ReadMarqueeInfo();
    if (!info)
        return false;
    if (!m_app.IsBrandDevice(info->TypeCode())) {
        ShowMessage(IDS_DEVICE_CONNECTED_NOT_VALID, MessageBoxType::Ok | MessageBoxType::IconError);
        return false;
    }
    // A PLC 1 driver id of 0,0 is taken to mean the marquee holds no program at all.
    if (info->Plc1DriverId() == std::array<quint8, 2>{0, 0}) {
        ShowMessage(IDS_ERR_M27_NO_PROGRAM_IN_MARQUEE, MessageBoxType::Ok | MessageBoxType::IconInformation);
        return false;
    }
    // A PLC 2 file left from an earlier read would pass for this marquee's.
    QFile::remove(PathOf(tempBase, kPlc2Attributes));

    if (!Step(QStringLiteral("Reading PLC attributes...")))
        return false;
    if (!m_comm.ReadPlcAttributes(1, PathOf(tempBase, kPlc1Attributes)))
        return false;
    // Read only when the marquee reports a PLC 2 driver; because the file was removed above, its
    // absence then reflects this marquee.
    if (info->HasPlc2Driver()) {
        if (!Step(QStringLiteral("Reading PLC 2 attributes...")))
            return false;
        if (!m_comm.ReadPlcAttributes(2, PathOf(tempBase, kPlc2Attributes)))
            return false;
    }
    if (!Step(QStringLiteral("Reading tag database...")))
        return false;
    if (!m_comm.ReadTagDatabase(PathOf(tempBase, kTagDatabase)))
        return false;
    if (!Step(QStringLiteral("Reading project attributes...")))
        return false;
    if (!m_comm.ReadProjectAttributes(PathOf(tempBase, kProjectAttributes)))
        return false;
    if (!Step(QStringLiteral("Reading Messages ...")))
        return false;
    if (!m_comm.ReadMessages(false, PathOf(tempBase, kMessages)))
        return false;
    if (!Step(QStringLiteral("Reading Power-Up Messages...")))
        return false;
    if (!m_comm.ReadMessages(true, PathOf(tempBase, kPowerUpMessages)))
        return false;

    // The project takes the marquee's type code only after every program part was read, and before
    // the check below decides whether groups are read.
    m_app.SetDeviceType(info->TypeCode());
    const QString groupFile = PathOf(tempBase, kGroups);
    // An old group file is removed whatever the model, so one left from another marquee is not
    // taken for this one's.
    QFile::remove(groupFile);
    if (m_app.IsQuorraMarquee() || m_app.IsOndrelMarquee()) {
        if (!Step(QStringLiteral("Reading Marquee Info...")))
            return false;
        std::optional<CMarqueeGroups> groups = m_comm.ReadGroups();
        if (!groups)
            return false;
        m_app.Groups() = std::move(*groups);
        // The group file takes its name from a project path beside it.
        if (!m_app.Groups().Save(PathOf(tempBase, QStringLiteral(".klq"))))
            return false;
    }
    if (m_progress)
        m_progress->SetPos(100);
    return true;
}
