/*
 * Holds small helpers whose only state is a temporary folder. Topic 0 maps to the help contents.
 * Two PLC models count as convertible when they share an address language. Temporary files are
 * created with unique names and outlive the call.
 */
#include "platform/plcutils.h"

#include <QDir>
#include <QTemporaryFile>

#include "platform/panel.h"

CPlcUtils::CPlcUtils(QString temporaryFolder)
    : m_temporaryFolder(temporaryFolder.isEmpty() ? QDir::tempPath() : std::move(temporaryFolder))
{
    // The trailing slash lets the folder be joined straight to a prefix: "/data" becomes "/data/".
    if (!m_temporaryFolder.endsWith(QLatin1Char('/')))
        m_temporaryFolder += QLatin1Char('/');
}

void CPlcUtils::DisplayContextSensitiveHelp(int topic, const std::function<void(int topic)>& showTopic) const
{
    if (showTopic)
        showTopic(topic == 0 ? kHelpContentsTopic : topic);
}

bool CPlcUtils::IsPLCConvertible(std::uint8_t fromManufacturer, std::uint8_t fromModel, std::uint8_t toManufacturer,
                                 std::uint8_t toModel) const
{
    if (fromManufacturer == toManufacturer && fromModel == toModel)
        return true;
    const CPanel panel(1);
    const PlcIdentity* from = panel.FindPlc(fromManufacturer, fromModel);
    const PlcIdentity* to = panel.FindPlc(toManufacturer, toModel);
    // An unknown manufacturer or model on either side yields false, unless both sides were the
    // identical pair accepted above.
    return from != nullptr && to != nullptr && from->addressLanguage == to->addressLanguage;
}

QString CPlcUtils::GetTemporaryFileName(const QString& prefix) const
{
    QTemporaryFile file(m_temporaryFolder + prefix + QStringLiteral("XXXXXX.tmp"));
    // The file stays on disk after the object is gone, so the returned name points to a created,
    // empty file.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}
