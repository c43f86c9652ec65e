#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "platform/workingsetlayout.h"

// The files of a project share the main file's base name and differ only in
// extension; the code picks the extension.
enum class ProjectFileType : int {
    PLC1_ATTRIBUTES = 0,        // ".atr"
    TAG_DATABASE = 1,           // ".mtd"
    POWER_UP_MESSAGES = 2,      // ".mmd"
    MESSAGES = 3,               // ".mad"
    PROJECT_OPTIONS = 4,        // ".mpo"
    SCRATCH = 5,                // ".tmp"
    SCRATCH_1 = 6,              // ".tmp1"
    PLC1_TEMP_ATTRIBUTES = 7,   // ".$tr"
    LOG = 8,                    // ".log"
    INVALID = 9,                // no file: refused
    PLC2_ATTRIBUTES = 10,       // ".ats"
    PLC2_TEMP_ATTRIBUTES = 11,  // ".$ts"
    NETWORK_GROUPS = 12,        // ".grp"
};

// The main file of a working set, which holds the project attributes record.
inline constexpr char kMainFileExtension[] = ".klq";

// The companions that, with the main file, make up a project's working set,
// in the order they are listed and packed after the main file.
inline constexpr std::array<ProjectFileType, 7> kWorkingSetCompanions = {
    ProjectFileType::PLC1_ATTRIBUTES, ProjectFileType::TAG_DATABASE,   ProjectFileType::POWER_UP_MESSAGES,
    ProjectFileType::MESSAGES,        ProjectFileType::PROJECT_OPTIONS, ProjectFileType::PLC2_ATTRIBUTES,
    ProjectFileType::NETWORK_GROUPS,
};

// Files made beside the working set while it is in use; never packed.
inline constexpr std::array<ProjectFileType, 5> kScratchFileTypes = {
    ProjectFileType::SCRATCH, ProjectFileType::SCRATCH_1, ProjectFileType::PLC1_TEMP_ATTRIBUTES,
    ProjectFileType::LOG, ProjectFileType::PLC2_TEMP_ATTRIBUTES,
};

// The extension of a type with its dot (".mtd"); empty for INVALID and codes
// outside 0..12.
QString ProjectFileExtension(int type);
inline QString ProjectFileExtension(ProjectFileType type) { return ProjectFileExtension(static_cast<int>(type)); }

// path with the extension of its file name replaced by the one of type (added
// when the name has none). An invalid type shows "Invalid arguments!" and
// gives path back unchanged.
QString GetProjectFileName(const QString& path, int type);
inline QString GetProjectFileName(const QString& path, ProjectFileType type)
{
    return GetProjectFileName(path, static_cast<int>(type));
}

// A project's working set: the ".klq" main file, kWorkingSetCompanions and kScratchFileTypes.
const CWorkingSetLayout& ProjectWorkingSetLayout();

// mainPath first, then its companions in kWorkingSetCompanions order.
QStringList WorkingSetFiles(const QString& mainPath);
