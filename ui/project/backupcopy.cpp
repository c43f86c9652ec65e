/*
 * Makes the backup copy of a project file. The proposed backup name comes from ProposeBackupName,
 * and a browsed name replaces it only if it passes TakeBrowsedName. Commit copies the whole source
 * through QSaveFile, so a failed copy leaves any older backup as it was.
 */
#include "ui/project/backupcopy.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "base/showmessage.h"
#include "project/backupproposal.h"

namespace {
const QString kBackupSuffix = QStringLiteral("vlx");
}  // namespace

CBackupCopy::CBackupCopy(QString sourcePath) : m_source(std::move(sourcePath)), m_backup(ProposeBackupName(m_source)) {}

QString CBackupCopy::BackupFolder() const
{
    // No folder is shown while no backup name is set.
    return m_backup.isEmpty() ? QString() : QFileInfo(m_backup).absolutePath();
}

QString CBackupCopy::BackupFileName() const
{
    return QFileInfo(m_backup).fileName();
}

bool CBackupCopy::TakeBrowsedName(const QString& path)
{
    const QString name = path.trimmed();
    // Only a name ending in the project extension is taken, in any letter case.
    if (QFileInfo(name).suffix().compare(kBackupSuffix, Qt::CaseInsensitive) != 0) {
        ShowMessage(IDS_BACKUP_INVALID_EXTENSION, MessageBoxType::IconError);
        return false;
    }
    // The comparison ignores case and surrounding spaces, so "Job.VLX" is refused for a source
    // "job.vlx".
    if (name.compare(m_source.trimmed(), Qt::CaseInsensitive) == 0) {
        ShowMessage(IDS_BACKUP_NAME_SAME_AS_ORIGINAL, MessageBoxType::IconError);
        return false;
    }
    m_backup = name;
    return true;
}

void CBackupCopy::Browse(const NameAsker& ask)
{
    for (;;) {
        const QString path = ask();
        // An empty answer is a cancel and leaves the current name as it was; a refused name has
        // shown its message and is asked for again.
        if (path.isEmpty() || TakeBrowsedName(path))
            return;
    }
}

bool CBackupCopy::Commit(const NameAsker& ask)
{
    if (m_backup.isEmpty())
        Browse(ask);
    if (m_backup.isEmpty()) {
        ShowMessage(IDS_BACKUP_SPECIFY_NAME, MessageBoxType::IconError);
        return false;
    }
    // The copy replaces an older backup only once it is whole.
    QFile source(m_source);
    QSaveFile backup(m_backup);
    // The whole source is read into memory before writing, and commit() replaces the target only
    // after every byte was written; a copy that is not committed is discarded.
    bool copied = source.open(QIODevice::ReadOnly) && backup.open(QIODevice::WriteOnly);
    if (copied) {
        const QByteArray bytes = source.readAll();
        copied = source.error() == QFileDevice::NoError && backup.write(bytes) == bytes.size() && backup.commit();
    }
    if (!copied) {
        ShowMessage(IDS_BACKUP_FAILED, MessageBoxType::IconError, m_source);
        return false;
    }
    ShowMessage(IDS_BACKUP_SAVED, MessageBoxType::IconInformation, m_source, m_backup);
    return true;
}
