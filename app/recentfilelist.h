#pragma once

#include <QString>
#include <QStringList>

class CSettingsStore;

// The most recently used project files, newest first, kept in the settings
// as "Recent File List" / "File1".."FileN".
class CRecentFileList final {
public:
    explicit CRecentFileList(int capacity) : m_capacity(capacity) {}

    void Load(const CSettingsStore& settings);
    void Save(CSettingsStore& settings) const;
    // Puts path first; an entry naming the same file moves up instead of repeating.
    void Add(const QString& path);
    void Remove(const QString& path);
    const QStringList& Files() const { return m_files; }

private:
    int m_capacity;
    QStringList m_files;
};
