#include "ui/tags/thinkndomapbuild.h"

#include <QVBoxLayout>
#include <QWidget>

#include "app/corvelmarqueeapp.h"
#include "tags/tagaddressvalidator.h"
#include "tags/thinkndomapimport.h"
#include "ui/common/textprogressbar.h"
#include "ui/tags/tagimportreportdlg.h"

namespace {

int MapPlc(CCorvelMarqueeApp& app)
{
    for (int plc : {1, 2}) {
        const PLC_DLL_LIST* driver = app.PlcDrivers().Driver(plc);
        if (driver != nullptr && driver->TakesThinkNDoMap())
            return plc;
    }
    return 1;
}

}  // namespace

bool BuildTagsFromThinkNDoMap(CCorvelMarqueeApp& app, const QString& mapFile, QWidget* parent)
{
    CTagDatabase copy = app.Tags();
    CDriverAddressValidator validator(app.PlcDrivers());
    ThinkNDoImportResult result;
    {
        QWidget window(parent, Qt::Dialog);
        window.setWindowTitle(QObject::tr("Tag Database"));
        window.setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(&window);
        auto* bar = new CTextProgressBar(&window);
        layout->addWidget(bar);
        window.setMinimumWidth(window.fontMetrics().averageCharWidth() * 60);
        window.show();
        result = CThinkNDoMapImport(copy, validator, MapPlc(app), bar).ImportFile(mapFile);
    }
    if (!result.read)
        return false;
    if (result.added > 0) {
        app.Tags() = std::move(copy);
        app.TagsModified = true;
        app.RefreshViews(true);
    }
    if (!result.report.isEmpty()) {
        CTagImportReportDlg report(QObject::tr("Building Tag Database from Think-N-Do map file done."), result.report, parent);
        report.exec();
    }
    return true;
}
