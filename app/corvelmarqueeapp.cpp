/*
 * Implements the application object's start-up, its persisted settings, and its title, help and
 * device-family queries. The constructor registers the object as the process-wide instance and
 * computes the program folders. InitInstance then loads recent files, parses the command line,
 * loads settings, prepares the per-process working folder and starts the PLC driver scan. Only
 * when a shell is set does it also create and show the main window and offer orphan recovery. Each
 * settings section has a loader that replaces bad stored values with defaults and a writer in
 * SaveSettings that puts them back. Everything touching windows goes through the optional
 * CApplicationShell, so the same object runs without one.
 */
#include "app/corvelmarqueeapp.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "app/applicationshell.h"
#include "app/foldertext.h"
#include "base/showmessage.h"
#include "platform/dbutils.h"
#include "platform/plcutils.h"
#include "platform/serialcomm.h"

namespace {

// Set by the constructor and cleared only by that same object's destructor, so Instance() returns
// the most recently constructed live application.
CCorvelMarqueeApp* g_application = nullptr;

const QString kRoot;
const QString kCommunication = QStringLiteral("Communication");
const QString kModem = QStringLiteral("Communication/Modem");
const QString kEthernet = QStringLiteral("Communication/Ethernet");
const QString kWindowPlacement = QStringLiteral("WindowPlacement");
const QString kListControl = QStringLiteral("List Control");

// Number of CommMode values; a stored mode outside 0..6 falls back to Serial.
constexpr int kCommModeCount = 7;
constexpr std::uint32_t kDefaultEthernetPort = 10001;
// Stored column widths above this, or negative, load as 0.
constexpr int kMaxColumnWidth = 4000;

// Longest modem texts the communication library takes, terminator excluded.
constexpr int kMaxCountryName = 511;
constexpr int kMaxAreaCode = 255;
constexpr int kMaxPhoneNumber = 511;
constexpr int kMaxDialNumber = 1023;

// This platform needs no component or socket library start-up; the steps keep
// their place so that start-up stays in its documented order.
bool InitializeComponentLibraries()
{
    return true;
}

bool InitializeSocketLibrary()
{
    return true;
}

// Pairs a settings key with a WindowPlacement member pointer, so LoadWindowPlacement and
// SaveWindowPlacement walk one table and always agree on key names.
struct PlacementField {
    const char* name;
    int WindowPlacement::*field;
};

constexpr PlacementField kPlacementFields[] = {
    {"Length", &WindowPlacement::length},         {"Flags", &WindowPlacement::flags},
    {"ShowState", &WindowPlacement::showState},   {"MinXPt", &WindowPlacement::minX},
    {"MinYPt", &WindowPlacement::minY},           {"MaxXPt", &WindowPlacement::maxX},
    {"MaxYPt", &WindowPlacement::maxY},           {"NormalLeft", &WindowPlacement::normalLeft},
    {"NormalTop", &WindowPlacement::normalTop},   {"NormalRight", &WindowPlacement::normalRight},
    {"NormalBottom", &WindowPlacement::normalBottom},
};

// Example: column 2 gives "MsgCol_2"; PowerUpColumnKey builds the same shape with the
// "InitMsgCol_" prefix.
QString MessageColumnKey(int column)
{
    return QStringLiteral("MsgCol_%1").arg(column);
}

QString PowerUpColumnKey(int column)
{
    return QStringLiteral("InitMsgCol_%1").arg(column);
}

}  // namespace

// The initialisers rely on declaration order: m_branding comes before m_settings, so the store
// opens under the branding's company key and product name, with the environment's settings file.
CCorvelMarqueeApp::CCorvelMarqueeApp(AppEnvironment environment, CUserInteraction& userInteraction)
    : m_environment(std::move(environment)),
      m_userInteraction(userInteraction),
      m_branding(&BuildBranding()),
      m_settings(QString::fromLatin1(m_branding->companyKey), QString::fromLatin1(m_branding->productName),
                 m_environment.settingsFile)
{
    CSerialComm::m_enumAppType = 3;
    g_application = this;
    SetCurrentUserInteraction(&m_userInteraction);
    // The folders follow from the environment alone, so they are known before start-up.
    ComputeProgramFolders();
    // Needs m_programFolder, so it is built after ComputeProgramFolders rather than in the
    // initialiser list.
    m_plcDrivers = std::make_unique<CPlcDriverManager>(m_plcCatalog, m_programFolder);
}

CCorvelMarqueeApp::~CCorvelMarqueeApp()
{
    // Only the registered instance unregisters itself, so destroying an unregistered object leaves
    // the current instance and its user interaction in place.
    if (g_application == this) {
        g_application = nullptr;
        SetCurrentUserInteraction(nullptr);
    }
}

CCorvelMarqueeApp* CCorvelMarqueeApp::Instance()
{
    return g_application;
}

// False ends start-up. StartupExitCode becomes 2 only when the command line is refused; every
// other failure leaves it 0.
bool CCorvelMarqueeApp::InitInstance(const QStringList& arguments)
{
    if (!InitializeComponentLibraries()) {
        ShowMessage(IDS_ERR_M32_OLE_INIT_FAILED, MessageBoxType::IconError);
        return false;
    }
    if (!InitializeSocketLibrary()) {
        ShowMessage(IDS_SOCKETS_INIT_FAILED, MessageBoxType::IconError);
        return false;
    }
    m_recentFiles.Load(m_settings);
    if (!ParseCommandLine(arguments)) {
        m_startupExitCode = 2;
        return false;
    }
    // Must follow ParseCommandLine, because it replaces the project folder with a command-line
    // project's folder when one was given.
    LoadSettings();
    // The simulator on this computer, for a run started beside it.
    if (m_localHostMarquee)
        m_commMode = CommMode::LocalHost;
    // Must follow LoadSettings: with no system temp folder the working folder is made in the
    // project folder.
    PrepareTempFolder();
    StartPlcDriverScan();

    // Without a shell (command-line tool, tests) no window is made and no orphan recovery is
    // offered.
    if (m_shell != nullptr) {
        if (!m_shell->CreateMainWindow(m_splashEnabled))
            return false;
        // On the first run nothing was stored, so nullopt asks the shell to centre the window.
        m_shell->ShowMainWindow(m_firstRun ? std::nullopt : std::optional<WindowPlacement>(m_windowPlacement));
        OfferOrphanRecovery();
    }
    CDBUtils::SetProgramLoader(4);
    if (m_shell != nullptr)
        m_shell->StartupFinished();
    return true;
}

// Only the first non-option argument is taken as the project; later ones and unknown "--" options
// are skipped unchecked. Example: "a.vlx b.txt" accepts a.vlx, while "b.txt a.vlx" fails on b.txt.
bool CCorvelMarqueeApp::ParseCommandLine(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--nosplash")) {
            m_splashEnabled = false;
            continue;
        }
        if (argument == QLatin1String("--localhost")) {
            m_localHostMarquee = true;
            continue;
        }
        if (argument.startsWith(QLatin1String("--")) || !m_commandLineProjectName.isEmpty())
            continue;
        const QFileInfo file(argument);
        const QString name = file.fileName();
        // The extension runs from the last dot, dot included, and is compared without case:
        // "plan.v2.VLX" gives ".VLX" and passes. A name with no dot gives an empty extension and
        // fails.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot < 0 ? QString() : name.mid(dot);
        if (extension.compare(QLatin1String(".vlx"), Qt::CaseInsensitive) != 0 &&
            extension.compare(QLatin1String(".klq"), Qt::CaseInsensitive) != 0) {
            ShowMessage(IDS_ERR_M29_NOT_VALID_PROJECT_FILE, MessageBoxType::IconError, extension);
            return false;
        }
        // absolutePath resolves a relative argument against the current directory, so the stored
        // folder is absolute.
        m_commandLineProjectFolder = WithTrailingSlash(file.absolutePath());
        m_commandLineProjectName = name;
    }
    return true;
}

// Depends only on the environment; each derived folder inherits the trailing '/'.
void CCorvelMarqueeApp::ComputeProgramFolders()
{
    m_programFolder = WithTrailingSlash(m_environment.programFolder);
    m_plcDriverFolder = m_programFolder + QStringLiteral("PLC_DLLs/");
    m_plcDriverUploadFolder = m_programFolder + QStringLiteral("PLC_Drivers/");
    m_firmwareFolder = m_programFolder + QStringLiteral("Firmware/");
}

// A first run is recognised by an empty stored project folder. Only then is the default folder
// created and recorded, and the window placement is loaded only on later runs.
void CCorvelMarqueeApp::LoadSettings()
{
    const QString company = QString::fromLatin1(m_branding->companyKey);
    const QString product = QString::fromLatin1(m_branding->productName);
    // Example: documents "/home/u/Documents" gives "/home/u/Documents/<company key>/<product
    // name>".
    const QString defaultFolder = m_environment.documentsFolder + QLatin1Char('/') + company + QLatin1Char('/') + product;

    const QString storedFolder = m_settings.ReadString(kRoot, QStringLiteral("PathToProjectFolder"), QString());
    m_firstRun = storedFolder.isEmpty();
    if (m_firstRun) {
        QString folder = defaultFolder;
        if (!QFileInfo::exists(folder))
            QDir().mkpath(folder);
        // If the folder could not be made, or the path is not a directory, the program folder is
        // used instead.
        if (!QFileInfo(folder).isDir())
            folder = m_programFolder;
        m_projectFolder = WithTrailingSlash(folder);
        m_settings.WriteString(kRoot, QStringLiteral("PathToProjectFolder"), m_projectFolder);
    } else {
        m_projectFolder = WithTrailingSlash(storedFolder);
        LoadWindowPlacement();
    }
    // A command-line project's folder overrides the stored or default one; on a first run the
    // default has already been written.
    if (!m_commandLineProjectFolder.isEmpty())
        m_projectFolder = m_commandLineProjectFolder;

    // The device type is taken from the branding row; the DeviceType key that SaveSettings writes
    // is not read back here.
    m_deviceType = m_branding->deviceType;
    LoadCommunicationSettings();
    LoadModemSettings();
    LoadEthernetSettings();
    m_settings.Sync();
}

// Missing keys read as 0, so a placement never saved loads as all zeros.
void CCorvelMarqueeApp::LoadWindowPlacement()
{
    for (const PlacementField& entry : kPlacementFields)
        m_windowPlacement.*entry.field = m_settings.ReadInt(kWindowPlacement, QString::fromLatin1(entry.name), 0);

    const auto readWidth = [this](const QString& key) {
        const int width = m_settings.ReadInt(kListControl, key, 0);
        // Example: a stored width of 5000 or -3 loads as 0.
        return width < 0 || width > kMaxColumnWidth ? 0 : width;
    };
    for (int column = 0; column < ListColumnWidths::kMessageColumns; ++column)
        m_columnWidths.messages[column] = readWidth(MessageColumnKey(column));
    for (int column = 0; column < ListColumnWidths::kPowerUpColumns; ++column)
        m_columnWidths.powerUp[column] = readWidth(PowerUpColumnKey(column));
}

void CCorvelMarqueeApp::LoadCommunicationSettings()
{
    const int mode = m_settings.ReadInt(kCommunication, QStringLiteral("COM Mode"), 0);
    // Example: stored mode 5 becomes QZEther; 7 or -1 becomes Serial.
    m_commMode = mode < 0 || mode >= kCommModeCount ? CommMode::Serial : static_cast<CommMode>(mode);

    const QString storedPort = m_settings.ReadString(kCommunication, QStringLiteral("COM Port Selection"), QString()).trimmed();
    // An empty stored port writes back the current name, so the key exists from then on.
    if (storedPort.isEmpty()) {
        m_settings.WriteString(kCommunication, QStringLiteral("COM Port Selection"), m_serialPortName);
    } else {
        // The result is the stored port when the listed ports contain it (matched without case),
        // otherwise the first listed port, or empty when none are listed.
        const CSerialComm portLister;
        const QStringList ports = CSerialComm::m_arrCOMPortNames;
        m_serialPortName = ports.isEmpty() ? QString() : ports.first();
        for (const QString& port : ports)
            if (port.compare(storedPort, Qt::CaseInsensitive) == 0)
                m_serialPortName = storedPort;
    }

    const QString storedWord = m_settings.ReadString(kCommunication, QStringLiteral("Group And Unit Value"), QString()).trimmed();
    if (storedWord.isEmpty()) {
        m_settings.WriteString(kCommunication, QStringLiteral("Group And Unit Value"), QString::number(m_groupAndUnit));
    } else {
        bool ok = false;
        // Example: "4097" is kept; "70000", "-1" or "abc" leave the current word.
        const uint word = storedWord.toUInt(&ok, 10);
        // A word that is not a 16-bit number keeps group 1 unit 1 rather than
        // silently turning into the broadcast address.
        if (ok && word <= 0xFFFF)
            m_groupAndUnit = static_cast<std::uint16_t>(word);
    }

    // QZEther mode marks Ethernet as configured; other modes leave the flag as it was.
    if (m_commMode == CommMode::QZEther)
        m_ethernetConfigured = true;
}

void CCorvelMarqueeApp::LoadModemSettings()
{
    // Each text is cut to the library's maximum length. Dialable Number falls back to the value
    // already held, not to empty.
    const auto text = [this](const char* name, const QString& fallback, int maxLength) {
        return m_settings.ReadString(kModem, QString::fromLatin1(name), fallback).left(maxLength);
    };
    m_modem.countryName = text("Country Name", QString(), kMaxCountryName);
    m_modem.areaCode = text("Area Code", QString(), kMaxAreaCode);
    m_modem.phoneNumber = text("Phone Number", QString(), kMaxPhoneNumber);
    m_modem.displayableNumber = text("Displayable Number", QString(), kMaxDialNumber);
    m_modem.dialableNumber = text("Dialable Number", m_modem.dialableNumber, kMaxDialNumber);
    m_modem.deviceId = m_settings.ReadInt(kModem, QStringLiteral("Device ID"), -1);
    m_modem.useCountryAndAreaCode = m_settings.ReadInt(kModem, QStringLiteral("Use Country and Area Code"), 1) != 0;
    m_modem.initializationCommand =
        m_settings.ReadString(kModem, QStringLiteral("Modem Initialization Command String"), QStringLiteral("ZOOM"));
    // Hands the loaded options to the serial library; SaveSettings reads them back from there, so
    // the library's current options are what get saved.
    CSerialComm::SetModemOptions(m_modem);
}

// All four bytes must be in 0..255 and not all zero, else the whole address resets to 192.168.0.1.
// Example: 10, 0, 300, 5 resets because 300 is out of range.
void CCorvelMarqueeApp::LoadEthernetSettings()
{
    std::array<std::uint8_t, 4> address{};
    bool valid = true;
    bool allZero = true;
    for (int index = 0; index < 4; ++index) {
        const int byte = m_settings.ReadInt(kEthernet, QStringLiteral("Ip Address BYTE %1").arg(index), 0);
        valid = valid && byte >= 0 && byte <= 255;
        allZero = allZero && byte == 0;
        address[index] = static_cast<std::uint8_t>(byte);
    }
    m_ethernetAddress = valid && !allZero ? address : std::array<std::uint8_t, 4>{192, 168, 0, 1};

    const int port = m_settings.ReadInt(kEthernet, QStringLiteral("Port Number"), int(kDefaultEthernetPort));
    // Ports outside 1..65535 go back to 10001.
    m_ethernetPort = port < 1 || port > 0xFFFF ? kDefaultEthernetPort : std::uint32_t(port);
}

// The store is made read-only together with the flag, besides SaveSettings returning early.
void CCorvelMarqueeApp::SetPersistSettings(bool persist)
{
    m_persistSettings = persist;
    m_settings.SetReadOnly(!persist);
}

QString CCorvelMarqueeApp::SystemTempFolder() const
{
    // With no system temp folder the project folder is used, which is why PrepareTempFolder needs
    // LoadSettings first.
    return m_environment.tempFolder.isEmpty() ? m_projectFolder : WithTrailingSlash(m_environment.tempFolder);
}

void CCorvelMarqueeApp::PrepareTempFolder()
{
    // The working folder is made once; later calls reuse it and only recompute m_tempFolder.
    if (!m_workingFolder)
        m_workingFolder = std::make_unique<CWorkingFolder>(SystemTempFolder());
    // Without a folder of its own the process still works, in the shared one.
    m_tempFolder = m_workingFolder->IsValid() ? m_workingFolder->Path() : SystemTempFolder();
    m_plcDrivers->SetConfigurationFolder(m_tempFolder);
}

void CCorvelMarqueeApp::StartPlcDriverScan()
{
    m_plcCatalog.StartScan(m_plcDriverFolder);
}

// Writes nothing once persistence is off. Otherwise every section is written, then synced once at
// the end.
void CCorvelMarqueeApp::SaveSettings()
{
    if (!m_persistSettings)
        return;
    m_settings.WriteInt(kRoot, QStringLiteral("DeviceType"), m_deviceType);
    m_settings.WriteString(kRoot, QStringLiteral("Version"), GetProductVersion());
    m_settings.WriteString(kRoot, QStringLiteral("PathToProjectFolder"), m_projectFolder);

    // Takes the placement from the shell before writing, so with windows the saved placement is
    // the live one.
    SaveWindowPlacement();

    m_settings.WriteString(kCommunication, QStringLiteral("COM Port Selection"), m_serialPortName);
    m_settings.WriteString(kCommunication, QStringLiteral("Group and Unit Value"), QString::number(m_groupAndUnit));
    m_settings.WriteInt(kCommunication, QStringLiteral("COM Mode"), static_cast<int>(m_commMode));

    // m_modem is overwritten with the serial library's current options before writing.
    m_modem = CSerialComm::GetModemOptions();
    m_settings.WriteString(kModem, QStringLiteral("Country Name"), m_modem.countryName);
    m_settings.WriteString(kModem, QStringLiteral("Area Code"), m_modem.areaCode);
    m_settings.WriteString(kModem, QStringLiteral("Phone Number"), m_modem.phoneNumber);
    m_settings.WriteString(kModem, QStringLiteral("Displayable Number"), m_modem.displayableNumber);
    m_settings.WriteString(kModem, QStringLiteral("Dialable Number"), m_modem.dialableNumber);
    m_settings.WriteInt(kModem, QStringLiteral("Device ID"), m_modem.deviceId);
    m_settings.WriteInt(kModem, QStringLiteral("Use Country and Area Code"), m_modem.useCountryAndAreaCode ? 1 : 0);
    m_settings.WriteString(kModem, QStringLiteral("Modem Initialization Command String"), m_modem.initializationCommand);

    m_recentFiles.Save(m_settings);
    for (int index = 0; index < 4; ++index)
        m_settings.WriteInt(kEthernet, QStringLiteral("Ip Address BYTE %1").arg(index), m_ethernetAddress[index]);
    m_settings.WriteInt(kEthernet, QStringLiteral("Port Number"), int(m_ethernetPort));
    m_settings.Sync();
}

// When the shell has no placement or widths, the values loaded at start-up (or zeros) are written
// back unchanged.
void CCorvelMarqueeApp::SaveWindowPlacement()
{
    if (m_shell != nullptr) {
        if (const std::optional<WindowPlacement> placement = m_shell->CurrentWindowPlacement())
            m_windowPlacement = *placement;
        if (const std::optional<ListColumnWidths> widths = m_shell->CurrentColumnWidths())
            m_columnWidths = *widths;
    }
    for (const PlacementField& entry : kPlacementFields)
        m_settings.WriteInt(kWindowPlacement, QString::fromLatin1(entry.name), m_windowPlacement.*entry.field);
    for (int column = 0; column < ListColumnWidths::kMessageColumns; ++column)
        m_settings.WriteInt(kListControl, MessageColumnKey(column), m_columnWidths.messages[column]);
    for (int column = 0; column < ListColumnWidths::kPowerUpColumns; ++column)
        m_settings.WriteInt(kListControl, PowerUpColumnKey(column), m_columnWidths.powerUp[column]);
}

QString CCorvelMarqueeApp::GetProductVersion() const
{
    return QStringLiteral(VELLIX_VERSION);
}

// Example: on-line editing gives "<product> <version> - [ONLINE]" even with a project open.
// Off-line with a project open it gives "<product> <version> - [<single file path>]"; otherwise
// there is no suffix.
QString CCorvelMarqueeApp::TitleText() const
{
    QString suffix;
    if (m_editMode == EditMode::Online)
        suffix = QStringLiteral(" - [ONLINE]");
    else if (m_projectOpen)
        suffix = QStringLiteral(" - [") + m_singleFilePath + QLatin1Char(']');
    return QString::fromLatin1(m_branding->productName) + QLatin1Char(' ') + GetProductVersion() + suffix;
}

void CCorvelMarqueeApp::UpdateTitle()
{
    if (m_shell != nullptr)
        m_shell->SetMainWindowTitle(TitleText());
}

void CCorvelMarqueeApp::RefreshViews(bool refill)
{
    if (m_shell != nullptr)
        m_shell->RefreshViews(refill && m_projectOpen);
    UpdateTitle();
}

QString CCorvelMarqueeApp::GetHelpFilePath() const
{
    // section keeps the text before the first dot: "vellix-editor" gives "vellix-editor.html", and
    // "a.b.exe" gives "a.html".
    const QString name = m_environment.programFileName.section(QLatin1Char('.'), 0, 0);
    const QString folder = m_environment.helpFolder.isEmpty() ? m_programFolder : WithTrailingSlash(m_environment.helpFolder);
    return folder + name + QStringLiteral(".html");
}

void CCorvelMarqueeApp::ShowHelp(QObject* window, int topic)
{
    // The PLC utility picks the topic to show and calls back with it; the callback routes it to
    // ShowHelpFile and so to the shell.
    CPlcUtils(TempFolder()).DisplayContextSensitiveHelp(topic, [this, window](int shown) { ShowHelpFile(window, shown); });
}

void CCorvelMarqueeApp::ShowHelpFile(QObject* window, int topic)
{
    if (m_shell != nullptr)
        m_shell->ShowHelp(window, GetHelpFilePath(), topic);
}

bool CCorvelMarqueeApp::LaunchSlaveFirmwareUpgrade()
{
    // startDetached runs the tool apart from this process; failing to start it shows a message and
    // returns false.
    if (QProcess::startDetached(m_programFolder + QStringLiteral("SlaveMarqueeFirmwareUpgrade")))
        return true;
    ShowMessage(IDS_UNABLE_TO_START_SLAVE_FIRMWARE_UPGRADE, MessageBoxType::Ok);
    return false;
}

// The family checks ask m_panel about the current device type, which SetDeviceType may have
// changed from the branding's. IsBrandDevice compares against the branding row itself.
bool CCorvelMarqueeApp::IsCorvelMarquee() const
{
    return m_panel.IsCorvelMarquee(m_deviceType);
}

bool CCorvelMarqueeApp::IsZentraMarquee() const
{
    return m_panel.IsZentraMarquee(m_deviceType);
}

bool CCorvelMarqueeApp::IsQuorraMarquee() const
{
    return m_panel.IsQuorraMarquee(m_deviceType);
}

bool CCorvelMarqueeApp::IsOndrelMarquee() const
{
    return m_panel.IsOndrelMarquee(m_deviceType);
}

bool CCorvelMarqueeApp::IsExtendedDevice() const
{
    return IsQuorraMarquee() || IsOndrelMarquee();
}

bool CCorvelMarqueeApp::IsBrandDevice(std::uint8_t type) const
{
    return type == m_branding->deviceType;
}
