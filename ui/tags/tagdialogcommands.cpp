#include "ui/tags/tagdialogcommands.h"

#include "app/corvelmarqueeapp.h"
#include "ui/main/editorshell.h"
#include "ui/main/mainframe.h"
#include "ui/tags/tagcrossreferencedlg.h"
#include "ui/tags/tagdatabasedialog.h"
#include "ui/tags/tagdefaultdatatypedlg.h"

void RunDefaultTagDatatype(CCorvelMarqueeApp& app, QWidget* parent)
{
    CTagDefaultDatatypeDlg dialog(parent);
    CProjectOptions& options = app.Options();
    dialog.SetDefaults(options.DefaultTagDataType(), options.SecondDefaultTagDataType());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.First() == options.DefaultTagDataType() && dialog.Second() == options.SecondDefaultTagDataType())
        return;
    options.SetDefaultTagDataType(dialog.First());
    options.SetSecondDefaultTagDataType(dialog.Second());
    // The defaults are saved with the project's options.
    app.AttributesModified = true;
}

void InstallTagDialogs(CEditorShell& shell, CCorvelMarqueeApp& app)
{
    EditorHooks& hooks = shell.Hooks();
    hooks.commands[MainCommand::TagDatabase] = [&shell, &app] { RunTagDatabaseDialog(app, shell.MainFrame(), &shell.Undo()); };
    hooks.commands[MainCommand::TagCrossReference] = [&shell, &app] {
        CTagCrossReferenceDlg dialog(app.Tags(), app.Messages(), app.PowerUpMessages(), &app.Attributes(),
                                     shell.MainFrame());
        dialog.exec();
    };
    hooks.commands[MainCommand::DefaultTagDatatype] = [&shell, &app] {
        RunDefaultTagDatatype(app, shell.MainFrame());
    };
}
