/*
 * Derives a working set's paths from its main path by swapping the file name's extension, so every
 * file keeps the main file's folder and stem.
 */
#include "platform/workingsetlayout.h"

QString WithFileExtension(const QString& path, const QString& extension)
{
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // For "/a.b/c", nameStart is 5 and the dot at 2 lies before it, so the extension is appended
    // as given: "/a.b/c.x".
    const qsizetype stemEnd = dot >= nameStart ? dot : path.size();
    return path.left(stemEnd) + extension;
}

QStringList CWorkingSetLayout::Files(const QString& mainPath) const
{
    QStringList files{mainPath};
    for (const QString& extension : companionExtensions)
        files.append(WithFileExtension(mainPath, extension));
    return files;
}

QStringList CWorkingSetLayout::ScratchFiles(const QString& mainPath) const
{
    QStringList files;
    for (const QString& extension : scratchExtensions)
        files.append(WithFileExtension(mainPath, extension));
    return files;
}
