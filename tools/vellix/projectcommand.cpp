#include "projectcommand.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "platform/dbutils.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: vellix project unpack FILE.vlx DIR\n"
                 "       vellix project pack DIR/NAME.klq FILE.vlx\n");
    return 2;
}

// The working set of FILE.vlx goes into DIR as NAME.klq and its companions.
int Unpack(const QString& singlePath, const QString& folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "vellix: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    const QString mainPath = QDir(folder).filePath(QFileInfo(singlePath).completeBaseName() + QStringLiteral(".klq"));
    if (!CDBUtils::CreateProjectFilesFromSingleFileFormat(singlePath, mainPath))
        return 1;
    std::printf("%s\n", qPrintable(mainPath));
    return 0;
}

int Pack(const QString& mainPath, const QString& singlePath)
{
    return CDBUtils::CreateSingleFormatFile(mainPath, singlePath) ? 0 : 1;
}

}  // namespace

int RunProjectCommand(const QStringList& arguments)
{
    const QString verb = arguments.value(0);
    if (verb == QLatin1String("unpack") && arguments.size() == 3)
        return Unpack(arguments[1], arguments[2]);
    if (verb == QLatin1String("pack") && arguments.size() == 3)
        return Pack(arguments[1], arguments[2]);
    return Usage();
}
