#include "ui/tags/thinkndomapbuild.h"

#include <QVBoxLayout>
#include <QWidget>

#include "app/corvelmarqueeapp.h"
#include "tags/tagaddressvalidator.h"
#include "tags/thinkndomapimport.h"
#include "ui/common/textprogressbar.h"
#include "ui/tags/tagimportreportdlg.h"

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
        result = CThinkNDoMapImport(copy, validator, ThinkNDoMapPlc(app.PlcDrivers()), bar).ImportFile(mapFile);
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
