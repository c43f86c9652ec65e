/*
 * Writes the backup archive to a ".part" file and renames it to the final name only after
 * zip_close succeeds, so no partial archive stands under that name. Every failure shows the M19
 * message with the path concerned and returns an empty string.
 */
#include "project/backuparchive.h"

#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <memory>

#include "base/showmessage.h"
#include "project/projectfilename.h"

namespace {
// Early returns drop the archive through zip_discard, writing nothing.
struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
}  // namespace

QString ArchiveOldFileSet(const QString& oldMainPath, const QString& name, const QString& folder)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    // Example: name "Job.mar" in folder "C:/p" gives "C:/p/~Job.001"; a name without a dot is used
    // whole.
    const QString archivePath = prefix + QLatin1Char('~') + (dot < 0 ? name : name.left(dot)) + QStringLiteral(".001");
    const QString partPath = archivePath + QStringLiteral(".part");
    // A part left from an earlier run is removed before a fresh one is created.
    QFile::remove(partPath);

    int error = 0;
    std::unique_ptr<zip_t, ZipDiscard> archive(
        zip_open(QFile::encodeName(partPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive) {
        ShowMessage(IDS_ERR_M19_UNABLE_TO_OPEN_FILE, MessageBoxType::IconError, archivePath);
        return {};
    }
    const ProjectFileType companions[] = {ProjectFileType::TAG_DATABASE, ProjectFileType::POWER_UP_MESSAGES,
                                          ProjectFileType::MESSAGES, ProjectFileType::PLC1_ATTRIBUTES,
                                          ProjectFileType::PROJECT_OPTIONS};
    QStringList files{oldMainPath};
    for (const ProjectFileType type : companions)
        files.append(GetProjectFileName(oldMainPath, type));

    for (const QString& path : files) {
        // Files that do not exist, the main one included, are skipped.
        if (!QFileInfo(path).isFile())
            continue;
        zip_source_t* source = zip_source_file(archive.get(), QFile::encodeName(path).constData(), 0, -1);
        const QByteArray entryName = QFileInfo(path).fileName().toUtf8();
        // A null source gives -1 here; on a failed add the source stays the caller's, so it is
        // freed below.
        const zip_int64_t index =
            source ? zip_file_add(archive.get(), entryName.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            ShowMessage(IDS_ERR_M19_UNABLE_TO_OPEN_FILE, MessageBoxType::IconError, path);
            return {};
        }
        // Deflate is set per entry, using the index zip_file_add returned.
        zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(archive.get()) != 0) {
        ShowMessage(IDS_ERR_M19_UNABLE_TO_OPEN_FILE, MessageBoxType::IconError, archivePath);
        return {};
    }
    // zip_close already freed the archive on success, so the pointer is released to keep the
    // deleter from discarding it again.
    static_cast<void>(archive.release());  // zip_close freed it
    // QFile::rename does not overwrite, so the old archive is removed first; if the rename then
    // fails, neither file remains.
    QFile::remove(archivePath);
    if (!QFile::rename(partPath, archivePath)) {
        QFile::remove(partPath);
        ShowMessage(IDS_ERR_M19_UNABLE_TO_OPEN_FILE, MessageBoxType::IconError, archivePath);
        return {};
    }
    return archivePath;
}
