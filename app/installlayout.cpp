/*
 * Finds where the program's libraries and help lie. They lie beside the executable when a PLC_DLLs
 * folder is there. Otherwise they lie in ../lib/vellix and ../share/vellix, when that library
 * folder holds PLC_DLLs. Failing both, they lie beside it.
 */
#include "app/installlayout.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString WithSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

ProgramFolders FindProgramFolders(const QString& executableFolder)
{
    const QString beside = WithSlash(executableFolder);
    if (!QFileInfo(beside + QStringLiteral("PLC_DLLs")).isDir()) {
        const QDir prefix(beside + QStringLiteral(".."));
        // The path still contains "..", so cleanPath turns /opt/x/bin/../lib/vellix into
        // /opt/x/lib/vellix.
        const QString library = prefix.absoluteFilePath(QStringLiteral("lib/vellix"));
        if (QFileInfo(library + QStringLiteral("/PLC_DLLs")).isDir())
            return {WithSlash(QDir::cleanPath(library)), WithSlash(QDir::cleanPath(prefix.absoluteFilePath(QStringLiteral("share/vellix"))))};
    }
    return {beside, beside};
}
