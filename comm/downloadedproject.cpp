/*
 * Turns the files a project read leaves under a temporary base name into the project working set
 * at mainPath, and wraps that for a download to a single project file and for on-line editing.
 * ConvertDownloadedProject keeps a fixed order: main file, driver project path, PLC attribute
 * files framed by their drivers, tag database rebuilt through those drivers, message and group
 * files, then attributes and options saved again. Most failing steps end the conversion with their
 * own error message, and the callers remove the working files on failure.
 */
#include "comm/downloadedproject.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/plcattributesimage.h"
#include "comm/projectreader.h"
#include "platform/dbutils.h"
#include "drivers/api/littleendian.h"
#include "drivers/api/plcattributefile.h"
#include "project/marqueegroups.h"
#include "project/projectattributes.h"
#include "project/projectfilename.h"
#include "project/projectoptions.h"
#include "tags/plcdrivermanager.h"
#include "tags/tagfile.h"

using namespace readbackfiles;

namespace {

constexpr int kShortPrefix = 2;
constexpr int kLongPrefix = 6;

// Replaces target by the temporary file.
bool MoveOver(const QString& temporary, const QString& target)
{
    // A read named after the project has put the file in place already.
    if (temporary == target)
        return QFile::exists(target);
    // QFile::rename does not replace an existing file, so the target is removed first; one that
    // cannot be removed fails the move.
    if (QFile::exists(target) && !QFile::remove(target))
        return false;
    return QFile::rename(temporary, target);
}

bool WriteWhole(const QString& path, const QByteArray& bytes)
{
    // QSaveFile replaces the file only on commit, so a failed open or short write leaves any
    // earlier file at path unchanged.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The attribute file of plc, framed by its driver: the driver writes its own
// file first, which gives the format version and stem the body belongs to.
bool ConvertPlcAttributes(CPlcDriverManager& drivers, int plc, const QString& temporary)
{
    QFile file(temporary);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    file.close();
    const std::optional<QByteArray> body = ReadBackAttributeBody(bytes);
    if (!body)
        return false;
    // The PLC identifier is the first two bytes of the temporary file's header; the body check
    // above guarantees they exist.
    const PlcIdentifier id{quint8(bytes[0]), quint8(bytes[1])};
    drivers.SelectPlc(plc, id);
    PlcAttributeFile atr{id[0], id[1], 1, {}, *body};
    const QString path = drivers.AtrPath(plc);
    QFile own(path);
    // The driver's own default file gives the framing; when the driver is not loaded or that file
    // cannot be made, opened or parsed, the values given above stay.
    if (drivers.IsDriverLoaded(plc) && drivers.CreateAtrFileWithDefaultAttributes(plc) &&
        own.open(QIODevice::ReadOnly)) {
        if (const std::optional<PlcAttributeFile> framed = PlcAttributeFile::Parse(own.readAll())) {
            atr.version = framed->version;
            atr.stem = framed->stem;
        }
        own.close();
    }
    if (!WriteWhole(path, atr.Bytes()))
        return false;
    QFile::remove(temporary);
    return true;
}

bool ConvertTags(CCorvelMarqueeApp& app, const QString& temporary, const QString& mainPath)
{
    CPlcDriverManager& drivers = app.PlcDrivers();
    // A failed configuration set-up shows an information box but does not stop the conversion.
    if (drivers.NeedsConfiguration() && !drivers.InitializeConfiguration())
        ShowMessage(IDS_ERR_M17_CONFIG_DATA_INIT_FAILED, MessageBoxType::Ok | MessageBoxType::IconInformation);
    // The drivers take their settings from the attribute files just made, so
    // that writing the tag database rebuilds the same files.
    drivers.PrepareAttributeFiles();
    CTagDatabase tags;
    if (!CTagFile::ReadTagFile(tags, temporary, true, drivers))
        return false;
    if (!CTagFile::WriteTagFile(tags, GetProjectFileName(mainPath, ProjectFileType::TAG_DATABASE), drivers))
        return false;
    // Removed only after the tag database is written, so a failure leaves the temporary for
    // RemoveDownloadedFiles.
    QFile::remove(temporary);
    return true;
}

bool Fail(int message)
{
    ShowMessage(message, MessageBoxType::Ok | MessageBoxType::IconError);
    return false;
}

}  // namespace

std::optional<QByteArray> ReadBackAttributeBody(const QByteArray& temporaryFile)
{
    const int header = plcattributesimage::kHeaderSize;
    if (temporaryFile.size() < header + kShortPrefix)
        return std::nullopt;
    // A zero 16-bit value right after the header marks the six-byte prefix, anything else the
    // two-byte one; the value is not used as a length, and the body is the rest of the file. With
    // header size H, a file of H+10 bytes holding 5 there yields 8 body bytes.
    const bool longForm = U16At(temporaryFile, header) == 0;
    const int prefix = longForm ? kLongPrefix : kShortPrefix;
    if (temporaryFile.size() < header + prefix)
        return std::nullopt;
    return temporaryFile.mid(header + prefix);
}

bool ConvertDownloadedProject(CCorvelMarqueeApp& app, const QString& tempBase, const QString& mainPath)
{
    if (!MoveOver(PathOf(tempBase, kProjectAttributes), mainPath))
        return Fail(IDS_ERR_M05_UNABLE_TO_CREATE_PROJECT_FILE);

    CPlcDriverManager& drivers = app.PlcDrivers();
    drivers.SetProjectPath(mainPath);
    if (!ConvertPlcAttributes(drivers, 1, PathOf(tempBase, kPlc1Attributes)))
        return Fail(IDS_ERR_M06_UNABLE_TO_CREATE_PLC_ATTRIBUTES_FILE);
    const QString plc2 = PathOf(tempBase, kPlc2Attributes);
    // PLC 2 is optional: without its file the second PLC is deselected and any PLC 2 attribute
    // file already at mainPath is removed.
    if (QFile::exists(plc2)) {
        if (!ConvertPlcAttributes(drivers, 2, plc2))
            return Fail(IDS_ERR_M06_UNABLE_TO_CREATE_PLC_ATTRIBUTES_FILE);
    } else {
        drivers.DeselectPlc(2);
        QFile::remove(GetProjectFileName(mainPath, ProjectFileType::PLC2_ATTRIBUTES));
    }

    // Tags come after both PLCs because ConvertTags reads the attribute files they wrote; its
    // failure returns false with no message from this function.
    if (!ConvertTags(app, PathOf(tempBase, kTagDatabase), mainPath))
        return false;
    if (!MoveOver(PathOf(tempBase, kMessages), GetProjectFileName(mainPath, ProjectFileType::MESSAGES)) ||
        !MoveOver(PathOf(tempBase, kPowerUpMessages), GetProjectFileName(mainPath, ProjectFileType::POWER_UP_MESSAGES)))
        return Fail(IDS_ERR_M07_UNABLE_TO_CREATE_MESSAGE_DATABASE_FILE);

    // Marquees without network groups leave no group file: the project has none.
    const QString groups = PathOf(tempBase, kGroups);
    const QString projectGroups = GetProjectFileName(mainPath, ProjectFileType::NETWORK_GROUPS);
    // With a group file it is moved over; without one, a project group file already there is
    // removed. Either failure shows M05.
    if (QFile::exists(groups) ? !MoveOver(groups, projectGroups)
                              : QFile::exists(projectGroups) && !QFile::remove(projectGroups))
        return Fail(IDS_ERR_M05_UNABLE_TO_CREATE_PROJECT_FILE);

    // Written once in this program's own form.
    const bool extended = app.IsExtendedDevice();
    CProjectAttributes attributes;
    attributes.Load(mainPath, extended);
    CProjectOptions options;
    options.Load(mainPath, app.DeviceType());
    // Options are saved only when the attributes saved, and a failed save returns false with no
    // message here.
    return attributes.Save(mainPath, extended) && options.Save(mainPath, false);
}

void RemoveDownloadedFiles(const QString& mainPath)
{
    CDBUtils(ProjectWorkingSetLayout()).RemoveSingleFileFornmatTempFiles(mainPath);
    // What a failed read left behind has no project to go with.
    const QFileInfo main(mainPath);
    // "/tmp/Sign.klq" gives the base "/tmp/Sign", the same base DownloadProject reads into.
    const QString tempBase = main.path() + QLatin1Char('/') + main.completeBaseName();
    for (const QString& extension : {kProjectAttributes, kTagDatabase, kMessages, kPowerUpMessages})
        QFile::remove(PathOf(tempBase, extension));
}

bool DownloadProject(CCorvelMarqueeApp& app, CProjectReader& reader, const QString& mainPath)
{
    const QFileInfo main(mainPath);
    const QString tempBase = main.path() + QLatin1Char('/') + main.completeBaseName();
    return reader.Read(tempBase) && ConvertDownloadedProject(app, tempBase, mainPath);
}

bool DownloadProjectFile(CCorvelMarqueeApp& app, CProjectReader& reader, const QString& singlePath)
{
    // A single file "Sign.kmp" is downloaded as "Sign.klq" inside the temporary folder.
    const QString mainPath = app.TempFolder() + QFileInfo(singlePath).completeBaseName() + QStringLiteral(".klq");
    const bool downloaded =
        DownloadProject(app, reader, mainPath) && CDBUtils(ProjectWorkingSetLayout()).CreateSingleFormatFile(mainPath, singlePath);
    // Runs on success and failure alike, so the working set does not stay in the temporary folder
    // either way.
    RemoveDownloadedFiles(mainPath);
    return downloaded;
}

bool OpenMarqueeProjectOnline(CCorvelMarqueeApp& app, CProjectReader& reader)
{
    // A cancelled close returns before any working file is removed.
    if (app.IsProjectOpen() && !app.CloseProject())
        return false;
    app.RemoveOnlineWorkingFiles();
    const QString mainPath = app.OnlineWorkingPath();
    if (!DownloadProject(app, reader, mainPath)) {
        app.RemoveOnlineWorkingFiles();
        return false;
    }
    StartDialogResult choice;
    choice.action = EditMode::Online;
    choice.mainPath = mainPath;
    choice.existing = true;
    // A marquee project that does not open leaves no working set behind.
    if (!app.OpenProjectFromStartDialog(choice)) {
        app.RemoveOnlineWorkingFiles();
        return false;
    }
    return true;
}
