/*
 * Moves messages between a project file and a CSV or spreadsheet file. Both commands parse their
 * arguments with Parse, open the project, and build a CKLDProExcelUtil from the project's tags,
 * group names and addressing mode. Export writes the chosen message list out. Import reads rows
 * into the application's clipboard for that list, then pastes them into the list with
 * CMessagePaste before saving. The project is always closed with its modified flags cleared, so
 * only an import that added or replaced messages saves anything.
 */
#include "messagefilecommand.h"

#include <QFileInfo>
#include <cstdio>
#include <optional>

#include "app/corvelmarqueeapp.h"
#include "messages/bzmsglist.h"
#include "messages/kldproexcelutil.h"
#include "messages/messagepaste.h"
#include "platform/spreadsheetreader.h"

namespace {

int ExportUsage()
{
    std::fprintf(stderr, "usage: vellix messages export FILE.vlx OUT.csv|OUT.xlsx [--power-up]\n");
    return 2;
}

int ImportUsage()
{
    std::fprintf(stderr, "usage: vellix messages import FILE.vlx IN.csv|IN.xlsx|IN.ods [--power-up] [--start N]\n"
                         "       [--overwrite ask|always|never]\n");
    return 2;
}

struct FileRequest {
    QString project;
    QString file;
    bool powerUp = false;
    QString start;
    PasteOverwriteMode mode = PasteOverwriteMode::Confirm;
};

// The first bare argument is the project and the second is the data file. A third bare argument,
// an unknown option or an unknown --overwrite value gives no request. So does --start or
// --overwrite outside import or without a value; "p.vlx in.csv --start" fails because the
// valueless --start falls through as an unknown option.
std::optional<FileRequest> Parse(const QStringList& arguments, bool import)
{
    FileRequest request;
    for (int index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        if (argument == QLatin1String("--power-up")) {
            request.powerUp = true;
        } else if (import && argument == QLatin1String("--start") && index + 1 < arguments.size()) {
            request.start = arguments[++index];
        } else if (import && argument == QLatin1String("--overwrite") && index + 1 < arguments.size()) {
            const QString mode = arguments[++index];
            if (mode == QLatin1String("ask"))
                request.mode = PasteOverwriteMode::Confirm;
            else if (mode == QLatin1String("always"))
                request.mode = PasteOverwriteMode::Always;
            else if (mode == QLatin1String("never"))
                request.mode = PasteOverwriteMode::Never;
            else
                return std::nullopt;
        } else if (argument.startsWith(QLatin1String("--"))) {
            return std::nullopt;
        } else if (request.project.isEmpty()) {
            request.project = argument;
        } else if (request.file.isEmpty()) {
            request.file = argument;
        } else {
            return std::nullopt;
        }
    }
    if (request.project.isEmpty() || request.file.isEmpty())
        return std::nullopt;
    return request;
}

bool OpenProject(CCorvelMarqueeApp& app, const QString& project)
{
    if (!QFileInfo::exists(project)) {
        std::fprintf(stderr, "vellix: %s not found\n", qPrintable(project));
        return false;
    }
    // The temporary folder is prepared before the project is opened.
    app.PrepareTempFolder();
    return app.OpenProjectFile(QFileInfo(project).absoluteFilePath());
}

CKLDProExcelUtil MakeUtil(CCorvelMarqueeApp& app, bool powerUp)
{
    return CKLDProExcelUtil(app.Tags(), app.Groups().Names(), app.IsNetworkAddressing(), powerUp);
}

void CloseUnchanged(CCorvelMarqueeApp& app)
{
    app.MessagesModified = app.TagsModified = app.AttributesModified = false;
    app.CloseProject();
}

}  // namespace

int RunMessagesExportCommand(CCorvelMarqueeApp& app, const QStringList& arguments)
{
    const std::optional<FileRequest> request = Parse(arguments, false);
    if (!request)
        return ExportUsage();
    if (!OpenProject(app, request->project))
        return 1;
    CKLDProExcelUtil util = MakeUtil(app, request->powerUp);
    const bool done = util.Export(request->powerUp ? app.PowerUpMessages() : app.Messages(), request->file);
    CloseUnchanged(app);
    return done ? 0 : 1;
}

int RunMessagesImportCommand(CCorvelMarqueeApp& app, const QStringList& arguments)
{
    const std::optional<FileRequest> request = Parse(arguments, true);
    if (!request)
        return ImportUsage();
    if (!OpenProject(app, request->project))
        return 1;
    const bool powerUp = request->powerUp;
    CBZMsgList& clipboard = powerUp ? app.PowerUpClipboard() : app.MessageClipboard();
    CKLDProExcelUtil util = MakeUtil(app, powerUp);
    // Imported rows land in the clipboard, not in the project; no report means the file could not
    // be read.
    const std::optional<MessageImportReport> report = util.Import(request->file, clipboard);
    if (!report) {
        CloseUnchanged(app);
        return 1;
    }
    util.ShowImportReport(*report, request->file, IsSpreadsheetFileName(request->file));

    PasteOutcome outcome;
    bool pasted = false;
    // An import that produced no messages skips the paste and ends as unchanged below.
    if (clipboard.Count() > 0) {
        CMessagePaste paste(clipboard, powerUp);
        // Without a start number every message keeps its own.
        paste.SetStartText(request->start.isEmpty() ? QString::number(clipboard.At(0).number) : request->start);
        paste.SetOverwriteMode(request->mode);
        pasted = paste.Apply(powerUp ? app.PowerUpMessages() : app.Messages(), &outcome);
    }
    std::printf("imported %d of %d rows; added %d, replaced %d, kept %d\n", report->imported, report->rows,
                outcome.added, outcome.replaced, outcome.kept);
    // If every message was kept, the project is untouched, and that also ends with 1.
    const bool changed = pasted && outcome.added + outcome.replaced > 0;
    if (!changed) {
        CloseUnchanged(app);
        return 1;
    }
    // Set just before saving and cleared again by CloseUnchanged right after.
    app.MessagesModified = true;
    const bool saved = app.SaveProject();
    CloseUnchanged(app);
    return saved ? 0 : 1;
}
