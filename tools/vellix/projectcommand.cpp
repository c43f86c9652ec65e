/*
 * Dispatches the "vellix project" verbs. "unpack" and "pack" convert between the single-file
 * format and a folder of working files with CDBUtils and never use the application. Every other
 * verb first prepares the application's temp folder, then opens the project through the
 * application, works on it and closes it: "info" and "dump" through WithProject, which only reads,
 * "set-plc" by changing a driver and saving, and "new" by opening a path that does not exist yet
 * with the chosen drivers. "print" is handed on to RunProjectPrintCommand.
 */
#include "projectcommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "app/corvelmarqueeapp.h"
#include "messages/messagedump.h"
#include "platform/dbutils.h"
#include "printcommand.h"
#include "project/projectfilename.h"
#include "tags/tagdump.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: vellix project new FILE.vlx [--device TYPE] [--plc DRIVER] [--plc2 DRIVER]\n"
                 "       vellix project set-plc FILE.vlx DRIVER [--second]\n"
                 "       vellix project info FILE.vlx\n"
                 "       vellix project dump FILE.vlx\n"
                 "       vellix project unpack FILE.vlx DIR\n"
                 "       vellix project pack DIR/NAME.klq FILE.vlx\n"
                 "       vellix project print FILE.vlx --pdf OUT.pdf [--messages [FROM-TO]] [--power-up [FROM-TO]]\n"
                 "           [--tags name|address]\n");
    return 2;
}

void Print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
}

// The working set of FILE.vlx goes into DIR as NAME.klq and its companions.
int Unpack(const QString& singlePath, const QString& folder)
{
    // mkpath also succeeds when the folder exists already, so unpacking into an existing folder is
    // allowed.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "vellix: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    // The main file takes the complete base name: "plant.v2.vlx" unpacked into "out" gives
    // "out/plant.v2.klq".
    const QString mainPath = QDir(folder).filePath(QFileInfo(singlePath).completeBaseName() + QStringLiteral(".klq"));
    if (!CDBUtils(ProjectWorkingSetLayout()).CreateProjectFilesFromSingleFileFormat(singlePath, mainPath))
        return 1;
    // The printed path is the form "pack" takes as its first argument.
    Print(mainPath);
    return 0;
}

// Reads the working set whose main file is mainPath and writes it out as the single file; 0 on
// success, 1 otherwise.
int Pack(const QString& mainPath, const QString& singlePath)
{
    return CDBUtils(ProjectWorkingSetLayout()).CreateSingleFormatFile(mainPath, singlePath) ? 0 : 1;
}

// The installed driver named, or {0, 0} for no name; none when it is not installed.
std::optional<PlcIdentifier> DriverNamed(CCorvelMarqueeApp& app, const QString& name)
{
    if (name.isEmpty())
        return PlcIdentifier{0, 0};
    if (const PLC_DLL_LIST* driver = app.PlcCatalog().FindByName(name))
        return driver->Identifier();
    // The error is reported here, so callers only turn a none into status 2.
    std::fprintf(stderr, "vellix: no PLC driver named %s\n", qPrintable(name));
    return std::nullopt;
}

int New(CCorvelMarqueeApp& app, const QString& singlePath, const QString& deviceText, const QString& plc1Name,
        const QString& plc2Name)
{
    // An existing file is never overwritten.
    if (QFileInfo::exists(singlePath)) {
        std::fprintf(stderr, "vellix: %s exists already\n", qPrintable(singlePath));
        return 1;
    }
    if (!deviceText.isEmpty()) {
        bool ok = false;
        const uint type = deviceText.toUInt(&ok);
        // The range check comes before the narrowing cast, so "300" is rejected here instead of
        // wrapping to 44. A number the panel has no model for is rejected too; without --device,
        // SetDeviceType is not called.
        if (!ok || type > 255 || app.Panel().FindModel(std::uint8_t(type)) == nullptr) {
            std::fprintf(stderr, "vellix: %s is not a device type of ours\n", qPrintable(deviceText));
            return 2;
        }
        app.SetDeviceType(std::uint8_t(type));
    }
    // Both names are resolved before anything is written, so an unknown second driver leaves no
    // file behind.
    const std::optional<PlcIdentifier> plc1 = DriverNamed(app, plc1Name);
    const std::optional<PlcIdentifier> plc2 = DriverNamed(app, plc2Name);
    if (!plc1 || !plc2)
        return 2;
    // Opening the absent path with both identifiers and closing it again produces the new file;
    // failure of either step gives status 1.
    if (!app.OpenProjectFile(QFileInfo(singlePath).absoluteFilePath(), *plc1, *plc2) || !app.CloseProject())
        return 1;
    Print(QFileInfo(singlePath).absoluteFilePath());
    return 0;
}

// Opens the project, changes one PLC's driver, saves and closes it.
int SetPlc(CCorvelMarqueeApp& app, const QString& singlePath, const QString& driverName, bool second)
{
    // The driver is looked up before the project is opened, so an unknown name exits with 2
    // without touching the file.
    const PLC_DLL_LIST* driver = app.PlcCatalog().FindByName(driverName);
    if (driver == nullptr) {
        std::fprintf(stderr, "vellix: no PLC driver named %s\n", qPrintable(driverName));
        return 2;
    }
    if (!QFileInfo::exists(singlePath) || !app.OpenProjectFile(QFileInfo(singlePath).absoluteFilePath()))
        return 1;
    // Counted before the change so the report can show how many tags became internal: 10 internal
    // before and 14 after prints "4 made internal". The converted figure is the number of tags on
    // the changed PLC after the change.
    const TagCounts before = app.Tags().CountTags();
    // The save runs only when the change succeeds, and both must succeed for status 0.
    const bool changed = app.ChangeProjectPlc(second ? 2 : 1, *driver) && app.SaveProject();
    if (changed) {
        const TagCounts after = app.Tags().CountTags();
        Print(QStringLiteral("%1 tags converted, %2 made internal")
                  .arg(second ? after.plc2 : after.plc1)
                  .arg(after.internal - before.internal));
    }
    // Whatever happened, the flags are cleared and the project closed; a successful change has
    // already been saved.
    app.MessagesModified = app.TagsModified = app.AttributesModified = false;
    app.CloseProject();
    return changed ? 0 : 1;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty array, so Info then prints an empty hex line and device 0.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

int Info(CCorvelMarqueeApp& app)
{
    // The identifier parts print in decimal here, where "plc list" prints two-digit hex.
    const PlcIdentifier plc1 = app.PlcDrivers().Identifier(1);
    const PlcIdentifier plc2 = app.PlcDrivers().Identifier(2);
    const TagCounts counts = app.Tags().CountTags();
    const CProjectAttributes& attributes = app.Attributes();
    Print(QStringLiteral("device\t%1 (%2)").arg(app.DeviceType()).arg(app.Panel().ModelName(app.DeviceType())));
    Print(QStringLiteral("plc1\t%1/%2").arg(plc1[0]).arg(plc1[1]));
    Print(QStringLiteral("plc2\t%1/%2").arg(plc2[0]).arg(plc2[1]));
    Print(QStringLiteral("messages\t%1").arg(app.Messages().Count()));
    Print(QStringLiteral("power-up messages\t%1").arg(app.PowerUpMessages().Count()));
    Print(QStringLiteral("tags\t%1 (PLC %2, PLC2 %3, internal %4, expression %5; highest index %6)")
              .arg(app.Tags().Size())
              .arg(counts.plc1)
              .arg(counts.plc2)
              .arg(counts.internal)
              .arg(counts.other)
              .arg(counts.highestIndex));
    Print(QStringLiteral("network marquees and groups\t%1").arg(app.Groups().Count()));
    Print(QStringLiteral("format version\t%1").arg(attributes.FormatVersion()));
    Print(QStringLiteral("normal messages\t%1 s, list of %2")
              .arg(attributes.NormalDisplayTime())
              .arg(attributes.NormalListSize()));
    Print(QStringLiteral("priority messages\t%1 s, list of %2")
              .arg(attributes.PriorityDisplayTime())
              .arg(attributes.PriorityListSize()));
    Print(QStringLiteral("blink\t%1/%2 tenths").arg(attributes.BlinkOnTime()).arg(attributes.BlinkOffTime()));
    // As stored: the record's layout and the options header tell the device the project was written for.
    Print(QStringLiteral("main file\t%1").arg(Hex(ReadFile(app.CurrentProjectPath()))));
    const QByteArray options = ReadFile(GetProjectFileName(app.CurrentProjectPath(), ProjectFileType::PROJECT_OPTIONS));
    // Byte 15 is read only when the options file has at least 16 bytes, otherwise 0 is printed;
    // the cast shows it as 0 to 255 whatever the sign of char.
    Print(QStringLiteral("options written for device\t%1").arg(options.size() > 15 ? std::uint8_t(options[15]) : 0));
    return 0;
}

// Prints the project section by section under bracketed headers: attributes and options as spaced
// hex records built from memory, then tags, messages and power-up messages one per line, and
// groups as tab-separated identifier, name, kind and address.
int Dump(CCorvelMarqueeApp& app)
{
    Print(QStringLiteral("[attributes]"));
    Print(Hex(app.Attributes().BuildRecord(app.IsExtendedDevice())));
    Print(QStringLiteral("[options]"));
    Print(Hex(app.Options().BuildFile(false)));
    Print(QStringLiteral("[tags]"));
    for (const QString& line : DumpTagDatabase(app.Tags()))
        Print(line);
    Print(QStringLiteral("[messages]"));
    for (const CBZMsg& message : app.Messages().Messages())
        Print(DumpMessage(message, app.Tags(), app.IsNetworkAddressing()));
    Print(QStringLiteral("[power-up messages]"));
    for (const CBZMsg& message : app.PowerUpMessages().Messages())
        Print(DumpMessage(message, app.Tags(), app.IsNetworkAddressing()));
    Print(QStringLiteral("[groups]"));
    for (const CMarqueeComGroup& entry : app.Groups().Entries())
        Print(QStringList{QString::number(entry.identifier), entry.name, entry.IsGroup() ? QStringLiteral("GROUP") : QStringLiteral("MARQUEE"),
                          app.Groups().AddressText(entry)}
                  .join(QLatin1Char('\t')));
    return 0;
}

// Opens the project, runs what, closes it without asking anything.
int WithProject(CCorvelMarqueeApp& app, const QString& singlePath, int (*what)(CCorvelMarqueeApp&))
{
    // A missing file gets its own message; an open failure returns 1 with no message of its own
    // here.
    if (!QFileInfo::exists(singlePath)) {
        std::fprintf(stderr, "vellix: %s not found\n", qPrintable(singlePath));
        return 1;
    }
    if (!app.OpenProjectFile(QFileInfo(singlePath).absoluteFilePath()))
        return 1;
    const int status = what(app);
    // Cleared before closing so the project closes without asking anything; what is only expected
    // to read.
    app.MessagesModified = app.TagsModified = app.AttributesModified = false;
    app.CloseProject();
    return status;
}

}  // namespace

int RunProjectCommand(CCorvelMarqueeApp& app, const QStringList& arguments)
{
    const QString verb = arguments.value(0);
    // unpack and pack run before the temp folder is prepared, as they need no open project.
    if (verb == QLatin1String("unpack") && arguments.size() == 3)
        return Unpack(arguments[1], arguments[2]);
    if (verb == QLatin1String("pack") && arguments.size() == 3)
        return Pack(arguments[1], arguments[2]);

    app.PrepareTempFolder();
    // After the verb and file, words come in option-value pairs, so the count must be even: "new
    // a.vlx --plc X" has four. A repeated option keeps its last value; an unknown one is a usage
    // error.
    if (verb == QLatin1String("new") && arguments.size() >= 2 && arguments.size() % 2 == 0) {
        QString device, plc1, plc2;
        for (qsizetype i = 2; i + 1 < arguments.size(); i += 2) {
            const QString& option = arguments[i];
            if (option == QLatin1String("--device"))
                device = arguments[i + 1];
            else if (option == QLatin1String("--plc"))
                plc1 = arguments[i + 1];
            else if (option == QLatin1String("--plc2"))
                plc2 = arguments[i + 1];
            else
                return Usage();
        }
        // A second PLC without a first is a usage error.
        if (!plc2.isEmpty() && plc1.isEmpty())
            return Usage();
        return New(app, arguments[1], device, plc1, plc2);
    }
    if (verb == QLatin1String("set-plc") && (arguments.size() == 3 || arguments.size() == 4)) {
        // A fourth word is allowed only if it is "--second", which picks PLC 2 instead of PLC 1.
        const bool second = arguments.size() == 4;
        if (second && arguments[3] != QLatin1String("--second"))
            return Usage();
        return SetPlc(app, arguments[1], arguments[2], second);
    }
    if (verb == QLatin1String("info") && arguments.size() == 2)
        return WithProject(app, arguments[1], Info);
    if (verb == QLatin1String("dump") && arguments.size() == 2)
        return WithProject(app, arguments[1], Dump);
    // Every word after "print" is passed on, after the temp folder has been prepared.
    if (verb == QLatin1String("print"))
        return RunProjectPrintCommand(app, arguments.mid(1));
    return Usage();
}
