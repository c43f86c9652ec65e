// Unpacks arbitrary bytes as a single project file. Besides memory errors it
// traps when the working folder ends up holding anything but a working set.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/corvelmarqueeapp.h"
#include "app/userinteraction.h"
#include "platform/dbutils.h"
#include "project/projectfilename.h"

namespace {

// The fuzzer looks for crashes, not for message texts.
class CSilentUserInteraction final : public CUserInteraction {
public:
    int ShowMessageBox(const QString& /*text*/, unsigned type) override { return DefaultButtonFor(type); }
};

class FuzzContext {
public:
    FuzzContext()
    {
        QDir root(m_dir.path());
        for (const char* folder : {"program", "documents", "temp", "work"})
            root.mkpath(QString::fromLatin1(folder));
        AppEnvironment environment;
        environment.programFolder = root.filePath(QStringLiteral("program")) + QLatin1Char('/');
        environment.documentsFolder = root.filePath(QStringLiteral("documents"));
        environment.tempFolder = root.filePath(QStringLiteral("temp"));
        environment.settingsFile = root.filePath(QStringLiteral("settings.ini"));
        // Its user interaction is the one every message goes to.
        m_app = std::make_unique<CCorvelMarqueeApp>(environment, m_ui);
    }

    QString ArchivePath() const { return m_dir.filePath(QStringLiteral("input.vlx")); }
    QString WorkFolder() const { return m_dir.filePath(QStringLiteral("work")); }
    QString MainPath() const { return m_dir.filePath(QStringLiteral("work/site.klq")); }

private:
    QTemporaryDir m_dir;
    CSilentUserInteraction m_ui;
    std::unique_ptr<CCorvelMarqueeApp> m_app;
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

    const bool unpacked = CDBUtils::CreateProjectFilesFromSingleFileFormat(context.ArchivePath(), context.MainPath());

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

    CDBUtils::RemoveSingleFileFornmatTempFiles(context.MainPath());
    return 0;
}
