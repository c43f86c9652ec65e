/*
 * Tests the rules that decide, for each main-window command, whether it is present, enabled and
 * checked in a given context of project, connection, device and editor state. Contexts are built
 * in layers: NoProject is the default, Offline adds an open project and Online adds the
 * connection, while With applies a lambda to a copy so that features stack. One test runs a table
 * of cases through EvaluateCommand, and another checks which table rows are marked available and
 * that EvaluateCommands keeps the other rows disabled. Further tests check that each command has
 * exactly one captioned row and that a registered dialog turns a command on only within its rule.
 */
#include <QString>
#include <algorithm>
#include <set>
#include <gtest/gtest.h>

#include "ui/main/commandstate.h"

namespace {

using C = MainCommand;

// The rules as they stand once every dialog is there.
CommandState Evaluate(MainCommand id, const MainCommandContext& context)
{
    // The row is a copy, so forcing available does not touch the table. It makes the test see the
    // full rule as if every dialog existed; without it, commands whose rows are not available
    // would always come back disabled and most cases below would fail.
    MainCommandRow row = CommandRow(id);
    row.available = true;
    return EvaluateCommand(row, context);
}

MainCommandContext NoProject()
{
    // A value-initialised context has no project and is off-line. Its defaults still count, as the
    // "tool bar shown" case shows: it expects ToolBar checked with nothing set.
    return {};
}

MainCommandContext Offline()
{
    MainCommandContext context;
    context.projectOpen = true;
    return context;
}

MainCommandContext Online()
{
    // Builds on Offline, so every on-line context also has a project open.
    MainCommandContext context = Offline();
    context.online = true;
    return context;
}

template <typename F>
MainCommandContext With(MainCommandContext context, F change)
{
    // The context is taken by value and the changed copy is returned, so calls nest.
    // With(With(Online(), flash), extended) ends with projectOpen, online, marqueeHasFlash and
    // extendedDevice all set.
    change(context);
    return context;
}

// The field order is present, enabled, checked, as the loop below compares them; kAbsent hides the
// command rather than just greying it.
constexpr CommandState kEnabled{true, true, false};
constexpr CommandState kDisabled{true, false, false};
constexpr CommandState kAbsent{false, false, false};
constexpr CommandState kEnabledChecked{true, true, true};

// One row of a table test: what is the label printed on failure, and the other fields give the
// input and the state it must produce.
struct Case {
    const char* what;
    MainCommandContext context;
    MainCommand command;
    CommandState expected;
};

TEST(CommandState, FollowsTheEnablingRules)
{
    // Each lambda sets one flag; the two family lambdas overwrite plc1Family, so the last one
    // applied wins.
    const auto extended = [](MainCommandContext& c) { c.extendedDevice = true; };
    const auto flash = [](MainCommandContext& c) { c.marqueeHasFlash = true; };
    const auto comHook = [](MainCommandContext& c) { c.canConfigureCom = true; };
    const auto plcHook = [](MainCommandContext& c) { c.canSelectPlc = true; };
    const auto help = [](MainCommandContext& c) { c.plc1HasHelp = true; };
    const auto helpSwitch = [](MainCommandContext& c) { c.showPlcHelp = true; };
    const auto logix = [](MainCommandContext& c) { c.plc1Family = PlcImportFamily::ControlLogix; };
    const auto pSeries = [](MainCommandContext& c) { c.plc1Family = PlcImportFamily::PSeries; };

    // Some rules override others here. "flash on an extended sign" is on-line with flash, which
    // alone gives kEnabled for RamToFlash, yet extendedDevice makes it kAbsent. COM configuration
    // needs canConfigureCom and is enabled even without a project, but being on-line disables it.
    const Case cases[] = {
        {"open needs nothing", NoProject(), C::OpenProject, kEnabled},
        {"exit needs nothing", NoProject(), C::Exit, kEnabled},
        {"save needs a project", NoProject(), C::SaveProject, kDisabled},
        {"save with a project", Offline(), C::SaveProject, kEnabled},
        {"close needs a project", NoProject(), C::CloseProject, kDisabled},
        {"copy as needs a project", NoProject(), C::CopyProjectAs, kDisabled},
        {"print needs a project", NoProject(), C::Print, kDisabled},
        {"transfer needs a project", NoProject(), C::TransferToMarquee, kDisabled},
        {"transfer with a project", Offline(), C::TransferToMarquee, kEnabled},
        {"tag database needs a project", NoProject(), C::TagDatabase, kDisabled},
        {"tag import needs a project", NoProject(), C::ImportTagsCsv, kDisabled},
        {"message import needs a project", NoProject(), C::ImportMessagesExcel, kDisabled},
        {"power-up export with a project", Offline(), C::ExportPowerUpMessagesCsv, kEnabled},
        {"default tag datatype needs a project", NoProject(), C::DefaultTagDatatype, kDisabled},
        {"information without a project", NoProject(), C::Information, kEnabled},
        {"reboot without a project", NoProject(), C::Reboot, kEnabled},
        {"firmware upgrade without a project", NoProject(), C::UpgradeFirmware, kEnabled},
        {"slave firmware without a project", NoProject(), C::UpgradeSlaveFirmware, kEnabled},

        {"monitor tags off-line", Offline(), C::MonitorTags, kDisabled},
        {"monitor tags on-line", Online(), C::MonitorTags, kEnabled},
        {"COM configuration off-line", With(Offline(), comHook), C::ComConfiguration, kEnabled},
        {"COM configuration without a project", With(NoProject(), comHook), C::ComConfiguration, kEnabled},
        {"COM configuration on-line", With(Online(), comHook), C::ComConfiguration, kDisabled},
        {"COM configuration without its dialog", Offline(), C::ComConfiguration, kDisabled},

        {"flash off-line", With(Offline(), flash), C::RamToFlash, kDisabled},
        {"flash on-line without flash", Online(), C::RamToFlash, kDisabled},
        {"flash on-line with flash", With(Online(), flash), C::RamToFlash, kEnabled},
        {"flash back on-line with flash", With(Online(), flash), C::FlashToRam, kEnabled},
        {"flash on an extended sign", With(With(Online(), flash), extended), C::RamToFlash, kAbsent},
        {"flash back on an extended sign", With(With(Online(), flash), extended), C::FlashToRam, kAbsent},
        {"time/date", NoProject(), C::TimeDate, kEnabled},
        {"time/date on an extended sign", With(NoProject(), extended), C::TimeDate, kAbsent},
        {"diagnostics", NoProject(), C::Diagnostics, kEnabled},
        {"diagnostics on an extended sign", With(Offline(), extended), C::Diagnostics, kAbsent},
        {"marquee database on a plain sign", Offline(), C::MarqueeDatabase, kDisabled},
        {"marquee database on an extended sign", With(NoProject(), extended), C::MarqueeDatabase, kEnabled},
        {"Ethernet set-up on a plain sign", Offline(), C::EthernetSetup, kDisabled},
        {"Ethernet set-up on an extended sign", With(NoProject(), extended), C::EthernetSetup, kEnabled},
        {"information on an extended sign", With(NoProject(), extended), C::Information, kEnabled},

        {"select PLC needs its dialog", Offline(), C::SelectPlc, kDisabled},
        {"select PLC needs a project", With(NoProject(), plcHook), C::SelectPlc, kDisabled},
        {"select PLC", With(Offline(), plcHook), C::SelectPlc, kEnabled},

        {"ControlLogix import needs a ControlLogix", Offline(), C::ImportControlLogixTags, kDisabled},
        {"ControlLogix import", With(Offline(), logix), C::ImportControlLogixTags, kEnabled},
        {"ControlLogix import without a project", With(NoProject(), logix), C::ImportControlLogixTags, kDisabled},
        {"P-Series import with a ControlLogix", With(Offline(), logix), C::ImportPSeriesTags, kDisabled},
        {"P-Series import", With(Offline(), pSeries), C::ImportPSeriesTags, kEnabled},

        {"PLC help without help", With(NoProject(), helpSwitch), C::ShowPlcHelp, kDisabled},
        {"PLC help switched off", With(NoProject(), help), C::ShowPlcHelp, kEnabled},
        {"PLC help switched on", With(With(NoProject(), help), helpSwitch), C::ShowPlcHelp, kEnabledChecked},
        {"tag name as address off", Offline(), C::TagNameAsAddress, kEnabled},
        {"tag name as address on", With(Offline(), [](MainCommandContext& c) { c.tagNameAsAddress = true; }),
         C::TagNameAsAddress, kEnabledChecked},
        {"tool bar shown", NoProject(), C::ToolBar, kEnabledChecked},
        {"undo with an empty history", Offline(), C::Undo, kDisabled},
        {"undo with a step to undo", With(Offline(), [](MainCommandContext& c) { c.canUndo = true; }), C::Undo, kEnabled},
        {"redo with a step to undo only", With(Offline(), [](MainCommandContext& c) { c.canUndo = true; }), C::Redo,
         kDisabled},
        {"redo with a step to redo", With(Offline(), [](MainCommandContext& c) { c.canRedo = true; }), C::Redo, kEnabled},
        {"tool bar hidden", With(NoProject(), [](MainCommandContext& c) { c.toolBarVisible = false; }), C::ToolBar,
         kEnabled},
        {"status bar hidden", With(NoProject(), [](MainCommandContext& c) { c.statusBarVisible = false; }),
         C::StatusBar, kEnabled},

        {"colours wait for the editor", Offline(), C::ColourRed, kDisabled},
        {"colours", With(Offline(), [](MainCommandContext& c) { c.colourAndSizeAllowed = true; }), C::Height8InchNarrow,
         kEnabled},
        {"blink waits for the editor", With(Offline(), [](MainCommandContext& c) { c.colourAndSizeAllowed = true; }),
         C::Blink, kDisabled},
        {"fields", With(Offline(), [](MainCommandContext& c) { c.blinkAndFieldAllowed = true; }),
         C::FieldDayMonthYear, kEnabled},
    };
    // Each field is compared on its own, so a failure names which of present, enabled or checked
    // differs, tagged with the case label.
    for (const Case& test : cases) {
        const CommandState state = Evaluate(test.command, test.context);
        EXPECT_EQ(state.present, test.expected.present) << test.what;
        EXPECT_EQ(state.enabled, test.expected.enabled) << test.what;
        EXPECT_EQ(state.checked, test.expected.checked) << test.what;
    }
}

// Only the commands whose work is there are offered; the rest wait for their dialogs.
TEST(CommandState, CommandsWithoutTheirDialogStayDisabled)
{
    // The rows expected to be marked available; every command not listed here must have available
    // false in the table.
    const std::set<MainCommand> working = {
        C::OpenProject,      C::CloseProject, C::SaveProject,      C::CopyProjectAs, C::Exit,
        C::Undo, C::Redo, C::ToolBar,          C::StatusBar,    C::TagNameAsAddress, C::ComConfiguration, C::SelectPlc,
        C::HelpTopics,       C::About,        C::UpgradeSlaveFirmware, C::ShowPlcHelp,
        // The text formatting commands go to the message editor.
        C::ColourRed, C::ColourGreen, C::ColourYellow, C::Height2Inch, C::Height4Inch, C::Height6Inch, C::Height8Inch,
        C::Height8InchNarrow, C::Blink, C::FieldHour, C::FieldHourMinute, C::FieldHourMinuteSecond, C::FieldDay,
        C::FieldDayMonth, C::FieldDayMonthYear,
    };
    // Online supplies projectOpen, and online is then switched off at the end so that SaveProject
    // and ComConfiguration can both be enabled. Setting every other flag means an unavailable row
    // that comes out disabled is disabled by its availability, not by an unmet condition.
    MainCommandContext everything = Online();
    everything.marqueeHasFlash = everything.plc1HasHelp = everything.canSelectPlc = true;
    everything.colourAndSizeAllowed = everything.blinkAndFieldAllowed = true;
    everything.plc1Family = PlcImportFamily::ControlLogix;
    everything.online = false;
    everything.canConfigureCom = true;
    // Uses the table rows as they are, without forcing available, and the result is indexed by
    // each command's numeric value.
    const auto states = EvaluateCommands(everything);
    for (const MainCommandRow& row : MainCommandTable()) {
        EXPECT_EQ(row.available, working.contains(row.id)) << row.caption;
        if (!row.available) {
            EXPECT_FALSE(states[std::size_t(row.id)].enabled) << row.caption;
        }
    }
    // These positive checks show that the context really enables available commands, so the loop's
    // disabled results do not come from everything being off.
    EXPECT_TRUE(states[std::size_t(C::SaveProject)].enabled);
    EXPECT_TRUE(states[std::size_t(C::SelectPlc)].enabled);
}

TEST(CommandState, EveryCommandHasOneRowWithItsCaption)
{
    std::set<MainCommand> seen;
    for (const MainCommandRow& row : MainCommandTable()) {
        // insert reports false for an id already seen, so a command listed twice fails with its
        // caption.
        EXPECT_TRUE(seen.insert(row.id).second) << row.caption;
        // Addresses are compared, so CommandRow must return a reference to that very table row,
        // not to a copy.
        EXPECT_EQ(&CommandRow(row.id), &row);
        // Trimming rejects captions that are empty or only whitespace.
        EXPECT_NE(QString::fromLatin1(row.caption).trimmed(), QString());
    }
    // With duplicates already rejected, this checks that the table holds exactly kMainCommandCount
    // distinct commands.
    EXPECT_EQ(int(seen.size()), kMainCommandCount);
    // The exact captions, including the & mnemonic marker and the trailing ellipsis.
    EXPECT_STREQ(CommandRow(C::CopyProjectAs).caption, "Copy Project &As...");
    EXPECT_STREQ(CommandRow(C::UpgradeSlaveFirmware).caption, "Upgrade Slave firmware...");
    EXPECT_STREQ(CommandRow(C::About).caption, "&About Marquee...");
}

}  // namespace

// A dialog registered by another part turns its command on, but only as far
// as the command's own rule allows.
TEST(CommandState, RegisteredDialogsFollowTheirCommandsRule)
{
    // Returns a lambda that sets the command's bit in context.registered, indexed by its numeric
    // value.
    const auto registered = [](MainCommand id) {
        return [id](MainCommandContext& c) { c.registered.set(std::size_t(id)); };
    };
    // These cases use the table row as it is, so the registered bit is what turns Print and
    // MonitorTags on, while the project and on-line rules still apply.
    const Case cases[] = {
        {"print registered, project open", With(Offline(), registered(C::Print)), C::Print, kEnabled},
        {"print registered, no project", With(NoProject(), registered(C::Print)), C::Print, kDisabled},
        {"print not registered", Offline(), C::Print, kDisabled},
        {"monitor registered off-line", With(Offline(), registered(C::MonitorTags)), C::MonitorTags, kDisabled},
        {"monitor registered on-line", With(Online(), registered(C::MonitorTags)), C::MonitorTags, kEnabled},
    };
    // Compares the whole CommandState with ==, unlike the field-by-field loop above.
    for (const Case& c : cases)
        EXPECT_EQ(EvaluateCommand(CommandRow(c.command), c.context), c.expected) << c.what;
}
