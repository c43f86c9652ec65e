#include "platform/plcutils.h"

#include <QDir>
#include <QTemporaryFile>

#include "app/corvelmarqueeapp.h"
#include "platform/panel.h"

void CPlcUtils::DisplayContextSensitiveHelp(QObject* window, int topic) const
{
    if (CCorvelMarqueeApp* app = CCorvelMarqueeApp::Instance())
        app->ShowHelpFile(window, topic == 0 ? kHelpContentsTopic : topic);
}

bool CPlcUtils::IsPLCConvertible(std::uint8_t fromManufacturer, std::uint8_t fromModel, std::uint8_t toManufacturer,
                                 std::uint8_t toModel) const
{
    if (fromManufacturer == toManufacturer && fromModel == toModel)
        return true;
    const CPanel panel(1);
    const PlcIdentity* from = panel.FindPlc(fromManufacturer, fromModel);
    const PlcIdentity* to = panel.FindPlc(toManufacturer, toModel);
    return from != nullptr && to != nullptr && from->addressLanguage == to->addressLanguage;
}

QString CPlcUtils::GetTemporaryFileName(const QString& prefix) const
{
    const CCorvelMarqueeApp* app = CCorvelMarqueeApp::Instance();
    const QString folder = app ? app->TempFolder() : QDir::tempPath() + QLatin1Char('/');
    QTemporaryFile file(folder + prefix + QStringLiteral("XXXXXX.tmp"));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}
