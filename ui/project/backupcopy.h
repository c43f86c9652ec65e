#pragma once

#include <QString>
#include <functional>

// The backup copy of a project file made before its device type changes:
// the proposed name, the checks on a name the user browses to, and the copy.
class CBackupCopy final {
public:
    // Asks for a file name; empty when the user cancels.
    using NameAsker = std::function<QString()>;

    explicit CBackupCopy(QString sourcePath);

    const QString& SourcePath() const { return m_source; }
    const QString& BackupPath() const { return m_backup; }
    QString BackupFolder() const;
    QString BackupFileName() const;

    // "Browse": asks until a name is taken or the user cancels; a wrong
    // extension or the source's own name is refused and asked again.
    void Browse(const NameAsker& ask);
    // A browsed name, with its message when refused.
    bool TakeBrowsedName(const QString& path);

    // OK: an empty name is browsed for first; then the copy. False (after its
    // message) keeps the dialog open.
    bool Commit(const NameAsker& ask);

private:
    QString m_source;
    QString m_backup;
};
