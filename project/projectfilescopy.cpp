/*
 * Copies a project's files one at a time, or packs them into one file. CopyProjectFiles names each
 * companion with GetProjectFileName on both paths and hands each pair to CopyProjectFile. That
 * function streams the source into a QSaveFile and reports trouble as M18 or M19.
 */
#include "project/projectfilescopy.h"

#include <QFile>
#include <QSaveFile>

#include "base/showmessage.h"
#include "platform/dbutils.h"
#include "project/projectfilename.h"

bool CopyProjectFile(const QString& source, const QString& destination)
{
    // Checked before opening, so a missing source shows M18 rather than the M19 of a file that
    // cannot be opened.
    if (!QFile::exists(source)) {
        ShowMessage(IDS_ERR_M18_FILE_NOT_FOUND, MessageBoxType::IconError, source);
        return false;
    }
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        ShowMessage(IDS_ERR_M19_UNABLE_TO_OPEN_FILE, MessageBoxType::IconError, source);
        return false;
    }
    // Written beside the destination and moved into place when complete, so a
    // failed copy never leaves half a file where the old one was.
    QSaveFile output(destination);
    if (!output.open(QIODevice::WriteOnly)) {
        ShowMessage(IDS_ERR_M19_UNABLE_TO_OPEN_FILE, MessageBoxType::IconError, destination);
        return false;
    }
    constexpr qint64 kChunk = 64 * 1024;
    // Reading 64 KiB at a time keeps large files out of memory. The loop stops on a read error or
    // a short write, and the check after it reports the failure.
    while (!input.atEnd()) {
        const QByteArray chunk = input.read(kChunk);
        if (chunk.isEmpty() && input.error() != QFileDevice::NoError)
            break;
        if (output.write(chunk) != chunk.size())
            break;
    }
    if (input.error() != QFileDevice::NoError || !output.commit()) {
        ShowMessage(IDS_ERR_M19_UNABLE_TO_OPEN_FILE, MessageBoxType::IconError, destination);
        return false;
    }
    return true;
}

bool CopyProjectFiles(const QString& currentMainPath, const QString& newPath)
{
    // The extension is matched anywhere in the path and in any case, so "x.VLX" is packed too.
    if (newPath.contains(QLatin1String(".vlx"), Qt::CaseInsensitive))
        return CDBUtils(ProjectWorkingSetLayout()).CreateSingleFormatFile(currentMainPath, newPath);

    bool copied = CopyProjectFile(currentMainPath, newPath);
    const ProjectFileType companions[] = {ProjectFileType::TAG_DATABASE, ProjectFileType::PLC1_ATTRIBUTES,
                                          ProjectFileType::PLC2_ATTRIBUTES, ProjectFileType::MESSAGES,
                                          ProjectFileType::POWER_UP_MESSAGES, ProjectFileType::PROJECT_OPTIONS};
    for (const ProjectFileType type : companions) {
        const QString source = GetProjectFileName(currentMainPath, type);
        // The second PLC's attributes exist only with a second PLC.
        if (type == ProjectFileType::PLC2_ATTRIBUTES && !QFile::exists(source))
            continue;
        // copied comes second so each copy still runs after an earlier failure; with copied first,
        // && would skip every later file.
        copied = CopyProjectFile(source, GetProjectFileName(newPath, type)) && copied;
    }
    return copied;
}
