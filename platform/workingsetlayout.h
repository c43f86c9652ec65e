#pragma once

#include <QString>
#include <QStringList>

// path with the extension of its file name replaced by extension (added when
// the name has none); a dot in a folder name never starts an extension.
QString WithFileExtension(const QString& path, const QString& extension);

// Which files make up a working set: a main file and its companions, all with
// the main file's base name, plus scratch files made beside them while the set
// is in use. The extensions are the caller's; nothing here knows a project.
struct CWorkingSetLayout {
    QString mainExtension;
    // In the order they are packed after the main file.
    QStringList companionExtensions;
    // Never packed; removed with the set.
    QStringList scratchExtensions;

    // The main file and the companions: mainPath first, then the companions in order.
    QStringList Files(const QString& mainPath) const;
    QStringList ScratchFiles(const QString& mainPath) const;
    // The main file plus its companions: the number of files a set can have.
    qsizetype SlotCount() const { return 1 + companionExtensions.size(); }
    QString SlotExtension(qsizetype slot) const { return slot == 0 ? mainExtension : companionExtensions[slot - 1]; }
};
