/*
 * Lists every file under the program folder with its version, time and size, turns that list into
 * CSV, and writes the CSV to a file the user picks. ListProgramFiles produces the vector that
 * ProgramFileListCsv and ExportProgramFileList take. The export builds the CSV itself and reports
 * success or failure through a message box.
 */
#include "app/programfilelist.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "base/showmessage.h"
#include "base/userinteraction.h"

namespace {

// A field as CSV holds it: quoted when it holds a comma, a quote or a line break.
QByteArray CsvField(const QString& text)
{
    QByteArray field = text.toUtf8();
    // A field with no comma, quote, CR or LF goes out bare; otherwise each quote is doubled and
    // the whole is wrapped, so a"b becomes "a""b".
    if (!field.contains(',') && !field.contains('"') && !field.contains('\n') && !field.contains('\r'))
        return field;
    field.replace("\"", "\"\"");
    return '"' + field + '"';
}

bool IsProgramCode(const QFileInfo& file)
{
    // Shared libraries, and executable files without a suffix, count as program code and get the
    // product version; every other file gets an empty version.
    return file.suffix() == QLatin1String("so") || (file.isExecutable() && file.suffix().isEmpty());
}

}  // namespace

std::vector<ProgramFile> ListProgramFiles(const QString& programFolder, const QString& productVersion)
{
    std::vector<ProgramFile> files;
    const QDir root(programFolder);
    QDirIterator walk(programFolder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo file(walk.next());
        files.push_back({root.relativeFilePath(file.filePath()), IsProgramCode(file) ? productVersion : QString(),
                         file.lastModified(), file.size()});
    }
    // Names are relative paths, so files in sub-folders sort among the others by their full
    // relative path.
    std::ranges::sort(files, {}, &ProgramFile::name);
    return files;
}

QByteArray ProgramFileListCsv(const std::vector<ProgramFile>& files)
{
    QByteArray csv = "File Name,Version,Date Modified,Size\r\n";
    for (const ProgramFile& file : files) {
        csv += CsvField(file.name) + ',' + CsvField(file.version) + ',' +
               file.modified.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1() + ',' +
               QByteArray::number(file.size) + "\r\n";
    }
    return csv;
}

bool ExportProgramFileList(const std::vector<ProgramFile>& files)
{
    const QString path = CurrentUserInteraction().AskSaveFileName(
        QStringLiteral("Export Setup File List"), QStringLiteral("CSV Files (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty())
        return false;
    const QByteArray csv = ProgramFileListCsv(files);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves any earlier file at that path as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        ShowMessage(IDS_ERR_M19_UNABLE_TO_OPEN_FILE, MessageBoxType::IconError, path);
        return false;
    }
    ShowMessage(IDS_SETUP_FILE_LIST_EXPORTED, MessageBoxType::IconInformation, QDir::toNativeSeparators(path));
    return true;
}
