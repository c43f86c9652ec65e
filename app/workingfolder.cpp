/*
 * Creates, records and cleans up per-process working folders under a parent directory. Each folder
 * is named kFolderPrefix plus a random suffix and is guarded by a QLockFile at the folder path
 * plus ".lock". The constructor takes that lock before creating the folder, and the destructor
 * deletes the folder before releasing it. RecordProject writes a small percent-encoded record
 * naming the main file and the user's file. FindOrphans and RemoveOrphan test each candidate by
 * trying its lock, so a folder counts as orphaned only while no running process holds it.
 */
#include "app/workingfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QUrl>

#include "app/foldertext.h"

namespace {

const QString kFolderPrefix = QStringLiteral("vellix-work-");
const QString kLockSuffix = QStringLiteral(".lock");
const QString kRecordName = QStringLiteral("project.txt");
const QByteArray kMainKey = "main=";
const QByteArray kProjectKey = "project=";
// A record is two short lines; anything longer was not written by us.
constexpr qint64 kMaxRecordSize = 8192;
// Random names are tried this many times before the constructor gives up and leaves the object
// invalid.
constexpr int kNameAttempts = 100;

QString RandomSuffix()
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 8; ++i)
        suffix += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(int(sizeof(kAlphabet) - 1))]);
    return suffix;
}

// The lock lives beside its folder and is made before it, so a folder without
// a lock file has no owner, whenever it is looked at.
QString LockPathOf(const QString& folder)
{
    QString path = folder;
    // Trailing slashes are stripped so "base/name/" and "base/name" map to the same lock,
    // "base/name.lock".
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path + kLockSuffix;
}

std::unique_ptr<QLockFile> TakeLock(const QString& lockPath)
{
    auto lock = std::make_unique<QLockFile>(lockPath);
    // A live owner is told by its process, never by the lock's age.
    lock->setStaleLockTime(0);
    // tryLock(0) makes one attempt and returns at once, so a lock held by a running owner yields
    // nullptr instead of a wait.
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

// An owner that is gone leaves its lock stale or no lock at all.
bool HasLiveOwner(const QString& folder)
{
    const QString lockPath = LockPathOf(folder);
    // No lock file means no owner, because a folder's lock is always created before the folder
    // itself.
    if (!QFileInfo::exists(lockPath))
        return false;
    const std::unique_ptr<QLockFile> lock = TakeLock(lockPath);
    // Failing to take the lock means some other process holds it.
    if (!lock)
        return true;
    // The lock was taken only to probe, so it is released at once and the folder is left unowned
    // for the caller to take over or remove.
    lock->unlock();
    return false;
}

std::optional<WorkingSetRecord> ReadRecord(const QString& folder)
{
    QFile file(folder + kRecordName);
    // The size check comes before reading, so an oversized file is refused rather than cut at
    // kMaxRecordSize; a missing record gives nullopt.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxRecordSize)
        return std::nullopt;
    return ParseWorkingSetRecord(file.read(kMaxRecordSize));
}

}  // namespace

QByteArray BuildWorkingSetRecord(const WorkingSetRecord& record)
{
    // Each value is percent-encoded, so a newline or '=' in a name cannot break the line format;
    // e.g. mainName "a b.mk" is written as "main=a%20b.mk".
    return kMainKey + QUrl::toPercentEncoding(record.mainName) + '\n' + kProjectKey
           + QUrl::toPercentEncoding(record.singleFilePath) + '\n';
}

std::optional<WorkingSetRecord> ParseWorkingSetRecord(const QByteArray& bytes)
{
    WorkingSetRecord record;
    // Lines without a known key are skipped, and a repeated key keeps its last value.
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.startsWith(kMainKey))
            record.mainName = QUrl::fromPercentEncoding(line.mid(kMainKey.size()));
        else if (line.startsWith(kProjectKey))
            record.singleFilePath = QUrl::fromPercentEncoding(line.mid(kProjectKey.size()));
    }
    // Only a plain file name inside the folder may be taken as its main file.
    if (record.mainName.isEmpty() || record.mainName.contains(QLatin1Char('/'))
        || record.mainName.startsWith(QLatin1Char('.')) || record.singleFilePath.isEmpty())
        return std::nullopt;
    return record;
}

CWorkingFolder::CWorkingFolder(const QString& parent)
{
    const QString base = WithTrailingSlash(parent);
    // If the parent cannot be made, m_lock stays null and IsValid() is false.
    if (!QDir().mkpath(base))
        return;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString folder = base + kFolderPrefix + RandomSuffix();
        // The lock is taken before the folder exists, so a new folder is never visible without its
        // lock; if the lock is already held, that name is in use and another suffix is tried.
        std::unique_ptr<QLockFile> lock = TakeLock(LockPathOf(folder));
        if (!lock)
            continue;
        // An existing folder is never reused, even one with no owner; the lock just taken is
        // released before the next name is tried.
        if (QFileInfo::exists(folder) || !QDir().mkdir(folder)) {
            lock->unlock();
            continue;
        }
        m_path = folder + QLatin1Char('/');
        m_lock = std::move(lock);
        return;
    }
}

CWorkingFolder::~CWorkingFolder()
{
    if (!m_lock)
        return;
    // The folder is removed while the lock is still held, so no other process can take it for an
    // orphan partway through removal.
    QDir(m_path).removeRecursively();
    m_lock->unlock();
}

bool CWorkingFolder::RecordProject(const QString& mainPath, const QString& singleFilePath) const
{
    if (!IsValid())
        return false;
    QSaveFile file(m_path + kRecordName);
    // Only the file name of mainPath is stored. QSaveFile writes to a temporary file that commit()
    // puts in place in one step, so a failed write leaves any earlier record as it was.
    const QByteArray record = BuildWorkingSetRecord({QFileInfo(mainPath).fileName(), singleFilePath});
    return file.open(QIODevice::WriteOnly) && file.write(record) == record.size() && file.commit();
}

void CWorkingFolder::ForgetProject() const
{
    if (IsValid())
        QFile::remove(m_path + kRecordName);
}

QList<OrphanedWorkingSet> CWorkingFolder::FindOrphans(const QString& parent)
{
    QList<OrphanedWorkingSet> orphans;
    const QDir base(parent);
    const QStringList folders =
        base.entryList({kFolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString& name : folders) {
        const QString folder = WithTrailingSlash(base.filePath(name));
        if (HasLiveOwner(folder))
            continue;
        OrphanedWorkingSet orphan;
        orphan.folder = folder;
        // mainPath and singleFilePath are filled only when the record parses and names a file that
        // still exists in the folder.
        if (const std::optional<WorkingSetRecord> record = ReadRecord(folder);
            record && QFileInfo(folder + record->mainName).isFile()) {
            orphan.mainPath = folder + record->mainName;
            orphan.singleFilePath = record->singleFilePath;
            const QFileInfo single(record->singleFilePath);
            if (single.isFile())
                orphan.lastSaved = single.lastModified();
        }
        // Orphans with no usable record are still returned, with only the folder set, so the
        // caller can remove them.
        orphans.append(orphan);
    }
    return orphans;
}

bool CWorkingFolder::RemoveOrphan(const QString& folder)
{
    // Only ever a working folder of ours, and never one in use.
    if (!QDir(folder).dirName().startsWith(kFolderPrefix) || HasLiveOwner(folder))
        return false;
    return QDir(folder).removeRecursively();
}
