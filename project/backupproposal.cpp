/*
 * Proposes a free backup name beside a project file by trying "_Backup", then numbered forms,
 * before the extension.
 */
#include "project/backupproposal.h"

#include <QFileInfo>

QString ProposeBackupName(const QString& sourcePath)
{
    const qsizetype dot = sourcePath.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = sourcePath.lastIndexOf(QLatin1Char('/'));
    // A dot in a folder name is no extension.
    const bool hasExtension = dot > slash;
    const QString stem = hasExtension ? sourcePath.left(dot) : sourcePath;
    const QString extension = hasExtension ? sourcePath.mid(dot) : QString();

    const QString first = stem + QStringLiteral("_Backup") + extension;
    if (!QFileInfo::exists(first))
        return first;
    for (int number = 1; number <= 199; ++number) {
        const QString candidate = stem + QStringLiteral("_Backup%1").arg(number) + extension;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    // When all 200 names exist, the first proposal is returned even though that file exists.
    return first;
}
