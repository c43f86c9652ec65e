/*
 * Puts four handlers into the shell's command table. Each lambda holds the shell and the app by
 * reference, so both must outlive the table.
 */
#include "ui/project/projectdialogs.h"

#include "app/corvelmarqueeapp.h"
#include "ui/main/aboutdlg.h"
#include "ui/main/editorshell.h"
#include "ui/main/helptopics.h"
#include "ui/main/mainframe.h"
#include "ui/project/marqueecomgroupdlg.h"
#include "ui/project/projectattributessheet.h"

void InstallProjectDialogs(CEditorShell& shell, CCorvelMarqueeApp& app)
{
    auto& commands = shell.Hooks().commands;
    commands[MainCommand::ProjectAttributes] = [&shell, &app] {
        RunProjectAttributes(app, shell.MainFrame(), &shell.Undo());
        app.UpdateTitle();
    };
    commands[MainCommand::MarqueeDatabase] = [&shell, &app] {
        RunMarqueeDatabase(app, shell.MainFrame(), &shell.Undo());
        // The views are refreshed whatever the database dialog did, and told whether a project is
        // open.
        app.RefreshViews(app.IsProjectOpen());
    };
    commands[MainCommand::About] = [&shell, &app] { RunAboutBox(app, shell.MainFrame()); };
    commands[MainCommand::HelpTopics] = [&shell, &app] { app.ShowHelp(shell.MainFrame(), helptopic::kContents); };
}
