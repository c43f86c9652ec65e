// The project's lifecycle: create, open, save, close and copy its files.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/applicationshell.h"
#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "platform/dbutils.h"
#include "project/backuparchive.h"
#include "project/projectfilename.h"
#include "project/projectfilescopy.h"
#include "tags/fixedplcdriverhost.h"
#include "tags/plctagconverter.h"
#include "tags/tagfile.h"

namespace {
const QString kOnlineWorkingName = QStringLiteral("ONLINEKL");
}  // namespace

bool CCorvelMarqueeApp::IsNetworkAddressing() const
{
    return IsExtendedDevice();
}

QString CCorvelMarqueeApp::OnlineWorkingPath() const
{
    return m_tempFolder + kOnlineWorkingName + QStringLiteral(".klq");
}

void CCorvelMarqueeApp::EmptyProject()
{
    m_tags.Clear();
    m_messages.RemoveAll();
    m_powerUpMessages.RemoveAll();
    m_groups.Clear();
    m_attributes = CProjectAttributes();
    m_attributes.SetDefaults(IsExtendedDevice());
    m_options = CProjectOptions();
    // The options file records the device it was written for.
    m_options.SetDeviceType(m_deviceType);
    m_plcDrivers->Reset();
    RefreshViews(false);
    if (m_shell)
        m_shell->ProjectEmptied();
}

bool CCorvelMarqueeApp::CheckProjectPlcDrivers(const QString& mainPath)
{
    QFile tags(GetProjectFileName(mainPath, ProjectFileType::TAG_DATABASE));
    if (!tags.open(QIODevice::ReadOnly))
        return true;  // no tags yet: nothing to match
    const CFixedPlcDriverHost named = CFixedPlcDriverHost::FromTagFileHeader(tags.read(32));
    for (int plc : {1, 2}) {
        const PlcIdentifier id = named.Identifier(plc);
        if (id != PlcIdentifier{0, 0} && m_plcCatalog.Find(id) == nullptr) {
            ShowMessage(IDS_ERR_M15_PLC_DLL_NOT_FOUND, MessageBoxType::IconError);
            return false;
        }
    }
    return true;
}

void CCorvelMarqueeApp::InitializePlcConfiguration(int failureMessage)
{
    if ((m_plcDrivers->NeedsConfiguration() || m_commMode == CommMode::QZEther) &&
        !m_plcDrivers->InitializeConfiguration())
        ShowMessage(failureMessage, MessageBoxType::IconInformation);
}

bool CCorvelMarqueeApp::ChangeProjectPlc(int plc, const PLC_DLL_LIST& driver, CTextProgressCtrl* progress)
{
    if (!m_projectOpen)
        return false;
    m_plcDrivers->SetProjectPath(m_currentProjectPath);
    if (!CPlcTagConverter(*m_plcDrivers, m_tags).ChangePlc(plc, driver, progress))
        return false;
    TagsModified = true;
    return true;
}

bool CCorvelMarqueeApp::LoadProject()
{
    if (m_keepProjectDeviceType) {
        const std::optional<std::uint8_t> stored = CProjectOptions::ReadStoredDeviceType(m_currentProjectPath);
        if (stored && m_panel.FindModel(*stored) != nullptr)
            m_deviceType = *stored;
    }
    const bool extended = IsExtendedDevice();
    m_plcDrivers->SetProjectPath(m_currentProjectPath);
    if (!QFileInfo::exists(m_currentProjectPath)) {
        QFile mainFile(m_currentProjectPath);
        if (!mainFile.open(QIODevice::ReadWrite))
            return false;
        mainFile.close();
        m_attributes.SetDefaults(extended);
        const PlcIdentifier plc1 = m_plcDrivers->Identifier(1);
        if (m_panel.IsOptionCardDriverPLC(plc1[0], plc1[1]))
            m_attributes.SetPlcDriverPorts(0, 2);
        m_attributes.Save(m_currentProjectPath, extended);
        m_plcDrivers->PrepareAttributeFiles();
        if (!SaveProject()) {
            // A creation that failed half way must not be found as a project later.
            CDBUtils(ProjectWorkingSetLayout()).RemoveSingleFileFornmatTempFiles(m_currentProjectPath);
            return false;
        }
        m_projectOpen = true;
        if (m_commMode == CommMode::QZEther && m_plcDrivers->NeedsConfiguration() &&
            !m_plcDrivers->InitializeConfiguration())
            ShowMessage(IDS_ERR_M17_CONFIG_DATA_INIT_FAILED, MessageBoxType::IconInformation);
        // SaveProject packed the single file already.
        return true;
    }

    const QString tagFile = GetProjectFileName(m_currentProjectPath, ProjectFileType::TAG_DATABASE);
    // A project without a tag file has no tags yet; one whose tag file cannot
    // be read is not opened, so that no save can write an empty one over it.
    // It is read before anything of the project is written.
    const bool hasTagFile = QFileInfo::exists(tagFile);
    QByteArray bytes;
    if (hasTagFile) {
        QFile tags(tagFile);
        if (tags.open(QIODevice::ReadOnly))
            bytes = tags.readAll();
        if (tags.error() != QFileDevice::NoError)
            bytes.clear();
    }
    m_plcDrivers->SelectFromTagFileHeader(bytes);
    InitializePlcConfiguration(IDS_CONFIG_DATA_INIT_FAILED);
    if (hasTagFile && !CTagFile::ReadTagBytes(m_tags, bytes, false, *m_plcDrivers, QFileInfo(tagFile).fileName())) {
        ShowMessage(IDS_ERR_T21_TAG_FILE_UNREADABLE, MessageBoxType::IconError, QFileInfo(tagFile).fileName());
        m_plcDrivers->Reset();
        return false;
    }
    m_attributes.Load(m_currentProjectPath, extended);
    m_projectOpen = true;
    m_plcDrivers->PrepareAttributeFiles();
    m_messages.Load(m_currentProjectPath, false);
    m_powerUpMessages.Load(m_currentProjectPath, true);
    m_groups.Load(m_currentProjectPath);
    if (m_options.Load(m_currentProjectPath, m_branding->deviceType)) {
        if (m_keepProjectDeviceType)
            m_options.SetDeviceType(m_deviceType);
        else
            m_deviceType = m_branding->deviceType;
    }
    m_attributes.RegisterSystemTags(m_tags);
    RefreshViews(true);
    return true;
}

bool CCorvelMarqueeApp::SaveProject()
{
    const bool extended = IsExtendedDevice();
    m_plcDrivers->SetProjectPath(m_currentProjectPath);
    const QString tagFile = GetProjectFileName(m_currentProjectPath, ProjectFileType::TAG_DATABASE);
    // Every file is written whole beside the old one; each reports its own
    // failure and the others are still written.
    bool saved = CTagFile::WriteTagFile(m_tags, tagFile, *m_plcDrivers);
    saved = m_powerUpMessages.Save(m_currentProjectPath, true, m_tags, IsNetworkAddressing()) && saved;
    saved = m_messages.Save(m_currentProjectPath, false, m_tags, IsNetworkAddressing()) && saved;
    saved = m_groups.Save(m_currentProjectPath) && saved;
    saved = m_attributes.Save(m_currentProjectPath, extended) && saved;
    saved = m_options.Save(m_currentProjectPath, false) && saved;
    // A single file packed from a partly written set would mix old and new
    // files; the previous one stays until every file is written.
    if (!saved)
        return false;
    if (m_singleFileMode && !m_singleFilePath.isEmpty() &&
        !CDBUtils(ProjectWorkingSetLayout()).CreateSingleFormatFile(m_currentProjectPath, m_singleFilePath))
        return false;
    MessagesModified = TagsModified = AttributesModified = false;
    if (m_shell)
        m_shell->ProjectSaved();
    return true;
}

void CCorvelMarqueeApp::ForgetWorkingSet()
{
    if (m_workingFolder)
        m_workingFolder->ForgetProject();
}

bool CCorvelMarqueeApp::CloseProject()
{
    if (!m_projectOpen)
        return true;
    if (m_editMode == EditMode::Online) {
        if (ShowMessage(IDS_ASK_SAVE_ONLINE_PROJECT_TO_DISK, MessageBoxType::YesNo | MessageBoxType::IconQuestion) ==
            MessageBoxButton::Yes)
            CopyProjectAs();
    } else if (AnyModified()) {
        switch (ShowMessage(IDS_ASK_SAVE_PROJECT_BEFORE_CLOSING, MessageBoxType::YesNoCancel)) {
        case MessageBoxButton::Yes:
            // The working set holds the only copy of the edits.
            if (!SaveProject()) {
                ShowMessage(IDS_PROJECT_NOT_SAVED_STAYS_OPEN, MessageBoxType::IconError);
                return false;
            }
            break;
        case MessageBoxButton::Cancel:
            return false;
        default:
            break;
        }
    }
    RemoveOnlineWorkingFiles();
    if (m_singleFileMode)
        CDBUtils(ProjectWorkingSetLayout()).RemoveSingleFileFornmatTempFiles(m_currentProjectPath);
    ForgetWorkingSet();
    EmptyProject();
    m_projectOpen = false;
    m_editMode = EditMode::Offline;
    MessagesModified = TagsModified = AttributesModified = false;
    SaveSettings();
    UpdateTitle();
    return true;
}

void CCorvelMarqueeApp::CopyProjectAs()
{
    if (m_editMode == EditMode::Online) {
        if (ShowMessage(IDS_ASK_WRITE_TO_MARQUEE_BEFORE_COPY, MessageBoxType::YesNo | MessageBoxType::IconInformation) ==
            MessageBoxButton::Yes)
            SaveProject();
        else
            m_options.Save(m_currentProjectPath, false);
    } else {
        SaveProject();
    }
    const QString product = QString::fromLatin1(m_branding->productName);
    // The save dialog starts in the project folder.
    QDir::setCurrent(m_projectFolder);
    const QString path = m_userInteraction
                             .AskSaveFileName(MessageText(IDS_COPY_PROJECT_AS_TITLE),
                                              QStringLiteral("%1 Projects (*.vlx)").arg(product), QStringLiteral("vlx"))
                             .trimmed();
    if (!path.isEmpty() && path.compare(m_currentProjectPath, Qt::CaseInsensitive) != 0)
        CopyProjectFiles(m_currentProjectPath, path);
    QDir::setCurrent(m_projectFolder);
}

bool CCorvelMarqueeApp::OpenProjectFile(const QString& singlePath, PlcIdentifier plc1, PlcIdentifier plc2)
{
    // A front end that skipped the start-up steps still unpacks into a
    // folder of its own, never into whatever directory it was started in.
    if (m_tempFolder.isEmpty())
        PrepareTempFolder();
    StartDialogResult choice;
    choice.plc1 = plc1;
    choice.plc2 = plc2;
    choice.action = EditMode::Offline;
    choice.chosenPath = singlePath;
    choice.existing = QFileInfo::exists(singlePath);
    const QFileInfo chosen(singlePath);
    if (chosen.suffix().compare(QLatin1String("klq"), Qt::CaseInsensitive) == 0) {
        choice.mainPath = singlePath;
        choice.singleFilePath = chosen.path() + QLatin1Char('/') + chosen.completeBaseName() + QStringLiteral(".vlx");
    } else {
        choice.mainPath = m_tempFolder + chosen.completeBaseName() + QStringLiteral(".klq");
        choice.singleFilePath = singlePath;
    }
    return OpenProjectFromStartDialog(choice);
}

QString CCorvelMarqueeApp::ConvertOldProject(const QString& oldMainPath)
{
    const QFileInfo old(oldMainPath);
    const QString workingPath = m_tempFolder + old.completeBaseName() + QStringLiteral(".klq");
    const bool singleFileExisted = QFileInfo::exists(m_singleFilePath);
    if (singleFileExisted &&
        ShowMessage(IDS_ASK_REPLACE_WITH_CONVERTED_PROJECT, MessageBoxType::YesNo | MessageBoxType::IconQuestion,
                    m_singleFilePath) != MessageBoxButton::Yes)
        return {};
    // The backup goes beside the old project, where it outlives the temporary
    // folder, and comes first: without it nothing of the old set is touched.
    if (ArchiveOldFileSet(oldMainPath, old.fileName(), old.path()).isEmpty()) {
        ShowMessage(IDS_OLD_PROJECT_NOT_CONVERTED, MessageBoxType::IconError, oldMainPath);
        return {};
    }
    if (!CDBUtils(ProjectWorkingSetLayout()).CreateSingleFormatFile(oldMainPath, m_singleFilePath))
        return {};
    if (!CDBUtils(ProjectWorkingSetLayout()).CreateProjectFilesFromSingleFileFormat(m_singleFilePath, workingPath)) {
        if (!singleFileExisted)
            QFile::remove(m_singleFilePath);
        return {};
    }
    CDBUtils(ProjectWorkingSetLayout()).RemoveSingleFileFornmatTempFiles(oldMainPath);
    return workingPath;
}

bool CCorvelMarqueeApp::IsOldMultiFileProject(const StartDialogResult& choice) const
{
    if (!choice.existing)
        return false;
    const QString picked = choice.chosenPath.isEmpty() ? choice.mainPath : choice.chosenPath;
    if (QFileInfo(picked).suffix().compare(QLatin1String("klq"), Qt::CaseInsensitive) != 0)
        return false;
    // Without the user's pick, a main path in this process's own folder is a working set.
    return !choice.chosenPath.isEmpty() || !QFileInfo(choice.mainPath).absolutePath().startsWith(
                                               QFileInfo(m_tempFolder).absolutePath(), Qt::CaseSensitive);
}

bool CCorvelMarqueeApp::OpenProjectFromStartDialog(const StartDialogResult& choice)
{
    if (m_projectOpen && !CloseProject())
        return false;
    if (!choice.action)
        return false;

    QString mainPath = choice.mainPath;
    m_singleFilePath = choice.singleFilePath;
    const bool oldMultiFileProject = IsOldMultiFileProject(choice);
    if (oldMultiFileProject && m_singleFilePath.isEmpty())
        m_singleFilePath = QFileInfo(mainPath).path() + QLatin1Char('/') + QFileInfo(mainPath).completeBaseName() +
                           QStringLiteral(".vlx");
    const bool unpackSingleFile = !oldMultiFileProject && choice.existing && QFileInfo::exists(m_singleFilePath);
    // A working set this open makes (unpacked or converted) is removed when the
    // open fails; a multi-file set opened in place is the user's and stays.
    const bool workingSetMadeHere = unpackSingleFile || (oldMultiFileProject && m_singleFileMode);
    // A single file that cannot be unpacked stays as it is: it is the user's project.
    if (unpackSingleFile && !CDBUtils(ProjectWorkingSetLayout()).CreateProjectFilesFromSingleFileFormat(m_singleFilePath, mainPath))
        return false;

    if (choice.existing) {
        CProjectAttributes stored;
        if (stored.Load(mainPath, IsExtendedDevice()) && stored.IsOldVersion() &&
            ShowMessage(IDS_ASK_CONVERT_OLD_PROJECT, MessageBoxType::YesNoCancel) == MessageBoxButton::Cancel) {
            if (unpackSingleFile)
                CDBUtils(ProjectWorkingSetLayout()).RemoveSingleFileFornmatTempFiles(mainPath);
            return false;
        }
        if (oldMultiFileProject && m_singleFileMode) {
            // The conversion cleans up after itself; the user's files are never removed here.
            mainPath = ConvertOldProject(mainPath);
            if (mainPath.isEmpty())
                return false;
        }
        if (!CheckProjectPlcDrivers(mainPath)) {
            if (workingSetMadeHere)
                CDBUtils(ProjectWorkingSetLayout()).RemoveSingleFileFornmatTempFiles(mainPath);
            return false;
        }
    }

    m_editMode = choice.action;
    if (*choice.action == EditMode::ReadThenOffline)
        return true;  // the dialog has read the marquee's project already
    m_currentProjectPath = mainPath;
    if (*choice.action == EditMode::Offline && m_persistSettings)
        m_settings.WriteString(QString(), QStringLiteral("LastProject"), QFileInfo(m_singleFilePath).fileName());
    EmptyProject();
    // A new project starts from a clean set, whatever an earlier run left there.
    if (!choice.existing && !CDBUtils(ProjectWorkingSetLayout()).RemoveSingleFileFornmatTempFiles(mainPath)) {
        m_editMode.reset();
        return false;
    }
    if (!choice.existing) {
        // A new project starts on the PLCs chosen for it.
        for (int plc : {1, 2}) {
            const PlcIdentifier id = plc == 1 ? choice.plc1 : choice.plc2;
            const PLC_DLL_LIST* driver = id == PlcIdentifier{0, 0} ? nullptr : m_plcCatalog.Find(id);
            if (id != PlcIdentifier{0, 0} && (driver == nullptr || !m_plcDrivers->SelectPlc(plc, *driver))) {
                if (driver == nullptr)
                    ShowMessage(IDS_ERR_M15_PLC_DLL_NOT_FOUND, MessageBoxType::IconError);
                m_editMode.reset();
                return false;
            }
        }
    }
    if (!LoadProject()) {
        m_editMode.reset();
        // What was unpacked or converted for this open goes with it; the
        // user's own files stay as they were.
        if (choice.existing && workingSetMadeHere)
            CDBUtils(ProjectWorkingSetLayout()).RemoveSingleFileFornmatTempFiles(mainPath);
        EmptyProject();
        return false;
    }
    if (*choice.action == EditMode::Offline && IsOndrelMarquee()) {
        m_groups.Normalize();
        m_attributes.SetStatusNetworkId(1);
    }
    if (!m_singleFilePath.isEmpty()) {
        m_recentFiles.Add(m_singleFilePath);
        if (m_workingFolder && *choice.action != EditMode::Online)
            m_workingFolder->RecordProject(m_currentProjectPath, m_singleFilePath);
    }
    UpdateTitle();
    return true;
}

void CCorvelMarqueeApp::RemoveOnlineWorkingFiles()
{
    CDBUtils(ProjectWorkingSetLayout()).RemoveSingleFileFornmatTempFiles(OnlineWorkingPath());
}

void CCorvelMarqueeApp::OfferOrphanRecovery()
{
    bool recovered = false;
    for (const OrphanedWorkingSet& orphan : CWorkingFolder::FindOrphans(SystemTempFolder())) {
        // A folder that held no project has nothing to offer.
        if (orphan.mainPath.isEmpty()) {
            CWorkingFolder::RemoveOrphan(orphan.folder);
            continue;
        }
        // One project is open at a time; the others are offered at the next start.
        if (recovered)
            continue;
        const QString saved = orphan.lastSaved
                                  ? MessageText(IDS_PROJECT_LAST_SAVED_ON,
                                                orphan.lastSaved->toString(QStringLiteral("yyyy-MM-dd HH:mm")))
                                  : MessageText(IDS_PROJECT_NEVER_SAVED);
        switch (m_userInteraction.ShowThreeChoiceBox(
            MessageText(IDS_RECOVER_PROJECT_TITLE), MessageText(IDS_ASK_RECOVER_PROJECT, orphan.singleFilePath, saved),
            MessageBoxType::IconQuestion, MessageText(IDS_RECOVER_BUTTON), MessageText(IDS_DISCARD_BUTTON),
            MessageText(IDS_LATER_BUTTON))) {
        case MessageBoxButton::Yes:
            recovered = RecoverOrphan(orphan);
            break;
        case MessageBoxButton::No:
            CWorkingFolder::RemoveOrphan(orphan.folder);
            break;
        default:
            break;
        }
    }
}

bool CCorvelMarqueeApp::RecoverOrphan(const OrphanedWorkingSet& orphan)
{
    if (orphan.mainPath.isEmpty() || (m_projectOpen && !CloseProject()))
        return false;
    // The orphan stays as it is until its copy has opened here.
    const QString mainPath = m_tempFolder + QFileInfo(orphan.mainPath).fileName();
    if (!CDBUtils(ProjectWorkingSetLayout()).RemoveSingleFileFornmatTempFiles(mainPath))
        return false;
    const QStringList from = WorkingSetFiles(orphan.mainPath);
    const QStringList to = WorkingSetFiles(mainPath);
    for (qsizetype file = 0; file < from.size(); ++file) {
        if (QFileInfo::exists(from[file]) && !QFile::copy(from[file], to[file])) {
            ShowMessage(IDS_ERR_M19_UNABLE_TO_OPEN_FILE, MessageBoxType::IconError, to[file]);
            CDBUtils(ProjectWorkingSetLayout()).RemoveSingleFileFornmatTempFiles(mainPath);
            return false;
        }
    }
    m_singleFilePath = orphan.singleFilePath;
    m_editMode = EditMode::Offline;
    m_currentProjectPath = mainPath;
    EmptyProject();
    if (!CheckProjectPlcDrivers(mainPath) || !LoadProject()) {
        m_projectOpen = false;
        m_editMode.reset();
        CDBUtils(ProjectWorkingSetLayout()).RemoveSingleFileFornmatTempFiles(mainPath);
        EmptyProject();
        return false;
    }
    // What was recovered is not in the user's file yet.
    MessagesModified = TagsModified = AttributesModified = true;
    m_recentFiles.Add(m_singleFilePath);
    if (m_workingFolder)
        m_workingFolder->RecordProject(m_currentProjectPath, m_singleFilePath);
    CWorkingFolder::RemoveOrphan(orphan.folder);
    UpdateTitle();
    return true;
}
