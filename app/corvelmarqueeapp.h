#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/appenvironment.h"
#include "app/brandingrecord.h"
#include "app/recentfilelist.h"
#include "app/settingsstore.h"
#include "app/windowplacement.h"
#include "app/workingfolder.h"
#include "messages/bzmsglist.h"
#include "platform/modemoptions.h"
#include "platform/panel.h"
#include "project/marqueegroups.h"
#include "project/projectattributes.h"
#include "project/projectoptions.h"
#include "tags/plcdrivercatalog.h"
#include "tags/plcdrivermanager.h"
#include "tags/tagdatabase.h"

class CApplicationShell;
class CTextProgressCtrl;
class CUserInteraction;
class QObject;

// How the project is being edited.
enum class EditMode : int {
    Offline = 0,           // edit off-line, write to the marquee later
    ReadThenOffline = 1,   // read from the marquee, then edit off-line
    Online = 2,            // edit on-line
};

// How the editor reaches the marquee.
enum class CommMode : int {
    Serial = 0,
    Ethernet = 1,
    LocalHost = 2,
    NrxWiFi = 3,
    Modem = 4,
    QZEther = 5,
    Lantronix = 6,
};

// Project files offered again in the File menu.
inline constexpr int kRecentFileCount = 4;

// What the start-up dialog chose: how to edit, which main file, whether it exists.
struct StartDialogResult {
    std::optional<EditMode> action;  // none: the user left the dialog
    QString mainPath;                // ".klq" of an old multi-file project, or the working main file
    bool existing = false;
    QString singleFilePath;          // the user's ".vlx"
    // The file the user picked; an old multi-file project is told by its ".klq".
    // Empty: mainPath is that file when it lies outside the working folder.
    QString chosenPath;
    // The PLCs chosen for a new project; {0, 0}: none.
    PlcIdentifier plc1{0, 0};
    PlcIdentifier plc2{0, 0};
    // The Think-n-Do map file named for a Think-n-Do PLC; empty otherwise. The
    // project files have no place for it, so it lives only here.
    QString thinkNDoMapFile;
};

// Group in the top 4 bits, unit in the low 12; 0 is a broadcast nobody answers.
inline constexpr std::uint16_t kDefaultGroupAndUnit = 4097;

// The one application object: owns the project model, the folders, the
// settings, the branding and device type, and shows every numbered message.
class CCorvelMarqueeApp final {
public:
    CCorvelMarqueeApp(AppEnvironment environment, CUserInteraction& userInteraction);
    ~CCorvelMarqueeApp();
    CCorvelMarqueeApp(const CCorvelMarqueeApp&) = delete;
    CCorvelMarqueeApp& operator=(const CCorvelMarqueeApp&) = delete;

    // The application object of this process, or nullptr before it is made.
    static CCorvelMarqueeApp* Instance();

    // The windows in front of the application; none for the command-line tool.
    void SetShell(CApplicationShell* shell) { m_shell = shell; }
    CUserInteraction& UserInteraction() const { return m_userInteraction; }

    // Start-up. arguments are the command line without the program name.
    bool InitInstance(const QStringList& arguments);
    // The exit code after a failed InitInstance: 0 unless start-up was refused.
    int StartupExitCode() const { return m_startupExitCode; }

    void LoadSettings();
    void SaveSettings();
    // The command-line tool leaves the editor's settings alone: nothing it
    // does is written to them, and a project keeps the device type it was
    // written for instead of taking the branding's.
    void SetPersistSettings(bool persist);
    // This process's own working folder, without the rest of start-up.
    void PrepareTempFolder();
    // A project opened keeps the device type it was written for (the
    // command-line tool), instead of taking the branding's (the editor).
    void SetKeepProjectDeviceType(bool keep) { m_keepProjectDeviceType = keep; }
    // Offers to recover each project a dead editor or tool left open, and
    // removes its working folder once recovered or discarded.
    void OfferOrphanRecovery();

    // Title and help.
    QString TitleText() const;
    void UpdateTitle();
    // The lists on screen follow the project's: emptied, refilled when asked, title updated.
    void RefreshViews(bool refill);
    QString GetProductVersion() const;
    QString GetHelpFilePath() const;
    // Help through the device family's help call (topic 0: the contents).
    void ShowHelp(QObject* window, int topic);
    // Shows the help file at topic in the editor's help window; nothing without windows.
    void ShowHelpFile(QObject* window, int topic);
    bool LaunchSlaveFirmwareUpgrade();

    // Branding and device family.
    const BrandingRecord& Branding() const { return *m_branding; }
    std::uint8_t DeviceType() const { return m_deviceType; }
    void SetDeviceType(std::uint8_t type) { m_deviceType = type; }
    const CPanel& Panel() const { return m_panel; }
    bool IsCorvelMarquee() const;
    bool IsZentraMarquee() const;
    bool IsQuorraMarquee() const;
    bool IsOndrelMarquee() const;
    // Quorra and Ondrel signs: extended attributes record, fewer commands.
    bool IsExtendedDevice() const;
    bool IsBrandDevice(std::uint8_t type) const;

    // Folders, each with a trailing '/'.
    const QString& ProgramFolder() const { return m_programFolder; }
    const QString& PlcDriverFolder() const { return m_plcDriverFolder; }
    const QString& PlcDriverUploadFolder() const { return m_plcDriverUploadFolder; }
    const QString& FirmwareFolder() const { return m_firmwareFolder; }
    const QString& ProjectFolder() const { return m_projectFolder; }
    void SetProjectFolder(const QString& folder) { m_projectFolder = folder; }
    // This process's working folder inside the system temporary folder,
    // locked while the process lives; removed with the application object.
    const QString& TempFolder() const { return m_tempFolder; }
    // Where the working folders of every process are made.
    QString SystemTempFolder() const;

    // The project named on the command line: its folder (with '/') and file name.
    const QString& CommandLineProjectFolder() const { return m_commandLineProjectFolder; }
    const QString& CommandLineProjectName() const { return m_commandLineProjectName; }

    // Connection.
    CommMode GetCommMode() const { return m_commMode; }
    void SetCommMode(CommMode mode) { m_commMode = mode; }
    const QString& SerialPortName() const { return m_serialPortName; }
    void SetSerialPortName(const QString& name) { m_serialPortName = name; }
    std::uint16_t GroupAndUnit() const { return m_groupAndUnit; }
    void SetGroupAndUnit(std::uint16_t word) { m_groupAndUnit = word; }
    bool EthernetConfigured() const { return m_ethernetConfigured; }
    void SetEthernetConfigured(bool configured) { m_ethernetConfigured = configured; }
    const std::array<std::uint8_t, 4>& EthernetAddress() const { return m_ethernetAddress; }
    void SetEthernetAddress(const std::array<std::uint8_t, 4>& address) { m_ethernetAddress = address; }
    std::uint32_t EthernetPort() const { return m_ethernetPort; }
    void SetEthernetPort(std::uint32_t port) { m_ethernetPort = port; }
    const ModemOptions& Modem() const { return m_modem; }

    // "Show PLC Help" of the Edit menu: while on, the tag entry dialog shows
    // the PLC help beside it. Kept for the run only.
    bool ShowPlcHelp() const { return m_showPlcHelp; }
    void SetShowPlcHelp(bool show) { m_showPlcHelp = show; }

    // Window.
    bool IsFirstRun() const { return m_firstRun; }
    const WindowPlacement& StoredWindowPlacement() const { return m_windowPlacement; }
    const ListColumnWidths& ColumnWidths() const { return m_columnWidths; }

    // Project state.
    std::optional<EditMode> GetEditMode() const { return m_editMode; }
    void SetEditMode(std::optional<EditMode> mode) { m_editMode = mode; }
    bool IsProjectOpen() const { return m_projectOpen; }
    void SetProjectOpen(bool open) { m_projectOpen = open; }
    const QString& SingleFilePath() const { return m_singleFilePath; }
    void SetSingleFilePath(const QString& path) { m_singleFilePath = path; }
    bool SingleFileMode() const { return m_singleFileMode; }

    CSettingsStore& Settings() { return m_settings; }

    // The project model.
    CTagDatabase& Tags() { return m_tags; }
    CBZMsgList& Messages() { return m_messages; }
    CBZMsgList& PowerUpMessages() { return m_powerUpMessages; }
    CBZMsgList& MessageClipboard() { return m_messageClipboard; }
    CBZMsgList& PowerUpClipboard() { return m_powerUpClipboard; }
    CProjectAttributes& Attributes() { return m_attributes; }
    CProjectOptions& Options() { return m_options; }
    CMarqueeGroups& Groups() { return m_groups; }
    CPlcDriverManager& PlcDrivers() { return *m_plcDrivers; }
    // The drivers installed in the PLC driver folder.
    CPlcDriverCatalog& PlcCatalog() { return m_plcCatalog; }
    // Starts looking through the PLC driver folder in the background (once per run).
    void StartPlcDriverScan();
    // Changes the driver of plc (1 or 2) of the open project, converting its
    // tags (P01/P02 asked); false when declined or impossible.
    bool ChangeProjectPlc(int plc, const PLC_DLL_LIST& driver, CTextProgressCtrl* progress = nullptr);

    // The project's files. The working main file (".klq") beside its companions.
    const QString& CurrentProjectPath() const { return m_currentProjectPath; }
    void SetCurrentProjectPath(const QString& path) { m_currentProjectPath = path; }
    bool MessagesModified = false;
    bool TagsModified = false;
    bool AttributesModified = false;
    bool AnyModified() const { return MessagesModified || TagsModified || AttributesModified; }

    // Creates the working set at CurrentProjectPath when there is none, else opens it.
    bool LoadProject();
    // Opens (or, when it does not exist, creates) the single project file
    // singlePath for off-line editing: its working set goes into TempFolder.
    // A project of an older format asks 560; Cancel leaves no project open.
    bool OpenProjectFile(const QString& singlePath, PlcIdentifier plc1 = {0, 0}, PlcIdentifier plc2 = {0, 0});
    // Acts on the start-up dialog's choice: closes the open project, converts
    // an old multi-file project into a single file, and opens the project.
    bool OpenProjectFromStartDialog(const StartDialogResult& choice);
    // Packs an old multi-file project into SingleFilePath, unpacks it into
    // TempFolder, keeps a "~NAME.001" backup and removes the old files.
    // Returns the new working main path, empty on failure.
    QString ConvertOldProject(const QString& oldMainPath);
    // Writes every file of the working set, then packs the single project file.
    bool SaveProject();
    // false when the user cancels or the save asked for fails; the project then stays open.
    bool CloseProject();
    // Opens the working set an orphan left as the project it was, modified, so
    // that the next save writes it to the user's file.
    bool RecoverOrphan(const OrphanedWorkingSet& orphan);
    void CopyProjectAs();
    // The working set of on-line editing: TempFolder + "ONLINEKL.klq".
    QString OnlineWorkingPath() const;
    void RemoveOnlineWorkingFiles();
    bool IsNetworkAddressing() const;
    CRecentFileList& RecentFiles() { return m_recentFiles; }

private:
    bool ParseCommandLine(const QStringList& arguments);
    void ComputeProgramFolders();
    void LoadWindowPlacement();
    void LoadCommunicationSettings();
    void LoadModemSettings();
    void LoadEthernetSettings();
    void SaveWindowPlacement();
    void EmptyProject();
    // The PLCs a working set's tag file names have their drivers installed (M15 when not).
    bool CheckProjectPlcDrivers(const QString& mainPath);
    void InitializePlcConfiguration(int failureMessage);
    bool IsOldMultiFileProject(const StartDialogResult& choice) const;
    void ForgetWorkingSet();

    AppEnvironment m_environment;
    CUserInteraction& m_userInteraction;
    CApplicationShell* m_shell = nullptr;
    const BrandingRecord* m_branding;
    CSettingsStore m_settings;
    CPanel m_panel{1};
    CRecentFileList m_recentFiles{kRecentFileCount};
    std::uint8_t m_deviceType = 14;
    int m_startupExitCode = 0;
    bool m_splashEnabled = true;
    bool m_localHostMarquee = false;
    bool m_persistSettings = true;
    bool m_keepProjectDeviceType = false;
    std::unique_ptr<CWorkingFolder> m_workingFolder;

    QString m_programFolder;
    QString m_plcDriverFolder;
    QString m_plcDriverUploadFolder;
    QString m_firmwareFolder;
    QString m_projectFolder;
    QString m_tempFolder;
    QString m_commandLineProjectFolder;
    QString m_commandLineProjectName;

    CommMode m_commMode = CommMode::Serial;
    QString m_serialPortName;
    std::uint16_t m_groupAndUnit = kDefaultGroupAndUnit;
    bool m_ethernetConfigured = false;
    bool m_showPlcHelp = false;
    std::array<std::uint8_t, 4> m_ethernetAddress{192, 168, 0, 1};
    std::uint32_t m_ethernetPort = 10001;
    ModemOptions m_modem;

    bool m_firstRun = false;
    WindowPlacement m_windowPlacement;
    ListColumnWidths m_columnWidths;

    CTagDatabase m_tags;
    CBZMsgList m_messages;
    CBZMsgList m_powerUpMessages;
    CBZMsgList m_messageClipboard;
    CBZMsgList m_powerUpClipboard;
    CProjectAttributes m_attributes;
    CProjectOptions m_options;
    CMarqueeGroups m_groups;
    CPlcDriverCatalog m_plcCatalog;
    std::unique_ptr<CPlcDriverManager> m_plcDrivers;
    QString m_currentProjectPath;

    std::optional<EditMode> m_editMode;
    bool m_projectOpen = false;
    QString m_singleFilePath;
    bool m_singleFileMode = true;
};
