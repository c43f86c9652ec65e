/*
 * Runs the Marquee menu's single commands and registers them with the editor. Each command asks
 * its question, if it has one, and runs one COnlineOperations call in RunCommOperation's progress
 * window, building it on that window's interface. It then shows a message through Outcome or opens
 * a dialog with what was read. InstallMarqueeOperations puts these commands, along with the write
 * command, into the shell's hooks.
 */
#include "ui/marquee/marqueeoperations.h"

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/marqueeinfo.h"
#include "comm/onlineoperations.h"
#include "ui/main/editorshell.h"
#include "ui/main/mainframe.h"
#include "ui/marquee/commprogdlg.h"
#include "ui/marquee/marqueeinformationdlg.h"
#include "ui/marquee/timedatedlg.h"
#include "ui/marquee/uploadprogressdlg.h"

namespace {

bool Ask(int id)
{
    // Only Yes counts; No or closing the box declines.
    return ShowMessage(id, MessageBoxType::YesNo | MessageBoxType::IconQuestion) == MessageBoxButton::Yes;
}

// One operation in its progress window: true when the marquee did it.
bool RunSimple(CCorvelMarqueeApp& app, QWidget* parent, const QString& status,
               bool (COnlineOperations::*operation)())
{
    // The progress argument is unused; the operation is chosen by the member pointer, for example
    // &COnlineOperations::Reboot.
    return RunCommOperation(parent, status, [&app, operation](CCommInterface& comm, const auto&) {
        COnlineOperations operations(app, comm);
        return (operations.*operation)();
    });
}

void Outcome(bool done, int doneId, int failedId)
{
    if (done)
        ShowMessage(doneId, MessageBoxType::IconInformation);
    else
        ShowMessage(failedId, MessageBoxType::IconError);
}

}  // namespace

void RunMarqueeInformation(CCorvelMarqueeApp& app, QWidget* parent)
{
    std::optional<MarqueeInformation> information;
    RunCommOperation(parent, COnlineOperations::InformationText(), [&](CCommInterface& comm, const auto&) {
        information = COnlineOperations(app, comm).ReadInformation();
        return information.has_value();
    });
    // The failure message names the panel's model for the current device type.
    if (!information) {
        ShowMessage(IDS_ERR_C21_UNABLE_TO_GET_INFORMATION, MessageBoxType::IconError,
                    app.Panel().ModelName(app.DeviceType()));
        return;
    }
    CMarqueeInformationDlg dialog(*information, parent);
    dialog.exec();
}

void RunMarqueeTimeDate(CCorvelMarqueeApp& app, QWidget* parent)
{
    std::optional<ClockRecord> clock;
    RunCommOperation(parent, COnlineOperations::ReadClockText(), [&](CCommInterface& comm, const auto&) {
        clock = COnlineOperations(app, comm).ReadClock();
        return clock.has_value();
    });
    // The command layer has said why there is no clock.
    if (!clock)
        return;
    // Each time the dialog sets the clock, it builds its own interface outside any progress window
    // and returns whether the marquee took the clock.
    CTimeDateDlg dialog(*clock, [&app](const ClockRecord& picked) {
        CCommInterface comm;
        return COnlineOperations(app, comm).SetClock(picked);
    }, parent);
    dialog.exec();
}

void RunMarqueeReboot(CCorvelMarqueeApp& app, QWidget* parent)
{
    // Reboot and the two flash copies report success and failure here; clearing leaves its
    // messages to the commands.
    Outcome(RunSimple(app, parent, COnlineOperations::RebootText(), &COnlineOperations::Reboot), IDS_WARMBOOT_DONE,
            IDS_ERR_C14_ERRORS_IN_WARMBOOT);
}

void RunMarqueeClearProgram(CCorvelMarqueeApp& app, QWidget* parent)
{
    if (!Ask(IDS_ASK_CLEAR_MARQUEE_PROGRAM))
        return;
    // Each failure has been shown by the command that failed.
    RunSimple(app, parent, COnlineOperations::ClearText(), &COnlineOperations::ClearProgram);
}

void RunMarqueeRamToFlash(CCorvelMarqueeApp& app, QWidget* parent)
{
    // Copying RAM to flash overwrites the flash, so it needs a Yes first.
    if (!Ask(IDS_ASK_OVERWRITE_FLASH))
        return;
    Outcome(RunSimple(app, parent, COnlineOperations::RamToFlashText(), &COnlineOperations::RamToFlash),
            IDS_USER_FLASH_PROGRAMMED, IDS_ERR_C16_UNABLE_TO_PROGRAM_USER_FLASH);
}

void RunMarqueeFlashToRam(CCorvelMarqueeApp& app, QWidget* parent)
{
    if (!Ask(IDS_ASK_OVERWRITE_RAM))
        return;
    Outcome(RunSimple(app, parent, COnlineOperations::FlashToRamText(), &COnlineOperations::FlashToRam),
            IDS_FLASH_TRANSFERRED_TO_RAM, IDS_ERR_C15_ERRORS_READING_FLASH_CARD);
}

bool LastMarqueeHasFlash()
{
    // Uses the information kept from the last read; when none was read, the answer is false.
    const std::optional<MarqueeInfo> info = MarqueeInfo::LastRead();
    return info && info->HasUserFlash();
}

void InstallMarqueeOperations(CEditorShell& shell, CCorvelMarqueeApp& app)
{
    EditorHooks& hooks = shell.Hooks();
    hooks.marqueeHasFlash = &LastMarqueeHasFlash;
    // Wraps a run function as a command with no arguments. shell and app are captured by
    // reference, so both must outlive the hooks, and MainFrame is looked up each time the command
    // runs.
    const auto with = [&shell, &app](void (*run)(CCorvelMarqueeApp&, QWidget*)) {
        return [&shell, &app, run] { run(app, shell.MainFrame()); };
    };
    hooks.commands[MainCommand::TransferToMarquee] = with(&RunUploadProgressDlg);
    hooks.commands[MainCommand::Information] = with(&RunMarqueeInformation);
    hooks.commands[MainCommand::TimeDate] = with(&RunMarqueeTimeDate);
    hooks.commands[MainCommand::Reboot] = with(&RunMarqueeReboot);
    hooks.commands[MainCommand::ClearProgram] = with(&RunMarqueeClearProgram);
    hooks.commands[MainCommand::RamToFlash] = with(&RunMarqueeRamToFlash);
    hooks.commands[MainCommand::FlashToRam] = with(&RunMarqueeFlashToRam);
}
