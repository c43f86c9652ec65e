#include "ui/main/editordialogs.h"

#include "ui/main/editorshell.h"
#include "ui/main/mainframe.h"
#include "ui/marquee/comconfiguration.h"

void InstallEditorDialogs(CEditorShell& shell, CCorvelMarqueeApp& app)
{
    EditorHooks& hooks = shell.Hooks();
    hooks.comConfiguration = [&shell, &app] { RunComConfiguration(app, shell.MainFrame()); };
}
