// The project's lifecycle: create, open, save, close and copy its files.
#include <QFile>
#include <QFileInfo>

#include "app/applicationshell.h"
#include "app/corvelmarqueeapp.h"
#include "app/showmessage.h"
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
        if (!SaveProject())
            return false;
        m_projectOpen = true;
        if (m_commMode == CommMode::QZEther && m_plcDrivers->NeedsConfiguration() &&
            !m_plcDrivers->InitializeConfiguration())
            ShowMessage(IDS_ERR_M17_CONFIG_DATA_INIT_FAILED, MessageBoxType::IconInformation);
        // SaveProject packed the single file already.
        return true;
    }

    m_attributes.Load(m_currentProjectPath, extended);
    m_projectOpen = true;
    const QString tagFile = GetProjectFileName(m_currentProjectPath, ProjectFileType::TAG_DATABASE);
    QFile tags(tagFile);
    const QByteArray bytes = tags.open(QIODevice::ReadOnly) ? tags.readAll() : QByteArray();
    m_plcDrivers->SelectFromTagFileHeader(bytes);
    m_plcDrivers->PrepareAttributeFiles();
    InitializePlcConfiguration(IDS_CONFIG_DATA_INIT_FAILED);
    if (!bytes.isEmpty())
        CTagFile::ReadTagBytes(m_tags, bytes, false, *m_plcDrivers, QFileInfo(tagFile).fileName());
    m_messages.Load(m_currentProjectPath, false);
    m_powerUpMessages.Load(m_currentProjectPath, true);
    m_groups.Load(m_currentProjectPath);
    if (m_options.Load(m_currentProjectPath, m_branding->deviceType))
        m_deviceType = m_branding->deviceType;
    m_attributes.RegisterSystemTags(m_tags);
    UpdateTitle();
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
        !CDBUtils::CreateSingleFormatFile(m_currentProjectPath, m_singleFilePath))
        return false;
    MessagesModified = TagsModified = AttributesModified = false;
    return true;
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
            SaveProject();
            break;
        case MessageBoxButton::Cancel:
            return false;
        default:
            break;
        }
    }
    RemoveOnlineWorkingFiles();
    if (m_singleFileMode)
        CDBUtils::RemoveSingleFileFornmatTempFiles(m_currentProjectPath);
    EmptyProject();
    m_projectOpen = false;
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
    const QString path = m_userInteraction
                             .AskSaveFileName(MessageText(IDS_COPY_PROJECT_AS_TITLE),
                                              QStringLiteral("%1 Projects (*.vlx)").arg(product), QStringLiteral("vlx"))
                             .trimmed();
    if (path.isEmpty() || path.compare(m_currentProjectPath, Qt::CaseInsensitive) == 0)
        return;
    CopyProjectFiles(m_currentProjectPath, path);
}

bool CCorvelMarqueeApp::OpenProjectFile(const QString& singlePath, PlcIdentifier plc1, PlcIdentifier plc2)
{
    StartDialogResult choice;
    choice.plc1 = plc1;
    choice.plc2 = plc2;
    choice.action = EditMode::Offline;
    choice.singleFilePath = singlePath;
    choice.mainPath = m_tempFolder + QFileInfo(singlePath).completeBaseName() + QStringLiteral(".klq");
    choice.existing = QFileInfo::exists(singlePath);
    return OpenProjectFromStartDialog(choice);
}

QString CCorvelMarqueeApp::ConvertOldProject(const QString& oldMainPath)
{
    const QFileInfo old(oldMainPath);
    const QString workingPath = m_tempFolder + old.completeBaseName() + QStringLiteral(".klq");
    if (!CDBUtils::CreateSingleFormatFile(oldMainPath, m_singleFilePath) ||
        !CDBUtils::CreateProjectFilesFromSingleFileFormat(m_singleFilePath, workingPath))
        return {};
    ArchiveOldFileSet(oldMainPath, old.fileName(), m_tempFolder);
    CDBUtils::RemoveSingleFileFornmatTempFiles(oldMainPath);
    return workingPath;
}

bool CCorvelMarqueeApp::OpenProjectFromStartDialog(const StartDialogResult& choice)
{
    if (m_projectOpen && !CloseProject())
        return false;
    if (!choice.action)
        return false;

    QString mainPath = choice.mainPath;
    m_singleFilePath = choice.singleFilePath;
    const bool oldMultiFileProject = mainPath.endsWith(QLatin1String(".klq"), Qt::CaseInsensitive) &&
                                     !mainPath.startsWith(m_tempFolder) && choice.existing;
    if (oldMultiFileProject && m_singleFilePath.isEmpty())
        m_singleFilePath = QFileInfo(mainPath).path() + QLatin1Char('/') + QFileInfo(mainPath).completeBaseName() +
                           QStringLiteral(".vlx");
    const bool unpackSingleFile = !oldMultiFileProject && choice.existing && QFileInfo::exists(m_singleFilePath);
    // A single file that cannot be unpacked stays as it is: it is the user's project.
    if (unpackSingleFile && !CDBUtils::CreateProjectFilesFromSingleFileFormat(m_singleFilePath, mainPath))
        return false;

    if (choice.existing) {
        CProjectAttributes stored;
        if (stored.Load(mainPath, IsExtendedDevice()) && stored.IsOldVersion() &&
            ShowMessage(IDS_ASK_CONVERT_OLD_PROJECT, MessageBoxType::YesNoCancel) == MessageBoxButton::Cancel) {
            if (unpackSingleFile)
                CDBUtils::RemoveSingleFileFornmatTempFiles(mainPath);
            return false;
        }
        if (oldMultiFileProject && m_singleFileMode) {
            mainPath = ConvertOldProject(mainPath);
            if (mainPath.isEmpty()) {
                QFile::remove(m_singleFilePath);
                return false;
            }
        }
        if (!CheckProjectPlcDrivers(mainPath)) {
            if (unpackSingleFile || oldMultiFileProject)
                CDBUtils::RemoveSingleFileFornmatTempFiles(mainPath);
            return false;
        }
    }

    m_editMode = choice.action;
    if (*choice.action == EditMode::ReadThenOffline)
        return true;  // the dialog has read the marquee's project already
    m_currentProjectPath = mainPath;
    if (*choice.action == EditMode::Offline)
        m_settings.WriteString(QString(), QStringLiteral("LastProject"), QFileInfo(m_singleFilePath).fileName());
    EmptyProject();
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
        return false;
    }
    if (*choice.action == EditMode::Offline && IsOndrelMarquee()) {
        m_groups.Normalize();
        m_attributes.SetStatusNetworkId(1);
    }
    if (!m_singleFilePath.isEmpty())
        m_recentFiles.Add(m_singleFilePath);
    UpdateTitle();
    return true;
}

void CCorvelMarqueeApp::RemoveOnlineWorkingFiles()
{
    CDBUtils::RemoveSingleFileFornmatTempFiles(OnlineWorkingPath());
}
