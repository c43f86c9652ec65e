/*
 * Checks the device and PLC rules of CPanel, CPanelMarquee and CPlcUtils without any marquee. Most
 * tests walk a table of cases and use SCOPED_TRACE so that a failure names its case. The CPanel
 * checks cover the family and model name of each device type, the order of firmware revisions, and
 * which PLC drivers each device accepts. The CPlcUtils checks cover driver conversion, fresh
 * temporary file names and the fallback for help topic 0.
 */
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

#include "platform/panel.h"
#include "platform/plcutils.h"

namespace {

TEST(Panel, FamiliesOfEveryKnownDeviceType)
{
    struct Case {
        std::uint8_t type;
        bool corvel, zentra, quorra, ondrel;
        const char* name;
    };
    // Types 208 and 210 are both Quorra; 0, 211 and 255 fit no family and give an empty model
    // name.
    const Case cases[] = {
        {14, true, false, false, false, "CorvelMarquee"},
        {15, false, true, false, false, "Zentra Marquee"},
        {208, false, false, true, false, "Quorra Smart Marquee"},
        {210, false, false, true, false, "Quorra Smart Marquee V2"},
        {209, false, false, false, true, "Vellix Ondrel Marquee"},
        {0, false, false, false, false, ""},
        {211, false, false, false, false, ""},
        {255, false, false, false, false, ""},
    };
    const CPanel panel(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        EXPECT_EQ(panel.IsCorvelMarquee(c.type), c.corvel);
        EXPECT_EQ(panel.IsZentraMarquee(c.type), c.zentra);
        EXPECT_EQ(panel.IsQuorraMarquee(c.type), c.quorra);
        EXPECT_EQ(panel.IsOndrelMarquee(c.type), c.ondrel);
        EXPECT_EQ(panel.ModelName(c.type), QString::fromLatin1(c.name));
    }
}

TEST(Panel, CompareRevisionsOrdersLetterThenNumber)
{
    struct Case {
        char a;
        std::uint8_t a2;
        char b;
        std::uint8_t b2;
        int expected;
    };
    // The letter decides first and ignores case ('c' equals 'C'), so D0 is above C9; then the
    // number compares as a value, so 2 is below 10 and 200 is above 3.
    const Case cases[] = {
        {'C', 1, 'C', 1, 0}, {'c', 1, 'C', 1, 0}, {'D', 0, 'C', 9, 1}, {'B', 9, 'C', 0, -1},
        {'C', 2, 'C', 10, -1}, {'C', 200, 'C', 3, 1},
    };
    const CPanel panel(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << int{c.a2} << " vs " << c.b << int{c.b2});
        EXPECT_EQ(panel.CompareRevisions(c.a, c.a2, c.b, c.b2), c.expected);
    }
}

TEST(Panel, DriverKindsAndDeviceSupport)
{
    const CPanel panel(1);
    // Whether a driver is Ethernet depends on both bytes: 0x10 0x02 is Ethernet while 0x10 0x01 is
    // not.
    EXPECT_TRUE(panel.IsEthernetDriverPLC(0x01, 0x20));
    EXPECT_TRUE(panel.IsEthernetDriverPLC(0x10, 0x02));
    EXPECT_FALSE(panel.IsEthernetDriverPLC(0x10, 0x01));
    EXPECT_FALSE(panel.IsEthernetDriverPLC(0x77, 0x77));
    EXPECT_TRUE(panel.IsOptionCardDriverPLC(0x21, 0x01));
    EXPECT_TRUE(panel.IsOptionCardDriverPLC(0x22, 0x02));
    EXPECT_FALSE(panel.IsOptionCardDriverPLC(0x01, 0x01));

    struct Case {
        std::uint8_t manufacturer, model, type;
        int flag;
        bool supported;
    };
    // Fields are manufacturer, model, device type, PLC flag and the expected support; a flag of 1
    // asks about the second PLC.
    const Case cases[] = {
        {0x10, 0x01, 14, 0, true},    // serial drivers run everywhere
        {0x10, 0x02, 14, 0, false},   // the Corvel family has no Ethernet PLC port
        {0x01, 0x20, 15, 0, false},
        {0x01, 0x20, 210, 0, true},
        {0x21, 0x01, 209, 0, true},
        {0x21, 0x01, 209, 1, false},  // the option card serves the first PLC only
        {0x21, 0x01, 14, 0, false},
        {0x00, 0x00, 14, 0, true},    // no PLC chosen yet
        {0x10, 0x01, 99, 0, false},   // unknown device type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.manufacturer) << "/" << int(c.model) << " on " << int(c.type));
        EXPECT_EQ(panel.CheckforDllSupport(c.manufacturer, c.model, c.type, c.flag), c.supported);
    }
}

TEST(Panel, OptionBoards)
{
    const CPanel panel(1);
    // The name starts non-empty to show that a failed lookup empties it.
    QString name = QStringLiteral("stale");
    EXPECT_FALSE(panel.IsValidOptionBoardID(0));
    EXPECT_FALSE(panel.GetOptionBoardName(0, 'A', name));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(panel.IsValidOptionBoardID(1));
    // The revision letter selects the card variant, and a lower-case 'c' is accepted.
    ASSERT_TRUE(panel.GetOptionBoardName(1, 'B', name));
    EXPECT_EQ(name, QStringLiteral("QZEther Ethernet Card"));
    ASSERT_TRUE(panel.GetOptionBoardName(1, 'c', name));
    EXPECT_EQ(name, QStringLiteral("QZEther Ethernet Card II"));
}

TEST(Panel, PanelDetailsOfTheGenericSlave)
{
    PANELDETAILSMARQUEE details;
    // The model and the panel name must both match a known entry; an unknown pair returns false.
    ASSERT_TRUE(CPanelMarquee::GetPanelDetails(QStringLiteral("KLD3500"), QStringLiteral("Generic KLD (Tricolor) Slave"),
                                               details));
    EXPECT_EQ(details.colourCount, 3);
    EXPECT_EQ(details.ledRowsPerLine, 8);
    EXPECT_EQ(details.ledColumnsPerCharacter, 6);
    EXPECT_FALSE(CPanelMarquee::GetPanelDetails(QStringLiteral("KLD9999"), QStringLiteral("Nothing"), details));
}

TEST(PlcUtils, ConversionNeedsTheSameAddressLanguage)
{
    const CPlcUtils utils;
    // Conversion is allowed within one address language, or between a driver and itself even when
    // the driver is unknown.
    EXPECT_TRUE(utils.IsPLCConvertible(0x10, 0x01, 0x10, 0x02));   // Modbus RTU to Modbus TCP
    EXPECT_TRUE(utils.IsPLCConvertible(0x33, 0x01, 0x33, 0x01));   // the same driver, even unknown
    EXPECT_FALSE(utils.IsPLCConvertible(0x10, 0x01, 0x01, 0x01));  // Modbus to DF1
    EXPECT_FALSE(utils.IsPLCConvertible(0x01, 0x01, 0x01, 0x20));  // DF1 to ControlLogix
    EXPECT_FALSE(utils.IsPLCConvertible(0x33, 0x01, 0x10, 0x01));
    EXPECT_TRUE(utils.IsPLCConvertible(0x10, 0x01, 0x21, 0x01));   // Modbus RTU to the QZEther card
}

TEST(PlcUtils, TemporaryFileNamesAreFreshFiles)
{
    const CPlcUtils utils;
    // Each call creates a new file, so two calls with the same prefix give two different existing
    // paths; both are removed at the end.
    const QString first = utils.GetTemporaryFileName(QStringLiteral("rd"));
    const QString second = utils.GetTemporaryFileName(QStringLiteral("rd"));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo::exists(first));
    QFile::remove(first);
    QFile::remove(second);
}

TEST(PlcUtils, TemporaryFilesGoIntoTheFolderGiven)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = CPlcUtils(folder.path()).GetTemporaryFileName(QStringLiteral("rd"));
    ASSERT_FALSE(name.isEmpty());
    // Absolute paths are compared, so any difference in how the folder path is written does not
    // matter.
    EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
}

TEST(PlcUtils, HelpTopicZeroShowsTheContents)
{
    std::vector<int> shown;
    const CPlcUtils utils;
    // Topic 0 is replaced by the contents topic, and any other topic is passed through unchanged.
    utils.DisplayContextSensitiveHelp(0, [&shown](int topic) { shown.push_back(topic); });
    utils.DisplayContextSensitiveHelp(42, [&shown](int topic) { shown.push_back(topic); });
    EXPECT_EQ(shown, (std::vector<int>{kHelpContentsTopic, 42}));
}

}  // namespace
