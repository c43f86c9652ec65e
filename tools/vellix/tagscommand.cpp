#include "tagscommand.h"

#include <cstdio>

#include "tags/tagdump.h"

namespace {

int DumpTagFileToStdout(const QString& path)
{
    const std::optional<QStringList> lines = DumpTagFile(path);
    if (!lines)
        return 1;
    for (const QString& line : *lines)
        std::printf("%s\n", line.toUtf8().constData());
    return 0;
}

}  // namespace

int RunTagsCommand(const QStringList& arguments)
{
    if (arguments.size() == 2 && arguments[0] == QLatin1String("dump"))
        return DumpTagFileToStdout(arguments[1]);
    std::fprintf(stderr, "usage: vellix tags dump FILE.mtd\n");
    return 2;
}
