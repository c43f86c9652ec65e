#include "tagscommand.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "tags/fixedplcdriverhost.h"
#include "tags/tagdatabase.h"
#include "tags/tagdump.h"
#include "tags/tagfile.h"

namespace {

int DumpTagFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "vellix: cannot open %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    CFixedPlcDriverHost drivers = CFixedPlcDriverHost::FromTagFileHeader(bytes);
    CTagDatabase database;
    if (!CTagFile::ReadTagBytes(database, bytes, false, drivers, QFileInfo(path).fileName()))
        return 1;
    for (const QString& line : DumpTagDatabase(database))
        std::printf("%s\n", line.toUtf8().constData());
    return 0;
}

}  // namespace

int RunTagsCommand(const QStringList& arguments)
{
    if (arguments.size() == 2 && arguments[0] == QLatin1String("dump"))
        return DumpTagFile(arguments[1]);
    std::fprintf(stderr, "usage: vellix tags dump FILE.mtd\n");
    return 2;
}
