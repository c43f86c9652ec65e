/*
 * Binds the main window's three tag commands to their dialogs and runs the default data type
 * dialog. The command lambdas capture the shell and the app by reference, so both must outlive the
 * hooks. A change of defaults saves the old pair before writing the new one, so undo can restore
 * it.
 */
#include "ui/tags/tagdialogcommands.h"

#include "app/corvelmarqueeapp.h"
#include "ui/main/editorshell.h"
#include "ui/main/mainframe.h"
#include "ui/main/undo/projectpartscommand.h"
#include "ui/tags/tagcrossreferencedlg.h"
#include "ui/tags/tagdatabasedialog.h"
#include "ui/tags/tagdefaultdatatypedlg.h"

void RunDefaultTagDatatype(CCorvelMarqueeApp& app, QWidget* parent, CProjectUndo* undo)
{
    CTagDefaultDatatypeDlg dialog(parent);
    CProjectOptions& options = app.Options();
    dialog.SetDefaults(options.DefaultTagDataType(), options.SecondDefaultTagDataType());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // An OK with both values unchanged leaves the options, the modified flag and undo untouched.
    if (dialog.First() == options.DefaultTagDataType() && dialog.Second() == options.SecondDefaultTagDataType())
        return;
    // The old pair is taken before the setters run, so the undo command holds the values to go
    // back to.
    CProjectPartsCommand::Parts before;
    before.defaultTypes = CProjectPartsCommand::DefaultTypes::Of(options);
    options.SetDefaultTagDataType(dialog.First());
    options.SetSecondDefaultTagDataType(dialog.Second());
    // The defaults are saved with the project's options.
    app.AttributesModified = true;
    // Without undo or an open project the change still stands, only without an undo step.
    if (undo && app.IsProjectOpen())
        undo->Push(std::make_unique<CProjectPartsCommand>(QStringLiteral("Default Data Types"), app, parent, std::move(before)),
                   true);
}

void InstallTagDialogs(CEditorShell& shell, CCorvelMarqueeApp& app)
{
    EditorHooks& hooks = shell.Hooks();
    hooks.commands[MainCommand::TagDatabase] = [&shell, &app] { RunTagDatabaseDialog(app, shell.MainFrame(), &shell.Undo()); };
    hooks.commands[MainCommand::TagCrossReference] = [&shell, &app] {
        // The cross reference is built on the app's own tags and both message lists, not on an
        // editor copy.
        CTagCrossReferenceDlg dialog(app.Tags(), app.Messages(), app.PowerUpMessages(), &app.Attributes(),
                                     shell.MainFrame());
        dialog.exec();
    };
    hooks.commands[MainCommand::DefaultTagDatatype] = [&shell, &app] {
        RunDefaultTagDatatype(app, shell.MainFrame(), &shell.Undo());
    };
}
