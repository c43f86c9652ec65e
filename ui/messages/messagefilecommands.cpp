/*
 * Runs message export, import and paste for both message kinds, and binds the eight export and
 * import commands to them. Export writes the project's list of the kind to a CSV or Excel file.
 * Import reads a file into the clipboard list of the kind and then opens the paste dialog. Paste
 * first reads any foreign rows from the system clipboard into that list and then opens the same
 * dialog. RunPasteDialog, reached by both, turns the dialog's outcome into the modified flag, an
 * undo entry and a view refresh.
 */
#include "ui/messages/messagefilecommands.h"

#include <QFileDialog>
#include <QFileInfo>

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "messages/bzmsglist.h"
#include "messages/kldproexcelutil.h"
#include "platform/spreadsheetreader.h"
#include "ui/main/editorshell.h"
#include "ui/main/mainframe.h"
#include "ui/main/undo/messagechangecommand.h"
#include "ui/main/undo/projectundo.h"
#include "ui/messages/dlgmsgpaste.h"
#include "ui/messages/messageclipboard.h"
#include "ui/messages/msgfileprogressdlg.h"
#include "ui/messages/onlinemessagesender.h"

namespace {

constexpr const char* kOpeningFileDialog = "Opening file selection dialog....";
constexpr const char* kFileSelected = "File Selected";

// Each run builds a fresh util from the current tags, group names and addressing mode.
CKLDProExcelUtil MakeUtil(CCorvelMarqueeApp& app, bool powerUp, CTextProgressCtrl* progress)
{
    return CKLDProExcelUtil(app.Tags(), app.Groups().Names(), app.IsNetworkAddressing(), powerUp, progress);
}

// The Excel filter names only the kind, and the CSV filter puts the product name in front.
QString FileFilter(CCorvelMarqueeApp& app, bool powerUp, bool spreadsheet)
{
    const QString kind = CKLDProExcelUtil::KindWord(powerUp);
    if (spreadsheet)
        return QStringLiteral("%1 (s) Excel Workbooks (*.xlsx)").arg(kind);
    return QStringLiteral("%1  %2 (s) CSV Files (*.csv)").arg(QString::fromLatin1(app.Branding().productName), kind);
}

}  // namespace

bool RunMessageExport(CCorvelMarqueeApp& app, QWidget* parent, bool powerUp, bool spreadsheet)
{
    const QString kind = CKLDProExcelUtil::KindWord(powerUp);
    QString path = app.UserInteraction().AskSaveFileName(QStringLiteral("Export %1s").arg(kind),
                                                         FileFilter(app, powerUp, spreadsheet),
                                                         spreadsheet ? QStringLiteral("xlsx") : QStringLiteral("csv"));
    // An empty path ends the export without writing anything.
    if (path.isEmpty())
        return false;
    const QString caption = spreadsheet ? QStringLiteral("Exporting %1(s) to Excel File").arg(kind)
                                        : QStringLiteral("Exporting %1(s) to CSV File").arg(kind);
    // The progress dialog lives only for this call and is handed to the util, which reports
    // through it while it writes.
    CMsgFileProgressDlg progress(caption, parent);
    progress.show();
    CKLDProExcelUtil util = MakeUtil(app, powerUp, &progress);
    const CBZMsgList& list = powerUp ? app.PowerUpMessages() : app.Messages();
    const bool done = spreadsheet ? util.ExportSpreadsheet(list, path) : util.ExportCsv(list, path);
    progress.hide();
    return done;
}

bool RunMessageImport(CCorvelMarqueeApp& app, QWidget* parent, bool powerUp, bool spreadsheet, const QString& path,
                      CProjectUndo* undo)
{
    const QString kind = CKLDProExcelUtil::KindWord(powerUp);
    // The user confirms before anything is read into the kind's clipboard list, and Cancel ends
    // the import before any file is chosen.
    if (ShowMessage(IDS_ASK_IMPORT_REPLACES_CLIPBOARD, MessageBoxType::OkCancel | MessageBoxType::IconQuestion, kind) !=
        MessageBoxButton::Ok)
        return false;
    CMsgFileProgressDlg progress(QStringLiteral("Importing %1(s)").arg(kind), parent);
    progress.SetWindowText(QString::fromLatin1(kOpeningFileDialog));
    // A given path skips the file dialog, and the spreadsheet flag then only picks that dialog's
    // filter.
    QString chosen = path;
    if (chosen.isEmpty()) {
        const QString filter = spreadsheet ? QStringLiteral("Spreadsheets (*.xlsx *.ods)")
                                           : QStringLiteral("CSV Files (*.csv)");
        chosen = QFileDialog::getOpenFileName(parent, QStringLiteral("Import %1s").arg(kind), QString(),
                                              filter + QStringLiteral(";;All Files (*)"));
        if (chosen.isEmpty())
            return false;
    }
    progress.SetWindowText(QString::fromLatin1(kFileSelected));
    progress.show();
    CBZMsgList& clipboard = powerUp ? app.PowerUpClipboard() : app.MessageClipboard();
    CKLDProExcelUtil util = MakeUtil(app, powerUp, &progress);
    // The report's spreadsheet flag follows the chosen file's name rather than the command's flag.
    const bool readAsSpreadsheet = IsSpreadsheetFileName(chosen);
    const std::optional<MessageImportReport> report = util.Import(chosen, clipboard);
    progress.hide();
    // No report means the read failed, so no report is shown and no paste follows.
    if (!report)
        return false;
    util.ShowImportReport(*report, chosen, readAsSpreadsheet);
    // A file that yields no messages ends after its report, with no paste dialog.
    if (clipboard.Count() == 0)
        return false;
    return RunPasteDialog(app, parent, powerUp, undo);
}

bool RunMessagePaste(CCorvelMarqueeApp& app, QWidget* parent, bool powerUp, CProjectUndo* undo)
{
    CBZMsgList& clipboard = powerUp ? app.PowerUpClipboard() : app.MessageClipboard();
    // Foreign rows are imported into the kind's clipboard list first; with this editor's own copy
    // nothing is read, because that copy is already in the list.
    if (const std::optional<std::vector<QStringList>> rows = ForeignMessageRows()) {
        const CKLDProExcelUtil util = MakeUtil(app, powerUp, nullptr);
        const MessageImportReport report = util.ImportRows(*rows, clipboard);
        // The report appears only when it holds problems or lines to show; a clean import with
        // nothing to say goes straight to the dialog.
        if (!report.Clean() || !report.lines.isEmpty())
            util.ShowImportReport(report, QStringLiteral("Clipboard"), false);
    }
    return RunPasteDialog(app, parent, powerUp, undo);
}

bool RunPasteDialog(CCorvelMarqueeApp& app, QWidget* parent, bool powerUp, CProjectUndo* undo)
{
    CBZMsgList& clipboard = powerUp ? app.PowerUpClipboard() : app.MessageClipboard();
    // An empty clipboard list opens no dialog.
    if (clipboard.Count() == 0)
        return false;
    CBZMsgList& target = powerUp ? app.PowerUpMessages() : app.Messages();
    CDlgMsgPaste dialog(clipboard, target, powerUp, parent);
    // In online editing the dialog's paste also sends through a sender made with the dialog as its
    // parent.
    if (app.GetEditMode() == EditMode::Online)
        dialog.Paste().SetOnlineSender(MakeOnlineMessageSender(app, &dialog));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const PasteOutcome& outcome = dialog.Outcome();
    // The modified flag is set and an undo entry is pushed only when something was added or
    // replaced.
    if (outcome.added + outcome.replaced > 0)
        app.MessagesModified = true;
    // The label counts added plus replaced, so 2 added and 1 replaced give "Paste 3 Messages". The
    // refresh callback captures app by reference, so app must outlive the undo stack.
    if (undo && outcome.added + outcome.replaced > 0)
        undo->Push(std::make_unique<CMessageChangeCommand>(
            outcome.added + outcome.replaced == 1 ? QStringLiteral("Paste 1 Message")
                                                  : QStringLiteral("Paste %1 Messages").arg(outcome.added + outcome.replaced),
            app, parent, powerUp, dialog.TouchedNumbers(), dialog.TakeBefore(), [&app] { app.RefreshViews(true); }),
            true);
    // Views and the title refresh after any accepted dialog, even one that changed nothing.
    app.RefreshViews(true);
    app.UpdateTitle();
    return outcome.added + outcome.replaced > 0;
}

void InstallMessageFileCommands(CEditorShell& shell, CCorvelMarqueeApp& app)
{
    EditorHooks& hooks = shell.Hooks();
    struct Command {
        MainCommand id;
        bool powerUp;
        bool spreadsheet;
        bool import;
    };
    // Each row is one combination of kind, file type and direction, and the eight rows cover all
    // of them.
    const Command commands[] = {
        {MainCommand::ExportMessagesCsv, false, false, false},
        {MainCommand::ExportMessagesExcel, false, true, false},
        {MainCommand::ImportMessagesCsv, false, false, true},
        {MainCommand::ImportMessagesExcel, false, true, true},
        {MainCommand::ExportPowerUpMessagesCsv, true, false, false},
        {MainCommand::ExportPowerUpMessagesExcel, true, true, false},
        {MainCommand::ImportPowerUpMessagesCsv, true, false, true},
        {MainCommand::ImportPowerUpMessagesExcel, true, true, true},
    };
    for (const Command& command : commands) {
        // command is copied into the hook, while shell and app are captured by reference and must
        // outlive the hooks. Import passes an empty path, so the file dialog asks for the file.
        hooks.commands[command.id] = [&shell, &app, command] {
            if (command.import)
                RunMessageImport(app, shell.MainFrame(), command.powerUp, command.spreadsheet, {}, &shell.Undo());
            else
                RunMessageExport(app, shell.MainFrame(), command.powerUp, command.spreadsheet);
        };
    }
}
