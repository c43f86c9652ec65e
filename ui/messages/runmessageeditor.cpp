#include "ui/messages/runmessageeditor.h"

#include "app/corvelmarqueeapp.h"
#include "ui/main/mainframe.h"
#include "ui/messages/sheetalarmdetails.h"

bool RunMessageEditor(CCorvelMarqueeApp& app, QWidget* parent, std::optional<int> number, bool powerUp)
{
    CSheetAlarmDetails sheet(app, powerUp, parent);
    sheet.SetMainFrame(parent ? qobject_cast<CMainFrame*>(parent->window()) : nullptr);
    sheet.SetAppliedHandler([&app] { app.RefreshViews(true); });
    // PREVIEW: connect ShowMessagePreview here once the preview exists:
    // sheet.SetPreviewHandler([&](const CBZMsg& message, bool powerUp) { ShowMessagePreview(...); });
    sheet.OpenFor(number);
    sheet.exec();
    return sheet.AppliedAny();
}
