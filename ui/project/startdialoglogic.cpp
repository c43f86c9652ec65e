/*
 * Holds the start-up dialog's state and checks, apart from its widgets. It tracks the chosen
 * action (off-line open or new, or on-line), the folder, the project name and path, and the PLCs
 * and mapped counts of an existing project, and it raises questions and errors through
 * ShowMessage. A caller runs Open, then ChooseOpenOrNew or ChooseEditOnline (with
 * SetOnlineReadResult after an on-line read), names or browses a project, and finally calls
 * StartDesigning. StartDesigning runs the checks in a fixed order, and CommitResult then fills
 * m_result and m_followUp. Com set-ups edited before opening are kept as pending bytes in
 * m_comSetup and passed on in the follow-up.
 */
#include "ui/project/startdialoglogic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTime>
#include <algorithm>

#include "base/showmessage.h"
#include "platform/dbutils.h"
#include "project/projectfilename.h"
#include "tags/fixedplcdriverhost.h"
#include "tags/plcdrivermanager.h"

namespace {

// The single-file suffix and the older main-file suffix. Single files are unpacked into scratch
// folders under the older suffix.
const QString kSingleFileSuffix = QStringLiteral(".vlx");
const QString kOldMainSuffix = QStringLiteral(".klq");

bool HasSuffix(const QString& name, const QString& suffix)
{
    return name.endsWith(suffix, Qt::CaseInsensitive);
}

// A tab, space or dot at either end of a name is refused.
bool IsBadEdge(QChar c)
{
    return c == QLatin1Char('\t') || c == QLatin1Char(' ') || c == QLatin1Char('.');
}

bool HasForbiddenCharacter(const QString& name)
{
    const QLatin1StringView forbidden("\"*/:<>?\\|");
    return std::any_of(name.begin(), name.end(), [forbidden](QChar c) { return forbidden.contains(c); });
}

// An empty folder stays empty, so a name joined to it stays a relative path. "C:/P" becomes
// "C:/P/", and "C:/P/" is left as it is.
QString WithSlash(const QString& folder)
{
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

CStartDialogLogic::CStartDialogLogic(CCorvelMarqueeApp& app) : m_app(app), m_selectedDeviceType(app.DeviceType()) {}

// Twelve-hour time, two digits each. For example, 0:05:09 gives "120509" and 13:45:00 gives
// "014500". Noon and midnight both give 12.
QString CStartDialogLogic::ProposedName(int hour24, int minute, int second)
{
    const int hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
    return QStringLiteral("%1%2%3")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(second, 2, 10, QLatin1Char('0'));
}

QString CStartDialogLogic::ProposedName()
{
    const QTime now = QTime::currentTime();
    return ProposedName(now.hour(), now.minute(), now.second());
}

// Puts the attributes back to the device's defaults, clears the fields, and gives back the name to
// offer. That is the last project from the settings, unless the command line named one.
QString CStartDialogLogic::Open()
{
    m_app.Attributes().SetDefaults(m_app.IsExtendedDevice());
    ResetFields();
    m_folder = m_app.ProjectFolder();
    QString name = m_app.Settings().ReadString(QString(), QStringLiteral("LastProject"), QString());
    if (!m_app.CommandLineProjectName().isEmpty()) {
        // The command line's project is offered once, in its own folder.
        name = m_app.CommandLineProjectName();
        m_folder = m_app.CommandLineProjectFolder();
    }
    return name;
}

void CStartDialogLogic::ResetFields()
{
    // m_folder and m_backup are kept, because callers set or restore the folder themselves.
    m_action.reset();
    m_name.clear();
    m_path.clear();
    m_existing = false;
    m_oldMultiFile = false;
    m_onlineRead = false;
    m_names.clear();
    m_existingPlcs.reset();
    m_selectedDeviceType = m_app.DeviceType();
    m_result = StartDialogResult();
    m_followUp = StartDialogFollowUp();
    m_comSetup = {};
}

void CStartDialogLogic::FillNameList()
{
    m_names.clear();
    const QDir folder(m_folder);
    // Only files matching the two project patterns are listed. Folders are left out.
    for (const QString& name : folder.entryList({QStringLiteral("*.klq"), QStringLiteral("*.vlx")}, QDir::Files))
        m_names.append(name);
}

void CStartDialogLogic::ChooseOpenOrNew()
{
    // The drivers are reset only when no project is open, so an open project's drivers are left
    // alone.
    if (!m_app.IsProjectOpen())
        m_app.PlcDrivers().Reset();
    // A marquee project read before is not what the user goes on with.
    if (m_onlineRead)
        m_app.RemoveOnlineWorkingFiles();
    m_action = EditMode::Offline;
    m_onlineRead = false;
    m_existingPlcs.reset();
    if (m_folder.isEmpty())
        m_folder = m_app.ProjectFolder();
    FillNameList();
}

bool CStartDialogLogic::ChooseEditOnline()
{
    m_action = EditMode::Online;
    m_onlineRead = false;
    m_existingPlcs.reset();
    // For this communication mode the Ethernet must already be configured. When it is not, a
    // message is shown and false returned, while m_action stays On-line.
    if (m_app.GetCommMode() == CommMode::QZEther && !m_app.EthernetConfigured()) {
        ShowMessage(IDS_ETHERNET_NOT_CONFIGURED, MessageBoxType::IconInformation);
        return false;
    }
    if (m_app.GetCommMode() == CommMode::QZEther)
        m_app.SetEthernetConfigured(true);
    return true;
}

void CStartDialogLogic::SetOnlineReadResult(bool read, const PlcChoice& plcs)
{
    // A read counts only for the on-line action. Its PLCs are recorded with a mapped count of 1
    // each.
    m_onlineRead = read && m_action == EditMode::Online;
    if (m_onlineRead)
        m_existingPlcs = ExistingProjectPlcs{plcs, {1, 1}};
}

// Unlike ChooseOpenOrNew, this always resets the drivers. Only the folder survives the reset.
void CStartDialogLogic::Clear()
{
    m_app.PlcDrivers().Reset();
    if (m_onlineRead)
        m_app.RemoveOnlineWorkingFiles();
    const QString folder = m_folder;
    ResetFields();
    m_folder = folder;
}

bool CStartDialogLogic::IsValidFileName(const QString& name)
{
    return !name.isEmpty() && !IsBadEdge(name.front()) && !IsBadEdge(name.back()) && !HasForbiddenCharacter(name);
}

// An empty trimmed name gets its own message. For example, "   " is reported as empty, not as an
// invalid name.
bool CStartDialogLogic::ValidateProjectName(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        ShowMessage(IDS_PROJECT_NAME_EMPTY, MessageBoxType::IconInformation);
        return false;
    }
    // The untrimmed name decides: a leading space is not quietly dropped.
    if (!IsValidFileName(name)) {
        ShowMessage(IDS_ERR_M28_INVALID_PROJECT_NAME, MessageBoxType::IconInformation);
        return false;
    }
    return CheckFileName(trimmed);
}

// The checks run in order: empty, forbidden character, bad first or last character. Each has its
// own message, and the first failure stops.
bool CStartDialogLogic::CheckFileName(const QString& name)
{
    if (name.isEmpty()) {
        ShowMessage(IDS_ERR_M24_INVALID_FILE_NAME_OR_PATH, MessageBoxType::IconError);
        return false;
    }
    if (HasForbiddenCharacter(name)) {
        ShowMessage(IDS_ERR_M25_INVALID_FILE_NAME_SYMBOLS, MessageBoxType::IconWarning);
        return false;
    }
    if (IsBadEdge(name.front()) || IsBadEdge(name.back())) {
        ShowMessage(IDS_ERR_M25_INVALID_FILE_NAME_SYMBOLS, MessageBoxType::IconInformation);
        return false;
    }
    return true;
}

// Gives nullopt only when a single file cannot be unpacked. An existing project without a tag file
// gives a result with no PLCs. The scratch folder is removed on return, as QTemporaryDir does by
// default.
std::optional<ExistingProjectPlcs> CStartDialogLogic::ReadExistingPlcs(const QString& path, bool oldMultiFile) const
{
    // A single file is looked into in a scratch folder of its own, so that
    // nothing of it is left behind when the user chooses another.
    QTemporaryDir scratch(m_app.TempFolder() + QStringLiteral("preview-XXXXXX"));
    QString mainPath = path;
    if (!oldMultiFile) {
        if (!scratch.isValid())
            return std::nullopt;
        // For example, "line1.vlx" is unpacked as "line1.klq" in the scratch folder.
        mainPath = scratch.filePath(QFileInfo(path).completeBaseName() + kOldMainSuffix);
        if (!CDBUtils(ProjectWorkingSetLayout()).CreateProjectFilesFromSingleFileFormat(path, mainPath))
            return std::nullopt;
    }
    ExistingProjectPlcs existing;
    QFile tags(GetProjectFileName(mainPath, ProjectFileType::TAG_DATABASE));
    if (!tags.open(QIODevice::ReadOnly))
        return existing;  // no tags yet: no PLC
    // The PLC identifiers are read from the first 32 bytes of the tag file.
    const CFixedPlcDriverHost named = CFixedPlcDriverHost::FromTagFileHeader(tags.read(32));
    existing.plcs.plc1 = named.Identifier(1);
    existing.plcs.plc2 = named.Identifier(2);
    // A second PLC counts as ticked whenever its identifier is not {0, 0}, which this code treats
    // as no PLC.
    existing.plcs.secondPlc = existing.plcs.plc2 != PlcIdentifier{0, 0};
    // The drivers count the PLCs their attribute files map.
    CPlcDriverManager drivers(m_app.PlcCatalog(), m_app.ProgramFolder());
    drivers.SetProjectPath(mainPath);
    for (int plc : {1, 2}) {
        const PlcIdentifier id = named.Identifier(plc);
        const PLC_DLL_LIST* driver = id == PlcIdentifier{0, 0} ? nullptr : m_app.PlcCatalog().Find(id);
        // When a PLC's driver is not in the catalog or cannot be selected, its mapped count keeps
        // the value ExistingProjectPlcs starts with.
        if (driver != nullptr && drivers.SelectPlc(plc, *driver)) {
            drivers.SetJrPanel(plc, m_app.Panel().IsOndrelMarquee(m_selectedDeviceType));
            existing.mappedPlcs[std::size_t(plc - 1)] = drivers.GetNoOfPlcsMapped(plc);
        }
    }
    return existing;
}

// Returns false only for an empty name or an existing file that cannot be read. In either case the
// name, path and existing PLCs stay as they were.
bool CStartDialogLogic::CommitName(const QString& typed)
{
    QString name = typed.trimmed();
    if (name.isEmpty())
        return false;
    const QString folder = m_folder;
    // A name ending in neither suffix, compared without case, gets the single-file suffix. "line1"
    // becomes "line1.vlx", and "Old.KLQ" stays as typed.
    if (!HasSuffix(name, kOldMainSuffix) && !HasSuffix(name, kSingleFileSuffix))
        name += kSingleFileSuffix;
    const QString path = WithSlash(folder) + name;
    const bool existing = QFileInfo(path).isFile();
    const bool oldMultiFile = HasSuffix(name, kOldMainSuffix);
    std::optional<ExistingProjectPlcs> plcs;
    // Set-ups made for another project are not this one's.
    if (!m_path.isEmpty() && path != m_path)
        m_comSetup = {};
    if (existing) {
        plcs = ReadExistingPlcs(path, oldMultiFile);
        if (!plcs)
            return false;  // an unreadable file changes nothing here
    }
    m_folder = WithSlash(folder);
    m_name = name;
    m_path = path;
    m_existing = existing;
    m_oldMultiFile = oldMultiFile;
    m_existingPlcs = plcs;
    return true;
}

// The name is checked before the suffix. An old main file must already exist, and only the two
// project suffixes are accepted. For example, "a.txt" is reported as not a project file.
bool CStartDialogLogic::ChooseBrowsedFile(const QString& path)
{
    const QFileInfo chosen(path);
    if (!CheckFileName(chosen.fileName()))
        return false;
    const QString suffix = QLatin1Char('.') + chosen.suffix();
    if (suffix.compare(kOldMainSuffix, Qt::CaseInsensitive) == 0 && !chosen.exists()) {
        ShowMessage(IDS_CANT_CREATE_PROJECT_WITH_EXTENSION, MessageBoxType::IconError, suffix);
        return false;
    }
    if (suffix.compare(kOldMainSuffix, Qt::CaseInsensitive) != 0 &&
        suffix.compare(kSingleFileSuffix, Qt::CaseInsensitive) != 0) {
        ShowMessage(IDS_ERR_M29_NOT_VALID_PROJECT_FILE, MessageBoxType::IconError, chosen.fileName());
        return false;
    }
    const QString previousFolder = m_folder;
    // CommitName reads m_folder, so the browsed folder is put in first and restored if the commit
    // fails.
    m_folder = WithSlash(chosen.absolutePath());
    if (!CommitName(chosen.fileName())) {
        m_folder = previousFolder;
        return false;
    }
    // The list is refilled because the folder may have changed.
    FillNameList();
    return true;
}

bool CStartDialogLogic::SelectDeviceType(std::uint8_t type, const PlcChoice& plcs)
{
    // Only PLC 1 is checked against the new device type.
    if (!m_app.Panel().CheckforDllSupport(plcs.plc1[0], plcs.plc1[1], type, 0)) {
        ShowMessage(IDS_DEVICE_TYPE_DOES_NOT_SUPPORT_PLC, MessageBoxType::IconError);
        return false;
    }
    m_selectedDeviceType = type;
    return true;
}

// Returns false on Cancel, on a refused backup or on the PLC-count limit. A device type change
// that gets past these checks is applied to the app here.
bool CStartDialogLogic::AskConversions()
{
    const CPanel& panel = m_app.Panel();
    if (m_existingPlcs) {
        for (int plc : {1, 2}) {
            const PlcIdentifier id = plc == 1 ? m_existingPlcs->plcs.plc1 : m_existingPlcs->plcs.plc2;
            const std::size_t slot = std::size_t(plc - 1);
            // A PLC is asked about only when it is set, uses an Ethernet driver and maps more than
            // one PLC. No sets that slot's makeTagsInternal, Yes leaves it false, and Cancel stops
            // everything.
            if (id == PlcIdentifier{0, 0} || !panel.IsEthernetDriverPLC(id[0], id[1]) ||
                m_existingPlcs->mappedPlcs[slot] <= 1)
                continue;
            const int answer = ShowMessage(IDS_WARN_ETHERNET_TO_SERIAL_DUPLICATE_TAGS,
                                           MessageBoxType::YesNoCancel | MessageBoxType::IconWarning);
            if (answer == MessageBoxButton::Cancel)
                return false;
            m_followUp.makeTagsInternal[slot] = answer == MessageBoxButton::No;
        }
        // For device types that pass this panel check, more than 4 PLCs mapped on PLC 1 is
        // refused.
        if (panel.IsOndrelMarquee(m_selectedDeviceType) && m_existingPlcs->mappedPlcs[0] > 4) {
            ShowMessage(IDS_ONDREL_MAX_4_PLCS, MessageBoxType::IconError);
            return false;
        }
    }
    const std::uint8_t current = m_app.DeviceType();
    // The question depends on which kinds of device the old and new types are. When none of the
    // three cases applies, text stays 0 and the type changes without a question.
    if (m_selectedDeviceType != current) {
        int text = 0;
        if (panel.IsCorvelMarquee(current))
            text = IDS_DEVICE_CHANGE_FROM_CORVEL;
        else if (panel.IsCorvelMarquee(m_selectedDeviceType))
            text = IDS_DEVICE_CHANGE_TO_CORVEL;
        else if (panel.IsQuorraMarquee(m_selectedDeviceType) && panel.IsOndrelMarquee(current))
            text = IDS_DEVICE_CHANGE_ONDREL_TO_QUORRA;
        if (text != 0) {
            if (ShowMessage(IDS_ASK_DEVICE_TYPE_CHANGED_BACKUP, MessageBoxType::YesNo | MessageBoxType::IconQuestion,
                            MessageText(text)) != MessageBoxButton::Yes)
                return false;
            // Only a project that exists has anything to back up.
            if (m_existing && (!m_backup || !m_backup(m_path)))
                return false;
            m_followUp.tagsModified = true;
        }
        // The app's device type changes here, before the drivers are checked. StartDesigning
        // restores it if they are missing.
        m_app.SetDeviceType(m_selectedDeviceType);
    }
    return true;
}

bool CStartDialogLogic::DriversInstalled(const PlcChoice& plcs)
{
    // A slot of {0, 0} is skipped. Any other identifier must be in the catalog.
    for (const PlcIdentifier id : {plcs.plc1, plcs.SecondOrNone()}) {
        if (id != PlcIdentifier{0, 0} && m_app.PlcCatalog().Find(id) == nullptr) {
            ShowMessage(IDS_ERR_M15_PLC_DLL_NOT_FOUND, MessageBoxType::IconError);
            return false;
        }
    }
    return true;
}

void CStartDialogLogic::CommitResult(const PlcChoice& plcs)
{
    m_result = StartDialogResult();
    m_result.action = m_action;
    // On-line, the result points at the working files already read from the marquee, and no PLC or
    // path fields are set.
    if (m_action == EditMode::Online) {
        m_result.mainPath = m_app.OnlineWorkingPath();
        m_result.existing = true;
        m_followUp.comSetup = m_comSetup;
        return;
    }
    m_result.existing = m_existing;
    m_result.chosenPath = m_path;
    const QFileInfo chosen(m_path);
    // An old main file is used directly, and a single file beside it is planned, so "C:/P/old.klq"
    // gives "C:/P/old.vlx". A single file is unpacked to the temp folder under its base name with
    // the old suffix.
    if (m_oldMultiFile) {
        m_result.mainPath = m_path;
        m_result.singleFilePath = WithSlash(chosen.absolutePath()) + chosen.completeBaseName() + kSingleFileSuffix;
    } else {
        m_result.mainPath = m_app.TempFolder() + chosen.completeBaseName() + kOldMainSuffix;
        m_result.singleFilePath = m_path;
    }
    m_result.plc1 = plcs.plc1;
    m_result.plc2 = plcs.SecondOrNone();
    m_result.thinkNDoMapFile = plcs.thinkNDoMapFile;
    m_followUp.comSetup = m_comSetup;
    // The folder of the project chosen is where the next opening starts.
    m_app.SetProjectFolder(m_folder);
    if (m_existing && m_existingPlcs) {
        // A PLC change is recorded only against an existing project's PLCs. A new identifier of
        // {0, 0} is never recorded, and dropping the second PLC is handled by deselectSecondPlc.
        if (plcs.plc1 != m_existingPlcs->plcs.plc1 && plcs.plc1 != PlcIdentifier{0, 0})
            m_followUp.changePlc1 = plcs.plc1;
        if (plcs.SecondOrNone() != PlcIdentifier{0, 0} && plcs.SecondOrNone() != m_existingPlcs->plcs.SecondOrNone())
            m_followUp.changePlc2 = plcs.SecondOrNone();
    }
}

bool CStartDialogLogic::StartDesigning(const QString& typedName, const PlcChoice& plcs)
{
    if (!m_action)
        return false;
    // The follow-up is cleared first, so answers from an earlier failed attempt do not carry over.
    m_followUp = StartDialogFollowUp();
    if (m_action == EditMode::Online) {
        // On-line designing needs a successful read. Names and device checks do not apply.
        if (!m_onlineRead)
            return false;
        CommitResult(plcs);
        return true;
    }
    if (!ValidateProjectName(typedName) || !CommitName(typedName))
        return false;
    // A project with the old suffix can only be opened, not created.
    if (!m_existing && m_oldMultiFile) {
        ShowMessage(IDS_CANT_CREATE_PROJECT_WITH_EXTENSION, MessageBoxType::IconError, kOldMainSuffix);
        return false;
    }
    if (!m_existing && ShowMessage(IDS_ASK_CREATE_NEW_PROJECT, MessageBoxType::YesNo | MessageBoxType::IconQuestion) !=
                           MessageBoxButton::Yes)
        return false;
    // Dropping an existing project's second PLC must be confirmed, and it marks the tags modified.
    if (m_existing && m_existingPlcs && m_existingPlcs->plcs.secondPlc && !plcs.secondPlc) {
        if (ShowMessage(IDS_ASK_DESELECT_SECOND_PLC, MessageBoxType::YesNo | MessageBoxType::IconQuestion) !=
            MessageBoxButton::Yes)
            return false;
        m_followUp.deselectSecondPlc = true;
        m_followUp.tagsModified = true;
    }
    const std::uint8_t deviceTypeBefore = m_app.DeviceType();
    if (!AskConversions())
        return false;
    // For an existing project, the drivers of the PLCs it already has are checked, not the newly
    // chosen ones.
    if (!DriversInstalled(m_existing && m_existingPlcs ? m_existingPlcs->plcs : plcs)) {
        m_app.SetDeviceType(deviceTypeBefore);
        return false;
    }
    CommitResult(plcs);
    return true;
}

// The source depends on the case: the on-line working files, an old main file directly, or an
// existing single file unpacked into a scratch folder. A new project, a failed unpack or a missing
// file gives empty bytes.
QByteArray CStartDialogLogic::ExistingAttributeFile(int plc) const
{
    const ProjectFileType type = plc == 1 ? ProjectFileType::PLC1_ATTRIBUTES : ProjectFileType::PLC2_ATTRIBUTES;
    QString mainPath;
    QTemporaryDir scratch(m_app.TempFolder() + QStringLiteral("preview-XXXXXX"));
    if (m_action == EditMode::Online && m_onlineRead) {
        mainPath = m_app.OnlineWorkingPath();
    } else if (m_existing && m_oldMultiFile) {
        mainPath = m_path;
    } else if (m_existing && scratch.isValid()) {
        mainPath = scratch.filePath(QFileInfo(m_path).completeBaseName() + kOldMainSuffix);
        if (!CDBUtils(ProjectWorkingSetLayout()).CreateProjectFilesFromSingleFileFormat(m_path, mainPath))
            return {};
    }
    if (mainPath.isEmpty())
        return {};
    QFile file(GetProjectFileName(mainPath, type));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the driver's set-up on copies in a scratch folder and keeps the files it produced as this
// PLC's pending set-up. Returns false when there is no action, no PLC or no driver, and when any
// step fails.
bool CStartDialogLogic::EditComSetup(int plc, const PlcChoice& plcs)
{
    const PlcIdentifier id = plc == 1 ? plcs.plc1 : plcs.SecondOrNone();
    if (!m_action || id == PlcIdentifier{0, 0})
        return false;
    const PLC_DLL_LIST* driver = m_app.PlcCatalog().Find(id);
    if (driver == nullptr) {
        ShowMessage(IDS_ERR_M15_PLC_DLL_NOT_FOUND, MessageBoxType::IconError);
        return false;
    }
    // The driver works on a copy: the project itself changes only when it is
    // opened, where the tags can be checked against the new settings.
    QTemporaryDir scratch(m_app.TempFolder() + QStringLiteral("comsetup-XXXXXX"));
    if (!scratch.isValid())
        return false;
    CPlcDriverManager drivers(m_app.PlcCatalog(), m_app.ProgramFolder());
    drivers.SetProjectPath(scratch.filePath(QStringLiteral("comsetup") + kOldMainSuffix));
    drivers.SetConfigurationFolder(scratch.path());
    const std::optional<PendingComSetup>& pending = m_comSetup[std::size_t(plc - 1)];
    // A pending set-up for the same identifier is the starting point again. Otherwise the start
    // comes from the project's attribute file and Temp.cfg in the temp folder.
    const bool again = pending && pending->identifier == id;
    // Empty bytes write no file and count as success.
    const auto copy = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return bytes.isEmpty() || (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    };
    QFile configuration(QDir(m_app.TempFolder()).filePath(QStringLiteral("Temp.cfg")));
    const QByteArray startConfiguration = again ? pending->configurationFile
                                          : configuration.open(QIODevice::ReadOnly) ? configuration.readAll()
                                                                                    : QByteArray();
    if (!copy(drivers.AtrPath(plc), again ? pending->attributeFile : ExistingAttributeFile(plc)) ||
        !copy(drivers.ConfigurationPath(), startConfiguration))
        return false;
    if (!drivers.SelectPlc(plc, *driver))
        return false;
    drivers.PrepareAttributeFiles();
    if (drivers.NeedsConfiguration() && !drivers.InitializeConfiguration()) {
        ShowMessage(IDS_ERR_M17_CONFIG_DATA_INIT_FAILED, MessageBoxType::IconInformation);
        return false;
    }
    if (!drivers.LaunchConfiguration(plc))
        return false;
    QFile made(drivers.AtrPath(plc));
    if (!made.open(QIODevice::ReadOnly))
        return false;
    PendingComSetup setup{id, made.readAll(), {}};
    QFile madeConfiguration(drivers.ConfigurationPath());
    // The configuration file is kept only for drivers of the ConfigurationLibrary kind.
    if (drivers.Kind(plc) == PlcDriverKind::ConfigurationLibrary && madeConfiguration.open(QIODevice::ReadOnly))
        setup.configurationFile = madeConfiguration.readAll();
    // Replaces any earlier pending set-up for this slot. The scratch folder is deleted on return.
    m_comSetup[std::size_t(plc - 1)] = setup;
    return true;
}
