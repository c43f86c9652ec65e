/*
 * Fills the shell's hooks with the dialogs other editor areas build, partly by direct assignment
 * and partly through each area's Install call. The lambdas keep references to shell and app, so
 * both must outlive the hooks.
 */
#include "ui/main/editordialogs.h"

#include "ui/main/editorshell.h"
#include "ui/main/mainframe.h"
#include "ui/marquee/commselectiondlg.h"
#include "ui/marquee/comconfiguration.h"
#include "ui/marquee/onlineoperationdialogs.h"
#include "ui/marquee/marqueeoperations.h"
#include "ui/messages/messagefilecommands.h"
#include "ui/project/initialdlg.h"
#include "ui/project/projectdialogs.h"
#include "ui/project/projectprinting.h"
#include "ui/project/selectplc.h"
#include "ui/tags/tagdialogcommands.h"
#include "ui/tags/tagimportexportcommands.h"

void InstallEditorDialogs(CEditorShell& shell, CCorvelMarqueeApp& app)
{
    EditorHooks& hooks = shell.Hooks();
    InstallTagImportExport(shell, app);
    InstallPrintCommand(shell, app);
    hooks.comConfiguration = [&shell, &app] { RunComConfiguration(app, shell.MainFrame()); };
    hooks.selectPlc = [&shell, &app] { RunSelectPlc(app, shell.MainFrame(), &shell.Undo()); };
    InstallOnlineOperationDialogs(shell, app);
    InstallProjectDialogs(shell, app);
    InstallMarqueeOperations(shell, app);
    InstallMessageFileCommands(shell, app);
    hooks.openProject = [&shell, &app] {
        // The start dialog receives a factory that builds the connection selection dialog as a
        // child of the dialog passed in.
        return OpenProjectThroughStartDialog(app, shell.MainFrame(), [&app](QWidget* dialog) -> QWidget* {
            return new CCommSelectionDlg(app, dialog);
        });
    };
    InstallTagDialogs(shell, app);
}
