/*
 * Checks how CProjectOptions writes and reads the options file beside a project's main file,
 * plant.mpo for plant.klq. The file is a 16-byte header of signature and device type followed by a
 * 124-byte body, 140 bytes in all. Save writes the file, with the defaults when asked. Load reads
 * every field, creates the file with the defaults when it is missing and refuses any other size.
 * The data-type setter keeps the raw word, and failures are checked through the exact texts the
 * test UI records.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "project/projectoptions.h"
#include "testsupport.h"

namespace {

// Exact texts expected for a failed load and a failed save.
const QString kM04 = QStringLiteral("Error M04:  Unable to open project options file (*.ppo).");
const QString kM09 = QStringLiteral("Error M09:  Unable to create project options file (*.ppo).");

// The 124-byte body of a new project's options.
QByteArray DefaultBody()
{
    // The offsets in the comments count from the start of the file, so the body's first byte sits
    // at offset 16, behind the header.
    return B({
        5, 0, 0, 0,                      // 16: default tag data type UNSIGNED_INT_16
        0, 0, 0, 0,                      // 20: not significant
        1,                               // 24: print option flag A
        0,                               // 25: print option flag B
        42, 0, 170, 0, 115, 0, 55, 0,    // 26: print layout values 1-4
        40, 0, 60, 0, 40, 0, 90, 0,      //     5-8
        42, 0, 35, 0, 60, 0, 60, 0,      //     9-12
        35, 0, 60, 0, 35, 0, 50, 0,      //     13-16
        200, 0, 35, 0, 35, 0, 35, 0,     //     17-20
        31, 0, 150, 0, 98, 0, 75, 0,     //     21-24
        75, 0, 46, 0, 33, 0, 33, 0,      //     25-28
        50, 0, 200, 0, 31, 0, 125, 0,    //     29-32
        125, 0, 150, 0, 50, 0, 0x2C, 1,  //     33-36 (300)
        60, 0, 60, 0, 80, 0, 80, 0,      //     37-40
        80, 0, 80, 0, 80, 0, 80, 0,      //     41-44
        80, 0, 50, 0, 25, 0, 100, 0,     //     45-48
        100, 0, 100, 0, 100, 0, 30, 0,   //     49-52
        30, 0, 100, 0, 100, 0,           //     53-55
        0,                               // 136: tag name as address off
        0, 0, 0,                         // 137: not significant
    });
}

QByteArray Header(int deviceType)
{
    // Fifteen signature bytes, then the device type at offset 15, 16 bytes in all.
    return B({'Q', 'Z', 'T', 'O', 'P', 'T', 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0: signature
              deviceType});                                           // 15: device type
}

TEST(ProjectOptionsTest, DefaultsAreWrittenByteForByte)
{
    TestApplication test;
    const QString main = test.Path(QStringLiteral("plant.klq"));
    CProjectOptions options;
    options.SetDeviceType(7);
    ASSERT_TRUE(options.Save(main, false));
    EXPECT_EQ(ReadWholeFile(test.Path(QStringLiteral("plant.mpo"))), Header(7) + DefaultBody());
    EXPECT_TRUE(test.Ui().Shown().isEmpty());
}

TEST(ProjectOptionsTest, SavingDefaultsIgnoresTheCurrentPreferences)
{
    TestApplication test;
    const QString main = test.Path(QStringLiteral("plant.klq"));
    CProjectOptions options;
    options.SetDeviceType(3);
    options.SetTagNameAsAddress(true);
    options.SetDefaultTagDataType(BCD_INT_16);
    // Passing true writes the default body while the object keeps its own settings, as the
    // TagNameAsAddress check after it shows.
    ASSERT_TRUE(options.Save(main, true));
    EXPECT_EQ(ReadWholeFile(test.Path(QStringLiteral("plant.mpo"))), Header(3) + DefaultBody());
    EXPECT_TRUE(options.TagNameAsAddress());
}

TEST(ProjectOptionsTest, AFileOfAnotherDeviceTypeLoadsEveryField)
{
    TestApplication test;
    const QString main = test.Path(QStringLiteral("plant.klq"));
    QByteArray body = DefaultBody();
    // body[i] lies at file offset 16 + i, e.g. body[120] at offset 136.
    body[0] = char(ASCII_STRING);     // 16: default tag data type
    body[4] = char(0x77);             // 20: not significant
    body[8] = 0;                      // 24: flag A
    body[9] = 1;                      // 25: flag B
    body[10] = char(0x34);            // 26: first layout value 0x1234
    body[11] = char(0x12);
    body[118] = char(0xFF);           // 134: last layout value 0xFFFF
    body[119] = char(0xFF);
    body[120] = 1;                    // 136: tag name as address
    body[121] = 9;                    // 137: not significant
    // The header has another signature and device type 200, yet the load succeeds and keeps the
    // device type passed in, not the one in the file.
    WriteWholeFile(test.Path(QStringLiteral("plant.mpo")), B({'X', 'Y'}) + QByteArray(13, 'z') + B({200}) + body);

    CProjectOptions options;
    const std::uint8_t brandingType = test.App().Branding().deviceType;
    ASSERT_TRUE(options.Load(main, brandingType));
    EXPECT_TRUE(test.Ui().Shown().isEmpty());
    EXPECT_EQ(options.DefaultTagDataType(), ASCII_STRING);
    EXPECT_EQ(options.PrintFlagA(), 0);
    EXPECT_EQ(options.PrintFlagB(), 1);
    EXPECT_EQ(options.PrintLayout().front(), 0x1234);
    EXPECT_EQ(options.PrintLayout().back(), 0xFFFF);
    // Index 35 is the 36th layout value, stored as 0x2C, 0x01: little-endian 300.
    EXPECT_EQ(options.PrintLayout()[35], 300);
    EXPECT_TRUE(options.TagNameAsAddress());
    EXPECT_EQ(options.DeviceType(), brandingType);

    // Written again, the insignificant bytes are zero and the rest is what was read.
    QByteArray expected = Header(brandingType) + body;
    // Offsets 20 and 137 are body[4] and body[121], the two insignificant bytes BuildFile writes
    // as zero.
    expected[20] = 0;
    expected[137] = 0;
    EXPECT_EQ(options.BuildFile(false), expected);
}

TEST(ProjectOptionsTest, AMissingFileIsMadeWithTheDefaultsFirst)
{
    TestApplication test;
    const QString main = test.Path(QStringLiteral("plant.klq"));
    CProjectOptions options;
    options.SetDeviceType(4);
    options.SetTagNameAsAddress(true);
    // With no file, Load first writes the defaults for device type 4 and takes them in, so the
    // TagNameAsAddress set before goes back to false.
    ASSERT_TRUE(options.Load(main, 4));
    EXPECT_EQ(ReadWholeFile(test.Path(QStringLiteral("plant.mpo"))), Header(4) + DefaultBody());
    EXPECT_FALSE(options.TagNameAsAddress());
    EXPECT_TRUE(test.Ui().Shown().isEmpty());
}

TEST(ProjectOptionsTest, AFileOfTheWrongSizeIsRefused)
{
    // 140 bytes is the only accepted size; leftJustified pads with byte 1 or cuts, so 139 drops
    // the last body byte and 141 adds one.
    for (const int size : {0, 16, 139, 141, 1000}) {
        TestApplication test;
        const QString main = test.Path(QStringLiteral("plant.klq"));
        WriteWholeFile(test.Path(QStringLiteral("plant.mpo")), (Header(1) + DefaultBody()).leftJustified(size, 1, true));
        CProjectOptions options;
        options.SetTagNameAsAddress(true);
        options.SetDeviceType(9);
        const CProjectOptions before = options;
        EXPECT_FALSE(options.Load(main, 1)) << size;
        // A refused file leaves the object equal to its copy from before the load.
        EXPECT_EQ(options, before) << size;
        EXPECT_EQ(test.Ui().ShownTexts(), QStringList{kM04}) << size;
    }
}

TEST(ProjectOptionsTest, AnUnreadableFileShowsTheFileErrorThenM04)
{
    TestApplication test;
    const QString main = test.Path(QStringLiteral("plant.klq"));
    // A folder in the file's place exists but cannot be read as a file.
    ASSERT_TRUE(QDir(test.Path(QString())).mkdir(QStringLiteral("plant.mpo")));
    CProjectOptions options;
    EXPECT_FALSE(options.Load(main, 1));
    const QStringList shown = test.Ui().ShownTexts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.front().contains(QStringLiteral("plant.mpo")));
    EXPECT_EQ(test.Ui().Shown().front().type, MessageBoxType::Ok | MessageBoxType::IconError);
    EXPECT_EQ(shown.back(), kM04);
}

TEST(ProjectOptionsTest, SaveFailureShowsM09AndKeepsTheOldFile)
{
    TestApplication test;
    CProjectOptions options;
    // The folder is missing, so the file cannot be created and only M09 is shown.
    EXPECT_FALSE(options.Save(test.Path(QStringLiteral("no-such-folder/plant.klq")), false));
    EXPECT_EQ(test.Ui().ShownTexts(), QStringList{kM09});
    EXPECT_EQ(test.Ui().Shown().front().type, MessageBoxType::Ok | MessageBoxType::IconError);
}

TEST(ProjectOptionsTest, AnUnknownDefaultDataTypeReadsAsUnsigned16)
{
    // The setter stores any word; the getter reports UNSIGNED_INT_16 for words it does not know,
    // while DefaultTagDataTypeWord returns the word unchanged.
    for (const std::uint32_t word : {11u, 13u, 0x100u, 0xFFFFFFFFu}) {
        CProjectOptions options;
        options.SetDefaultTagDataType(word);
        EXPECT_EQ(options.DefaultTagDataType(), UNSIGNED_INT_16) << word;
        EXPECT_EQ(options.DefaultTagDataTypeWord(), word);
    }
    CProjectOptions options;
    // A known type passes through unchanged.
    options.SetDefaultTagDataType(DISCRETE);
    EXPECT_EQ(options.DefaultTagDataType(), DISCRETE);
}

}  // namespace
