/*
 * Prints the contents of a message file line by line on stdout, optionally resolving tags against
 * a tag database read with --tags; 2 means bad arguments, 1 means a file could not be read.
 */
#include "messagescommand.h"

#include <QFile>
#include <cstdio>

#include "messages/messagedump.h"
#include "tags/fixedplcdriverhost.h"
#include "tags/tagdatabase.h"
#include "tags/tagfile.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: vellix messages dump FILE.mad|FILE.mmd [--tags FILE.mtd] [--records]\n");
    return 2;
}

// The tag database named with --tags, read without drivers.
bool ReadTags(const QString& path, CTagDatabase& tags)
{
    QFile file(path);
    // The driver host comes from the tag file's own header; an unreadable file gives empty bytes
    // here and leaves the failure to ReadTagFile.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    CFixedPlcDriverHost drivers = CFixedPlcDriverHost::FromTagFileHeader(bytes);
    return CTagFile::ReadTagFile(tags, path, false, drivers);
}

}  // namespace

int RunMessagesCommand(const QStringList& arguments)
{
    if (arguments.value(0) != QLatin1String("dump") || arguments.size() < 2)
        return Usage();
    QString messageFile;
    QString tagFile;
    bool records = false;
    // Parsing starts after "dump"; --tags needs a value, and a second file name or any unknown
    // option gives the usage.
    for (int index = 1; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        if (argument == QLatin1String("--records"))
            records = true;
        else if (argument == QLatin1String("--tags") && index + 1 < arguments.size())
            tagFile = arguments[++index];
        else if (!argument.startsWith(QLatin1String("--")) && messageFile.isEmpty())
            messageFile = argument;
        else
            return Usage();
    }
    if (messageFile.isEmpty())
        return Usage();

    // Without --tags the dump runs against an empty database.
    CTagDatabase tags;
    if (!tagFile.isEmpty() && !ReadTags(tagFile, tags))
        return 1;
    const std::optional<QStringList> lines = DumpMessageFile(messageFile, tags, records);
    if (!lines)
        return 1;
    for (const QString& line : *lines)
        std::printf("%s\n", line.toUtf8().constData());
    return 0;
}
