/*
 * Holds the single table of every main window command, in menu order: caption, menu and popup,
 * shortcut, icons, enabling rule, device rule and tool bar flags. Each row is a
 * designated-initializer constant, so a field it leaves out keeps the default of MainCommandRow:
 * rule Always, device None, every flag false, and available false. At compile time the table is
 * checked to have exactly one row per MainCommand and is indexed by id, so CommandRow is a plain
 * array lookup. MainCommandTable hands the rows out in order for the frame's menus and tool bar,
 * and CommandIcon turns a row's icon names into a QIcon.
 */
#include "ui/main/maincommands.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace {

using C = MainCommand;
using M = CommandMenu;
using R = CommandRule;
using D = DeviceRule;

// The popup titles are shared constants because the frame groups consecutive rows into one popup
// by comparing this text; a row spelled differently, or a row of another popup placed between
// them, would start a second popup with the same title.
constexpr const char* kExportTags = "Export Tags";
constexpr const char* kImportTags = "Import Tags";
constexpr const char* kExportMessages = "Export Messages";
constexpr const char* kImportMessages = "Import Messages";
constexpr const char* kExportPowerUp = "Export Power-Up Messages";
constexpr const char* kImportPowerUp = "Import Power-Up Messages";
// The two FLASH rows are both removedOnExtended, so on an extended sign every item of this popup
// is hidden, and the frame then hides the popup itself. Row order in the table below is the menu
// order, and within each group the tool bar order too.
constexpr const char* kFlash = "FLASH";

// clang-format off
constexpr MainCommandRow kCommands[] = {
    {.id = C::OpenProject, .caption = "Open Project...", .menu = M::File, .shortcut = "Ctrl+O",
     .themeIcon = "document-open", .bundledIcon = "open", .onToolBar = true, .available = true},
    {.id = C::CloseProject, .caption = "&Close Project", .menu = M::File, .rule = R::NeedsProject, .available = true},
    {.id = C::SaveProject, .caption = "&Save Project", .menu = M::File, .shortcut = "Ctrl+S",
     .themeIcon = "document-save", .bundledIcon = "save", .rule = R::NeedsProject, .onToolBar = true, .available = true},
    {.id = C::CopyProjectAs, .caption = "Copy Project &As...", .menu = M::File, .rule = R::NeedsProject,
     .available = true},
    {.id = C::TransferToMarquee, .caption = "&Transfer to Marquee...", .menu = M::File,
     .themeIcon = "document-send", .bundledIcon = "transfer", .rule = R::TransferToMarquee, .onToolBar = true,
     .separatorBefore = true},
    {.id = C::Print, .caption = "&Print...", .menu = M::File, .shortcut = "Ctrl+P", .themeIcon = "document-print",
     .bundledIcon = "print", .rule = R::NeedsProject, .onToolBar = true},
    {.id = C::Exit, .caption = "E&xit", .menu = M::File, .themeIcon = "application-exit", .separatorBefore = true,
     .available = true},

    {.id = C::Undo, .caption = "&Undo", .menu = M::Edit, .shortcut = "Ctrl+Z", .themeIcon = "edit-undo",
     .bundledIcon = "undo", .rule = R::Undo, .onToolBar = true, .available = true},
    {.id = C::Redo, .caption = "&Redo", .menu = M::Edit, .shortcut = "Ctrl+Shift+Z; Ctrl+Y", .themeIcon = "edit-redo",
     .bundledIcon = "redo", .rule = R::Redo, .onToolBar = true, .available = true},
    {.id = C::ToolBar, .caption = "&Toolbar", .menu = M::Edit, .checkable = true, .separatorBefore = true,
     .available = true},
    {.id = C::StatusBar, .caption = "&Status Bar", .menu = M::Edit, .checkable = true, .available = true},
    {.id = C::DefaultTagDatatype, .caption = "&Default Tag Datatype...", .menu = M::Edit, .rule = R::NeedsProject,
     .separatorBefore = true},
    {.id = C::TagNameAsAddress, .caption = "Tag Name As &Address", .menu = M::Edit, .checkable = true,
     .available = true},
    {.id = C::ShowPlcHelp, .caption = "Show PLC Help", .menu = M::Edit, .rule = R::ShowPlcHelp, .checkable = true,
     .available = true},

    {.id = C::SetGroupAndUnit, .caption = "Set Group and Unit Number...", .menu = M::Marquee,
     .rule = R::MarqueeOperation},
    {.id = C::EthernetSetup, .caption = "Ethernet Setup...", .menu = M::Marquee, .rule = R::MarqueeOperation,
     .device = D::OnlyExtended},
    {.id = C::Information, .caption = "Information...", .menu = M::Marquee, .themeIcon = "dialog-information",
     .bundledIcon = "information", .rule = R::MarqueeOperation, .onToolBar = true, .separatorBefore = true},
    {.id = C::Reboot, .caption = "Reboot...", .menu = M::Marquee, .rule = R::MarqueeOperation},
    {.id = C::ClearProgram, .caption = "Clear Program...", .menu = M::Marquee, .rule = R::MarqueeOperation},
    {.id = C::UpdatePlcDriver, .caption = "Update PLC Driver...", .menu = M::Marquee, .rule = R::MarqueeOperation},
    {.id = C::RamToFlash, .caption = "RAM to FLASH...", .menu = M::Marquee, .submenu = kFlash, .rule = R::Flash,
     .device = D::NotOnExtended, .removedOnExtended = true},
    {.id = C::FlashToRam, .caption = "FLASH to RAM...", .menu = M::Marquee, .submenu = kFlash, .rule = R::Flash,
     .device = D::NotOnExtended, .removedOnExtended = true},
    {.id = C::TimeDate, .caption = "Time/Date...", .menu = M::Marquee, .bundledIcon = "timedate",
     .rule = R::MarqueeOperation, .device = D::NotOnExtended, .onToolBar = true, .removedOnExtended = true},
    {.id = C::Diagnostics, .caption = "Diagnostics...", .menu = M::Marquee, .bundledIcon = "diagnostics",
     .rule = R::MarqueeOperation, .device = D::NotOnExtended, .onToolBar = true, .removedOnExtended = true},
    {.id = C::MonitorTags, .caption = "Monitor Tags...", .menu = M::Marquee, .bundledIcon = "monitor",
     .rule = R::MonitorTags, .onToolBar = true},
    {.id = C::ComConfiguration, .caption = "COM Configuration...", .menu = M::Marquee, .bundledIcon = "comport",
     .rule = R::ComConfiguration, .onToolBar = true, .separatorBefore = true, .available = true},

    {.id = C::MarqueeDatabase, .caption = "Marquee Database...", .menu = M::Setup, .rule = R::MarqueeOperation,
     .device = D::OnlyExtended},
    {.id = C::TagDatabase, .caption = "&Tag Database...", .menu = M::Setup, .bundledIcon = "tags",
     .rule = R::NeedsProject, .onToolBar = true},
    {.id = C::TagCrossReference, .caption = "Tag Cross &Reference...", .menu = M::Setup, .rule = R::NeedsProject},
    {.id = C::ExportTagsExcel, .caption = "Excel...", .menu = M::Setup, .submenu = kExportTags,
     .rule = R::NeedsProject, .separatorBefore = true},
    {.id = C::ExportTagsCsv, .caption = "Comma Delimited...", .menu = M::Setup, .submenu = kExportTags,
     .rule = R::NeedsProject},
    {.id = C::ImportTagsExcel, .caption = "Excel...", .menu = M::Setup, .submenu = kImportTags,
     .rule = R::NeedsProject},
    {.id = C::ImportTagsCsv, .caption = "Comma Delimited...", .menu = M::Setup, .submenu = kImportTags,
     .rule = R::NeedsProject},
    {.id = C::ImportControlLogixTags, .caption = "ControlLogix CSV...", .menu = M::Setup, .submenu = kImportTags,
     .rule = R::ControlLogixImport},
    {.id = C::ImportPSeriesTags, .caption = "P-Series CSV...", .menu = M::Setup, .submenu = kImportTags,
     .rule = R::PSeriesImport},
    {.id = C::ExportMessagesExcel, .caption = "Excel...", .menu = M::Setup, .submenu = kExportMessages,
     .rule = R::NeedsProject},
    {.id = C::ExportMessagesCsv, .caption = "Comma Delimited...", .menu = M::Setup, .submenu = kExportMessages,
     .rule = R::NeedsProject},
    {.id = C::ImportMessagesExcel, .caption = "Excel...", .menu = M::Setup, .submenu = kImportMessages,
     .rule = R::NeedsProject},
    {.id = C::ImportMessagesCsv, .caption = "Comma Delimited...", .menu = M::Setup, .submenu = kImportMessages,
     .rule = R::NeedsProject},
    {.id = C::ExportPowerUpMessagesExcel, .caption = "Excel...", .menu = M::Setup, .submenu = kExportPowerUp,
     .rule = R::NeedsProject},
    {.id = C::ExportPowerUpMessagesCsv, .caption = "Comma Delimited...", .menu = M::Setup, .submenu = kExportPowerUp,
     .rule = R::NeedsProject},
    {.id = C::ImportPowerUpMessagesExcel, .caption = "Excel...", .menu = M::Setup, .submenu = kImportPowerUp,
     .rule = R::NeedsProject},
    {.id = C::ImportPowerUpMessagesCsv, .caption = "Comma Delimited...", .menu = M::Setup, .submenu = kImportPowerUp,
     .rule = R::NeedsProject},
    {.id = C::ProjectAttributes, .caption = "Project Attributes...", .menu = M::Setup, .bundledIcon = "attributes",
     .rule = R::NeedsProject, .onToolBar = true, .separatorBefore = true},
    {.id = C::SelectPlc, .caption = "Select PLC...", .menu = M::Setup, .rule = R::SelectPlc, .available = true},
    {.id = C::UpgradeFirmware, .caption = "Upgrade Firmware...", .menu = M::Setup, .rule = R::MarqueeOperation,
     .separatorBefore = true},
    {.id = C::UpgradeSlaveFirmware, .caption = "Upgrade Slave firmware...", .menu = M::Setup,
     .rule = R::MarqueeOperation, .available = true},

    {.id = C::HelpTopics, .caption = "&Help Topics...", .menu = M::Help, .shortcut = "F1",
     .themeIcon = "help-contents", .bundledIcon = "help", .onToolBar = true, .available = true},
    {.id = C::About, .caption = "&About Marquee...", .menu = M::Help, .themeIcon = "help-about", .available = true},

    {.id = C::ColourRed, .caption = "Red", .menu = M::Format, .bundledIcon = "red", .rule = R::ColourAndSize,
     .onToolBar = true, .separatorBefore = true, .available = true},
    {.id = C::ColourGreen, .caption = "Green", .menu = M::Format, .bundledIcon = "green", .rule = R::ColourAndSize,
     .onToolBar = true, .available = true},
    {.id = C::ColourYellow, .caption = "Yellow", .menu = M::Format, .bundledIcon = "yellow",
     .rule = R::ColourAndSize, .onToolBar = true, .available = true},
    {.id = C::Height2Inch, .caption = "2 Inch", .menu = M::Format, .bundledIcon = "height2", .rule = R::ColourAndSize,
     .onToolBar = true, .separatorBefore = true, .available = true},
    {.id = C::Height4Inch, .caption = "4 Inch", .menu = M::Format, .bundledIcon = "height4", .rule = R::ColourAndSize,
     .onToolBar = true, .available = true},
    {.id = C::Height6Inch, .caption = "6 Inch", .menu = M::Format, .bundledIcon = "height6", .rule = R::ColourAndSize,
     .onToolBar = true, .available = true},
    {.id = C::Height8Inch, .caption = "8 Inch", .menu = M::Format, .bundledIcon = "height8", .rule = R::ColourAndSize,
     .onToolBar = true, .available = true},
    {.id = C::Height8InchNarrow, .caption = "8 Inch Narrow", .menu = M::Format, .bundledIcon = "height8narrow",
     .rule = R::ColourAndSize, .onToolBar = true, .available = true},
    {.id = C::Blink, .caption = "Blink", .menu = M::Format, .bundledIcon = "blink", .rule = R::BlinkAndField,
     .onToolBar = true, .separatorBefore = true, .available = true},
    {.id = C::FieldHour, .caption = "<HH>", .menu = M::Format, .rule = R::BlinkAndField, .available = true},
    {.id = C::FieldHourMinute, .caption = "<HH:MM>", .menu = M::Format, .rule = R::BlinkAndField, .available = true},
    {.id = C::FieldHourMinuteSecond, .caption = "<HH:MM:SS>", .menu = M::Format, .rule = R::BlinkAndField, .available = true},
    {.id = C::FieldDay, .caption = "<DD>", .menu = M::Format, .rule = R::BlinkAndField, .available = true},
    {.id = C::FieldDayMonth, .caption = "<DD:MMM>", .menu = M::Format, .rule = R::BlinkAndField, .available = true},
    {.id = C::FieldDayMonthYear, .caption = "<DD:MMM:YY>", .menu = M::Format, .rule = R::BlinkAndField, .available = true},
};
// clang-format on

static_assert(std::size(kCommands) == kMainCommandCount, "every command has one row");

// Rows indexed by command, checked once.
constexpr std::array<const MainCommandRow*, kMainCommandCount> IndexCommands()
{
    // Value-initialised, so every slot starts as nullptr and a command without a row stays null
    // for the check below to catch.
    std::array<const MainCommandRow*, kMainCommandCount> index{};
    // Each row fills its own id's slot. There are as many rows as ids (64), so a repeated id
    // overwrites the earlier row and leaves some other id's slot null.
    for (const MainCommandRow& row : kCommands)
        index[std::size_t(row.id)] = &row;
    // The pointers refer to the namespace-scope constexpr table, so they are constant expressions
    // and the whole index can be computed at compile time.
    return index;
}

// Built during compilation, so CommandRow needs no run-time setup and cannot be called before the
// index exists.
constexpr std::array<const MainCommandRow*, kMainCommandCount> kIndex = IndexCommands();
// Together with the size check above, this proves the table is a one-to-one map: 64 rows filling
// 64 slots with none left null means no id is repeated and none is missing.
static_assert(std::ranges::none_of(kIndex, [](const MainCommandRow* row) { return row == nullptr; }),
              "no command is missing from the table");

}  // namespace

// A view over the whole table in declaration order, which is the order the frame builds its menus
// and tool bar from.
std::span<const MainCommandRow> MainCommandTable()
{
    return kCommands;
}

// The id must be one of MainCommand's enumerators, since it is used directly as the array index.
const MainCommandRow& CommandRow(MainCommand id)
{
    // Never null for such an id, as the compile-time check guarantees.
    return *kIndex[std::size_t(id)];
}

QIcon CommandIcon(const MainCommandRow& row)
{
    // A row without a bundled icon gets a null QIcon. A row with one names a resource file, for
    // example "save" becomes ":/icons/save.svg".
    const QIcon bundled =
        row.bundledIcon ? QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(row.bundledIcon))) : QIcon();
    // QIcon::fromTheme falls back to the bundled icon when the desktop theme has no icon of that
    // name. For example, Open Project asks the theme for "document-open" and otherwise shows
    // ":/icons/open.svg".
    if (row.themeIcon)
        return QIcon::fromTheme(QLatin1String(row.themeIcon), bundled);
    // Rows with only a bundled name, such as Time/Date, skip the theme. Rows with neither name,
    // such as Close Project, get a null icon and show none.
    return bundled;
}
