/*
 * Uploads the project's PLC driver files to the marquee one PLC at a time. Run first requires at
 * least one chosen PLC and a marquee whose type code equals the project's device type. It then
 * uploads PLC 1 before PLC 2 and stops at the first failure. Each upload switches the connection's
 * PLC number for the transfer and sets it back to 1 afterwards.
 */
#include "comm/plcdriverupload.h"

#include <QFileInfo>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/comminterface.h"
#include "platform/textprogressctrl.h"
#include "tags/plcdrivermanager.h"

CPlcDriverUpload::CPlcDriverUpload(CCorvelMarqueeApp& app, CCommInterface& comm, CTextProgressCtrl* progress)
    : m_app(app), m_comm(comm), m_progress(progress)
{
}

void CPlcDriverUpload::Status(const QString& text) const
{
    if (m_statusSink)
        m_statusSink(text);
}

QString CPlcDriverUpload::DriverName(int plc) const
{
    return m_app.PlcDrivers().PlcName(plc);
}

bool CPlcDriverUpload::Upload(int plc)
{
    // Each PLC has its own failure message, shown after any command error reported below.
    const int failure = plc == 1 ? IDS_ERR_C05_UNABLE_TO_UPDATE_PLC_DRIVER : IDS_ERR_C06_UNABLE_TO_UPDATE_PLC2_DRIVER;
    const QString file = m_app.PlcDrivers().DriverFilePath(plc, m_app.PlcDriverUploadFolder());
    if (m_progress) {
        m_progress->SetRange(0, 100);
        m_progress->SetPos(0);
    }
    Status(QStringLiteral("Writing ") + DriverName(plc) + QStringLiteral(" PLC driver  :"));
    // A driver without its marquee-side file cannot be sent: saying so beats a silent success.
    if (file.isEmpty()) {
        ShowMessage(failure, MessageBoxType::Ok | MessageBoxType::IconInformation);
        return false;
    }
    const QFileInfo driver(file);
    m_comm.Connection().SetPlcNum(plc);
    // The path is passed split into folder plus base name and a dot-prefixed suffix. For example,
    // folder/name.ext gives folder/name and .ext.
    const int status = m_comm.Connection().UploadDriverExecToPanel(
        driver.path() + QLatin1Char('/') + driver.completeBaseName(), m_progress, true,
        QLatin1Char('.') + driver.suffix(), 0);
    // Restored whether or not the upload worked, so later commands address PLC 1 again.
    m_comm.Connection().SetPlcNum(1);
    if (status == 0)
        return true;
    m_comm.ReportCommError(status, 0);
    ShowMessage(failure, MessageBoxType::Ok | MessageBoxType::IconInformation);
    return false;
}

bool CPlcDriverUpload::Run(bool plc1, bool plc2)
{
    if (!plc1 && !plc2) {
        ShowMessage(IDS_SELECT_PLC_DRIVER_TO_UPLOAD, MessageBoxType::Ok | MessageBoxType::IconInformation);
        return false;
    }
    Status(QStringLiteral("Getting Marquee information..."));
    const std::optional<MarqueeInfo> info = m_comm.ReadMarqueeInfo();
    if (!info)
        return false;
    if (info->TypeCode() != m_app.DeviceType()) {
        ShowMessage(IDS_DEVICE_CONNECTED_IS_NOT_A, MessageBoxType::Ok | MessageBoxType::IconError,
                    m_app.Panel().ModelName(m_app.DeviceType()));
        return false;
    }
    // Short-circuits: a failed PLC 1 upload leaves PLC 2 unsent.
    return (!plc1 || Upload(1)) && (!plc2 || Upload(2));
}

void CPlcDriverUpload::Abort()
{
    m_comm.Abort();
}
