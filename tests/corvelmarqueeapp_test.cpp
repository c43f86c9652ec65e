/*
 * Tests how the application object loads, defaults and saves its settings, and how it starts. Each
 * test runs inside a TestApplication sandbox, whose folders live under a test path. The test
 * writes the INI settings file directly with QSettings, restarts the application, and calls
 * LoadSettings to see what it reads. Further tests cover command-line project arguments, the
 * folders and device type derived at startup, the working folder's lifetime, the window title, and
 * reporting a missing utility.
 */
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

#include "app/corvelmarqueeapp.h"
#include "platform/serialcomm.h"
#include "testsupport.h"

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    // The settings file as another program would read it, with names exactly as stored.
    QSettings RawSettings() const { return QSettings(m_test.Path(QStringLiteral("settings.ini")), QSettings::IniFormat); }

    // Writes one value and syncs it at once, so that it is on disk before the application is
    // restarted and reads the file.
    void Store(const QString& key, const QVariant& value)
    {
        QSettings raw(m_test.Path(QStringLiteral("settings.ini")), QSettings::IniFormat);
        raw.setValue(key, value);
        raw.sync();
    }

    // Settings as a returning user has them, so that the first-run path is not taken.
    void StoreReturningUser()
    {
        // The stored project folder ends in '/', the form in which ProjectFolder is returned
        // elsewhere in these tests.
        Store(QStringLiteral("PathToProjectFolder"), m_test.Path(QStringLiteral("projects")) + QLatin1Char('/'));
    }

    // Restart gives a new application instance, and its getters reflect the file only after
    // LoadSettings has run on it.
    CCorvelMarqueeApp& Reload()
    {
        CCorvelMarqueeApp& app = m_test.Restart();
        app.LoadSettings();
        return app;
    }

    TestApplication m_test;
};

TEST_F(ApplicationTest, FirstRunCreatesTheProjectFolderAndWritesTheDefaults)
{
    CCorvelMarqueeApp& app = m_test.App();
    // Nothing has been stored yet, so this load takes the first-run path.
    app.LoadSettings();

    const QString expectedFolder = m_test.Path(QStringLiteral("documents/Orvanta/Vellix Editor/"));
    EXPECT_TRUE(app.IsFirstRun());
    EXPECT_EQ(app.ProjectFolder(), expectedFolder);
    EXPECT_TRUE(QFileInfo(expectedFolder).isDir());

    const QSettings raw = RawSettings();
    EXPECT_EQ(raw.value(QStringLiteral("PathToProjectFolder")).toString(), expectedFolder);
    // Defaults are written back at first run; the group and unit value is stored as text, and the
    // port key is stored with an empty value rather than left out.
    EXPECT_EQ(raw.value(QStringLiteral("Communication/Group And Unit Value")).toString(), QStringLiteral("4097"));
    ASSERT_TRUE(raw.contains(QStringLiteral("Communication/COM Port Selection")));
    EXPECT_EQ(raw.value(QStringLiteral("Communication/COM Port Selection")).toString(), QString());
    EXPECT_EQ(app.GroupAndUnit(), 4097);
    EXPECT_EQ(app.GetCommMode(), CommMode::Serial);
    EXPECT_EQ(app.EthernetAddress(), (std::array<std::uint8_t, 4>{192, 168, 0, 1}));
    EXPECT_EQ(app.EthernetPort(), 10001u);
    EXPECT_EQ(app.Modem(), ModemOptions{});
    EXPECT_TRUE(app.ColumnWidths().AllZero());

    // The first load stored the project folder, so the next load is no longer a first run.
    EXPECT_FALSE(Reload().IsFirstRun());
}

TEST_F(ApplicationTest, UnwritableDocumentsFolderFallsBackToTheProgramFolder)
{
    // A plain file where the folder would be makes creating the project folder fail.
    WriteWholeFile(m_test.Path(QStringLiteral("documents/Orvanta")), "a file where the folder should be");
    CCorvelMarqueeApp& app = m_test.App();
    app.LoadSettings();
    // The fallback is stored as the project folder as well as used.
    EXPECT_EQ(app.ProjectFolder(), app.ProgramFolder());
    EXPECT_EQ(RawSettings().value(QStringLiteral("PathToProjectFolder")).toString(), app.ProgramFolder());
}

TEST_F(ApplicationTest, OutOfRangeAndGarbageValuesReadAsDefaults)
{
    struct Case {
        const char* key;
        const char* stored;
        std::function<bool(const CCorvelMarqueeApp&)> holds;
    };
    const std::array<std::uint8_t, 4> defaultAddress{192, 168, 0, 1};
    // Each case stores one value and gives the check that must hold after a reload. Mode values 9,
    // -1 and text read as Serial, and 6 reads as Lantronix. Group and unit accepts 0 and 8194 and
    // replaces text, 70000 and -5 with 4097. A port of 70000 is beyond the 65535 limit of TCP and
    // UDP ports. A single byte of 300 makes the whole address the default. Unreadable widths,
    // placements and device ids read as 0 or -1.
    const Case cases[] = {
        {"Communication/COM Mode", "9", [](auto& a) { return a.GetCommMode() == CommMode::Serial; }},
        {"Communication/COM Mode", "-1", [](auto& a) { return a.GetCommMode() == CommMode::Serial; }},
        {"Communication/COM Mode", "two", [](auto& a) { return a.GetCommMode() == CommMode::Serial; }},
        {"Communication/COM Mode", "6", [](auto& a) { return a.GetCommMode() == CommMode::Lantronix; }},
        {"Communication/Group And Unit Value", "8194", [](auto& a) { return a.GroupAndUnit() == 8194; }},
        {"Communication/Group And Unit Value", "0", [](auto& a) { return a.GroupAndUnit() == 0; }},
        {"Communication/Group And Unit Value", "group one", [](auto& a) { return a.GroupAndUnit() == 4097; }},
        {"Communication/Group And Unit Value", "70000", [](auto& a) { return a.GroupAndUnit() == 4097; }},
        {"Communication/Group And Unit Value", "-5", [](auto& a) { return a.GroupAndUnit() == 4097; }},
        {"Communication/Ethernet/Port Number", "x", [](auto& a) { return a.EthernetPort() == 10001u; }},
        {"Communication/Ethernet/Port Number", "70000", [](auto& a) { return a.EthernetPort() == 10001u; }},
        {"Communication/Ethernet/Port Number", "5000", [](auto& a) { return a.EthernetPort() == 5000u; }},
        {"Communication/Ethernet/Ip Address BYTE 2", "300",
         [=](auto& a) { return a.EthernetAddress() == defaultAddress; }},
        {"Communication/Modem/Device ID", "modem", [](auto& a) { return a.Modem().deviceId == -1; }},
        {"Communication/Modem/Use Country and Area Code", "0",
         [](auto& a) { return !a.Modem().useCountryAndAreaCode; }},
        {"List Control/MsgCol_3", "-40", [](auto& a) { return a.ColumnWidths().messages[3] == 0; }},
        {"List Control/InitMsgCol_7", "wide", [](auto& a) { return a.ColumnWidths().powerUp[7] == 0; }},
        {"List Control/InitMsgCol_7", "90", [](auto& a) { return a.ColumnWidths().powerUp[7] == 90; }},
        {"WindowPlacement/NormalLeft", "left", [](auto& a) { return a.StoredWindowPlacement().normalLeft == 0; }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.key) + " = " + testCase.stored);
        // Starting every case from an empty file keeps the value of one case from leaking into the
        // next.
        QFile::remove(m_test.Path(QStringLiteral("settings.ini")));
        StoreReturningUser();
        Store(QString::fromLatin1(testCase.key), QString::fromLatin1(testCase.stored));
        EXPECT_TRUE(testCase.holds(Reload()));
    }
}

TEST_F(ApplicationTest, EthernetAddressOfZerosReadsAsTheFactoryAddress)
{
    StoreReturningUser();
    // A stored address of all zeros reads as the factory address 192.168.0.1.
    for (int index = 0; index < 4; ++index)
        Store(QStringLiteral("Communication/Ethernet/Ip Address BYTE %1").arg(index), 0);
    CCorvelMarqueeApp& app = Reload();
    EXPECT_EQ(app.EthernetAddress(), (std::array<std::uint8_t, 4>{192, 168, 0, 1}));
    EXPECT_EQ(app.EthernetPort(), 10001u);

    // Zero bytes inside a nonzero address are kept; only an address that is zero in every byte is
    // replaced.
    const int stored[4] = {10, 0, 7, 42};
    for (int index = 0; index < 4; ++index)
        Store(QStringLiteral("Communication/Ethernet/Ip Address BYTE %1").arg(index), stored[index]);
    EXPECT_EQ(Reload().EthernetAddress(), (std::array<std::uint8_t, 4>{10, 0, 7, 42}));
}

TEST_F(ApplicationTest, QZEtherModeMarksEthernetConfigured)
{
    StoreReturningUser();
    // Mode 5 selects QZEther, and that mode alone is enough to count as a configured Ethernet
    // link.
    Store(QStringLiteral("Communication/COM Mode"), 5);
    CCorvelMarqueeApp& app = Reload();
    EXPECT_EQ(app.GetCommMode(), CommMode::QZEther);
    EXPECT_TRUE(app.EthernetConfigured());
}

TEST_F(ApplicationTest, ValueNamesAreMatchedWithoutRegardToCase)
{
    StoreReturningUser();
    // The key is stored in upper case, and the application still finds it.
    Store(QStringLiteral("Communication/GROUP AND UNIT VALUE"), QStringLiteral("12289"));
    CCorvelMarqueeApp& app = Reload();
    EXPECT_EQ(app.GroupAndUnit(), 12289);

    app.SetGroupAndUnit(8193);
    app.SaveSettings();
    QSettings raw = RawSettings();
    raw.beginGroup(QStringLiteral("Communication"));
    int matching = 0;
    for (const QString& key : raw.childKeys())
        matching += key.compare(QStringLiteral("Group And Unit Value"), Qt::CaseInsensitive) == 0;
    EXPECT_EQ(matching, 1) << "the value must be replaced, not written a second time";
    EXPECT_EQ(Reload().GroupAndUnit(), 8193);
}

TEST_F(ApplicationTest, StoredSerialPortThatIsGoneFallsBackToTheFirstListedPort)
{
    StoreReturningUser();
    // The stored name, with spaces around it, is not a port on this system.
    Store(QStringLiteral("Communication/COM Port Selection"), QStringLiteral("  ttyNoSuchPort9  "));
    CCorvelMarqueeApp& app = Reload();
    const CSerialComm lister;
    // QList::value(0) gives an empty string when no port is listed, so the check also holds on a
    // machine without serial ports.
    EXPECT_EQ(app.SerialPortName(), CSerialComm::m_arrCOMPortNames.value(0));
}

TEST_F(ApplicationTest, SettingsSurviveASaveAndALoad)
{
    CCorvelMarqueeApp& app = m_test.App();
    app.LoadSettings();
    app.SetCommMode(CommMode::Lantronix);
    app.SetGroupAndUnit(0x2005);
    app.SetEthernetAddress({172, 16, 3, 9});
    app.SetEthernetPort(3001);
    ModemOptions modem;
    modem.countryName = QStringLiteral("Canada");
    modem.areaCode = QStringLiteral("416");
    modem.phoneNumber = QStringLiteral("555 0100");
    modem.displayableNumber = QStringLiteral("+1 (416) 555 0100");
    modem.dialableNumber = QStringLiteral("14165550100");
    modem.deviceId = 2;
    modem.useCountryAndAreaCode = false;
    modem.initializationCommand = QStringLiteral("AT&F");
    // The modem options are set through CSerialComm rather than through the application, and
    // SaveSettings still stores them.
    CSerialComm::SetModemOptions(modem);
    app.SaveSettings();

    CCorvelMarqueeApp& again = Reload();
    EXPECT_EQ(again.GetCommMode(), CommMode::Lantronix);
    EXPECT_EQ(again.GroupAndUnit(), 0x2005);
    EXPECT_EQ(again.EthernetAddress(), (std::array<std::uint8_t, 4>{172, 16, 3, 9}));
    EXPECT_EQ(again.EthernetPort(), 3001u);
    EXPECT_EQ(again.Modem(), modem);
    EXPECT_EQ(CSerialComm::GetModemOptions(), modem);
    // Saving also writes the device type and the product version.
    EXPECT_EQ(RawSettings().value(QStringLiteral("DeviceType")).toInt(), 209);
    EXPECT_EQ(RawSettings().value(QStringLiteral("Version")).toString(), again.GetProductVersion());
    // Resets the static modem options so that later tests start from the defaults.
    CSerialComm::SetModemOptions(ModemOptions{});
}

TEST_F(ApplicationTest, CommandLineProjectMustBeAProjectFile)
{
    struct Case {
        const char* argument;
        bool accepted;
        const char* message;
    };
    // Only the text after the last dot counts as the extension ("line.2.vlx.bak" is rejected for
    // ".bak"), a name without a dot reports an empty extension, and the accepted extensions are
    // matched without regard to case.
    const Case cases[] = {
        {"plant.txt", false, "Error M29: Not a valid project file (\".txt\")."},
        {"plant", false, "Error M29: Not a valid project file (\"\")."},
        {"line.2.vlx.bak", false, "Error M29: Not a valid project file (\".bak\")."},
        {"plant.vlx", true, nullptr},
        {"PLANT.VLX", true, nullptr},
        {"old/plant.Klq", true, nullptr},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.argument);
        m_test.Ui().Clear();
        CCorvelMarqueeApp& app = m_test.Restart();
        const QString path = m_test.Path(QString::fromLatin1(testCase.argument));
        // The first argument suppresses the splash screen, and the second names the project file.
        EXPECT_EQ(app.InitInstance({QStringLiteral("--nosplash"), path}), testCase.accepted);
        if (testCase.accepted) {
            EXPECT_EQ(app.StartupExitCode(), 0);
            EXPECT_TRUE(m_test.Ui().Shown().isEmpty());
            EXPECT_EQ(app.CommandLineProjectName(), QFileInfo(path).fileName());
            // An accepted project sets the project folder to the file's own folder, with a
            // trailing '/', and keeps only the file name as the project name.
            EXPECT_EQ(app.ProjectFolder(), QFileInfo(path).absolutePath() + QLatin1Char('/'));
        } else {
            EXPECT_NE(app.StartupExitCode(), 0);
            // A rejected project shows exactly one message, an error box with the extension in its
            // text, and leaves a nonzero exit code.
            ASSERT_EQ(m_test.Ui().Shown().size(), 1);
            EXPECT_EQ(m_test.Ui().Shown().first().text, QString::fromLatin1(testCase.message));
            EXPECT_EQ(m_test.Ui().Shown().first().type, MessageBoxType::IconError);
        }
    }
}

TEST_F(ApplicationTest, LocalHostOnTheCommandLineMakesTheSimulatorTheMarquee)
{
    CCorvelMarqueeApp& app = m_test.Restart();
    // Without the flag, the fresh sandbox keeps the default Serial mode.
    ASSERT_TRUE(app.InitInstance({QStringLiteral("--nosplash")}));
    EXPECT_EQ(app.GetCommMode(), CommMode::Serial);
    CCorvelMarqueeApp& started = m_test.Restart();
    ASSERT_TRUE(started.InitInstance({QStringLiteral("--localhost"), QStringLiteral("--nosplash")}));
    EXPECT_EQ(started.GetCommMode(), CommMode::LocalHost);
    // The flag is not taken for a project name.
    EXPECT_TRUE(started.CommandLineProjectName().isEmpty());
}

TEST_F(ApplicationTest, StartUpComputesFoldersAndDeviceType)
{
    CCorvelMarqueeApp& app = m_test.App();
    // Starting with no arguments derives every folder below from the program folder, each ending
    // in '/'.
    ASSERT_TRUE(app.InitInstance({}));
    const QString program = m_test.Path(QStringLiteral("program/"));
    EXPECT_EQ(app.ProgramFolder(), program);
    EXPECT_EQ(app.PlcDriverFolder(), program + QStringLiteral("PLC_DLLs/"));
    EXPECT_EQ(app.PlcDriverUploadFolder(), program + QStringLiteral("PLC_Drivers/"));
    EXPECT_EQ(app.FirmwareFolder(), program + QStringLiteral("Firmware/"));
    // Each process works in a folder of its own inside the system's.
    EXPECT_TRUE(app.TempFolder().startsWith(m_test.Path(QStringLiteral("temp/vellix-work-")))) << qPrintable(app.TempFolder());
    EXPECT_TRUE(app.TempFolder().endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(app.TempFolder()).isDir());
    EXPECT_EQ(app.GetHelpFilePath(), program + QStringLiteral("vellix-editor.html"));
    // The default device type 209 counts as an extended device and as a brand device, while 14
    // does not count as a brand device.
    EXPECT_EQ(app.DeviceType(), 209);
    EXPECT_TRUE(app.IsOndrelMarquee());
    EXPECT_TRUE(app.IsExtendedDevice());
    EXPECT_TRUE(app.IsBrandDevice(209));
    EXPECT_FALSE(app.IsBrandDevice(14));

    // Changing the device type changes the marquee kind: 14 is not an extended device, while 208
    // is.
    app.SetDeviceType(14);
    EXPECT_TRUE(app.IsCorvelMarquee());
    EXPECT_FALSE(app.IsExtendedDevice());
    app.SetDeviceType(208);
    EXPECT_TRUE(app.IsQuorraMarquee());
    EXPECT_TRUE(app.IsExtendedDevice());
}

TEST(ApplicationTempFolder, NoSystemTempFolderMeansTheProjectFolder)
{
    TestApplication test;
    AppEnvironment environment = test.Environment();
    // With no system temporary folder, the project folder takes its place.
    environment.tempFolder.clear();
    QString workingFolder;
    {
        CCorvelMarqueeApp app(environment, test.Ui());
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(app.SystemTempFolder(), app.ProjectFolder());
        workingFolder = app.TempFolder();
        EXPECT_TRUE(workingFolder.startsWith(app.ProjectFolder() + QStringLiteral("vellix-work-")));
        EXPECT_TRUE(QFileInfo(workingFolder).isDir());
    }
    EXPECT_FALSE(QFileInfo::exists(workingFolder)) << "the working folder goes with the application";
}

TEST_F(ApplicationTest, TitleFollowsTheModeAndTheProject)
{
    CCorvelMarqueeApp& app = m_test.App();
    const QString base = QStringLiteral("Vellix Editor ") + app.GetProductVersion();
    // With no project open, the title is the base name and version alone.
    EXPECT_EQ(app.TitleText(), base);

    app.SetSingleFilePath(QStringLiteral("/plant/line1.vlx"));
    app.SetProjectOpen(true);
    app.SetEditMode(EditMode::Offline);
    // Offline with a project open, the path of the single file follows in brackets.
    EXPECT_EQ(app.TitleText(), base + QStringLiteral(" - [/plant/line1.vlx]"));

    app.SetEditMode(EditMode::Online);
    EXPECT_EQ(app.TitleText(), base + QStringLiteral(" - [ONLINE]"));
    app.SetProjectOpen(false);
    // Online, the title shows [ONLINE] whether or not a project is open.
    EXPECT_EQ(app.TitleText(), base + QStringLiteral(" - [ONLINE]"));
}

TEST_F(ApplicationTest, MissingSlaveFirmwareUtilityIsReported)
{
    // The sandbox holds no upgrade utility, so the launch fails and a single message is shown.
    EXPECT_FALSE(m_test.App().LaunchSlaveFirmwareUpgrade());
    EXPECT_EQ(m_test.Ui().ShownTexts(),
              QStringList{QStringLiteral("Unable to start Marquee Salve Firmware Upgrade Utility.")});
}

TEST_F(ApplicationTest, WindowPlacementAndColumnWidthsAreReadBack)
{
    StoreReturningUser();
    const char* names[] = {"Length", "Flags", "ShowState", "MinXPt", "MinYPt", "MaxXPt",
                           "MaxYPt", "NormalLeft", "NormalTop", "NormalRight", "NormalBottom"};
    // The eleven placement values 100 to 110 are stored in the order of the names, and they read
    // back in the order of WindowPlacement's fields.
    for (int index = 0; index < 11; ++index)
        Store(QStringLiteral("WindowPlacement/") + QString::fromLatin1(names[index]), index + 100);
    Store(QStringLiteral("List Control/MsgCol_9"), 33);
    Store(QStringLiteral("List Control/InitMsgCol_0"), 44);
    CCorvelMarqueeApp& app = Reload();
    const WindowPlacement expected{100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
    EXPECT_EQ(app.StoredWindowPlacement(), expected);
    EXPECT_EQ(app.ColumnWidths().messages[9], 33);
    EXPECT_EQ(app.ColumnWidths().powerUp[0], 44);
    // A column whose width was never stored reads as 0.
    EXPECT_EQ(app.ColumnWidths().messages[0], 0);
}

}  // namespace
