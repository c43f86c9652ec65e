#pragma once

#include <QDateTime>
#include <QList>
#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>

// A project's working set left behind by a process that died.
struct OrphanedWorkingSet {
    QString folder;          // the dead process's working folder, with a trailing '/'
    QString mainPath;        // its working main file, empty when it held no project
    QString singleFilePath;  // the user's ".vlx" it was opened from
    // When the user's file was last written; none when it was never saved.
    std::optional<QDateTime> lastSaved;
};

// What a working folder notes of the set open in it.
struct WorkingSetRecord {
    QString mainName;        // the main file's name inside the folder
    QString singleFilePath;  // the user's ".vlx"
    bool operator==(const WorkingSetRecord&) const = default;
};

// The record file's bytes: "main=" and "project=" lines, values percent-encoded
// UTF-8. Parsing takes no main name that could lead out of the folder.
QByteArray BuildWorkingSetRecord(const WorkingSetRecord& record);
std::optional<WorkingSetRecord> ParseWorkingSetRecord(const QByteArray& bytes);

// This process's own folder inside the system temporary folder, where its
// working sets are unpacked. It is locked while the process lives, so that
// the editor, a second editor and the command-line tool never touch each
// other's files; a folder whose lock has no live owner is an orphan, left by a
// process that died with a project open.
class CWorkingFolder final {
public:
    // Makes a new locked folder inside parent; IsValid() tells whether it could.
    explicit CWorkingFolder(const QString& parent);
    // Removes the folder and everything in it.
    ~CWorkingFolder();
    CWorkingFolder(const CWorkingFolder&) = delete;
    CWorkingFolder& operator=(const CWorkingFolder&) = delete;

    bool IsValid() const { return m_lock != nullptr; }
    // With a trailing '/'.
    const QString& Path() const { return m_path; }

    // Notes which user file the working set at mainPath belongs to, for a
    // later run to recover it should this process die.
    bool RecordProject(const QString& mainPath, const QString& singleFilePath) const;
    void ForgetProject() const;

    // The working folders inside parent whose owners are gone. Each one
    // returned is left locked by nobody; the caller may take it over.
    static QList<OrphanedWorkingSet> FindOrphans(const QString& parent);
    // Removes an orphan's folder, unless its owner came back to life.
    static bool RemoveOrphan(const QString& folder);

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
