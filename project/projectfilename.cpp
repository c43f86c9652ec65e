#include "project/projectfilename.h"

#include <QLatin1String>

#include "app/showmessage.h"

namespace {

// Indexed by type code; nullptr where the code names no file.
constexpr std::array<const char*, 13> kExtensions = {
    ".atr", ".mtd", ".mmd", ".mad", ".mpo", ".tmp", ".tmp1", ".$tr", ".log", nullptr, ".ats", ".$ts", ".grp",
};

const char* ExtensionOf(int type)
{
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
    // Only a dot inside the file name starts an extension, never one in a folder name.
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype stemEnd = dot >= nameStart ? dot : path.size();
    return path.left(stemEnd) + QLatin1String(extension);
}

QStringList WorkingSetFiles(const QString& mainPath)
{
    QStringList files{mainPath};
    for (const ProjectFileType type : kWorkingSetCompanions)
        files.append(GetProjectFileName(mainPath, type));
    return files;
}
