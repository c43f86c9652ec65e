/*
 * Exercises the project file helpers in a scratch folder. It covers copying a multi-file set file
 * by file, packing the set into one file when the destination ends in ".vlx", replacing an
 * existing destination, zipping an old set as a backup and proposing a free backup name. Each test
 * writes an old set under "old" with WriteOldProject, calls one helper and checks the files left
 * behind and the messages the test UI recorded.
 */
#include <zip.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <gtest/gtest.h>

#include "project/backuparchive.h"
#include "project/backupproposal.h"
#include "project/projectfilescopy.h"
#include "testsupport.h"

namespace {

class ProjectFilesTest : public ::testing::Test {
protected:
    // WriteOldProject writes into "old", so that folder must exist first.
    ProjectFilesTest() { QDir(m_test.Path(QString())).mkpath(QStringLiteral("old")); }

    // An old multi-file project: every file holds its own name, so a mix-up shows.
    QString WriteOldProject(const QStringList& extensions)
    {
        // One file per extension, so each test picks which members exist; each file holds "bytes
        // of " plus its extension, e.g. "bytes of .mmd", so a mixed-up copy shows.
        for (const QString& extension : extensions)
            WriteWholeFile(m_test.Path(QStringLiteral("old/line1") + extension), ("bytes of " + extension).toLatin1());
        // The ".klq" path is returned even when ".klq" was not written, because the helpers are
        // handed the main file as the name of the whole set.
        return m_test.Path(QStringLiteral("old/line1.klq"));
    }

    TestApplication m_test;
};

// Seven files are written but six come out: ".grp" is not part of the copied set.
TEST_F(ProjectFilesTest, MultiFileCopyTakesSixFilesWithoutASecondPlc)
{
    const QString main = WriteOldProject({".klq", ".mtd", ".atr", ".mad", ".mmd", ".mpo", ".grp"});
    const QString copy = m_test.Path(QStringLiteral("copy.klq"));
    ASSERT_TRUE(CopyProjectFiles(main, copy));
    EXPECT_TRUE(m_test.Ui().Shown().isEmpty());
    // QDir::Name sorts the listing, so the expected list is alphabetical rather than in copy
    // order.
    const QStringList copied = QDir(m_test.Path(QString())).entryList({QStringLiteral("copy.*")}, QDir::Files, QDir::Name);
    EXPECT_EQ(copied, (QStringList{"copy.atr", "copy.klq", "copy.mad", "copy.mmd", "copy.mpo", "copy.mtd"}));
    EXPECT_EQ(ReadWholeFile(m_test.Path(QStringLiteral("copy.mmd"))), QByteArray("bytes of .mmd"));
}

// Both ".atr" and ".grp" are missing, yet only ".atr" is reported; the remaining files are still
// copied while the result is false.
TEST_F(ProjectFilesTest, MissingFilesShowM18AndTheRestIsCopied)
{
    const QString main = WriteOldProject({".klq", ".mtd", ".mad", ".mmd", ".mpo"});
    EXPECT_FALSE(CopyProjectFiles(main, m_test.Path(QStringLiteral("copy.klq"))));
    EXPECT_EQ(m_test.Ui().ShownTexts(),
              QStringList{QStringLiteral("Error M18: File %1 not found.").arg(m_test.Path(QStringLiteral("old/line1.atr")))});
    EXPECT_TRUE(QFile::exists(m_test.Path(QStringLiteral("copy.mpo"))));
}

// The destination is longer than the source, so a copy that wrote over it without truncating would
// leave "new" followed by the old tail.
TEST_F(ProjectFilesTest, CopyReplacesTheDestination)
{
    WriteWholeFile(m_test.Path(QStringLiteral("a")), "new");
    WriteWholeFile(m_test.Path(QStringLiteral("b")), "an older and longer content");
    ASSERT_TRUE(CopyProjectFile(m_test.Path(QStringLiteral("a")), m_test.Path(QStringLiteral("b"))));
    EXPECT_EQ(ReadWholeFile(m_test.Path(QStringLiteral("b"))), QByteArray("new"));
}

TEST_F(ProjectFilesTest, CopyAsASingleFilePacksTheWorkingSet)
{
    const QString main = WriteOldProject({".klq", ".mtd"});
    ASSERT_TRUE(CopyProjectFiles(main, m_test.Path(QStringLiteral("copy.vlx"))));
    EXPECT_TRUE(QFile::exists(m_test.Path(QStringLiteral("copy.vlx"))));
}

// The set is written in a shuffled order with ".grp" among it; the archive must list its six
// members in a fixed order, each deflated, with ".grp" left out.
TEST_F(ProjectFilesTest, BackupArchiveHoldsTheOldSetInOrderDeflated)
{
    const QString main = WriteOldProject({".klq", ".mpo", ".atr", ".mad", ".mmd", ".mtd", ".grp"});
    // The archive goes into the given folder, named "~" plus the base name with the suffix ".001".
    const QString archivePath = ArchiveOldFileSet(main, QStringLiteral("line1.klq"), m_test.Path(QStringLiteral("temp")));
    ASSERT_EQ(archivePath, m_test.Path(QStringLiteral("temp/~line1.001")));

    int error = 0;
    // ZIP_CHECKCONS has libzip check the archive's consistency on open.
    zip_t* archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(archive, nullptr);
    QStringList names;
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index) {
        zip_stat_t stat;
        ASSERT_EQ(zip_stat_index(archive, zip_uint64_t(index), 0, &stat), 0);
        names.append(QString::fromUtf8(stat.name));
        EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE);
        // Reading an entry whole checks its CRC.
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(index), 0);
        ASSERT_NE(file, nullptr);
        // The buffer has the uncompressed size, so a short read fails the next check.
        QByteArray content(qsizetype(stat.size), '\0');
        EXPECT_EQ(zip_fread(file, content.data(), stat.size), zip_int64_t(stat.size));
        // Each entry's content must match its own suffix, which ties every name to the right file.
        EXPECT_EQ(content, ("bytes of ." + QFileInfo(names.last()).suffix()).toLatin1());
        zip_fclose(file);
    }
    // The archive was opened read-only, so it is closed without writing.
    zip_discard(archive);
    EXPECT_EQ(names, (QStringList{"line1.klq", "line1.mtd", "line1.mmd", "line1.mad", "line1.atr", "line1.mpo"}));

    // Made anew each time.
    WriteWholeFile(m_test.Path(QStringLiteral("old/line1.mtd")), "bytes of .mtd, changed");
    // A second call over a changed set returns the same path and leaves no ".part" file beside it.
    ASSERT_EQ(ArchiveOldFileSet(main, QStringLiteral("line1.klq"), m_test.Path(QStringLiteral("temp"))), archivePath);
    EXPECT_FALSE(QFile::exists(archivePath + QStringLiteral(".part")));
}

TEST_F(ProjectFilesTest, BackupNameProposal)
{
    const QString source = m_test.Path(QStringLiteral("plant.vlx"));
    EXPECT_EQ(ProposeBackupName(source), m_test.Path(QStringLiteral("plant_Backup.vlx")));
    WriteWholeFile(m_test.Path(QStringLiteral("plant_Backup.vlx")), "");
    // Once the unnumbered name is taken, numbering starts at 1.
    EXPECT_EQ(ProposeBackupName(source), m_test.Path(QStringLiteral("plant_Backup1.vlx")));
    for (int number = 1; number <= 199; ++number)
        WriteWholeFile(m_test.Path(QStringLiteral("plant_Backup%1.vlx").arg(number)), "");
    // With 1 through 199 all taken, the proposal falls back to the unnumbered name, though that
    // file exists.
    EXPECT_EQ(ProposeBackupName(source), m_test.Path(QStringLiteral("plant_Backup.vlx")));
    QFile::remove(m_test.Path(QStringLiteral("plant_Backup57.vlx")));
    // A gap is reused: removing number 57 makes it the proposal.
    EXPECT_EQ(ProposeBackupName(source), m_test.Path(QStringLiteral("plant_Backup57.vlx")));
}

}  // namespace
