// The About box's list of program files, its CSV and its export.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "app/programfilelist.h"
#include "testsupport.h"

namespace {

// The expected order puts "PLC_DLLs/..." before "help/..." and "license.rtf", which matches a
// case-sensitive comparison where uppercase sorts first. Names are relative to the folder, with
// '/' between parts.
TEST(ProgramFileList, ListsEveryFileBelowTheProgramFolderByName)
{
    TestApplication test;
    const QString folder = test.Path(QStringLiteral("installed/"));
    QDir().mkpath(folder + QStringLiteral("PLC_DLLs"));
    QDir().mkpath(folder + QStringLiteral("help"));
    // The literal is split in two so the hex escape stops after 7f instead of taking the E as
    // well. That leaves four bytes, matching the size 4 expected below.
    WriteWholeFile(folder + QStringLiteral("vellix-editor"), "\x7f" "ELF");
    QFile(folder + QStringLiteral("vellix-editor")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    WriteWholeFile(folder + QStringLiteral("PLC_DLLs/modbus.so"), "so");
    WriteWholeFile(folder + QStringLiteral("help/about.html"), "<html/>");
    WriteWholeFile(folder + QStringLiteral("license.rtf"), "{\\rtf1}");
    // Per the table below, the version passed here is reported for the executable and the .so
    // only. Each size equals the bytes written, e.g. 7 for "<html/>".
    const std::vector<ProgramFile> files = ListProgramFiles(folder, QStringLiteral("1.2.3"));
    // An ASSERT rather than an EXPECT, so the loop never reads past the four rows of expected.
    ASSERT_EQ(files.size(), 4u);
    const struct {
        const char* name;
        const char* version;
        qint64 size;
    } expected[] = {
        {"PLC_DLLs/modbus.so", "1.2.3", 2},
        {"help/about.html", "", 7},
        {"license.rtf", "", 7},
        {"vellix-editor", "1.2.3", 4},
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].name, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(files[i].version, QString::fromLatin1(expected[i].version)) << expected[i].name;
        EXPECT_EQ(files[i].size, expected[i].size) << expected[i].name;
        // Only validity is checked, because the real modification times change on every run.
        EXPECT_TRUE(files[i].modified.isValid());
    }
}

TEST(ProgramFileList, CsvQuotesWhatNeedsIt)
{
    // A fixed time makes the date column exact text, formatted as year-month-day and then 24-hour
    // time.
    const QDateTime time(QDate(2026, 3, 4), QTime(5, 6, 7));
    const std::vector<ProgramFile> files = {
        {QStringLiteral("vellix"), QStringLiteral("1.0.0"), time, 1234},
        {QStringLiteral("odd, \"name\".txt"), QString(), time, 0},
    };
    // Rows end in CRLF. The name holding a comma and quotes is wrapped in quotes, with each inner
    // quote doubled. The null version becomes an empty field.
    EXPECT_EQ(ProgramFileListCsv(files),
              QByteArray("File Name,Version,Date Modified,Size\r\n"
                         "vellix,1.0.0,2026-03-04 05:06:07,1234\r\n"
                         "\"odd, \"\"name\"\".txt\",,2026-03-04 05:06:07,0\r\n"));
    // An empty list still yields the header line.
    EXPECT_EQ(ProgramFileListCsv({}), QByteArray("File Name,Version,Date Modified,Size\r\n"));
}

TEST(ProgramFileList, ExportWritesTheFileAndSaysWhere)
{
    TestApplication test;
    const std::vector<ProgramFile> files = {
        {QStringLiteral("vellix"), QStringLiteral("1.0.0"), QDateTime::currentDateTime(), 1}};
    const QString path = test.Path(QStringLiteral("list.csv"));
    // Supplies the answer the file question will receive.
    test.Ui().QueueFileNames({path});
    ASSERT_TRUE(ExportProgramFileList(files));
    EXPECT_EQ(ReadWholeFile(path), ProgramFileListCsv(files));
    // The file question is headed "Export Setup File List".
    EXPECT_EQ(test.Ui().ShownTexts(), (QStringList{QStringLiteral("Export Setup File List"),
                                                   QStringLiteral("Setup File List exported to \n") +
                                                       QDir::toNativeSeparators(path)}));
    // The final success message carries the information icon.
    EXPECT_EQ(test.Ui().Shown().back().type, unsigned(MessageBoxType::IconInformation));
}

TEST(ProgramFileList, AFailedOrCancelledExportLeavesNoFileAndNoSuccess)
{
    TestApplication test;
    const std::vector<ProgramFile> files = {{QStringLiteral("vellix"), QString(), QDateTime::currentDateTime(), 1}};
    // Cancelled: nothing asked further, nothing written.
    EXPECT_FALSE(ExportProgramFileList(files));
    EXPECT_EQ(test.Ui().ShownTexts(), QStringList{QStringLiteral("Export Setup File List")});
    // Clearing the record makes the next comparison see only the second attempt.
    test.Ui().Clear();
    // A folder that does not exist: the failure is told, not success.
    const QString path = test.Path(QStringLiteral("missing/list.csv"));
    test.Ui().QueueFileNames({path});
    EXPECT_FALSE(ExportProgramFileList(files));
    EXPECT_FALSE(QFile::exists(path));
    // Unlike the success text, the error shows the path as given, without native separators.
    EXPECT_EQ(test.Ui().ShownTexts(), (QStringList{QStringLiteral("Export Setup File List"),
                                                   QStringLiteral("Error M19: Unable to open %1 file.").arg(path)}));
}

}  // namespace
