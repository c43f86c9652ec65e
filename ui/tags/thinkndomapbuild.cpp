/*
 * Runs the Think-n-Do map import into a copy of the tags under a progress window. Only when tags
 * were added does it put the copy in place, mark the tags modified and refresh the views, and it
 * pushes no undo step. It returns false when the file was not read, and true otherwise, even when
 * nothing was added.
 */
#include "ui/tags/thinkndomapbuild.h"

#include "app/corvelmarqueeapp.h"
#include "tags/tagaddressvalidator.h"
#include "tags/thinkndomapimport.h"
#include "ui/tags/tagimportreportdlg.h"
#include "ui/tags/tagprogresswindow.h"

bool BuildTagsFromThinkNDoMap(CCorvelMarqueeApp& app, const QString& mapFile, QWidget* parent)
{
    CTagDatabase copy = app.Tags();
    CDriverAddressValidator validator(app.PlcDrivers());
    ThinkNDoImportResult result;
    {
        CTagProgressWindow window(QObject::tr("Tag Database"), parent);
        CThinkNDoMapImport import(copy, validator, ThinkNDoMapPlc(app.PlcDrivers()), &window.Bar());
        result = import.ImportFile(mapFile);
    }
    // An unread file returns before any report and leaves the database untouched.
    if (!result.read)
        return false;
    if (result.added > 0) {
        app.Tags() = std::move(copy);
        app.TagsModified = true;
        app.RefreshViews(true);
    }
    if (!result.report.isEmpty()) {
        // The report is shown whenever it has text, whether or not any tag was added.
        CTagImportReportDlg report(QObject::tr("Building Tag Database from Think-N-Do map file done."), result.report, parent);
        report.exec();
    }
    return true;
}
