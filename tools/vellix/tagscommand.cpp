/*
 * Backs the "vellix tags" command line: RunTagsCommand checks the verb and argument count, then
 * hands off to a dump, export or one of three imports. Except for dump, each path opens the
 * project file through the application, runs one tag library call, prints its report, and clears
 * the modified flags before closing. Imports close through Finish, which saves only when at least
 * one tag came in. Exit status is 0 on success, 1 on failure or when nothing was imported, and 2
 * for bad arguments.
 */
#include "tagscommand.h"

#include <QFileInfo>
#include <cstdio>

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "consoleprogress.h"
#include "tags/controllogixtagimport.h"
#include "tags/plcdrivercatalog.h"
#include "tags/tagaddressvalidator.h"
#include "tags/tagdump.h"
#include "tags/taglistexport.h"
#include "tags/taglistimport.h"
#include "tags/thinkndomapimport.h"

namespace {

// The driver identifier PLC 1 must carry before import-controllogix goes on.
constexpr PlcIdentifier kControlLogix{0x01, 0x20};

int Usage()
{
    // Usage errors exit with 2, unlike the 1 of a failed run, so callers can tell the two apart.
    std::fprintf(stderr,
                 "usage: vellix tags dump FILE.mtd\n"
                 "       vellix tags export FILE.vlx OUT.csv|OUT.xlsx\n"
                 "       vellix tags import FILE.vlx IN.csv|IN.xlsx|IN.ods [--only-addresses]\n"
                 "       vellix tags import-controllogix FILE.vlx IN.csv [--plc-id N]\n"
                 "       vellix tags import-map FILE.vlx IN.map\n");
    return 2;
}

void PrintReport(const QString& report)
{
    if (report.isEmpty())
        return;
    // The report's entries end in CR CR LF as the editor's text window wants them.
    QString text = report;
    // CR CR LF must be replaced before CR LF; in the other order "\r\r\n" would keep a stray CR.
    // For example "A\r\r\nB\r\n" becomes "A\nB\n".
    text.replace(QStringLiteral("\r\r\n"), QStringLiteral("\n")).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fputs(text.toUtf8().constData(), stdout);
    // A report whose last entry lacks a line end still leaves the console on a fresh line.
    if (!text.endsWith(u'\n'))
        std::fputc('\n', stdout);
}

// Reads the tag file directly without opening any project; a file DumpTagFile cannot read gives
// exit status 1 and no output.
int DumpTagFileToStdout(const QString& path)
{
    const std::optional<QStringList> lines = DumpTagFile(path);
    if (!lines)
        return 1;
    for (const QString& line : *lines)
        std::printf("%s\n", line.toUtf8().constData());
    return 0;
}

bool OpenProject(CCorvelMarqueeApp& app, const QString& singlePath)
{
    // A missing file is reported here, so the application is never asked to open it.
    if (!QFileInfo::exists(singlePath)) {
        std::fprintf(stderr, "vellix: %s not found\n", qPrintable(singlePath));
        return false;
    }
    return app.OpenProjectFile(QFileInfo(singlePath).absoluteFilePath());
}

// Closes the project, saving it first when imported is not 0; the exit status.
int Finish(CCorvelMarqueeApp& app, int imported)
{
    bool saved = true;
    // Example: 5 imported tags with a successful save give 0; 0 imported tags skip the save and
    // give 1, as does a failed save.
    if (imported > 0) {
        app.TagsModified = true;
        saved = app.SaveProject();
    }
    // All three flags are cleared before CloseProject, so the close sees an unmodified project.
    app.MessagesModified = app.TagsModified = app.AttributesModified = false;
    app.CloseProject();
    return imported > 0 && saved ? 0 : 1;
}

int Export(CCorvelMarqueeApp& app, const QString& singlePath, const QString& out)
{
    if (!OpenProject(app, singlePath))
        return 1;
    CConsoleProgress progress;
    const bool written = ExportTagList(app.Tags(), out, &progress);
    // The progress line is cleared before the summary so the two do not share one console line.
    progress.ClearLine();
    if (written)
        std::printf("Exported %d tag(s) to %s\n", app.Tags().Size(), qPrintable(out));
    app.MessagesModified = app.TagsModified = app.AttributesModified = false;
    app.CloseProject();
    return written ? 0 : 1;
}

int Import(CCorvelMarqueeApp& app, const QString& singlePath, const QString& in, bool onlyAddresses)
{
    if (!OpenProject(app, singlePath))
        return 1;
    // Without --only-addresses the mapping stays empty and ImportFile is given none. With it, the
    // mapping is built from the file's own header with onlyAddresses set.
    std::optional<TagImportMapping> mapping;
    if (onlyAddresses) {
        const std::optional<TagTable> table = ReadTagTable(in);
        // An unreadable file closes the project unsaved with exit status 1.
        if (!table)
            return Finish(app, 0);
        mapping = TagImportMapping::FromHeader(table->Header());
        mapping->onlyAddresses = true;
    }
    CDriverAddressValidator validator(app.PlcDrivers());
    const std::optional<TagImportResult> result = CTagListImport(app.Tags(), validator).ImportFile(in, mapping);
    // When ImportFile returns nothing, no report is printed and the run counts as zero imported.
    if (result)
        PrintReport(result->report);
    return Finish(app, result ? result->imported : 0);
}

int ImportControlLogix(CCorvelMarqueeApp& app, const QString& singlePath, const QString& in, std::optional<int> plcId)
{
    if (!OpenProject(app, singlePath))
        return 1;
    CPlcDriverManager& drivers = app.PlcDrivers();
    // PLC 1 must both carry the ControlLogix identifier and have its driver loaded; otherwise the
    // project is closed unsaved with status 1.
    if (drivers.Identifier(1) != kControlLogix || !drivers.IsDriverLoaded(1)) {
        std::fprintf(stderr, "vellix: PLC 1 of %s is not a ControlLogix\n", qPrintable(singlePath));
        return Finish(app, 0);
    }
    // Without --plc-id, the first ID the driver reports for PLC 1 is used; when it reports none,
    // an error message is shown and nothing is imported.
    if (!plcId) {
        const std::vector<std::int32_t> ids = drivers.GetControlLogixPLCIDs(1);
        if (ids.empty()) {
            ShowMessage(IDS_CLX_NO_PLC_MAPPED, MessageBoxType::IconError);
            return Finish(app, 0);
        }
        plcId = ids.front();
    }
    CDriverAddressValidator validator(drivers);
    CConsoleProgress progress;
    const ControlLogixImportResult result = CControlLogixTagImport(app.Tags(), validator, &progress).ImportFile(in, *plcId);
    progress.ClearLine();
    PrintReport(result.report);
    return Finish(app, result.imported);
}

int ImportMap(CCorvelMarqueeApp& app, const QString& singlePath, const QString& in)
{
    if (!OpenProject(app, singlePath))
        return 1;
    CDriverAddressValidator validator(app.PlcDrivers());
    CConsoleProgress progress;
    const ThinkNDoImportResult result = CThinkNDoMapImport(app.Tags(), validator, ThinkNDoMapPlc(app.PlcDrivers()), &progress).ImportFile(in);
    progress.ClearLine();
    PrintReport(result.report);
    // The counts are printed only when the map file was read; the exit status follows only the
    // number of tags added.
    if (result.read)
        std::printf("%d tag(s) added, %d made internal, %d line(s) skipped\n", result.added, result.madeInternal,
                    result.skipped);
    return Finish(app, result.added);
}

}  // namespace

int RunTagsCommand(CCorvelMarqueeApp& app, const QStringList& arguments)
{
    // value(0) gives an empty string for an empty list, so no arguments fall through to Usage.
    const QString verb = arguments.value(0);
    if (verb == QLatin1String("dump") && arguments.size() == 2)
        return DumpTagFileToStdout(arguments[1]);
    if (verb == QLatin1String("export") && arguments.size() == 3)
        return Export(app, arguments[1], arguments[2]);
    if (verb == QLatin1String("import") && (arguments.size() == 3 || arguments.size() == 4)) {
        const bool onlyAddresses = arguments.size() == 4;
        // The fourth argument is accepted only as exactly "--only-addresses".
        if (onlyAddresses && arguments[3] != QLatin1String("--only-addresses"))
            return Usage();
        return Import(app, arguments[1], arguments[2], onlyAddresses);
    }
    if (verb == QLatin1String("import-controllogix") && (arguments.size() == 3 || arguments.size() == 5)) {
        std::optional<int> plcId;
        if (arguments.size() == 5) {
            bool ok = false;
            // The number is converted before the flag name is checked, but both must pass.
            // Examples: "--plc-id 3" is accepted, while "--plc-id 0", "--plc-id 300" and "--plc-id
            // x" give usage status 2.
            plcId = arguments[4].toInt(&ok);
            if (arguments[3] != QLatin1String("--plc-id") || !ok || *plcId < 1 || *plcId > 255)
                return Usage();
        }
        return ImportControlLogix(app, arguments[1], arguments[2], plcId);
    }
    if (verb == QLatin1String("import-map") && arguments.size() == 3)
        return ImportMap(app, arguments[1], arguments[2]);
    return Usage();
}
