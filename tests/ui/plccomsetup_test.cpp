// The PLC drivers' communication set-up windows, opened through LaunchObject
// of the built plug-ins, and what the editor does with the tags afterwards.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "tags/plccomsetup.h"
#include "tags/plcdrivermanager.h"
#include "tags/tagdatabase.h"
#include "testsupport.h"
#include "ui/main/undo/projectundo.h"
#include "ui/main/undo/tagnameasaddresscommand.h"
#include "ui/project/initialdlg.h"
#include "ui/project/plcdriverselectchilddlg.h"
#include "ui/project/selectplc.h"

namespace {

// These identifier pairs match the ones used in kDrivers for the address controls.
constexpr PlcIdentifier kModbusRtu{0x10, 0x01};
constexpr PlcIdentifier kDf1{0x01, 0x01};
constexpr PlcIdentifier kControlLogix{0x01, 0x20};
constexpr PlcIdentifier kQzEther{0x21, 0x01};

using WindowSteps = std::function<void(QDialog&)>;

// Runs steps on the set-up window once the driver has it open; the steps
// end by pressing OK or Cancel.
void WhenWindowOpens(WindowSteps steps)
{
    // CPlcComSetup::Run blocks in the window's modal loop, so the steps are scheduled beforehand.
    // The timer has no parent; it fires every 5 ms inside that loop until it sees the window.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, steps] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Other modal widgets, such as message boxes, do not match the object name and are skipped
        // until the set-up window itself is the active modal widget.
        if (dialog == nullptr || dialog->objectName() != QStringLiteral("plcComSetupDialog"))
            return;
        // The timer is stopped before the steps run, so it cannot fire again from inside them.
        // deleteLater frees it once control returns to the event loop.
        poll->stop();
        poll->deleteLater();
        steps(*dialog);
    });
    poll->start();
}

void Press(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    // This takes the first button box found in the window and assumes it holds the requested
    // standard button.
    dialog.findChild<QDialogButtonBox*>()->button(which)->click();
}

template <typename T>
T& Child(QDialog& dialog, const char* name)
{
    T* child = dialog.findChild<T*>(QString::fromLatin1(name));
    // A missing child is reported with its name, so a renamed widget shows up plainly in the
    // output.
    EXPECT_NE(child, nullptr) << name;
    return *child;
}

void Choose(QDialog& dialog, const char* name, int value)
{
    auto& box = Child<QComboBox>(dialog, name);
    // findData matches the item data, not the shown text. For example, parity value 0 shows as
    // "None", as the Modbus RTU reopen check reads back.
    box.setCurrentIndex(box.findData(value));
}

void SetCell(QDialog& dialog, int row, int column, const QString& text)
{
    Child<QTableWidget>(dialog, "stationTable").item(row, column)->setText(text);
}

QString MessageLine(QDialog& dialog)
{
    const auto& label = Child<QLabel>(dialog, "setupMessage");
    // A hidden label counts as no message, so stale text from an earlier refusal is not mistaken
    // for a current one.
    return label.isVisibleTo(&dialog) ? label.text() : QString();
}

QByteArray Body(const QByteArray& atrFile)
{
    // The attribute file starts with a 32-byte header: 8 bytes of tag and versions, 8 bytes
    // holding the body length and sum, and a 16-byte driver name padded with zeros, as built in
    // the DF1 first-version test.
    return atrFile.mid(32);
}

class PlcComSetupTest : public ::testing::Test {
protected:
    // A new project on plc, in the project folder the start-up dialog lists.
    void Open(PlcIdentifier plc)
    {
        // The drivers are installed and InitInstance runs only on the first Open. Later Opens in
        // the same test only open another project.
        if (!m_started) {
            InstallBuiltPlcDrivers(m_test.Path(QStringLiteral("program")));
            App().InitInstance({});
            m_started = true;
        }
        // Each Open uses a new file name, plant1.vlx, plant2.vlx and so on, so a test that reopens
        // never lands on an earlier project's file.
        const QString name = QStringLiteral("plant%1.vlx").arg(++m_projects);
        ASSERT_TRUE(App().OpenProjectFile(App().ProjectFolder() + name, plc));
        // Messages raised while the project opened are cleared, so later checks count only what
        // the set-up shows.
        m_test.Ui().Clear();
    }
    ~PlcComSetupTest() override
    {
        // A test may end with a project still open; it is closed here while the application still
        // exists.
        if (App().IsProjectOpen())
            App().CloseProject();
    }

    CCorvelMarqueeApp& App() { return m_test.App(); }
    CPlcDriverManager& Drivers() { return App().PlcDrivers(); }
    QByteArray AtrBytes() { return ReadWholeFile(Drivers().AtrPath(1)); }

    // The set-up window of PLC 1 with steps, through the editor's launch.
    CPlcComSetup::Outcome RunSetup(WindowSteps steps)
    {
        WhenWindowOpens(std::move(steps));
        // The steps are scheduled before Run, because Run does not return until the window is
        // closed.
        return CPlcComSetup(Drivers(), App().Tags()).Run(1);
    }

    void AddPlcTag(const QString& name, const QString& address, std::uint32_t index)
    {
        // The tag takes its address and map data from the driver's own validation, so it looks
        // like a tag the editor accepted. The ASSERT stops the test if the address is not valid
        // for the current stations.
        const std::optional<ValidatedAddress> valid = Drivers().Validate(1, address);
        ASSERT_TRUE(valid) << address.toStdString();
        CTagList tag;
        tag.index = index;
        tag.name = name;
        tag.tagType = TAG_TYPE_PLC;
        tag.dataType = SIGNED_INT_16;
        tag.address = valid->address;
        tag.mapData = valid->mapData;
        App().Tags().Append(tag);
    }

    TestApplication m_test;
    bool m_started = false;
    int m_projects = 0;
};

TEST_F(PlcComSetupTest, ModbusRtuSettingsChangedWithOkAreWrittenToTheAttributeFile)
{
    Open(kModbusRtu);
    const auto outcome = RunSetup([](QDialog& dialog) {
        Child<QSpinBox>(dialog, "slaveAddress").setValue(17);
        Choose(dialog, "baudRate", 19200);
        Choose(dialog, "parity", 0);
        Choose(dialog, "dataBits", 7);
        Choose(dialog, "stopBits", 2);
        Child<QSpinBox>(dialog, "responseTimeout").setValue(2500);
        Child<QSpinBox>(dialog, "pollInterval").setValue(250);
        Child<QSpinBox>(dialog, "retries").setValue(5);
        Press(dialog, QDialogButtonBox::Ok);
    });
    // Changed is returned only when OK was accepted and the file was written.
    EXPECT_EQ(outcome, CPlcComSetup::Outcome::Changed);
    // version 1, slave 17, 19200 LE32, 7 data bits, parity none, 2 stop bits,
    // timeout 2500 LE16, poll 250 LE16, 5 retries
    EXPECT_EQ(Body(AtrBytes()),
              B({0x01, 0x11, 0x00, 0x4B, 0x00, 0x00, 0x07, 0x00, 0x02, 0xC4, 0x09, 0xFA, 0x00, 0x05}));
    // The window opens on what the file holds.
    RunSetup([](QDialog& dialog) {
        // A second run of the window reads the settings back from the file written by the first.
        EXPECT_EQ(Child<QSpinBox>(dialog, "slaveAddress").value(), 17);
        EXPECT_EQ(Child<QComboBox>(dialog, "baudRate").currentText(), QStringLiteral("19200"));
        EXPECT_EQ(Child<QComboBox>(dialog, "parity").currentText(), QStringLiteral("None"));
        Press(dialog, QDialogButtonBox::Cancel);
    });
}

TEST_F(PlcComSetupTest, Df1SettingsChangedWithOkAreWrittenToTheAttributeFile)
{
    Open(kDf1);
    const auto outcome = RunSetup([](QDialog& dialog) {
        Child<QSpinBox>(dialog, "stationAddress").setValue(5);
        Child<QSpinBox>(dialog, "marqueeNode").setValue(3);
        Choose(dialog, "baudRate", 9600);
        Choose(dialog, "parity", 2);
        Choose(dialog, "errorCheck", 0);
        Choose(dialog, "duplex", 1);
        Child<QSpinBox>(dialog, "responseTimeout").setValue(3000);
        Press(dialog, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(outcome, CPlcComSetup::Outcome::Changed);
    // version 2, station 5, 9600 LE32, parity even, BCC, half duplex,
    // timeout 3000, poll 500, 3 retries, marquee node 3
    EXPECT_EQ(Body(AtrBytes()),
              B({0x02, 0x05, 0x80, 0x25, 0x00, 0x00, 0x02, 0x00, 0x01, 0xB8, 0x0B, 0xF4, 0x01, 0x03, 0x03}));
}

// A project whose DF1 file was written before the marquee's node had a place:
// the window opens on its settings and OK writes the second version.
TEST_F(PlcComSetupTest, Df1FirstVersionFilesOpenAndAreWrittenAsTheSecond)
{
    Open(kDf1);
    // header: "VXAT", 0x01/0x01, frame version 1, 0, body length 14, body sum, "ABDF1"
    const QByteArray firstBody
        = B({0x01, 0x04, 0x80, 0x25, 0x00, 0x00, 0x01, 0x01, 0x00, 0xE8, 0x03, 0xF4, 0x01, 0x02});
    // The header is 8 + 8 + 16 = 32 bytes, which is what Body strips. Its length field, 14, equals
    // the size of firstBody.
    QByteArray file = QByteArray("VXAT\x01\x01\x01\x00", 8) + B({14, 0, 0, 0, 0x8E, 0x02, 0, 0})
                      + QByteArray("ABDF1").leftJustified(16, '\0') + firstBody;
    WriteWholeFile(Drivers().AtrPath(1), file);
    ASSERT_TRUE(Drivers().PrepareAttributeFiles());
    ASSERT_EQ(AtrBytes(), file);  // a file of this driver is kept as it is
    RunSetup([](QDialog& dialog) {
        EXPECT_EQ(Child<QSpinBox>(dialog, "stationAddress").value(), 4);
        // A first-version body has no marquee node, so the field opens at 0.
        EXPECT_EQ(Child<QSpinBox>(dialog, "marqueeNode").value(), 0);
        EXPECT_EQ(Child<QComboBox>(dialog, "baudRate").currentText(), QStringLiteral("9600"));
        Child<QSpinBox>(dialog, "marqueeNode").setValue(4);
        Press(dialog, QDialogButtonBox::Ok);
        // The first OK is refused because the marquee node equals the station address. The window
        // stays open with the message, so the steps can change the node and press OK again.
        EXPECT_EQ(MessageLine(dialog),
                  QStringLiteral("The marquee node address must differ from the processor's: both are 4."));
        Child<QSpinBox>(dialog, "marqueeNode").setValue(6);
        Press(dialog, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(Body(AtrBytes()),
              B({0x02, 0x04, 0x80, 0x25, 0x00, 0x00, 0x01, 0x01, 0x00, 0xE8, 0x03, 0xF4, 0x01, 0x02, 0x06}));
}

// The second PLC's window edits its own file (".ats"); the first PLC's stays.
TEST_F(PlcComSetupTest, TheSecondPlcsSetupWritesItsOwnAttributeFile)
{
    // This project is opened directly with two PLCs, not through Open, so m_started is not set.
    // The destructor still closes the project.
    InstallBuiltPlcDrivers(m_test.Path(QStringLiteral("program")));
    App().InitInstance({});
    ASSERT_TRUE(App().OpenProjectFile(App().ProjectFolder() + QStringLiteral("two.vlx"), kModbusRtu, kDf1));
    const QByteArray first = AtrBytes();
    WhenWindowOpens([](QDialog& dialog) {
        EXPECT_NE(dialog.findChild<QSpinBox*>(QStringLiteral("stationAddress")), nullptr);
        Child<QSpinBox>(dialog, "stationAddress").setValue(21);
        Press(dialog, QDialogButtonBox::Ok);
    });
    // Run(2) opens the window of the second PLC, which is DF1, so the window has stationAddress.
    EXPECT_EQ(CPlcComSetup(Drivers(), App().Tags()).Run(2), CPlcComSetup::Outcome::Changed);
    EXPECT_EQ(Body(ReadWholeFile(Drivers().AtrPath(2))).mid(0, 2), B({0x02, 21}));
    EXPECT_TRUE(Drivers().AtrPath(2).endsWith(QStringLiteral(".ats")));
    // The first PLC's file is byte-identical after the second PLC's set-up.
    EXPECT_EQ(AtrBytes(), first);
}

// Cancel, and an OK refused for a bad entry, leave the attribute file as it was.
TEST_F(PlcComSetupTest, CancelAndRefusedEntriesLeaveTheSerialFilesByteIdentical)
{
    struct Case {
        PlcIdentifier plc;
        const char* field;
        const char* message;
    };
    const Case cases[] = {
        {kModbusRtu, "slaveAddress", "The slave address must be a number from 1 to 247."},
        {kModbusRtu, "responseTimeout", "The response timeout must be a number from 50 to 10000."},
        {kDf1, "stationAddress", "The processor node address must be a number from 0 to 254."},
        {kDf1, "retries", "The number of retries must be a number from 0 to 10."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        if (App().IsProjectOpen())
            App().CloseProject();
        Open(c.plc);
        const QByteArray before = AtrBytes();
        QString refusal;
        bool stillOpen = false;
        const auto outcome = RunSetup([&](QDialog& dialog) {
            // The baud rate is changed as well, so a refused OK must discard a valid change along
            // with the bad one.
            Choose(dialog, "baudRate", 1200);
            auto& box = Child<QSpinBox>(dialog, c.field);
            // Clearing the spin box's inner line edit leaves its text empty, which the window must
            // refuse on OK.
            box.findChild<QLineEdit*>()->clear();
            Press(dialog, QDialogButtonBox::Ok);
            refusal = MessageLine(dialog);
            stillOpen = dialog.isVisible();
            // Cancel after the refusal closes the window, so the outcome is Unchanged even though
            // a change was made.
            Press(dialog, QDialogButtonBox::Cancel);
        });
        EXPECT_EQ(outcome, CPlcComSetup::Outcome::Unchanged);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(refusal, QString::fromLatin1(c.message));
        EXPECT_EQ(AtrBytes(), before);
    }
}

// Tab goes through the fields in their order, then OK and Cancel.
TEST_F(PlcComSetupTest, TabReachesEveryFieldBeforeOkAndCancel)
{
    struct Case {
        PlcIdentifier plc;
        QStringList chain;
    };
    const Case cases[] = {
        {kModbusRtu,
         {"slaveAddress", "baudRate", "parity", "dataBits", "stopBits", "responseTimeout", "pollInterval", "retries",
          "OK", "Cancel"}},
        {kDf1,
         {"stationAddress", "marqueeNode", "baudRate", "parity", "errorCheck", "duplex", "responseTimeout",
          "pollInterval", "retries", "OK", "Cancel"}},
        {kControlLogix, {"stationTable", "&Add", "&Edit", "&Remove", "OK", "Cancel"}},
    };
    for (const Case& c : cases) {
        if (App().IsProjectOpen())
            App().CloseProject();
        Open(c.plc);
        QStringList chain;
        RunSetup([&chain](QDialog& dialog) {
            // The ControlLogix window has a station table; the serial windows start the walk at
            // their first spin box.
            QWidget* first = dialog.findChild<QWidget*>(QStringLiteral("stationTable"));
            if (first == nullptr)
                first = dialog.findChildren<QSpinBox*>().front();
            QWidget* widget = first;
            do {
                // A spin box's own line edit is part of the spin box.
                const bool inner = qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) != nullptr;
                // Only widgets that take Tab focus and are visible in the window are counted. The
                // line edit inside a spin box is skipped, so each spin box appears once.
                if (widget->focusPolicy() & Qt::TabFocus && widget->isVisibleTo(&dialog) && !inner) {
                    auto* button = qobject_cast<QPushButton*>(widget);
                    // Buttons are named by their text, such as "&Add" or "OK"; every other widget
                    // by its object name.
                    chain << (button ? button->text() : widget->objectName());
                }
                widget = widget->nextInFocusChain();
            } while (widget != first && chain.size() < 20);
            Press(dialog, QDialogButtonBox::Cancel);
        });
        // Only the leading part of the chain is compared, so any widgets after Cancel in the chain
        // do not matter.
        EXPECT_EQ(chain.mid(0, c.chain.size()).join(u' ').toStdString(), c.chain.join(u' ').toStdString());
    }
}

// A file that cannot be written is said in the window, which stays open; it
// is never reported as saved.
TEST_F(PlcComSetupTest, AnAttributeFileThatCannotBeWrittenKeepsTheWindowOpen)
{
    Open(kModbusRtu);
    // A folder where the file should be: nothing can replace it.
    ASSERT_TRUE(QFile::remove(Drivers().AtrPath(1)));
    // A folder with the file's name takes its place, so writing the file must fail.
    ASSERT_TRUE(QDir().mkdir(Drivers().AtrPath(1)));
    QString refusal;
    bool stillOpen = false;
    const auto outcome = RunSetup([&](QDialog& dialog) {
        Child<QSpinBox>(dialog, "slaveAddress").setValue(8);
        Press(dialog, QDialogButtonBox::Ok);
        refusal = MessageLine(dialog);
        stillOpen = dialog.isVisible();
        Press(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(outcome, CPlcComSetup::Outcome::Unchanged);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(refusal, QStringLiteral("The settings could not be written to the attribute file; they are not saved."));
    EXPECT_TRUE(QFileInfo(Drivers().AtrPath(1)).isDir());
    // The folder is removed so that closing the project in the destructor meets the usual file
    // layout.
    QDir().rmdir(Drivers().AtrPath(1));
}

TEST_F(PlcComSetupTest, ControlLogixStationsAddedAndEditedAreWrittenToTheAttributeFile)
{
    Open(kControlLogix);
    const auto outcome = RunSetup([](QDialog& dialog) {
        // Add appends row 1 after the existing default station in row 0. Row 0's IP address is
        // then edited as well.
        Child<QPushButton>(dialog, "addStation").click();
        SetCell(dialog, 1, 1, QStringLiteral("10.0.0.5"));
        SetCell(dialog, 1, 2, QStringLiteral("3"));
        SetCell(dialog, 1, 3, QStringLiteral("50"));
        SetCell(dialog, 0, 1, QStringLiteral("192.168.1.11"));
        Press(dialog, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(outcome, CPlcComSetup::Outcome::Changed);
    // two PLCs: station 1 at 192.168.1.11 slot 0 RPI 100; station 2 at 10.0.0.5 slot 3 RPI 50
    EXPECT_EQ(Body(AtrBytes()), B({0x02, 0x01, 0xC0, 0xA8, 0x01, 0x0B, 0x00, 0x64, 0x00, 0x02, 0x0A, 0x00, 0x00, 0x05,
                                   0x03, 0x32, 0x00}));
    // The driver takes addresses on the new station at once.
    EXPECT_TRUE(Drivers().Validate(1, QStringLiteral("2>Tank_Level")));
}

TEST_F(PlcComSetupTest, ControlLogixInvalidStationsAreRefusedWithTheirMessage)
{
    struct Case {
        int row;
        int column;
        const char* text;
        const char* message;
    };
    // Each case adds a row and writes one bad cell. The fourth case gives row 1 station number 1,
    // which duplicates row 0; the message then names the station rather than the row.
    const Case cases[] = {
        {1, 1, "10.0.0.256",
         "Station 2: the IP address \"10.0.0.256\" is not valid; enter four numbers 0-255 like "
         "192.168.1.10."},
        {1, 2, "17", "Station 2: the slot must be a number from 0 to 16."},
        {1, 3, "0", "Station 2: the RPI must be a number from 1 to 65535."},
        {1, 0, "1", "Station 1 is listed twice; each station number may be used once."},
        {1, 0, "256", "Row 2: the station number must be a number from 1 to 255."},
    };
    Open(kControlLogix);
    const QByteArray before = AtrBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString refusal;
        int focusRow = -1;
        const auto outcome = RunSetup([&](QDialog& dialog) {
            Child<QPushButton>(dialog, "addStation").click();
            SetCell(dialog, c.row, c.column, QString::fromLatin1(c.text));
            Press(dialog, QDialogButtonBox::Ok);
            refusal = MessageLine(dialog);
            // After a refusal the table's current row is the row the message is about.
            focusRow = Child<QTableWidget>(dialog, "stationTable").currentRow();
            Press(dialog, QDialogButtonBox::Cancel);
        });
        EXPECT_EQ(outcome, CPlcComSetup::Outcome::Unchanged);
        EXPECT_EQ(refusal, QString::fromLatin1(c.message));
        EXPECT_EQ(focusRow, c.row);
        EXPECT_EQ(AtrBytes(), before);
    }
    RunSetup([&](QDialog& dialog) {
        Child<QTableWidget>(dialog, "stationTable").setCurrentCell(0, 0);
        // Removing the only station leaves an empty table, which OK refuses.
        Child<QPushButton>(dialog, "removeStation").click();
        Press(dialog, QDialogButtonBox::Ok);
        EXPECT_EQ(MessageLine(dialog), QStringLiteral("Add at least one station."));
        Press(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(AtrBytes(), before);
}

// Removing a station its tags use: the editor names them once; Cancel puts
// the stations back, OK makes the tags internal.
TEST_F(PlcComSetupTest, RemovingAStationInUseAsksOnceWithTheTagNames)
{
    // Each answer gets a freshly opened project with its own file name, so the Cancel pass leaves
    // nothing behind for the OK pass.
    for (const int answer : {MessageBoxButton::Cancel, MessageBoxButton::Ok}) {
        SCOPED_TRACE(answer);
        if (App().IsProjectOpen())
            App().CloseProject();
        Open(kControlLogix);
        // A second station is added first, so addresses on station 2 pass validation in AddPlcTag.
        RunSetup([](QDialog& dialog) {
            Child<QPushButton>(dialog, "addStation").click();
            Press(dialog, QDialogButtonBox::Ok);
        });
        AddPlcTag(QStringLiteral("Pump_Speed"), QStringLiteral("2>Pump_Speed"), 1);
        AddPlcTag(QStringLiteral("Line_Count"), QStringLiteral("1>Line_Count"), 2);
        AddPlcTag(QStringLiteral("Fill_Level"), QStringLiteral("2>Fill_Level"), 3);
        const QByteArray before = AtrBytes();
        // The whole database is copied, so the Cancel branch can compare it as a whole.
        const CTagDatabase tagsBefore = App().Tags();
        m_test.Ui().Clear();
        // One answer is queued for the one question the removal raises.
        m_test.Ui().QueueAnswers({answer});

        const auto outcome = RunSetup([](QDialog& dialog) {
            Child<QTableWidget>(dialog, "stationTable").setCurrentCell(1, 0);
            Child<QPushButton>(dialog, "removeStation").click();
            Press(dialog, QDialogButtonBox::Ok);
        });

        ASSERT_EQ(m_test.Ui().Shown().size(), 1);
        EXPECT_TRUE(m_test.Ui().ShownTexts().front().startsWith(
            QStringLiteral("With the new communication set-up of Allen-Bradley ControlLogix")))
            << m_test.Ui().ShownTexts().front().toStdString();
        // Only tags on the removed station are named, one per line, in the order they were added.
        EXPECT_TRUE(m_test.Ui().ShownTexts().front().contains(QStringLiteral("Pump_Speed\nFill_Level")));
        EXPECT_FALSE(m_test.Ui().ShownTexts().front().contains(QStringLiteral("Line_Count")));
        if (answer == MessageBoxButton::Cancel) {
            // On Cancel, Restored means the file, the tags and the driver's stations are all back
            // as before, so station 2 addresses validate again.
            EXPECT_EQ(outcome, CPlcComSetup::Outcome::Restored);
            EXPECT_EQ(AtrBytes(), before);
            EXPECT_TRUE(App().Tags() == tagsBefore);
            EXPECT_TRUE(Drivers().Validate(1, QStringLiteral("2>Pump_Speed")));
        } else {
            // On OK the file keeps one station, and only the tags on the removed station change to
            // internal.
            EXPECT_EQ(outcome, CPlcComSetup::Outcome::TagsMadeInternal);
            EXPECT_EQ(Body(AtrBytes()), B({0x01, 0x01, 0xC0, 0xA8, 0x01, 0x0A, 0x00, 0x64, 0x00}));
            EXPECT_EQ(App().Tags().FindTagByName(QStringLiteral("Pump_Speed"))->tagType, TAG_TYPE_INTERNAL);
            EXPECT_EQ(App().Tags().FindTagByName(QStringLiteral("Fill_Level"))->tagType, TAG_TYPE_INTERNAL);
            EXPECT_EQ(App().Tags().FindTagByName(QStringLiteral("Line_Count"))->tagType, TAG_TYPE_PLC);
        }
    }
}

TEST_F(PlcComSetupTest, QzEtherNodesEditedWithOkReachTheConfigurationAndTheAttributeFile)
{
    Open(kQzEther);
    // This writes the configuration file that QZEther keeps beside the attribute file, so a change
    // can be compared against it.
    ASSERT_TRUE(Drivers().InitializeConfiguration());
    const auto outcome = RunSetup([](QDialog& dialog) {
        Child<QPushButton>(dialog, "addStation").click();
        SetCell(dialog, 1, 1, QStringLiteral("10.1.2.3"));
        SetCell(dialog, 1, 2, QStringLiteral("5020"));
        SetCell(dialog, 1, 3, QStringLiteral("9"));
        Press(dialog, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(outcome, CPlcComSetup::Outcome::Changed);
    // node 1 at 192.168.1.20:502 unit 1; node 2 at 10.1.2.3:5020 unit 9
    const QByteArray table
        = B({0x02, 0x01, 0xC0, 0xA8, 0x01, 0x14, 0xF6, 0x01, 0x01, 0x02, 0x0A, 0x01, 0x02, 0x03, 0x9C, 0x13, 0x09});
    EXPECT_EQ(Body(AtrBytes()), table);
    // The configuration file is the 5 bytes "QZCF\x01" followed by the same table as the attribute
    // body.
    EXPECT_EQ(ReadWholeFile(Drivers().ConfigurationPath()), QByteArray("QZCF\x01", 5) + table);
    EXPECT_TRUE(Drivers().Validate(1, QStringLiteral("2:40001")));

    // The same validation style as the other tables.
    const QByteArray before = AtrBytes();
    RunSetup([](QDialog& dialog) {
        // Port 0 on node 2 is refused with a message that names the node, like the ControlLogix
        // station messages.
        SetCell(dialog, 1, 2, QStringLiteral("0"));
        Press(dialog, QDialogButtonBox::Ok);
        EXPECT_EQ(MessageLine(dialog), QStringLiteral("Node 2: the port must be a number from 1 to 65535."));
        Press(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(AtrBytes(), before);
}

// The start-up dialog's "View/Edit PLC Com Setup...": settings made before a
// new project exists are the ones it is created with, and survive save and reopen.
TEST_F(PlcComSetupTest, StartDialogSetupIsTheNewProjectsAndSurvivesSaveAndReopen)
{
    InstallBuiltPlcDrivers(m_test.Path(QStringLiteral("program")));
    App().InitInstance({});
    CInitialDlg dialog(App());
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("comSetup"));
    ASSERT_NE(button, nullptr);
    dialog.PlcSelection().SetChoice(PlcChoice{kModbusRtu, {0, 0}, false, {}});
    // The button stays disabled while a PLC is chosen until an action is also chosen.
    EXPECT_FALSE(button->isEnabled());  // no action chosen yet
    dialog.OpenOrNew();
    dialog.SetNameText(QStringLiteral("line 5"));
    dialog.PlcSelection().SetChoice(PlcChoice{kModbusRtu, {0, 0}, false, {}});
    ASSERT_TRUE(button->isEnabled());

    WhenWindowOpens([](QDialog& window) {
        Child<QSpinBox>(window, "slaveAddress").setValue(9);
        Choose(window, "baudRate", 38400);
        Press(window, QDialogButtonBox::Ok);
    });
    // The click runs the window modally and returns after the steps press OK.
    button->click();
    // slave 9, 38400 baud; the other settings the defaults
    const QByteArray body = B({0x01, 0x09, 0x00, 0x96, 0x00, 0x00, 0x08, 0x02, 0x01, 0xE8, 0x03, 0xF4, 0x01, 0x03});
    // Before a project exists, the settings are kept by the dialog's logic as a whole attribute
    // file for PLC 1.
    ASSERT_TRUE(dialog.Logic().ComSetup(1));
    EXPECT_EQ(Body(dialog.Logic().ComSetup(1)->attributeFile), body);

    m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
    dialog.StartDesigning();
    ASSERT_TRUE(OpenStartDialogChoice(App(), dialog.Result(), dialog.Logic().FollowUp()));
    // The new project is created with the body made in the start-up dialog, and it is marked as
    // modified so that saving writes it.
    EXPECT_EQ(Body(AtrBytes()), body);
    EXPECT_TRUE(App().AttributesModified);
    ASSERT_TRUE(App().SaveProject());
    const QString file = App().SingleFilePath();
    ASSERT_TRUE(App().CloseProject());
    // Reopening from the saved single file shows the settings were stored in it, not only in the
    // working folder.
    ASSERT_TRUE(App().OpenProjectFile(file));
    EXPECT_EQ(Body(AtrBytes()), body);
}

// QZEther's nodes set in the start-up dialog: "Temp.cfg" is left alone until
// the project opens, then both it and the attribute file hold the nodes.
TEST_F(PlcComSetupTest, StartDialogQzEtherSetupReachesTheConfigurationWhenTheProjectOpens)
{
    InstallBuiltPlcDrivers(m_test.Path(QStringLiteral("program")));
    App().InitInstance({});
    const QString configuration = App().TempFolder() + QStringLiteral("Temp.cfg");
    // A snapshot of Temp.cfg before the window opens; it must stay byte-identical until the
    // project opens.
    const QByteArray configurationBefore = ReadWholeFile(configuration);
    CInitialDlg dialog(App());
    dialog.OpenOrNew();
    dialog.SetNameText(QStringLiteral("line 6"));
    dialog.PlcSelection().SetChoice(PlcChoice{kQzEther, {0, 0}, false, {}});
    WhenWindowOpens([](QDialog& window) {
        SetCell(window, 0, 3, QStringLiteral("7"));
        Press(window, QDialogButtonBox::Ok);
    });
    // RequestComSetup(1) opens the same window as the button does.
    dialog.PlcSelection().RequestComSetup(1);
    ASSERT_TRUE(dialog.Logic().ComSetup(1));
    EXPECT_EQ(ReadWholeFile(configuration), configurationBefore);

    m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
    dialog.StartDesigning();
    ASSERT_TRUE(OpenStartDialogChoice(App(), dialog.Result(), dialog.Logic().FollowUp()))
        << m_test.Ui().ShownTexts().join(u'\n').toStdString();
    // node 1 at 192.168.1.20:502, unit 7
    const QByteArray table = B({0x01, 0x01, 0xC0, 0xA8, 0x01, 0x14, 0xF6, 0x01, 0x07});
    // Only the unit in row 0 changed, so the table still holds the single default node.
    EXPECT_EQ(Body(AtrBytes()), table);
    EXPECT_EQ(ReadWholeFile(configuration), QByteArray("QZCF\x01", 5) + table);
    EXPECT_TRUE(Drivers().Validate(1, QStringLiteral("1:40001")));
}

// For an existing project the window starts on the project's settings, and a
// station its tags use, removed there, is asked about when the project opens.
TEST_F(PlcComSetupTest, StartDialogSetupOfAnExistingProjectChecksItsTagsWhenItOpens)
{
    Open(kControlLogix);
    RunSetup([](QDialog& dialog) {
        Child<QPushButton>(dialog, "addStation").click();
        Press(dialog, QDialogButtonBox::Ok);
    });
    AddPlcTag(QStringLiteral("Pump_Speed"), QStringLiteral("2>Pump_Speed"), 1);
    // AddPlcTag appends to the database without setting TagsModified, so the flag is set here for
    // the save to include the tag.
    App().TagsModified = true;
    ASSERT_TRUE(App().SaveProject());
    const QString file = App().SingleFilePath();
    const QByteArray before = AtrBytes();
    ASSERT_TRUE(App().CloseProject());
    m_test.Ui().Clear();

    CInitialDlg dialog(App());
    dialog.OpenOrNew();
    dialog.SetNameText(QFileInfo(file).fileName());
    int stationsShown = 0;
    WhenWindowOpens([&stationsShown](QDialog& window) {
        auto& table = Child<QTableWidget>(window, "stationTable");
        stationsShown = table.rowCount();
        table.setCurrentCell(1, 0);
        Child<QPushButton>(window, "removeStation").click();
        Press(window, QDialogButtonBox::Ok);
    });
    dialog.PlcSelection().RequestComSetup(1);
    // For an existing project the window shows that project's two stations, not the defaults.
    EXPECT_EQ(stationsShown, 2);
    EXPECT_TRUE(m_test.Ui().Shown().isEmpty());  // nothing asked before the project opens

    // Yes to the question about a project on several Ethernet PLCs, then
    // Cancel to the tags the set-up would leave without an address.
    m_test.Ui().QueueAnswers({MessageBoxButton::Yes, MessageBoxButton::Cancel});
    dialog.StartDesigning();
    ASSERT_TRUE(OpenStartDialogChoice(App(), dialog.Result(), dialog.Logic().FollowUp()))
        << m_test.Ui().ShownTexts().join(u'\n').toStdString();
    // Exactly two messages were shown: the Ethernet question, and then the tags left without an
    // address.
    ASSERT_EQ(m_test.Ui().Shown().size(), 2);
    EXPECT_TRUE(m_test.Ui().ShownTexts().back().contains(QStringLiteral("Pump_Speed")));
    // Cancel to the tag question drops the start-up settings: the file and the tag are as saved,
    // and nothing is marked modified.
    EXPECT_EQ(AtrBytes(), before);
    EXPECT_EQ(App().Tags().FindTagByName(QStringLiteral("Pump_Speed"))->tagType, TAG_TYPE_PLC);
    EXPECT_FALSE(App().AttributesModified);
}

// "Select PLC..." reaches the set-up of the project's own PLC, and only while
// the choice shown is what the project has.
TEST_F(PlcComSetupTest, SelectPlcOffersTheSetupOfTheProjectsPlc)
{
    Open(kDf1);
    CSelectPLC dialog(App());
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("comSetup"));
    ASSERT_NE(button, nullptr);
    // The button is enabled only while the selection shown equals the project's own PLC; choosing
    // Modbus RTU disables it.
    EXPECT_TRUE(button->isEnabled());
    dialog.Selection().SetChoice(PlcChoice{kModbusRtu, {0, 0}, false, {}});
    EXPECT_FALSE(button->isEnabled());
    dialog.Selection().SetChoice(PlcChoice{kDf1, {0, 0}, false, {}});
    ASSERT_TRUE(button->isEnabled());
    WhenWindowOpens([](QDialog& window) {
        Child<QSpinBox>(window, "stationAddress").setValue(12);
        Press(window, QDialogButtonBox::Ok);
    });
    button->click();
    // Byte 1 of a DF1 body is the station address, as the earlier DF1 checks show.
    EXPECT_EQ(Body(AtrBytes())[1], char(12));
    EXPECT_TRUE(App().AttributesModified);
}

// The set-up is not a step of undo: once made, no state of the history is
// the saved one, even where an earlier step had marked the same change.
TEST_F(PlcComSetupTest, TheSetupFromSelectPlcIsAnEditTheHistoryDoesNotHold)
{
    Open(kDf1);
    ASSERT_TRUE(App().SaveProject());
    CProjectUndo undo(App());
    // The pushed command sets AttributesModified after the save, so one step of the history
    // already holds an attribute change.
    undo.Push(std::make_unique<CTagNameAsAddressCommand>(App()));
    ASSERT_TRUE(App().AttributesModified);
    CSelectPLC dialog(App());
    dialog.SetUndo(&undo);
    WhenWindowOpens([](QDialog& window) {
        Child<QSpinBox>(window, "stationAddress").setValue(12);
        Press(window, QDialogButtonBox::Ok);
    });
    dialog.findChild<QPushButton*>(QStringLiteral("comSetup"))->click();
    ASSERT_EQ(Body(AtrBytes())[1], char(12));
    // Undo goes back to the state that was saved, yet the set-up is not undone, so the project
    // stays modified.
    undo.Undo();
    EXPECT_TRUE(App().AttributesModified) << "the attribute file is not the one saved";
}

}  // namespace
