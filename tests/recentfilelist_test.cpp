/*
 * Checks that the recent-file list keeps entries newest first, with no repeats and no more than
 * its capacity. It also checks reading and writing the entries through a settings store under the
 * Recent File List section. Loading skips blank and repeated entries, and saving replaces every
 * old entry rather than only the slots still in use.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/recentfilelist.h"
#include "app/settingsstore.h"

namespace {

TEST(RecentFileList, NewestFirstWithoutRepeatsUpToItsCapacity)
{
    CRecentFileList list(4);
    // With capacity 4: a, b, c gives c, b, a; the second a moves to the front, giving a, c, b; d
    // gives d, a, c, b; e pushes out b, giving e, d, a, c.
    for (const char* path : {"/p/a.vlx", "/p/b.vlx", "/p/c.vlx", "/p/a.vlx", "/p/d.vlx", "/p/e.vlx"})
        list.Add(QString::fromLatin1(path));
    EXPECT_EQ(list.Files(), (QStringList{"/p/e.vlx", "/p/d.vlx", "/p/a.vlx", "/p/c.vlx"}));
    list.Remove(QStringLiteral("/p/d.vlx"));
    EXPECT_EQ(list.Files(), (QStringList{"/p/e.vlx", "/p/a.vlx", "/p/c.vlx"}));
}

TEST(RecentFileList, SavedListReplacesTheOldEntriesWhole)
{
    QTemporaryDir dir;
    CSettingsStore settings(QStringLiteral("Orvanta"), QStringLiteral("Vellix Editor"), dir.filePath(QStringLiteral("s.ini")));
    settings.WriteString(QStringLiteral("Recent File List"), QStringLiteral("file1"), QStringLiteral("/old/1.vlx"));
    // A blank entry here and a repeat of the first path next; load drops both.
    settings.WriteString(QStringLiteral("Recent File List"), QStringLiteral("File2"), QStringLiteral("  "));
    settings.WriteString(QStringLiteral("Recent File List"), QStringLiteral("File3"), QStringLiteral("/old/1.vlx"));
    settings.WriteString(QStringLiteral("Recent File List"), QStringLiteral("File4"), QStringLiteral("/old/4.vlx"));

    CRecentFileList list(4);
    list.Load(settings);
    EXPECT_EQ(list.Files(), (QStringList{"/old/1.vlx", "/old/4.vlx"}));

    list.Remove(QStringLiteral("/old/4.vlx"));
    // Had Save written only its one slot, the old File4 key would remain and the reread would
    // bring /old/4.vlx back.
    list.Save(settings);
    CRecentFileList reread(4);
    reread.Load(settings);
    EXPECT_EQ(reread.Files(), QStringList{"/old/1.vlx"});
}

}  // namespace
