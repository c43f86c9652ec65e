/*
 * Checks how FindProgramFolders picks the library and help folders from the executable's folder,
 * using real folder trees under a temporary root. A PLC_DLLs folder beside the executable makes it
 * use its own folder for both. Otherwise a lib/vellix/PLC_DLLs tree beside bin gives lib/vellix/
 * and share/vellix/. With neither, it falls back to its own folder.
 */
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/installlayout.h"

namespace {

// A tree of folders made under a scratch root; names end in '/'.
class InstallLayoutTest : public ::testing::Test {
protected:
    QString Make(const QString& relative)
    {
        QDir(m_root.path()).mkpath(relative);
        // The trailing '/' lets the result compare equal to the folder paths FindProgramFolders
        // returns.
        return m_root.filePath(relative) + QLatin1Char('/');
    }
    QTemporaryDir m_root;
};

TEST_F(InstallLayoutTest, FoldersBesideTheExecutableWinOverAnInstallation)
{
    const QString bin = Make(QStringLiteral("build/bin"));
    Make(QStringLiteral("build/bin/PLC_DLLs"));
    // Even with an installed layout around it, a build tree uses its own folders.
    Make(QStringLiteral("build/lib/vellix/PLC_DLLs"));
    const ProgramFolders folders = FindProgramFolders(bin);
    EXPECT_EQ(folders.libraryFolder, bin);
    EXPECT_EQ(folders.helpFolder, bin);
}

TEST_F(InstallLayoutTest, AnInstalledProgramFindsLibVellixAndShareVellix)
{
    const QString bin = Make(QStringLiteral("usr/bin"));
    Make(QStringLiteral("usr/lib/vellix/PLC_DLLs"));
    // The bin path is passed without a trailing '/', and share/vellix is never created, so only
    // the lib tree decides the layout.
    const ProgramFolders folders = FindProgramFolders(m_root.filePath(QStringLiteral("usr/bin")));
    EXPECT_EQ(folders.libraryFolder, m_root.filePath(QStringLiteral("usr/lib/vellix/")));
    EXPECT_EQ(folders.helpFolder, m_root.filePath(QStringLiteral("usr/share/vellix/")));
}

TEST_F(InstallLayoutTest, WithNeitherTheProgramLooksBesideItself)
{
    const QString bin = Make(QStringLiteral("opt/bin"));
    const ProgramFolders folders = FindProgramFolders(bin);
    EXPECT_EQ(folders.libraryFolder, bin);
    EXPECT_EQ(folders.helpFolder, bin);
}

}  // namespace
