/*
 * Keeps the recent project list, newest first and capped at its capacity, and maps it to the
 * settings entries File1..FileN.
 */
#include "app/recentfilelist.h"

#include "app/settingsstore.h"

namespace {
const QString kSection = QStringLiteral("Recent File List");

QString EntryName(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}
}  // namespace

void CRecentFileList::Load(const CSettingsStore& settings)
{
    m_files.clear();
    for (int index = 0; index < m_capacity; ++index) {
        const QString path = settings.ReadString(kSection, EntryName(index), QString()).trimmed();
        // Blank and repeated entries are dropped, so the loaded list may be shorter than the
        // capacity.
        if (!path.isEmpty() && !m_files.contains(path))
            m_files.append(path);
    }
}

void CRecentFileList::Save(CSettingsStore& settings) const
{
    for (int index = 0; index < m_capacity; ++index)
        settings.WriteString(kSection, EntryName(index), m_files.value(index));
}

void CRecentFileList::Add(const QString& path)
{
    Remove(path);
    m_files.prepend(path);
    while (m_files.size() > m_capacity)
        m_files.removeLast();
}

void CRecentFileList::Remove(const QString& path)
{
    m_files.removeAll(path);
}
