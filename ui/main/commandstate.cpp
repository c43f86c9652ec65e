/*
 * Decides, from a snapshot of the main window's state, whether each command row is shown, enabled
 * and checked. EvaluateCommand passes a row through three tests: whether it is present at all, its
 * device rule and its command rule. EvaluateCommands applies this to every row of MainCommandTable
 * and stores each result at the index of the row's command.
 */
#include "ui/main/commandstate.h"

namespace {

bool PassesDeviceRule(DeviceRule rule, bool extendedDevice)
{
    // DeviceRule::None places no limit and passes on every device.
    switch (rule) {
    case DeviceRule::NotOnExtended:
        return !extendedDevice;
    case DeviceRule::OnlyExtended:
        return extendedDevice;
    case DeviceRule::None:
        break;
    }
    return true;
}

bool PassesRule(CommandRule rule, const MainCommandContext& context)
{
    switch (rule) {
    case CommandRule::Always:
    case CommandRule::MarqueeOperation:
        return true;
    case CommandRule::NeedsProject:
    case CommandRule::TransferToMarquee:
        return context.projectOpen;
    case CommandRule::Flash:
        return context.online && context.marqueeHasFlash;
    case CommandRule::MonitorTags:
        return context.online;
    case CommandRule::ComConfiguration:
        return !context.online && context.canConfigureCom;
    case CommandRule::SelectPlc:
        return context.projectOpen && context.canSelectPlc;
    case CommandRule::ControlLogixImport:
        return context.projectOpen && context.plc1Family == PlcImportFamily::ControlLogix;
    case CommandRule::PSeriesImport:
        return context.projectOpen && context.plc1Family == PlcImportFamily::PSeries;
    case CommandRule::ShowPlcHelp:
        return context.plc1HasHelp;
    case CommandRule::Undo:
        return context.canUndo;
    case CommandRule::Redo:
        return context.canRedo;
    case CommandRule::ColourAndSize:
        return context.colourAndSizeAllowed;
    case CommandRule::BlinkAndField:
        return context.blinkAndFieldAllowed;
    }
    // Reached only by a rule value outside the switch, which stays disabled.
    return false;
}

bool CheckMark(MainCommand id, const MainCommandContext& context)
{
    switch (id) {
    case MainCommand::ToolBar:
        return context.toolBarVisible;
    case MainCommand::StatusBar:
        return context.statusBarVisible;
    case MainCommand::TagNameAsAddress:
        return context.tagNameAsAddress;
    case MainCommand::ShowPlcHelp:
        // Without help for PLC 1 there is nothing to show, whatever the switch says.
        return context.plc1HasHelp && context.showPlcHelp;
    default:
        return false;
    }
}

}  // namespace

CommandState EvaluateCommand(const MainCommandRow& row, const MainCommandContext& context)
{
    CommandState state;
    // A row marked removedOnExtended on an extended device is absent, and so also disabled.
    state.present = !(row.removedOnExtended && context.extendedDevice);
    // A row that is not available by default is enabled only once its command's bit is set in
    // registered, and then only if both the device rule and the command rule pass.
    state.enabled = state.present && (row.available || context.registered.test(std::size_t(row.id))) && PassesDeviceRule(row.device, context.extendedDevice) &&
                    PassesRule(row.rule, context);
    // Only checkable rows can show a check; for the rest, CheckMark is not consulted.
    state.checked = row.checkable && CheckMark(row.id, context);
    return state;
}

std::array<CommandState, kMainCommandCount> EvaluateCommands(const MainCommandContext& context)
{
    // Slots for ids the table has no row for keep CommandState's defaults: present, disabled,
    // unchecked.
    std::array<CommandState, kMainCommandCount> states;
    for (const MainCommandRow& row : MainCommandTable())
        states[std::size_t(row.id)] = EvaluateCommand(row, context);
    return states;
}
