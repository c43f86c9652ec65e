/*
 * Maps project file type codes to extensions and builds file names and the working set layout from
 * them. ExtensionOf is the one bounds-checked lookup. ProjectFileExtension turns an unknown code
 * into an empty string, and GetProjectFileName reports it instead. The layout is built once, from
 * the header's type lists.
 */
#include "project/projectfilename.h"

#include <QLatin1String>

#include "base/showmessage.h"

namespace {

// Indexed by type code; nullptr where the code names no file.
constexpr std::array<const char*, 13> kExtensions = {
    ".atr", ".mtd", ".mmd", ".mad", ".mpo", ".tmp", ".tmp1", ".$tr", ".log", nullptr, ".ats", ".$ts", ".grp",
};

const char* ExtensionOf(int type)
{
    // Negative codes and codes of 13 or more stop here; code 9 passes but finds nullptr in the
    // table.
    if (type < 0 || type >= static_cast<int>(kExtensions.size()))
        return nullptr;
    return kExtensions[static_cast<std::size_t>(type)];
}

}  // namespace

QString ProjectFileExtension(int type)
{
    const char* extension = ExtensionOf(type);
    return extension ? QString::fromLatin1(extension) : QString();
}

QString GetProjectFileName(const QString& path, int type)
{
    const char* extension = ExtensionOf(type);
    if (extension == nullptr) {
        ShowMessage(IDS_INVALID_ARGUMENTS, MessageBoxType::Ok | MessageBoxType::IconError);
        return path;
    }
    return WithFileExtension(path, QString::fromLatin1(extension));
}

const CWorkingSetLayout& ProjectWorkingSetLayout()
{
    static const CWorkingSetLayout layout = [] {
        CWorkingSetLayout made{QString::fromLatin1(kMainFileExtension), {}, {}};
        for (const ProjectFileType type : kWorkingSetCompanions)
            made.companionExtensions.append(ProjectFileExtension(type));
        for (const ProjectFileType type : kScratchFileTypes)
            made.scratchExtensions.append(ProjectFileExtension(type));
        return made;
    }();
    return layout;
}

QStringList WorkingSetFiles(const QString& mainPath)
{
    return ProjectWorkingSetLayout().Files(mainPath);
}
