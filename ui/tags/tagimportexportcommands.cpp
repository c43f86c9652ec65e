/*
 * Connects the Setup menu's tag export and import commands to the application's tag database.
 * Exports write the live database directly. Each import gets its input through four replaceable
 * callbacks, which the constructor sets to Qt dialogs. It then runs the core importer on a copy of
 * the database. Only when at least one tag went in does TakeImported swap the copy in, keep the
 * old tags for undo and refresh the views. InstallTagImportExport gives one shared command object
 * to every registered hook, so the object lives as long as any hook holds it.
 */
#include "ui/tags/tagimportexportcommands.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <utility>

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "tags/controllogixtagimport.h"
#include "tags/tagaddressvalidator.h"
#include "tags/taglistexport.h"
#include "ui/common/waitcursor.h"
#include "ui/main/editorshell.h"
#include "ui/main/mainframe.h"
#include "ui/main/undo/projectpartscommand.h"
#include "ui/tags/importcontrollogixtagsdialog.h"
#include "ui/tags/tagimportreportdlg.h"
#include "ui/tags/tagprogresswindow.h"
#include "ui/tags/tagsimportfromexceldlg.h"

namespace {

// Reads the branding's product name as Latin-1; it is the first word of the export file filter.
QString ProductName(const CCorvelMarqueeApp& app)
{
    return QString::fromLatin1(app.Branding().productName);
}

}  // namespace

CTagImportExportCommands::CTagImportExportCommands(CCorvelMarqueeApp& app, QWidget* parent, CProjectUndo* undo)
    : m_app(app), m_parent(parent), m_undo(undo)
{
    // The default answers open modal dialogs parented to m_parent and return an empty string or
    // nullopt on cancel, and every caller stops on that. Assigning other callables to these
    // members changes what each later command asks.
    askOpenFileName = [this](const QString& title, const QString& filter) {
        // The open dialog starts in the project folder.
        return QFileDialog::getOpenFileName(m_parent, title, m_app.ProjectFolder(), filter);
    };
    askMapping = [this](const QString& path, const TagTable& table) -> std::optional<TagImportMapping> {
        CTagsImportFromExcelDlg dialog(path, table, m_parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Mapping();
    };
    // The dialog is offered only the ControlLogix PLC IDs the caller found, and the answer pairs
    // the chosen file with the chosen PLC ID.
    askControlLogixFile = [this](const std::vector<std::int32_t>& plcIds) -> std::optional<std::pair<QString, int>> {
        CImportControlLogixTagsDialog dialog(plcIds, m_parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return std::pair{dialog.FileName(), dialog.PlcId()};
    };
    showReport = [this](const QString& summary, const QString& report) {
        CTagImportReportDlg dialog(summary, report, m_parent);
        dialog.exec();
    };
}

void CTagImportExportCommands::ExportTags(Format format)
{
    const bool workbook = format == Format::Workbook;
    // An empty database is refused before the save dialog opens, so no file is written for it.
    if (m_app.Tags().IsEmpty()) {
        ShowMessage(IDS_LIST_EMPTY_UNABLE_TO_EXPORT, MessageBoxType::IconInformation, MessageText(IDS_WORD_TAG));
        return;
    }
    // The filter puts the product name and the word for tag before the file kind and its pattern.
    const QString filter = workbook ? QStringLiteral("%1 %2 Excel Files (*.xlsx)").arg(ProductName(m_app), MessageText(IDS_WORD_TAG))
                                    : QStringLiteral("%1 %2 CSV Files (*.csv)").arg(ProductName(m_app), MessageText(IDS_WORD_TAG));
    // The default suffix, xlsx or csv, follows the chosen format.
    const QString path = m_app.UserInteraction().AskSaveFileName(QObject::tr("Export Tags"), filter,
                                                                 workbook ? QStringLiteral("xlsx") : QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    // The progress window lives until the function returns, so it is still up while the success
    // message shows.
    CTagProgressWindow progress(QObject::tr("Exporting"), m_parent);
    // Only a true result reports the tag count and path; on false nothing more is shown here.
    if (ExportTagList(m_app.Tags(), path, &progress.Bar()))
        ShowMessage(IDS_TAG_EXPORT_DONE, MessageBoxType::IconInformation, m_app.Tags().Size(),
                    MessageText(IDS_WORD_TAG_LOWER), path);
}

// std::exchange puts the imported database in place and returns the previous one, which becomes
// the undo step's before-state. The modified flag is set even when no step is pushed, that is with
// no undo stack or no open project. The views refresh last so that they read the new tags.
void CTagImportExportCommands::TakeImported(CTagDatabase tags)
{
    CProjectPartsCommand::Parts before;
    before.tags = std::exchange(m_app.Tags(), std::move(tags));
    m_app.TagsModified = true;
    if (m_undo && m_app.IsProjectOpen())
        m_undo->Push(std::make_unique<CProjectPartsCommand>(QStringLiteral("Import Tags"), m_app, m_parent, std::move(before)),
                     true);
    m_app.RefreshViews(true);
}

void CTagImportExportCommands::ImportTags(Format format)
{
    // A workbook import accepts .xlsx and .ods, while an export writes only .xlsx.
    const QString filter = format == Format::Workbook ? QObject::tr("Spreadsheets (*.xlsx *.ods)")
                                                      : QObject::tr("Comma Delimited Files (*.csv)");
    const QString path = askOpenFileName(QObject::tr("Import Tags"), filter);
    if (path.isEmpty())
        return;
    // The wait cursor is scoped to the read alone, so it is gone before the mapping dialog opens.
    std::optional<TagTable> table;
    {
        const CWaitCursor wait;
        table = ReadTagTable(path);
    }
    // An unread file ends the command here with no message from this function.
    if (!table)
        return;
    const std::optional<TagImportMapping> mapping = askMapping(path, *table);
    if (!mapping)
        return;
    // The importer writes into a copy, so an import that takes nothing leaves the live database
    // untouched.
    CTagDatabase copy = m_app.Tags();
    CDriverAddressValidator validator(m_app.PlcDrivers());
    TagImportResult result;
    {
        const CWaitCursor wait;
        result = CTagListImport(copy, validator).Import(*table, *mapping);
    }
    const QString fileName = QFileInfo(path).fileName();
    QString summary;
    // With nothing imported the copy is dropped, and the same message text becomes the report's
    // summary.
    if (result.imported == 0) {
        summary = MessageText(IDS_TAG_IMPORT_NOTHING_IMPORTED, fileName);
        ShowMessage(IDS_TAG_IMPORT_NOTHING_IMPORTED, MessageBoxType::IconError, fileName);
    } else {
        TakeImported(std::move(copy));
        // The success message differs when only the addresses of existing tags were taken.
        const int id = mapping->onlyAddresses ? IDS_TAG_IMPORT_ADDRESSES_TAKEN : IDS_IMPORT_SUCCESS_FROM_FILE;
        summary = MessageText(id, result.imported, MessageText(IDS_WORD_TAG_LOWER), fileName);
        ShowMessage(id, MessageBoxType::IconInformation, result.imported, MessageText(IDS_WORD_TAG_LOWER), fileName);
    }
    // The report dialog comes after the message box, and only when the importer left report text.
    if (!result.report.isEmpty())
        showReport(summary, result.report);
}

void CTagImportExportCommands::ImportControlLogixTags()
{
    const std::vector<std::int32_t> ids = m_app.PlcDrivers().GetControlLogixPLCIDs(1);
    // With no ControlLogix PLC IDs the command stops with an error before any dialog.
    if (ids.empty()) {
        ShowMessage(IDS_CLX_NO_PLC_MAPPED, MessageBoxType::IconError);
        return;
    }
    const std::optional<std::pair<QString, int>> chosen = askControlLogixFile(ids);
    if (!chosen)
        return;
    CTagDatabase copy = m_app.Tags();
    CDriverAddressValidator validator(m_app.PlcDrivers());
    ControlLogixImportResult result;
    {
        // Leaving this block closes the progress window before the report is shown.
        CTagProgressWindow progress(QObject::tr("Import ControlLogix Tags"), m_parent);
        result = CControlLogixTagImport(copy, validator, &progress.Bar()).ImportFile(chosen->first, chosen->second);
    }
    // Unlike ImportTags, no message box follows: the outcome appears only as the report's summary,
    // and nothing is shown when the report is empty.
    if (result.imported > 0)
        TakeImported(std::move(copy));
    if (!result.report.isEmpty())
        showReport(result.imported > 0 ? MessageText(IDS_IMPORT_SUCCESS_FROM_FILE, result.imported,
                                                     MessageText(IDS_WORD_TAG_LOWER), QFileInfo(chosen->first).fileName())
                                       : MessageText(IDS_CLX_NO_TAGS_IMPORTED),
                   result.report);
}

void InstallTagImportExport(CEditorShell& shell, CCorvelMarqueeApp& app)
{
    // make_shared lets each of the five hook lambdas hold the same object, which is destroyed when
    // the last hook goes. It uses the shell's undo stack, so imports become undo steps.
    auto commands = std::make_shared<CTagImportExportCommands>(app, shell.MainFrame(), &shell.Undo());
    using Format = CTagImportExportCommands::Format;
    EditorHooks& hooks = shell.Hooks();
    hooks.commands[MainCommand::ExportTagsCsv] = [commands] { commands->ExportTags(Format::Csv); };
    hooks.commands[MainCommand::ExportTagsExcel] = [commands] { commands->ExportTags(Format::Workbook); };
    hooks.commands[MainCommand::ImportTagsCsv] = [commands] { commands->ImportTags(Format::Csv); };
    hooks.commands[MainCommand::ImportTagsExcel] = [commands] { commands->ImportTags(Format::Workbook); };
    hooks.commands[MainCommand::ImportControlLogixTags] = [commands] { commands->ImportControlLogixTags(); };
    // "P-Series CSV..." stays unregistered, and so disabled, while no driver of that family exists.
}
