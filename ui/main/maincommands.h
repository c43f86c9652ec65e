#pragma once

#include <QIcon>
#include <span>

// Every command of the main window: its menus, its tool bar, the message
// list commands and the text formatting commands.
enum class MainCommand {
    // File
    OpenProject,
    CloseProject,
    SaveProject,
    CopyProjectAs,
    TransferToMarquee,
    Print,
    Exit,
    // Edit
    Undo,
    Redo,
    ToolBar,
    StatusBar,
    DefaultTagDatatype,
    TagNameAsAddress,
    ShowPlcHelp,
    // Marquee
    SetGroupAndUnit,
    EthernetSetup,
    Information,
    Reboot,
    ClearProgram,
    UpdatePlcDriver,
    RamToFlash,
    FlashToRam,
    TimeDate,
    Diagnostics,
    MonitorTags,
    ComConfiguration,
    // Setup
    MarqueeDatabase,
    TagDatabase,
    TagCrossReference,
    ExportTagsExcel,
    ExportTagsCsv,
    ImportTagsExcel,
    ImportTagsCsv,
    ImportControlLogixTags,
    ImportPSeriesTags,
    ExportMessagesExcel,
    ExportMessagesCsv,
    ImportMessagesExcel,
    ImportMessagesCsv,
    ExportPowerUpMessagesExcel,
    ExportPowerUpMessagesCsv,
    ImportPowerUpMessagesExcel,
    ImportPowerUpMessagesCsv,
    ProjectAttributes,
    SelectPlc,
    UpgradeFirmware,
    UpgradeSlaveFirmware,
    // Help
    HelpTopics,
    About,
    // Text formatting, routed to the message text editor
    ColourRed,
    ColourGreen,
    ColourYellow,
    Height2Inch,
    Height4Inch,
    Height6Inch,
    Height8Inch,
    Height8InchNarrow,
    Blink,
    FieldHour,
    FieldHourMinute,
    FieldHourMinuteSecond,
    FieldDay,
    FieldDayMonth,
    FieldDayMonthYear,
};

inline constexpr int kMainCommandCount = int(MainCommand::FieldDayMonthYear) + 1;

// Where a command is offered.
enum class CommandMenu { File, Edit, Marquee, Setup, Help, Format };

// Which of the enabling rules governs a command.
enum class CommandRule {
    Always,              // enabled whenever it is present
    NeedsProject,        // enabled while a project is open
    MarqueeOperation,    // only the device rule
    TransferToMarquee,   // the device rule, then a project
    Flash,               // on-line with flash, then the device rule
    MonitorTags,         // on-line only
    ComConfiguration,    // off-line only, and a dialog to run
    SelectPlc,           // a project, and a dialog to run
    ControlLogixImport,  // a project whose PLC 1 is a ControlLogix
    PSeriesImport,       // a project whose PLC 1 is a P-Series
    ShowPlcHelp,         // PLC 1 has help
    Undo,                // the project's edit history has a step to undo
    Redo,                // ... or to redo
    ColourAndSize,       // the message text editor allows colours and sizes
    BlinkAndField,       // the message text editor allows blink and fields
};

// What the device rule does to a command.
enum class DeviceRule {
    None,
    NotOnExtended,  // disabled on Quorra and Ondrel signs
    OnlyExtended,   // disabled on the other signs
};

struct MainCommandRow {
    MainCommand id;
    const char* caption;
    CommandMenu menu;
    const char* submenu = nullptr;    // the popup of its menu it sits in
    const char* shortcut = nullptr;   // portable key text; alternatives apart by "; "
    const char* themeIcon = nullptr;  // freedesktop icon name
    const char* bundledIcon = nullptr;  // ":/icons/<name>.svg" when the theme has none
    CommandRule rule = CommandRule::Always;
    DeviceRule device = DeviceRule::None;
    bool onToolBar = false;
    bool checkable = false;
    bool separatorBefore = false;
    // Extended signs lose the command from the menu and the tool bar.
    bool removedOnExtended = false;
    // false while the dialog or editor it opens is not there yet.
    bool available = false;
};

// Every command, in menu order.
std::span<const MainCommandRow> MainCommandTable();
// The row's icon: from the desktop theme, else the one bundled with the editor.
QIcon CommandIcon(const MainCommandRow& row);
const MainCommandRow& CommandRow(MainCommand id);
