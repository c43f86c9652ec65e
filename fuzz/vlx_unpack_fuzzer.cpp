// Unpacks arbitrary bytes as a single project file. Besides memory errors it
// traps when the working folder ends up holding anything but a working set.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "fuzzapplication.h"
#include "platform/dbutils.h"
#include "project/projectfilename.h"

namespace {

// The archive is written beside a working folder that must end up holding a
// working set or nothing.
class FuzzContext {
public:
    FuzzContext() { QDir().mkpath(WorkFolder()); }
    QString ArchivePath() const { return m_application.Path(QStringLiteral("input.vlx")); }
    QString WorkFolder() const { return m_application.Path(QStringLiteral("work")); }
    QString MainPath() const { return m_application.Path(QStringLiteral("work/site.klq")); }

private:
    FuzzApplication m_application;
};

FuzzContext& Context()
{
    static FuzzContext context;
    return context;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzContext& context = Context();
    {
        QFile input(context.ArchivePath());
        if (!input.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        input.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    const bool unpacked = CDBUtils(ProjectWorkingSetLayout()).CreateProjectFilesFromSingleFileFormat(context.ArchivePath(), context.MainPath());

    const QStringList left =
        QDir(context.WorkFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QSet<QString> allowed;
    if (unpacked)
        for (const QString& path : WorkingSetFiles(context.MainPath()))
            allowed.insert(QFileInfo(path).fileName());
    for (const QString& name : left)
        if (!allowed.contains(name))
            __builtin_trap();
    if (unpacked && !left.contains(QStringLiteral("site.klq")))
        __builtin_trap();

    CDBUtils(ProjectWorkingSetLayout()).RemoveSingleFileFornmatTempFiles(context.MainPath());
    return 0;
}
