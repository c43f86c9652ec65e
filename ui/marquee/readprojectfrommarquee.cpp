/*
 * Reads the marquee's project into a fixed temporary name, then saves it under a name the user
 * chooses and opens it. A failed read, a Cancel, a failed conversion or a failed save all end with
 * the temporary files removed and false. When nothing ended up open, the PLC drivers that the read
 * chose are reset.
 */
#include "ui/marquee/readprojectfrommarquee.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/downloadedproject.h"
#include "comm/projectreader.h"
#include "platform/dbutils.h"
#include "project/projectfilename.h"
#include "ui/marquee/readprogressdlg.h"
#include "ui/marquee/savedownloadedprojectdlg.h"

namespace {

const QString kReadName = QStringLiteral("MARQUEEKL");

// What a read leaves: the working set and every temporary file.
void RemoveReadFiles(const QString& mainPath)
{
    RemoveDownloadedFiles(mainPath);
    const QFileInfo main(mainPath);
    const QString base = main.path() + QLatin1Char('/') + main.completeBaseName();
    for (const QString& extension :
         {readbackfiles::kProjectAttributes, readbackfiles::kPlc1Attributes, readbackfiles::kPlc2Attributes,
          readbackfiles::kTagDatabase, readbackfiles::kMessages, readbackfiles::kPowerUpMessages})
        QFile::remove(readbackfiles::PathOf(base, extension));
}

}  // namespace

bool ReadProjectFromMarquee(CCorvelMarqueeApp& app, QWidget* parent, const std::function<QString()>& chooseName)
{
    if (app.IsProjectOpen() && !app.CloseProject())
        return false;
    // Both paths are built by plain concatenation: with a temp folder of "/tmp/", they give
    // "/tmp/MARQUEEKL.klq" and "/tmp/MARQUEEKL".
    const QString mainPath = app.TempFolder() + kReadName + QStringLiteral(".klq");
    const QString tempBase = app.TempFolder() + kReadName;
    // Files left by an earlier read are removed before reading.
    RemoveReadFiles(mainPath);

    CReadProgressDlg read(app, tempBase, parent);
    // With chooseName set, the read runs without showing the window.
    if (chooseName)
        read.Read();
    else
        read.exec();
    if (!read.Succeeded()) {
        RemoveReadFiles(mainPath);
        return false;
    }

    QString chosen;
    if (chooseName) {
        chosen = chooseName();
    } else {
        CSaveDownloadedProjectDlg save(app, app.ProjectFolder(), parent);
        if (save.exec() == QDialog::Accepted)
            chosen = save.ChosenPath();
    }
    bool opened = false;
    // An empty choice means Cancel and skips the conversion.
    if (!chosen.isEmpty() && ConvertDownloadedProject(app, tempBase, mainPath)) {
        if (!CDBUtils(ProjectWorkingSetLayout()).CreateSingleFormatFile(mainPath, chosen)) {
            ShowMessage(IDS_DOWNLOADED_PROJECT_NOT_SAVED, MessageBoxType::IconError, QDir::toNativeSeparators(chosen));
        } else {
            RemoveReadFiles(mainPath);
            opened = app.OpenProjectFile(chosen);
            if (opened)
                app.SetEditMode(EditMode::ReadThenOffline);
        }
    }
    // Runs on every path, so the temporary files never stay behind, whatever happened above.
    RemoveReadFiles(mainPath);
    // The read chose the PLC drivers of a project that was not opened.
    if (!opened && !app.IsProjectOpen())
        app.PlcDrivers().Reset();
    return opened;
}
