// The driver host against the real driver plug-ins, loaded as the editor loads them.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "drivers/api/plcattributefile.h"
#include "platform/plcdriverfile.h"
#include "platform/recordingprogress.h"
#include "project/projectfilename.h"
#include "tags/plcdrivercatalog.h"
#include "tags/plcdrivermanager.h"
#include "tags/plcdriverstate.h"
#include "tags/plctagconverter.h"
#include "testsupport.h"

namespace {

// Folder fixed at build time; the scan test links every .so in it, so it must hold the four driver
// plug-ins and the two non-drivers that test expects, notadriver.so and onecharname.so.
const QString kTestPlugins = QStringLiteral(VELLIX_TEST_PLUGINS_DIR);
// Pairs as Identifier() reports them for a loaded PLC, while an empty slot reports {0, 0}; the
// same pair, as family and model, also marks a .vdr driver file as belonging to that driver.
constexpr PlcIdentifier kModbusRtu{0x10, 0x01};
constexpr PlcIdentifier kDf1{0x01, 0x01};
constexpr PlcIdentifier kControlLogix{0x01, 0x20};

class PlcDriverTest : public ::testing::Test {
protected:
    // Drivers are put under program/ before InitInstance so the catalog that Installed() searches
    // finds them; the UI log is cleared last so each test sees only the texts its own steps show.
    PlcDriverTest()
    {
        InstallBuiltPlcDrivers(ProgramPath(QString()));
        App().InitInstance({});
        m_test.Ui().Clear();
    }

    CCorvelMarqueeApp& App() { return m_test.App(); }
    CScriptedUserInteraction& Ui() { return m_test.Ui(); }
    CPlcDriverManager& Drivers() { return App().PlcDrivers(); }
    QString ProgramPath(const QString& relative) const { return m_test.Path(QStringLiteral("program/") + relative); }
    QString UserFile() const { return m_test.Path(QStringLiteral("documents/plant.vlx")); }

    // Returns a reference into the catalog, so tests that alter a record, such as pointing
    // libraryPath at a missing file, copy it first. A driver that was not built throws, failing
    // the test instead of reading through null.
    const PLC_DLL_LIST& Installed(PlcIdentifier id)
    {
        const PLC_DLL_LIST* driver = App().PlcCatalog().Find(id);
        if (driver == nullptr)
            throw std::runtime_error("driver not built");
        return *driver;
    }

    // A PLC tag whose address the driver of plc has taken.
    CTagList PlcTag(std::uint32_t index, const QString& name, const QString& address, int plc = 1,
                    TAG_DATA_TYPE dataType = UNSIGNED_INT_16, std::uint8_t ioType = IO_READ_WRITE)
    {
        // plc 2 gives a TAG_TYPE_PLC2 tag and any other value a TAG_TYPE_PLC one; address and
        // mapData come from the driver's Validate() result rather than the text given, and a
        // refused address throws instead of making an unusable tag.
        CTagList tag;
        tag.index = index;
        tag.name = name;
        tag.tagType = plc == 2 ? TAG_TYPE_PLC2 : TAG_TYPE_PLC;
        tag.dataType = dataType;
        tag.ioType = ioType;
        const std::optional<ValidatedAddress> validated = Drivers().Validate(plc, address);
        if (!validated)
            throw std::runtime_error("address refused");
        tag.address = validated->address;
        tag.mapData = validated->mapData;
        return tag;
    }

    // Holds the application, the scripted UI and the folders Path() resolves into; Restart() hands
    // back a new application that still finds the project files written before it.
    TestApplication m_test;
};

TEST_F(PlcDriverTest, TheScanFindsTheDriversAndSkipsWhatIsNotOne)
{
    // A second installation: the QZEther driver needs its library one folder up.
    InstallBuiltPlcDrivers(m_test.Path(QStringLiteral("second")));
    const QString folder = m_test.Path(QStringLiteral("second/PLC_DLLs"));
    LinkFiles(kTestPlugins, folder, {QStringLiteral("*.so")});
    // 100 filler bytes are not a loadable library, so broken.so is expected among the skipped
    // entries, with the loader's reason after its colon.
    WriteWholeFile(QDir(folder).filePath(QStringLiteral("broken.so")), QByteArray(100, '\x7f'));
    // Excluded by name: never even loaded, though it would fail to.
    WriteWholeFile(QDir(folder).filePath(QStringLiteral("libz.so.1")), QByteArray("not a library"));
    // Neither this file nor libz.so.1 shows up in drivers or in skipped, so the scan passes over
    // both silently.
    WriteWholeFile(QDir(folder).filePath(QStringLiteral("readme.txt")), QByteArray("drivers"));

    // Scan() is static and returns three lists: drivers loaded, files skipped with a reason, and
    // files that failed to unload, which must stay empty here.
    const PlcDriverScanResult result = CPlcDriverCatalog::Scan(folder);

    QStringList names;
    for (const PLC_DLL_LIST& driver : result.drivers)
        names.append(driver.name);
    for (const char* expected : {"Modbus RTU", "Allen-Bradley DF1 (SLC 500 / MicroLogix)",
                                 "Allen-Bradley ControlLogix EtherNet/IP", "QZEther Modbus TCP"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(expected))) << expected;
    // Exactly four, so the names checked above account for every driver and no non-driver slipped
    // in.
    EXPECT_EQ(result.drivers.size(), 4u);
    // Sorted copy, since the scan order of files is not relied on; sorted, broken, notadriver and
    // onecharname fall at 0, 1 and 2.
    QStringList skipped = result.skipped;
    skipped.sort();
    ASSERT_EQ(skipped.size(), 3) << skipped.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(skipped[0].startsWith(QLatin1String("broken.so: ")));
    EXPECT_EQ(skipped[1], QStringLiteral("notadriver.so: not a PLC driver"));
    EXPECT_EQ(skipped[2], QStringLiteral("onecharname.so: not a PLC driver"));
    EXPECT_TRUE(result.unloadFailures.isEmpty());
    // Grouped by manufacturer: both Allen-Bradley drivers side by side.
    ASSERT_GE(result.drivers.size(), 2u);
    // The list comes grouped by manufacturer, and the two Allen-Bradley drivers are expected at
    // its head, side by side.
    EXPECT_EQ(ManufacturerGroup(result.drivers[0].manufacturer), QStringLiteral("Allen-Bradley"));
    EXPECT_EQ(ManufacturerGroup(result.drivers[1].manufacturer), QStringLiteral("Allen-Bradley"));
}

TEST_F(PlcDriverTest, DriverRecordsCarryTheDetailsAndKinds)
{
    // Modbus RTU and DF1 are plain drivers, ControlLogix an Ethernet one, and {0x21, 0x01} the
    // configuration-library kind used later with QZEther.
    EXPECT_EQ(Installed(kModbusRtu).Kind(), PlcDriverKind::Plain);
    EXPECT_EQ(Installed(kDf1).Kind(), PlcDriverKind::Plain);
    EXPECT_EQ(Installed(kControlLogix).Kind(), PlcDriverKind::Ethernet);
    EXPECT_EQ(Installed({0x21, 0x01}).Kind(), PlcDriverKind::ConfigurationLibrary);
    for (PlcIdentifier id : {kModbusRtu, kDf1, kControlLogix, PlcIdentifier{0x21, 0x01}}) {
        const PLC_DLL_LIST& driver = Installed(id);
        // Each of the four must declare some map data per tag and carry a file name and help text;
        // later tests size map data and name driver files from these fields.
        EXPECT_GT(driver.MapBytesPerTag(), 0) << driver.name.toStdString();
        EXPECT_FALSE(driver.fileName.isEmpty());
        EXPECT_FALSE(driver.helpText.isEmpty());
        EXPECT_FALSE(App().PlcCatalog().GroupedByManufacturer().empty());
    }
    EXPECT_TRUE(Ui().ShownTexts().isEmpty());
}

TEST_F(PlcDriverTest, NoDriversInstalledReportsM14OnlyWhenAsked)
{
    // A catalog of its own, scanned in a folder that does not exist, so the application's catalog
    // is untouched.
    CPlcDriverCatalog empty;
    empty.StartScan(m_test.Path(QStringLiteral("nowhere")));
    EXPECT_TRUE(empty.Drivers().empty());
    EXPECT_TRUE(Ui().ShownTexts().isEmpty());
    // Asked twice with the flag, yet M14 is expected only once, while the call without the flag
    // above showed nothing.
    empty.Drivers(true);
    empty.Drivers(true);
    EXPECT_EQ(Ui().ShownTexts(),
              QStringList{QStringLiteral("Error M14: There are no PLC dlls available in this execution directory.")});
}

TEST_F(PlcDriverTest, ALibraryThatWillNotLoadShowsM12AndLeavesThePlcEmpty)
{
    // A copy of the real Modbus RTU record whose library path names a file that is never written,
    // so only the load fails.
    PLC_DLL_LIST gone = Installed(kModbusRtu);
    gone.libraryPath = m_test.Path(QStringLiteral("program/PLC_DLLs/gone.so"));
    EXPECT_FALSE(Drivers().SelectPlc(1, gone));
    // M12 names just the file, not its folder.
    EXPECT_EQ(Ui().ShownTexts(), QStringList{QStringLiteral("Error M12: Unable to load gone.so")});
    // The failed load leaves slot 1 empty rather than half set: nothing loaded and the identifier
    // at {0, 0}.
    EXPECT_FALSE(Drivers().IsDriverLoaded(1));
    EXPECT_EQ(Drivers().Identifier(1), (PlcIdentifier{0, 0}));
}

// Every driver through the host: address -> map data -> address again.
struct RoundTrip {
    // address is what the user types; rebuilt is what ReBuildAddress() gives back from the map
    // data, e.g. "40001" returns as "400001" and "n7:0" as "N7:0"; access is what Validate()
    // reports, read-only for cases such as "30010" and "I:1/0".
    PlcIdentifier driver;
    const char* address;
    const char* rebuilt;
    PlcAddressAccess access;
};

TEST_F(PlcDriverTest, AddressesRoundTripThroughEveryDriver)
{
    const RoundTrip cases[] = {
        {kModbusRtu, "40001", "400001", PlcAddressAccess::ReadWrite},
        {kModbusRtu, "400001.3", "400001.3", PlcAddressAccess::ReadWrite},
        {kModbusRtu, "30010", "300010", PlcAddressAccess::ReadOnly},
        {kModbusRtu, "000001", "000001", PlcAddressAccess::ReadWrite},
        {kDf1, "n7:0", "N7:0", PlcAddressAccess::ReadWrite},
        {kDf1, "T4:2.ACC", "T4:2.ACC", PlcAddressAccess::ReadWrite},
        {kDf1, "B3:0/15", "B3:0/15", PlcAddressAccess::ReadWrite},
        {kDf1, "I:1/0", "I:1/0", PlcAddressAccess::ReadOnly},
        {kControlLogix, "1>Tank.Level", "1>Tank.Level", PlcAddressAccess::ReadWrite},
        {kControlLogix, "1>Program:MainProgram.Recipe[3]", "1>Program:MainProgram.Recipe[3]", PlcAddressAccess::ReadWrite},
    };
    App().SetProjectFolder(m_test.Path(QStringLiteral("documents/")));
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.address);
        // Each case gets a fresh project with its own driver as PLC 1; closing and removing the
        // file at the end of the loop lets the next case create the same file again.
        ASSERT_TRUE(App().OpenProjectFile(UserFile(), c.driver));
        const std::optional<ValidatedAddress> validated = Drivers().Validate(1, QString::fromLatin1(c.address));
        ASSERT_TRUE(validated.has_value());
        // Map data must be exactly the per-tag size the driver declares; ReBuildAddress() refuses
        // any other length.
        EXPECT_EQ(validated->mapData.size(), Drivers().MapBytesPerTag(1));
        EXPECT_EQ(validated->access, c.access);
        EXPECT_EQ(Drivers().ReBuildAddress(1, validated->mapData), QString::fromLatin1(c.rebuilt));
        ASSERT_TRUE(App().CloseProject());
        QFile::remove(UserFile());
    }
    EXPECT_TRUE(Ui().ShownTexts().isEmpty()) << Ui().ShownTexts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PlcDriverTest, BadAddressesAndMapDataAreRefusedNotCopied)
{
    ASSERT_TRUE(App().OpenProjectFile(UserFile(), kModbusRtu));
    // 402 characters: a 4, four hundred zeros and a 1.
    const QString tooLong = QStringLiteral("4") + QString(400, QLatin1Char('0')) + QStringLiteral("1");
    // Seven characters with a NUL after a valid "40001"; cut at the NUL it would pass, so its
    // refusal shows the whole string reaches the check.
    const QString embeddedNul = QString::fromLatin1("40001\0x", 7);
    // Empty, blank, "40000", DF1 syntax, the over-long text, a non-ASCII character and the
    // embedded NUL are all refused by Modbus RTU.
    for (const QString& address : {QString(), QStringLiteral("   "), QStringLiteral("40000"), QStringLiteral("N7:0"),
                                   tooLong, QStringLiteral("4000\u00e91"), embeddedNul})
        EXPECT_FALSE(Drivers().Validate(1, address).has_value()) << address.toStdString();
    // PLC 2 is not there.
    EXPECT_FALSE(Drivers().Validate(2, QStringLiteral("40001")).has_value());
    // Map data of the wrong length never reaches the driver.
    EXPECT_FALSE(Drivers().ReBuildAddress(1, QByteArray("\x04\x00", 2)).has_value());
    // 200 bytes is longer than the per-tag size; with the two-byte case above, lengths off in both
    // directions are refused.
    EXPECT_FALSE(Drivers().ReBuildAddress(1, QByteArray(200, '\x04')).has_value());
    // Right length, but contents the driver will not decode, so this refusal comes from the driver
    // itself.
    EXPECT_FALSE(Drivers().ReBuildAddress(1, QByteArray(Drivers().MapBytesPerTag(1), '\x7e')).has_value());
}

TEST_F(PlcDriverTest, TagsSortByAddressThroughTheDriver)
{
    ASSERT_TRUE(App().OpenProjectFile(UserFile(), kModbusRtu));
    CTagDatabase& tags = App().Tags();
    tags.Append(PlcTag(1, QStringLiteral("A"), QStringLiteral("40010")));
    tags.Append(PlcTag(2, QStringLiteral("B"), QStringLiteral("40002")));
    tags.Append(PlcTag(3, QStringLiteral("C"), QStringLiteral("00005"), 1, DISCRETE));
    tags.Append(PlcTag(4, QStringLiteral("D"), QStringLiteral("40002.1"), 1, DISCRETE));
    // Passing the manager makes the sort compare addresses through the driver: C at 00005, then B
    // at 40002, D at its bit 40002.1, and A at 40010.
    tags.SortTags(TagSortKey::TagAddress, true, &Drivers());
    QStringList order;
    for (const CTagList& tag : tags.Tags())
        order.append(tag.name);
    EXPECT_EQ(order, (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("A")}));
}

TEST_F(PlcDriverTest, ANewProjectGetsItsAttributeFileAndItsTagsComeBackThroughTheDriver)
{
    ASSERT_TRUE(App().OpenProjectFile(UserFile(), kDf1));
    // The attribute file is made when the project is opened, before any tag or save.
    const QString atr = GetProjectFileName(App().CurrentProjectPath(), ProjectFileType::PLC1_ATTRIBUTES);
    ASSERT_TRUE(QFileInfo::exists(atr));
    // The first six bytes: the magic, then DF1's two identifier values.
    EXPECT_EQ(ReadWholeFile(atr).left(6), QByteArray("VXAT\x01\x01", 6));
    App().Tags().Append(PlcTag(1, QStringLiteral("SPEED"), QStringLiteral("n7:12")));
    App().Tags().Append(PlcTag(2, QStringLiteral("RUN"), QStringLiteral("B3:1/4"), 1, DISCRETE));
    App().TagsModified = true;
    ASSERT_TRUE(App().SaveProject());
    ASSERT_TRUE(App().CloseProject());

    // Opened without naming a driver, so the project itself must bring DF1 back as PLC 1.
    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    EXPECT_EQ(Drivers().Identifier(1), kDf1);
    ASSERT_NE(App().Tags().FindTagByName(QStringLiteral("SPEED")), nullptr);
    // The typed "n7:12" comes back in the driver's upper-case form.
    EXPECT_EQ(App().Tags().FindTagByName(QStringLiteral("SPEED"))->address, QStringLiteral("N7:12"));
    EXPECT_EQ(App().Tags().FindTagByName(QStringLiteral("RUN"))->address, QStringLiteral("B3:1/4"));
    EXPECT_TRUE(Ui().ShownTexts().isEmpty()) << Ui().ShownTexts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PlcDriverTest, AProjectWhoseDriverIsMissingIsRefusedWithM15)
{
    ASSERT_TRUE(App().OpenProjectFile(UserFile(), kModbusRtu));
    App().Tags().Append(PlcTag(1, QStringLiteral("LEVEL"), QStringLiteral("40001")));
    App().TagsModified = true;
    ASSERT_TRUE(App().SaveProject());
    ASSERT_TRUE(App().CloseProject());
    // With modbusrtu.so gone from the program folder, the project's driver is no longer installed.
    QFile::remove(ProgramPath(QStringLiteral("PLC_DLLs/modbusrtu.so")));

    // A new application, so its catalog is built again from the altered folder.
    CCorvelMarqueeApp& restarted = m_test.Restart();
    restarted.InitInstance({});
    Ui().Clear();
    // The open fails with M15, whose double space is part of the text, leaves no project open and
    // keeps the project file on disk.
    EXPECT_FALSE(restarted.OpenProjectFile(UserFile()));
    EXPECT_EQ(Ui().ShownTexts(),
              QStringList{QStringLiteral("Error M15:  PLC Dll file being used by this project is not found.")});
    EXPECT_FALSE(restarted.IsProjectOpen());
    EXPECT_TRUE(QFileInfo::exists(UserFile()));
}

TEST_F(PlcDriverTest, ChangingThePlcAsksFirstAndNoLeavesTheTagsAlone)
{
    ASSERT_TRUE(App().OpenProjectFile(UserFile(), kModbusRtu));
    App().Tags().Append(PlcTag(1, QStringLiteral("LEVEL"), QStringLiteral("40001")));
    const CTagDatabase before = App().Tags();
    // No is queued for the P01 question, which names both the current and the requested driver.
    Ui().QueueAnswers({MessageBoxButton::No});
    EXPECT_FALSE(App().ChangeProjectPlc(1, Installed(kDf1)));
    EXPECT_EQ(Ui().ShownTexts(),
              QStringList{QStringLiteral(
                  "Error P01:  \" Modbus RTU \"  is not compatible with \" Allen-Bradley DF1 (SLC 500 / MicroLogix) \". \n\n"
                  "If you continue, any tag with an invalid PLC address will be converted to an internal tag. \n"
                  "Do you want to Continue ?")});
    // Answering No means no conversion at all: the tags compare equal to the copy and PLC 1 keeps
    // Modbus RTU.
    EXPECT_TRUE(App().Tags() == before);
    EXPECT_EQ(Drivers().Identifier(1), kModbusRtu);
}

TEST_F(PlcDriverTest, ChangingThePlcMakesTheTagsTheNewDriverRefusesInternal)
{
    ASSERT_TRUE(App().OpenProjectFile(UserFile(), kModbusRtu));
    App().Tags().Append(PlcTag(1, QStringLiteral("LEVEL"), QStringLiteral("40001")));
    App().Tags().Append(PlcTag(2, QStringLiteral("ALARM"), QStringLiteral("00017"), 1, DISCRETE));
    // Already internal, with no address; it must come through the change the same way.
    CTagList counter;
    counter.index = 3;
    counter.name = QStringLiteral("COUNT");
    counter.tagType = TAG_TYPE_INTERNAL;
    App().Tags().Append(counter);
    Ui().QueueAnswers({MessageBoxButton::Yes});
    // Records the progress window so its title, naming both drivers, can be checked.
    CRecordingProgress progress;
    ASSERT_TRUE(App().ChangeProjectPlc(1, Installed(kDf1), &progress));

    EXPECT_EQ(progress.GetWindowText(), QStringLiteral("Converting tag addresses from Modbus RTU to Allen-Bradley DF1 (SLC 500 / MicroLogix)"));
    EXPECT_EQ(Drivers().Identifier(1), kDf1);
    EXPECT_TRUE(App().TagsModified);
    // DF1 takes neither Modbus address, so LEVEL and ALARM end up internal like COUNT, each with
    // an empty address and a MapDataLength() of -1.
    for (const CTagList& tag : App().Tags().Tags()) {
        EXPECT_EQ(tag.tagType, TAG_TYPE_INTERNAL) << tag.name.toStdString();
        EXPECT_TRUE(tag.address.isEmpty());
        EXPECT_EQ(tag.MapDataLength(), -1);
    }
    // The attribute file now belongs to the new driver.
    EXPECT_EQ(ReadWholeFile(Drivers().AtrPath(1)).mid(4, 2), QByteArray("\x01\x01", 2));
    ASSERT_TRUE(App().SaveProject());
}

// A change of PLC that fails part way leaves the project exactly as it was:
// the old driver loaded, its attribute file, the tags and their map data.
TEST_F(PlcDriverTest, AFailedChangeOfPlcPutsEverythingBack)
{
    // Two ways the change can fail late: a configuration file the QZEther driver cannot use, or a
    // new driver whose library is missing.
    const QString qzEther = QStringLiteral("QZEther configuration incomplete (P03)");
    const QString missing = QStringLiteral("new driver does not load (M12)");
    for (const QString& what : {qzEther, missing}) {
        SCOPED_TRACE(what.toStdString());
        const QString file = m_test.Path(QStringLiteral("documents/%1.vlx").arg(what == qzEther ? 1 : 2));
        ASSERT_TRUE(App().OpenProjectFile(file, kModbusRtu));
        App().Tags().Append(PlcTag(1, QStringLiteral("LEVEL"), QStringLiteral("40001")));
        // Settings of the user's own in the attribute file.
        std::optional<PlcAttributeFile> atr = PlcAttributeFile::Parse(ReadWholeFile(Drivers().AtrPath(1)));
        ASSERT_TRUE(atr);
        // A user value in the attribute body, so the restore is checked against these exact bytes
        // rather than a freshly written default file.
        atr->body[1] = 17;
        WriteWholeFile(Drivers().AtrPath(1), atr->Bytes());
        const QByteArray atrBefore = ReadWholeFile(Drivers().AtrPath(1));
        const CTagDatabase tagsBefore = App().Tags();

        // A copy, so pointing libraryPath at the missing gone.so leaves the catalog's record
        // intact.
        PLC_DLL_LIST target = Installed(what == qzEther ? PlcIdentifier{0x21, 0x01} : kDf1);
        if (what == qzEther)
            WriteWholeFile(Drivers().ConfigurationPath(), "not a configuration");
        else
            target.libraryPath = ProgramPath(QStringLiteral("PLC_DLLs/gone.so"));
        Ui().Clear();
        // Yes is queued so the change gets past its question and fails afterwards.
        Ui().QueueAnswers({MessageBoxButton::Yes});
        EXPECT_FALSE(App().ChangeProjectPlc(1, target));

        ASSERT_FALSE(Ui().ShownTexts().isEmpty());
        // The last text shown is the failure itself: P03 for the bad configuration, M12 naming
        // gone.so for the missing library.
        EXPECT_EQ(Ui().ShownTexts().last(), what == qzEther
                                                ? MessageText(IDS_ERR_P03_CONFIGURATION_INCOMPLETE)
                                                : MessageText(IDS_ERR_M12_UNABLE_TO_LOAD, QStringLiteral("gone.so")));
        EXPECT_EQ(Drivers().Identifier(1), kModbusRtu);
        EXPECT_TRUE(Drivers().IsDriverLoaded(1));
        EXPECT_EQ(Drivers().MapBytesPerTag(1), Installed(kModbusRtu).MapBytesPerTag());
        EXPECT_EQ(ReadWholeFile(Drivers().AtrPath(1)), atrBefore);
        EXPECT_TRUE(App().Tags() == tagsBefore);
        // The old driver still works on the tags.
        EXPECT_EQ(Drivers().ReBuildAddress(1, App().Tags().Tags()[0].mapData), QStringLiteral("400001"));
        Ui().Clear();
        App().TagsModified = true;
        // A save straight after must succeed and leave the attribute file as it was, so the
        // restored state is one the save accepts.
        ASSERT_TRUE(App().SaveProject()) << Ui().ShownTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(ReadWholeFile(Drivers().AtrPath(1)), atrBefore);
        ASSERT_TRUE(App().CloseProject());
    }
}

// A data type the driver refuses at an address is caught when the address is
// placed for the tag, and a save that meets one names the tag.
TEST_F(PlcDriverTest, ADataTypeTheDriverRefusesIsCaughtAndTheTagNamed)
{
    ASSERT_TRUE(App().OpenProjectFile(UserFile(), kModbusRtu));
    // A holding register holds no DISCRETE value; a bit of it does.
    CTagList alarm = PlcTag(1, QStringLiteral("ALARM"), QStringLiteral("40001"), 1, DISCRETE);
    // The tag's ValueWidth() is passed with the map data; the same map data with UNSIGNED_INT_16
    // and width 2 is accepted.
    EXPECT_FALSE(Drivers().IsDataTypeAllowed(1, DISCRETE, alarm.mapData, alarm.ValueWidth()));
    EXPECT_TRUE(Drivers().IsDataTypeAllowed(1, UNSIGNED_INT_16, alarm.mapData, 2));
    Ui().Clear();
    // Refused with P05, naming the driver, the type, the rebuilt address "400001" and the tag.
    EXPECT_FALSE(Drivers().PlaceTagAddress(alarm, false).has_value());
    EXPECT_EQ(Ui().ShownTexts(), QStringList{MessageText(IDS_ERR_P05_DATA_TYPE_REFUSED, QStringLiteral("Modbus RTU"),
                                                         QStringLiteral("Discrete"), QStringLiteral("400001"),
                                                         QStringLiteral("ALARM"))});
    // Same tag moved to a bit of the register, which a DISCRETE value may use, so it places with
    // no message.
    CTagList bit = alarm;
    bit.address = QStringLiteral("40001.3");
    Ui().Clear();
    const std::optional<PlacedAddress> placed = Drivers().PlaceTagAddress(bit, false);
    ASSERT_TRUE(placed.has_value());
    EXPECT_TRUE(Ui().ShownTexts().isEmpty());

    // One that got in all the same stops the save, by name.
    App().Tags().Append(alarm);
    const QString tagFile = GetProjectFileName(App().CurrentProjectPath(), ProjectFileType::TAG_DATABASE);
    const QByteArray before = ReadWholeFile(tagFile);
    Ui().Clear();
    App().TagsModified = true;
    // The save fails naming ALARM and its rebuilt address, and the tag file keeps exactly the
    // bytes read before.
    EXPECT_FALSE(App().SaveProject());
    EXPECT_EQ(Ui().ShownTexts(), QStringList{MessageText(IDS_ERROR_FORMING_RTA_ATTRIBUTES_FOR_TAG,
                                                         QStringLiteral("ALARM"), QStringLiteral("400001"))});
    EXPECT_EQ(ReadWholeFile(tagFile), before);

    // Converted onto the driver again, the tag is named and made internal,
    // and the project saves.
    Ui().Clear();
    // Converting onto the driver already in use: no answer is queued and only P05 is shown, so no
    // confirmation is asked; ALARM turns internal, which lets the save succeed.
    ASSERT_TRUE(App().ChangeProjectPlc(1, Installed(kModbusRtu)));
    EXPECT_EQ(Ui().ShownTexts(), QStringList{MessageText(IDS_ERR_P05_DATA_TYPE_REFUSED, QStringLiteral("Modbus RTU"),
                                                         QStringLiteral("Discrete"), QStringLiteral("400001"),
                                                         QStringLiteral("ALARM"))});
    EXPECT_EQ(App().Tags().FindTagByName(QStringLiteral("ALARM"))->tagType, TAG_TYPE_INTERNAL);
    EXPECT_TRUE(App().SaveProject());
}

TEST_F(PlcDriverTest, ConvertingToADriverOfTheSameLanguageKeepsTheTagsItAccepts)
{
    ASSERT_TRUE(App().OpenProjectFile(UserFile(), kModbusRtu));
    App().Tags().Append(PlcTag(1, QStringLiteral("LEVEL"), QStringLiteral("40001")));
    // Read-only tag at a read-only register: the new driver accepts it and it stays a PLC tag.
    App().Tags().Append(PlcTag(2, QStringLiteral("FLOW"), QStringLiteral("30002"), 1, UNSIGNED_INT_16, IO_READ_ONLY));
    // Read-only on the card too, but the tag writes it.
    App().Tags().Append(PlcTag(3, QStringLiteral("SETPOINT"), QStringLiteral("30003"), 1, UNSIGNED_INT_16, IO_WRITE_ONLY));
    Ui().QueueAnswers({MessageBoxButton::Yes});
    // This driver takes Modbus addresses too, so the question is P02 about possible loss rather
    // than P01, and it converts what it can.
    ASSERT_TRUE(App().ChangeProjectPlc(1, Installed({0x21, 0x01})));

    ASSERT_GE(Ui().ShownTexts().size(), 2);
    EXPECT_EQ(Ui().ShownTexts()[0], QStringLiteral("Error P02:  Change in selected plc may result in possible loss \n"
                                                   "of tag data.  Do you want to continue?"));
    EXPECT_EQ(Ui().ShownTexts().last(), QStringLiteral("Error T07:  IO Type is not valid for SETPOINT. \n Unable to convert"));
    const CTagDatabase& tags = App().Tags();
    // LEVEL gains a "1:" prefix in the new driver's form, and its map data takes the new driver's
    // layout.
    EXPECT_EQ(tags.FindTagByName(QStringLiteral("LEVEL"))->address, QStringLiteral("1:40001"));
    EXPECT_EQ(tags.FindTagByName(QStringLiteral("LEVEL"))->mapData, B({1, 4, 0, 0, 0xFF}));
    EXPECT_EQ(tags.FindTagByName(QStringLiteral("FLOW"))->address, QStringLiteral("1:30002"));
    EXPECT_EQ(tags.FindTagByName(QStringLiteral("FLOW"))->tagType, TAG_TYPE_PLC);
    EXPECT_EQ(tags.FindTagByName(QStringLiteral("SETPOINT"))->tagType, TAG_TYPE_INTERNAL);
    // Saved and opened again, the tags come back through the new driver.
    ASSERT_TRUE(App().SaveProject());
    App().TagsModified = false;
    ASSERT_TRUE(App().CloseProject());
    // Reopened with no driver named, the tags must load through the new driver.
    ASSERT_TRUE(App().OpenProjectFile(UserFile()));
    EXPECT_EQ(App().Tags().FindTagByName(QStringLiteral("LEVEL"))->address, QStringLiteral("1:40001"));
}

TEST_F(PlcDriverTest, TagsTheNewPlcRefusesForTheirIoTypeAreNamedInOneBox)
{
    ASSERT_TRUE(App().OpenProjectFile(UserFile(), kModbusRtu));
    App().Tags().Append(PlcTag(1, QStringLiteral("SETPOINT"), QStringLiteral("30003"), 1, UNSIGNED_INT_16, IO_WRITE_ONLY));
    App().Tags().Append(PlcTag(2, QStringLiteral("LEVEL"), QStringLiteral("40001")));
    App().Tags().Append(PlcTag(3, QStringLiteral("TARGET"), QStringLiteral("30004"), 1, UNSIGNED_INT_16, IO_WRITE_ONLY));
    Ui().QueueAnswers({MessageBoxButton::Yes});
    ASSERT_TRUE(App().ChangeProjectPlc(1, Installed({0x21, 0x01})));
    const QStringList shown = Ui().ShownTexts();
    // Both refused tags go into a single T07 text, in tag order and joined by a comma; LEVEL,
    // between them, stays a PLC tag.
    EXPECT_EQ(shown.filter(QStringLiteral("Error T07")),
              QStringList{QStringLiteral("Error T07:  IO Type is not valid for SETPOINT, TARGET. \n Unable to convert")});
    EXPECT_EQ(App().Tags().FindTagByName(QStringLiteral("TARGET"))->tagType, TAG_TYPE_INTERNAL);
    EXPECT_EQ(App().Tags().FindTagByName(QStringLiteral("LEVEL"))->tagType, TAG_TYPE_PLC);
}

TEST_F(PlcDriverTest, DeselectingTheSecondPlcMakesItsTagsInternal)
{
    // Opened with Modbus RTU as PLC 1 and DF1 as PLC 2.
    ASSERT_TRUE(App().OpenProjectFile(UserFile(), kModbusRtu, kDf1));
    ASSERT_TRUE(Drivers().HasSecondPlc());
    App().Tags().Append(PlcTag(1, QStringLiteral("LEVEL"), QStringLiteral("40001")));
    App().Tags().Append(PlcTag(2, QStringLiteral("SPEED"), QStringLiteral("N7:1"), 2));
    // The converter works on the manager and the tag database passed here.
    CPlcTagConverter converter(Drivers(), App().Tags());

    Ui().QueueAnswers({MessageBoxButton::No});
    // Answering No keeps the PLC 2 tag counted as PLC 2.
    EXPECT_FALSE(converter.DeselectSecondPlc());
    EXPECT_EQ(App().Tags().CountTags().plc2, 1);

    Ui().QueueAnswers({MessageBoxButton::Yes});
    // Yes makes SPEED internal and removes the second PLC, while LEVEL on PLC 1 is untouched.
    EXPECT_TRUE(converter.DeselectSecondPlc());
    EXPECT_EQ(Ui().ShownTexts().last(),
              QStringLiteral("You have deselected second PLC. All it's tags will become internal. Do you want to continue?"));
    EXPECT_EQ(App().Tags().CountTags().plc2, 0);
    EXPECT_EQ(App().Tags().CountTags().plc1, 1);
    EXPECT_FALSE(Drivers().HasSecondPlc());
}

// Taken before a change of PLC, the state puts both PLCs back with their
// attribute files and the configuration file byte for byte, a file that was
// not there included.
TEST_F(PlcDriverTest, ATakenDriverStatePutsBothPlcsAndTheirFilesBack)
{
    ASSERT_TRUE(App().OpenProjectFile(UserFile(), kModbusRtu));
    // Given the project path before AtrPath() and ConfigurationPath() are read below.
    Drivers().SetProjectPath(App().CurrentProjectPath());
    const QString atr = Drivers().AtrPath(1);
    const QString ats = Drivers().AtrPath(2);
    const QByteArray modbusAtr = ReadWholeFile(atr);
    ASSERT_FALSE(modbusAtr.isEmpty());
    // No attribute file for PLC 2 yet; the restore must delete the one made below rather than
    // leave it.
    ASSERT_FALSE(QFileInfo::exists(ats));
    const QString configuration = Drivers().ConfigurationPath();
    WriteWholeFile(configuration, "NODES BEFORE");
    // Taken with Modbus RTU alone and the configuration holding "NODES BEFORE".
    const CPlcDriverState before = CPlcDriverState::Take(Drivers());

    ASSERT_TRUE(Drivers().SelectPlc(1, Installed(kDf1)));
    WriteWholeFile(configuration, "NODES AFTER");
    ASSERT_TRUE(Drivers().SelectPlc(2, Installed(kControlLogix)));
    // Writes attribute files for both slots, replacing PLC 1's and creating PLC 2's.
    ASSERT_TRUE(Drivers().PrepareAttributeFiles());
    ASSERT_NE(ReadWholeFile(atr), modbusAtr);
    ASSERT_TRUE(QFileInfo::exists(ats));
    // A second state with DF1, ControlLogix and "NODES AFTER", used to restore forward again.
    const CPlcDriverState after = CPlcDriverState::Take(Drivers());
    const QByteArray df1Atr = ReadWholeFile(atr);

    // Restoring backward: drivers, files and configuration as before, and a fresh Take() equals
    // the saved state.
    EXPECT_TRUE(before.Restore(Drivers()));
    EXPECT_EQ(Drivers().Identifier(1), kModbusRtu);
    EXPECT_TRUE(Drivers().IsDriverLoaded(1));
    EXPECT_EQ(Drivers().Identifier(2), (PlcIdentifier{0, 0}));
    EXPECT_FALSE(Drivers().IsDriverLoaded(2));
    EXPECT_EQ(ReadWholeFile(atr), modbusAtr);
    EXPECT_FALSE(QFileInfo::exists(ats));
    EXPECT_EQ(ReadWholeFile(configuration), QByteArray("NODES BEFORE"));
    EXPECT_TRUE(CPlcDriverState::Take(Drivers()) == before);

    // And forward: the later state brings back ControlLogix on PLC 2, the DF1 attribute file and
    // the later configuration.
    EXPECT_TRUE(after.Restore(Drivers()));
    EXPECT_EQ(Drivers().Identifier(2), kControlLogix);
    EXPECT_EQ(ReadWholeFile(atr), df1Atr);
    EXPECT_EQ(ReadWholeFile(configuration), QByteArray("NODES AFTER"));
    EXPECT_TRUE(CPlcDriverState::Take(Drivers()) == after);
    EXPECT_TRUE(Ui().ShownTexts().isEmpty()) << Ui().ShownTexts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PlcDriverTest, AnAddressIsPlacedOnThePlcThatTakesIt)
{
    ASSERT_TRUE(App().OpenProjectFile(UserFile(), kModbusRtu, kDf1));
    // Only DF1 takes "N7:3", so it lands on PLC 2; "40003" suits only Modbus RTU, so PLC 1.
    std::optional<PlacedAddress> placed = Drivers().PlaceTagAddress(QStringLiteral("N7:3"), false);
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(placed->plc, 2);
    // With true a read-only location is refused, as T05 for 30001 shows below; 40003 is read-write
    // and passes.
    placed = Drivers().PlaceTagAddress(QStringLiteral("40003"), true);
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(placed->plc, 1);
    EXPECT_TRUE(Ui().ShownTexts().isEmpty());

    EXPECT_FALSE(Drivers().PlaceTagAddress(QStringLiteral("nonsense"), false).has_value());
    EXPECT_EQ(Ui().ShownTexts().last(), QStringLiteral("Error T18: Address is not valid for either selected PLC."));
    EXPECT_FALSE(Drivers().PlaceTagAddress(QStringLiteral("30001"), true).has_value());
    EXPECT_EQ(Ui().ShownTexts().last(),
              QStringLiteral("Error T05: This object requires a Read/Write Address.  \nEntered Address : 30001  is READONLY "
                             "location.  \nPlease enter a READWRITE location for this object;"));
}

TEST_F(PlcDriverTest, ControlLogixMapsSeveralPlcsFromItsAttributeFile)
{
    ASSERT_TRUE(App().OpenProjectFile(UserFile(), kControlLogix));
    // The default attribute file maps a single PLC, whose ID is 1 in both lists.
    EXPECT_EQ(Drivers().GetNoOfPlcsMapped(1), 1);
    EXPECT_EQ(Drivers().GetControlLogixPLCIDs(1), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(Drivers().GetPLCIdArray(1), (std::vector<std::int32_t>{1}));
    // Station 2 is not in the default attribute file.
    EXPECT_TRUE(Drivers().Validate(1, QStringLiteral("1>Motor_Speed")).has_value());
    // "1>" names the mapped PLC and is accepted; "2>" names one the file does not map and is
    // refused.
    EXPECT_FALSE(Drivers().Validate(1, QStringLiteral("2>Motor_Speed")).has_value());
}

TEST_F(PlcDriverTest, TheConfigurationLibraryDriverWorksThroughQZEther)
{
    // Chosen before opening; with it the open shows nothing and the configuration reports
    // initialized.
    App().SetCommMode(CommMode::QZEther);
    ASSERT_TRUE(App().OpenProjectFile(UserFile(), {0x21, 0x01}));
    EXPECT_TRUE(Ui().ShownTexts().isEmpty()) << Ui().ShownTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Drivers().IsConfigurationInitialized());
    const std::optional<ValidatedAddress> validated = Drivers().Validate(1, QStringLiteral("1:40001"));
    ASSERT_TRUE(validated.has_value());
    // "1:40001" round-trips unchanged, while the same register behind a 9 prefix is refused.
    EXPECT_EQ(Drivers().ReBuildAddress(1, validated->mapData), QStringLiteral("1:40001"));
    EXPECT_FALSE(Drivers().Validate(1, QStringLiteral("9:40001")).has_value());
    // The card's default configuration names one panel.
    EXPECT_EQ(Drivers().ConfigurationPanelAddress(), QStringLiteral("192.168.1.20"));
}

TEST_F(PlcDriverTest, DriverFilesForTheMarqueeAreFoundNewestFirst)
{
    // Driver files are looked up in a folder passed in, named after the driver record's fileName
    // plus _<revision><sub-revision>.vdr.
    const QString folder = m_test.Path(QStringLiteral("program/PLC_Drivers"));
    QDir().mkpath(folder);
    ASSERT_TRUE(App().OpenProjectFile(UserFile(), kModbusRtu));
    const QString stem = Drivers().Driver(1)->fileName;
    PlcDriverFile older{0x10, 0x01, 'A', 1, "old"};
    PlcDriverFile newer{0x10, 0x01, 'B', 0, "new"};
    PlcDriverFile foreign{0x01, 0x01, 'Z', 9, "other driver"};
    WriteWholeFile(QDir(folder).filePath(stem + QStringLiteral("_A1.vdr")), older.Bytes());
    WriteWholeFile(QDir(folder).filePath(stem + QStringLiteral("_B0.vdr")), newer.Bytes());
    WriteWholeFile(QDir(folder).filePath(stem + QStringLiteral("_Z9.vdr")), foreign.Bytes());
    WriteWholeFile(QDir(folder).filePath(stem + QStringLiteral("_C0.vdr")), newer.Bytes().left(20));
    // _B0 wins over _A1 on its later revision letter; _Z9 is later still, but its header carries
    // DF1's identifier, so it does not count for Modbus RTU.
    EXPECT_EQ(QFileInfo(Drivers().DriverFilePath(1, folder)).fileName(), stem + QStringLiteral("_B0.vdr"));
}

}  // namespace
