#pragma once

#include <QString>
#include <QtGlobal>

#include "platform/workingsetlayout.h"

// Packs a working set (main file and companions) into its single project
// file and back. The container is a ZIP archive whose layout and refusal rules
// are in docs/vlx-format.md; which files make a set is the layout's.
class CDBUtils {
public:
    explicit CDBUtils(CWorkingSetLayout layout) : m_layout(std::move(layout)) {}

    // No entry of a single project file may unpack to more than this.
    static constexpr qint64 kMaxEntrySize = qint64{64} * 1024 * 1024;

    // Called once at the end of start-up; the packing here needs no loader.
    static void SetProgramLoader(int loader);

    // Packs the working set of mainPath into singlePath, replacing it only
    // once the new file is complete.
    bool CreateSingleFormatFile(const QString& mainPath, const QString& singlePath) const;

    // Makes the working set of mainPath equal to the one packed in
    // singlePath. A refused archive leaves the working folder as it was.
    bool CreateProjectFilesFromSingleFileFormat(const QString& singlePath, const QString& mainPath) const;

    // Deletes the working set of mainPath and its scratch files, nothing else.
    bool RemoveSingleFileFornmatTempFiles(const QString& mainPath) const;

private:
    CWorkingSetLayout m_layout;
};
