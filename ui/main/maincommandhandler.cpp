#include "ui/main/maincommandhandler.h"
#include "ui/main/textformattarget.h"

#include <QFileInfo>

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "platform/plcutils.h"
#include "ui/main/mainframe.h"
#include "ui/main/undo/projectundo.h"
#include "ui/main/undo/tagnameasaddresscommand.h"
#include "ui/tags/plchelpdlg.h"

namespace {
// The ControlLogix EtherNet/IP driver's identifiers; the device family knows
// no P-Series driver yet.
constexpr PlcIdentifier kControlLogix{0x01, 0x20};
}  // namespace

PlcImportFamily PlcImportFamilyOf(PlcIdentifier plc)
{
    return plc == kControlLogix ? PlcImportFamily::ControlLogix : PlcImportFamily::Other;
}

CMainCommandHandler::CMainCommandHandler(CCorvelMarqueeApp& app, CMainFrame& frame, const EditorHooks& hooks)
    : m_app(app), m_frame(frame), m_hooks(hooks)
{
}

MainCommandContext CMainCommandHandler::Context() const
{
    MainCommandContext context;
    context.projectOpen = m_app.IsProjectOpen();
    context.online = m_app.GetEditMode() == EditMode::Online;
    context.extendedDevice = m_app.IsExtendedDevice();
    context.marqueeHasFlash = m_hooks.marqueeHasFlash && m_hooks.marqueeHasFlash();
    CPlcDriverManager& drivers = m_app.PlcDrivers();
    context.plc1HasHelp = drivers.IsDriverLoaded(1) && (!drivers.HelpText(1).isEmpty() || !drivers.AddressHelp(1).isEmpty());
    context.showPlcHelp = m_app.ShowPlcHelp();
    context.tagNameAsAddress = m_app.Options().TagNameAsAddress();
    context.plc1Family = context.projectOpen ? PlcImportFamilyOf(drivers.Identifier(1)) : PlcImportFamily::Other;
    context.canSelectPlc = bool(m_hooks.selectPlc);
    context.canConfigureCom = bool(m_hooks.comConfiguration);
    for (const auto& [id, run] : m_hooks.commands)
        context.registered.set(std::size_t(id), bool(run));
    if (m_undo && context.projectOpen) {
        context.canUndo = m_undo->CanUndo();
        context.canRedo = m_undo->CanRedo();
        context.undoText = m_undo->UndoText();
        context.redoText = m_undo->RedoText();
    }
    if (const CTextFormatTarget* target = m_frame.FormatTarget()) {
        context.colourAndSizeAllowed = target->ColourAndSizeAllowed();
        context.blinkAndFieldAllowed = target->BlinkAndFieldAllowed();
    }
    return context;
}

void CMainCommandHandler::Run(MainCommand id)
{
    // The text formatting commands belong to the message text editor that has the focus.
    if (CommandRow(id).menu == CommandMenu::Format) {
        if (CTextFormatTarget* target = m_frame.FormatTarget())
            target->ApplyFormatCommand(id);
        return;
    }
    if (const auto registered = m_hooks.commands.find(id); registered != m_hooks.commands.end() && registered->second) {
        const bool wasModified = m_app.AnyModified();
        const std::uint64_t moves = m_undo ? m_undo->Moves() : 0;
        registered->second();
        // A dialog whose change the history does not hold leaves no saved
        // state to come back to; one that made a step accounted for its own.
        if (m_undo && m_undo->Moves() == moves && m_app.AnyModified() != wasModified)
            m_undo->NoteUntrackedEdit();
        return;
    }
    switch (id) {
    case MainCommand::OpenProject:
        OpenFromStartDialog();
        break;
    case MainCommand::CloseProject:
        m_app.CloseProject();
        break;
    case MainCommand::SaveProject:
        m_app.SaveProject();
        break;
    case MainCommand::CopyProjectAs:
        m_app.CopyProjectAs();
        break;
    case MainCommand::Undo:
        if (m_undo)
            m_undo->Undo();
        break;
    case MainCommand::Redo:
        if (m_undo)
            m_undo->Redo();
        break;
    case MainCommand::TagNameAsAddress:
        ToggleTagNameAsAddress();
        break;
    case MainCommand::ShowPlcHelp:
        ToggleShowPlcHelp();
        break;
    case MainCommand::SelectPlc:
        if (m_hooks.selectPlc)
            m_hooks.selectPlc();
        break;
    case MainCommand::ComConfiguration:
        if (m_hooks.comConfiguration)
            m_hooks.comConfiguration();
        break;
    case MainCommand::UpgradeSlaveFirmware:
        m_app.LaunchSlaveFirmwareUpgrade();
        break;
    case MainCommand::HelpTopics:
        m_app.ShowHelp(&m_frame, kHelpContentsTopic);
        break;
    default:
        break;
    }
}

void CMainCommandHandler::OpenFromStartDialog()
{
    if (!m_hooks.openProject)
        return;
    // The open project is closed before the dialog, so that its save question comes first.
    if (m_app.IsProjectOpen() && !m_app.CloseProject())
        return;
    m_hooks.openProject();
    m_app.UpdateTitle();
}

void CMainCommandHandler::OpenRecentFile(const QString& path)
{
    // Opening a file that is not there would make a new, empty project under its name.
    if (!QFileInfo(path).isFile()) {
        ShowMessage(IDS_ERR_M18_FILE_NOT_FOUND, MessageBoxType::IconError, path);
        m_app.RecentFiles().Remove(path);
    } else {
        m_app.OpenProjectFile(path);
    }
}

void CMainCommandHandler::ToggleTagNameAsAddress()
{
    if (m_undo && m_app.IsProjectOpen()) {
        m_undo->Push(std::make_unique<CTagNameAsAddressCommand>(m_app));
        return;
    }
    m_app.Options().SetTagNameAsAddress(!m_app.Options().TagNameAsAddress());
    if (!m_app.IsProjectOpen())
        return;
    // The option is saved with the project, so a close asks to save it.
    m_app.AttributesModified = true;
    m_app.RefreshViews(true);
}

bool CMainCommandHandler::ShowPlcHelp() const
{
    return m_app.ShowPlcHelp();
}

// The switch is read by the tag entry dialog; turned on with a project open,
// the help of PLC 1 comes up at once, and turned off, it goes.
void CMainCommandHandler::ToggleShowPlcHelp()
{
    m_app.SetShowPlcHelp(!m_app.ShowPlcHelp());
    if (!m_app.ShowPlcHelp())
        ClosePlcHelp(&m_frame);
    else if (m_app.IsProjectOpen())
        ::ShowPlcHelp(m_app, 1, &m_frame);
}
