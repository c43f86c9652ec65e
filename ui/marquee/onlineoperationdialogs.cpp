#include "ui/marquee/onlineoperationdialogs.h"

#include <QTimer>

#include "ui/main/editorshell.h"
#include "ui/main/mainframe.h"
#include "ui/marquee/diagnosticsdlg.h"
#include "ui/marquee/ethernetsetupdlg.h"
#include "ui/marquee/execprogressdlg.h"
#include "ui/marquee/execrevisiondlg.h"
#include "ui/marquee/monitortagsdlg.h"
#include "ui/marquee/setgroupunitdlg.h"
#include "ui/marquee/uploadplcdriverdlg.h"

// The shell's command hooks are filled with lambdas that open each online-operation window modally
// over the main frame. The lambdas capture shell and app by reference, so both must outlive the
// hooks. Each window is a local that is destroyed when its exec returns.
void InstallOnlineOperationDialogs(CEditorShell& shell, CCorvelMarqueeApp& app)
{
    auto& commands = shell.Hooks().commands;
    commands[MainCommand::MonitorTags] = [&shell, &app] {
        CMonitorTagsDlg dialog(app, shell.MainFrame());
        dialog.exec();
    };
    commands[MainCommand::Diagnostics] = [&shell, &app] {
        CDiagnosticsDlg dialog(app, shell.MainFrame());
        dialog.exec();
    };
    commands[MainCommand::SetGroupAndUnit] = [&shell, &app] {
        CSetGroupUnitDlg dialog(app, shell.MainFrame());
        dialog.exec();
    };
    commands[MainCommand::EthernetSetup] = [&shell, &app] {
        CEthernetSetupDlg dialog(app, shell.MainFrame());
        // The marquee's settings are read once the window shows.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.Read(); });
        dialog.exec();
    };
    commands[MainCommand::UpgradeFirmware] = [&shell, &app] {
        CExecRevisionDlg choose(app, shell.MainFrame());
        // The upgrade window opens only after the revision is accepted, and it takes the chosen
        // file and its info.
        if (choose.exec() != QDialog::Accepted)
            return;
        CExecProgressDlg upgrade(app, choose.File(), choose.Info(), shell.MainFrame());
        upgrade.exec();
    };
    commands[MainCommand::UpdatePlcDriver] = [&shell, &app] {
        CUploadPlcDriverDlg dialog(app, shell.MainFrame());
        dialog.exec();
    };
}
