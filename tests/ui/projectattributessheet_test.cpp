// The "Project Attributes" sheet: its pages by device, the range of every
// field, the ports check, the clock's tag types, OK and Cancel, and the write
// to the marquee while editing on-line.
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "marqueetransferfixture.h"
#include "project/attributesedit.h"
#include "ui/project/addsystemtagdlg.h"
#include "ui/project/attributesonlinewrite.h"
#include "ui/project/projectattributessheet.h"
#include "ui/project/rangespinbox.h"
#include "ui/project/systemtagcontrol.h"

namespace {

// Looks a widget up by its object name among all descendants of parent; a missing name records a
// non-fatal failure carrying that name and returns null, so the callers below count on every name
// they use being present.
template <typename T>
T* Child(const QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Builds an internal tag with the given index, name and data type, ready to append to the
// project's tag database.
CTagList Tag(std::uint32_t index, const char* name, TAG_DATA_TYPE type)
{
    CTagList tag;
    tag.index = index;
    tag.name = QString::fromLatin1(name);
    tag.dataType = type;
    tag.tagType = TAG_TYPE_INTERNAL;
    return tag;
}

// Each test starts on a Corvel project holding three internal tags: RUNNING at index 1 (discrete),
// YEAR at 2 (16-bit word) and NAME at 3 (string), so SelectTag(1) picks RUNNING and SelectTag(2)
// picks YEAR.
class ProjectAttributesSheetTest : public ::testing::Test {
protected:
    ProjectAttributesSheetTest()
    {
        App().SetDeviceType(kCorvel);
        App().Tags().Append(Tag(1, "RUNNING", DISCRETE));
        App().Tags().Append(Tag(2, "YEAR", UNSIGNED_INT_16));
        App().Tags().Append(Tag(3, "NAME", ASCII_STRING));
    }
    CCorvelMarqueeApp& App() { return m_test.App(); }
    // Texts of the messages the test UI has recorded; tests clear the record just before an action
    // so only that action's messages are compared.
    QStringList Shown() { return m_test.Ui().ShownTexts(); }

    TestApplication m_test;
};

TEST_F(ProjectAttributesSheetTest, PagesFollowTheDeviceFamily)
{
    using P = AttributePage;
    // Each case lists one device with its page ids and tab titles in tab order; the Ondrel and
    // QuorraV2 sheets leave out Printer, PLC to Marquee and Ports.
    const struct {
        std::uint8_t device;
        std::vector<AttributePage> pages;
        QStringList titles;
    } cases[] = {
        {kCorvel,
         {P::GENERAL, P::PRINTER, P::CLOCK, P::MARQUEE_TO_PLC, P::PLC_TO_MARQUEE, P::PORTS, P::STATUS_MESSAGES},
         {"General", "Printer", "Clock", "Marquee to PLC", "PLC to Marquee", "Ports", "Status Messages"}},
        {kOndrel, {P::GENERAL, P::CLOCK, P::MARQUEE_TO_PLC, P::STATUS_MESSAGES},
         {"General", "Clock", "Marquee to PLC", "Status Messages"}},
        {kQuorraV2, {P::GENERAL, P::CLOCK, P::MARQUEE_TO_PLC, P::STATUS_MESSAGES},
         {"General", "Clock", "Marquee to PLC", "Status Messages"}},
    };
    for (const auto& c : cases) {
        // A fresh sheet is built after each device change, so its pages and controls are laid out
        // for that device.
        App().SetDeviceType(c.device);
        CProjectAttributesSheet sheet(App());
        EXPECT_EQ(sheet.Pages(), c.pages) << int(c.device);
        QStringList titles;
        for (int tab = 0; tab < Child<QTabWidget>(sheet, "pages")->count(); ++tab)
            titles << Child<QTabWidget>(sheet, "pages")->tabText(tab);
        EXPECT_EQ(titles, c.titles) << int(c.device);
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Project Attributes"));
        // Any device other than Corvel counts as extended: its internal clock choice is disabled,
        // the battery tag and status group box are hidden and the network list is shown instead.
        const bool extended = c.device != kCorvel;
        // Extended marquees keep their clock on the PLC and have no battery tag.
        EXPECT_EQ(Child<QRadioButton>(sheet, "internalClock")->isEnabled(), !extended);
        EXPECT_EQ(Child<CSystemTagControl>(sheet, "lowBatteryTag")->isHidden(), extended);
        EXPECT_EQ(Child<QListWidget>(sheet, "networkList")->isHidden(), !extended);
        EXPECT_EQ(Child<CRangeSpinBox>(sheet, "statusGroup")->isHidden(), extended);
    }
}

// Typed text is checked as it changes: outside the range the message names the range and the text is selected.
TEST_F(ProjectAttributesSheetTest, EveryFieldRefusesTextOutsideItsRange)
{
    using F = AttributeField;
    const struct {
        AttributeField field;
        const char* typed;
        const char* message;  // empty: accepted
        // A refused entry leaves the box at its starting value, e.g. "0" or "61" in the priority
        // display time keeps 5, while "60" is taken and gives 60.
        int value;            // the up-down position afterwards
    } cases[] = {
        {F::PRIORITY_DISPLAY_TIME, "0", "Value must be between 1 and 60", 5},
        {F::PRIORITY_DISPLAY_TIME, "61", "Value must be between 1 and 60", 5},
        {F::PRIORITY_DISPLAY_TIME, "60", "", 60},
        {F::PRIORITY_LIST_SIZE, "0", "Value must be between 1 and 99", 99},
        {F::PRIORITY_LIST_SIZE, "1", "", 1},
        {F::NORMAL_DISPLAY_TIME, "", "Value must be between 1 and 60", 5},
        {F::NORMAL_LIST_SIZE, "42", "", 42},
        {F::BLINK_ON_TIME, "0", "Value must be between 1 and 99", 5},
        {F::BLINK_OFF_TIME, "99", "", 99},
        {F::POWER_UP_INTERVAL, "256", "Value must be between 1 and 255", 10},
        {F::POWER_UP_INTERVAL, "2,55", "", 255},
        {F::STATUS_GROUP, "16", "Value must be between 0 and 15", 0},
        {F::STATUS_GROUP, "0", "", 0},
        {F::STATUS_UNIT, "4096", "Value must be between 0 and 4095", 0},
        {F::STATUS_UNIT, "4,095", "", 4095},
    };
    for (const auto& c : cases) {
        CProjectAttributesSheet sheet(App());
        // Cleared after the sheet is built so only messages raised by the typing below are
        // compared.
        m_test.Ui().Clear();
        CRangeSpinBox* box = sheet.FieldBox(c.field);
        ASSERT_NE(box, nullptr);
        box->TypeText(QString::fromLatin1(c.typed));
        // An empty message in the table means the text must be taken silently.
        const QStringList expected = *c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{};
        EXPECT_EQ(Shown(), expected) << c.typed;
        if (*c.message) {
            // On a refusal the whole typed text is left selected, ready to be typed over.
            EXPECT_EQ(box->Editor()->selectedText(), QString::fromLatin1(c.typed)) << c.typed;
        }
        EXPECT_EQ(box->value(), c.value) << c.typed;
    }
}

TEST_F(ProjectAttributesSheetTest, TheBoxesTakeOnlyTheirDigits)
{
    CProjectAttributesSheet sheet(App());
    EXPECT_EQ(sheet.FieldBox(AttributeField::PRIORITY_DISPLAY_TIME)->maximum(), 60);
    EXPECT_EQ(sheet.FieldBox(AttributeField::POWER_UP_INTERVAL)->maximum(), 255);
    QString text = QStringLiteral("123");
    // The cursor sits after the last of the three digits.
    int position = 3;
    // Three digits do not fit a two-digit box; letters fit none.
    EXPECT_EQ(sheet.FieldBox(AttributeField::PRIORITY_DISPLAY_TIME)->validate(text, position), QValidator::Invalid);
    // The same "123" is not refused by the power-up box, whose maximum of 255 takes three digits.
    EXPECT_NE(sheet.FieldBox(AttributeField::POWER_UP_INTERVAL)->validate(text, position), QValidator::Invalid);
    QString letters = QStringLiteral("1a");
    EXPECT_EQ(sheet.FieldBox(AttributeField::STATUS_UNIT)->validate(letters, position), QValidator::Invalid);
}

// A port may serve one purpose; the conflicts are reported COM1, COM2, COM3, PLC first.
TEST_F(ProjectAttributesSheetTest, PortsPageKeepsAPortChosenTwice)
{
    // Roles in order computer, PLC 1, PLC 2, printer, slave; when several ports repeat, only the
    // first in COM1, COM2, COM3, PLC order is named, e.g. the second row repeats both COM1 and PLC
    // and reports COM1, the third repeats COM2 and COM3 and reports COM2.
    const struct {
        PortAssignments ports;  // computer, PLC 1, PLC 2 (hidden), printer, slave
        const char* message;
    } cases[] = {
        {{PORT_COM1, PORT_COM3, PORT_NOT_USED, PORT_COM1, PORT_PLC}, "COM1 Port can be assigned only once."},
        {{PORT_COM1, PORT_PLC, PORT_NOT_USED, PORT_COM1, PORT_PLC}, "COM1 Port can be assigned only once."},
        {{PORT_COM2, PORT_COM3, PORT_NOT_USED, PORT_COM2, PORT_COM3}, "COM2 Port can be assigned only once."},
        {{PORT_COM3, PORT_PLC, PORT_NOT_USED, PORT_COM3, PORT_PLC}, "COM3 Port can be assigned only once."},
        {{PORT_COM1, PORT_PLC, PORT_NOT_USED, PORT_COM3, PORT_PLC}, "PLC Port can be assigned only once."},
        {{PORT_COM1, PORT_PLC, PORT_NOT_USED, PORT_NOT_USED, PORT_NOT_USED}, ""},
        {{PORT_NOT_USED, PORT_NOT_USED, PORT_NOT_USED, PORT_NOT_USED, PORT_NOT_USED}, ""},
    };
    for (const auto& c : cases) {
        CProjectAttributesSheet sheet(App());
        ASSERT_TRUE(sheet.ShowPage(AttributePage::PORTS));
        QComboBox* const lists[] = {Child<QComboBox>(sheet, "computerPort"), Child<QComboBox>(sheet, "plc1Port"), Child<QComboBox>(sheet, "plc2Port"),
                                    Child<QComboBox>(sheet, "printerPort"), Child<QComboBox>(sheet, "slavePort")};
        // Each list's index is set straight from the port value, so the entries of every list must
        // follow the order of the port values.
        for (int role = 0; role < kPortRoleCount; ++role)
            lists[role]->setCurrentIndex(c.ports[std::size_t(role)]);
        m_test.Ui().Clear();
        // Leaving the Ports page runs the check: a conflict keeps the sheet on Ports, shows one
        // OK-only information message and stores nothing in the edit, while no conflict stores the
        // chosen ports and moves on.
        const bool left = sheet.ShowPage(AttributePage::STATUS_MESSAGES);
        const bool conflict = *c.message != 0;
        EXPECT_EQ(left, !conflict) << c.message;
        EXPECT_EQ(sheet.CurrentPage(), conflict ? AttributePage::PORTS : AttributePage::STATUS_MESSAGES);
        EXPECT_EQ(Shown(), conflict ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
        if (conflict) {
            EXPECT_EQ(m_test.Ui().Shown().front().type, MessageBoxType::Ok | MessageBoxType::IconInformation);
            EXPECT_EQ(sheet.Edit().Attributes().Ports(), App().Attributes().Ports()) << "nothing stored";
        } else {
            EXPECT_EQ(sheet.Edit().Attributes().Ports(), c.ports);
        }
    }
}

// OK must run the same check as changing page: putting the printer on COM1 gives the COM1 message,
// the dialog is not accepted and the project's attributes stay as they were.
TEST_F(ProjectAttributesSheetTest, OkOnThePortsPageChecksThemToo)
{
    const CProjectAttributes before = App().Attributes();
    CProjectAttributesSheet sheet(App());
    sheet.ShowPage(AttributePage::PORTS);
    Child<QComboBox>(sheet, "printerPort")->setCurrentIndex(PORT_COM1);
    sheet.accept();
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("COM1 Port can be assigned only once.")});
    EXPECT_EQ(App().Attributes(), before);
}

// Changes one control on most pages, accepts, then commits and reads every value back from the
// project.
TEST_F(ProjectAttributesSheetTest, OkHandsEveryPageBack)
{
    CProjectAttributesSheet sheet(App());
    sheet.FieldBox(AttributeField::PRIORITY_DISPLAY_TIME)->TypeText(QStringLiteral("12"));
    sheet.FieldBox(AttributeField::BLINK_OFF_TIME)->setValue(7);
    sheet.FieldBox(AttributeField::STATUS_GROUP)->setValue(2);
    sheet.FieldBox(AttributeField::STATUS_UNIT)->setValue(300);
    Child<QComboBox>(sheet, "baudRate")->setCurrentIndex(5);
    Child<QRadioButton>(sheet, "parityEven")->setChecked(true);
    Child<QRadioButton>(sheet, "dataBits7")->setChecked(true);
    Child<QRadioButton>(sheet, "stopBits2")->setChecked(true);
    Child<QCheckBox>(sheet, "rs485")->setChecked(true);
    Child<QCheckBox>(sheet, "requireCts")->setChecked(false);
    Child<QComboBox>(sheet, "topStick")->setCurrentIndex(2);
    Child<QComboBox>(sheet, "bottomStick")->setCurrentIndex(7);
    Child<QCheckBox>(sheet, "includeFrame")->setChecked(false);
    sheet.TagControl(AttributeTag::WATCHDOG)->SelectTag(1);
    sheet.accept();
    ASSERT_EQ(sheet.result(), QDialog::Accepted);
    // Accepting only fills the sheet's edit; the project takes the values when
    // CommitProjectAttributes is given that edit.
    ASSERT_TRUE(CommitProjectAttributes(App(), sheet.Edit(), nullptr));

    const CProjectAttributes& a = App().Attributes();
    EXPECT_EQ(a.PriorityDisplayTime(), 12);
    EXPECT_EQ(a.BlinkOffTime(), 7);
    // The status word packs the group above bit 12 and the unit in the low 12 bits: 2 << 12 | 300
    // is 8192 + 300 = 8492; the ranges 0 to 15 and 0 to 4095 keep each part within its bits.
    EXPECT_EQ(a.StatusGroupAndUnit(), 2 << 12 | 300);
    EXPECT_EQ(a.PrinterBaudRate(), 5);
    // Radio buttons are stored as codes: even parity as 2, seven data bits as 0 and two stop bits
    // as 1.
    EXPECT_EQ(a.PrinterParity(), 2);
    EXPECT_EQ(a.PrinterDataBits(), 0);
    EXPECT_EQ(a.PrinterStopBits(), 1);
    EXPECT_EQ(a.SelectRs485(), 1);
    EXPECT_EQ(a.RequireCts(), 0);
    EXPECT_EQ(a.TopStick(), 2);
    EXPECT_EQ(a.BottomStick(), 7);
    EXPECT_FALSE(a.IncludeFrameInformation());
    EXPECT_EQ(a.TagReference(AttributeTag::WATCHDOG), 1);
    // Choosing RUNNING as the watchdog tag raises its use count to 1, which is why the tags are
    // marked modified along with the attributes.
    EXPECT_EQ(App().Tags().FindTagByIndex(1)->useCount, 1u);
    EXPECT_TRUE(App().AttributesModified);
    EXPECT_TRUE(App().TagsModified);
}

// Edits a field and adds and selects a new tag, all inside the sheet's edit, then cancels and
// checks that neither attributes, tags nor modified flags changed.
TEST_F(ProjectAttributesSheetTest, CancelKeepsTheProjectAsItWas)
{
    const CProjectAttributes attributes = App().Attributes();
    const CTagDatabase tags = App().Tags();
    {
        CProjectAttributesSheet sheet(App());
        sheet.FieldBox(AttributeField::NORMAL_LIST_SIZE)->setValue(3);
        CSystemTagControl* year = sheet.TagControl(AttributeTag::YEAR);
        // The dialog adds its tag to the sheet's edit, not to the project, hence the const_cast on
        // the edit; 46 is the object type the clock test expects for YEAR with an external clock.
        CAddSystemTagDlg add(const_cast<CAttributesEdit&>(sheet.Edit()), 46, QStringLiteral("Year Tag"));
        add.SetName(QStringLiteral("PLC_YEAR"));
        add.accept();
        ASSERT_EQ(add.result(), QDialog::Accepted);
        // Reloaded so the added tag is in the list before it is selected.
        year->Reload();
        year->SelectTag(add.AddedIndex());
        // Rejected inside the block so the sheet is destroyed before the project is compared.
        sheet.reject();
    }
    EXPECT_EQ(App().Attributes(), attributes);
    EXPECT_EQ(App().Tags(), tags);
    EXPECT_FALSE(App().AttributesModified);
    EXPECT_FALSE(App().TagsModified);
}

// The clock's tag lists use the object types of the source; changing the source keeps each tag used once.
TEST_F(ProjectAttributesSheetTest, ClockTagsFollowTheSource)
{
    // With the internal clock, YEAR uses object type 39 and SECONDS 44; with the external clock,
    // YEAR uses 46 and DAY 48.
    CProjectAttributesSheet sheet(App());
    const CAttributesEdit& edit = sheet.Edit();
    ASSERT_TRUE(Child<QRadioButton>(sheet, "internalClock")->isChecked());
    EXPECT_EQ(edit.ObjectType(AttributeTag::YEAR), 39);
    EXPECT_EQ(edit.ObjectType(AttributeTag::SECONDS), 44);
    // A word list offers word tags only: none, then YEAR.
    CSystemTagControl* year = sheet.TagControl(AttributeTag::YEAR);
    // Entry 0 is the "none" choice; the string tag NAME fits neither the word nor the discrete
    // list.
    ASSERT_EQ(year->List()->count(), 2);
    EXPECT_EQ(year->List()->itemText(1), QStringLiteral("YEAR"));
    // A discrete list offers RUNNING only.
    CSystemTagControl* watchdog = sheet.TagControl(AttributeTag::WATCHDOG);
    ASSERT_EQ(watchdog->List()->count(), 2);
    EXPECT_EQ(watchdog->List()->itemText(1), QStringLiteral("RUNNING"));

    // Selecting YEAR raises its use count to 1; switching the source keeps the selection and
    // leaves the count at 1, and choosing entry 0 clears the reference and drops the count to 0.
    year->SelectTag(2);
    EXPECT_EQ(edit.Tags().FindTagByIndex(2)->useCount, 1u);
    Child<QRadioButton>(sheet, "externalClock")->setChecked(true);
    EXPECT_EQ(edit.Attributes().ClockSourceByte(), 1);
    EXPECT_EQ(edit.ObjectType(AttributeTag::YEAR), 46);
    EXPECT_EQ(edit.ObjectType(AttributeTag::DAY), 48);
    EXPECT_EQ(edit.Tags().FindTagByIndex(2)->useCount, 1u);
    EXPECT_EQ(year->SelectedTag(), 2u);
    year->SelectTag(0);
    EXPECT_EQ(edit.Tags().FindTagByIndex(2)->useCount, 0u);
    EXPECT_EQ(edit.Attributes().TagReference(AttributeTag::YEAR), 0);
}

// The add dialog refuses a blank name (spaces only), a name of 41 characters against the 40 limit,
// and "running", which matches RUNNING despite the case; after all three the edit still holds its
// three tags.
TEST_F(ProjectAttributesSheetTest, AddNewTagKeepsTheTagEditorsRules)
{
    CProjectAttributesSheet sheet(App());
    auto& edit = const_cast<CAttributesEdit&>(sheet.Edit());
    const struct {
        QString name;
        const char* message;
    } cases[] = {
        {QStringLiteral("  "), "Error T03:  Tag name cannot be empty."},
        {QString(41, QLatin1Char('N')), "Tag name exceeds maximum 40 character limit."},
        {QStringLiteral("running"), "Error T01:  Tag name already exists."},
    };
    for (const auto& c : cases) {
        m_test.Ui().Clear();
        CAddSystemTagDlg add(edit, kObjectTypeWatchdog, QStringLiteral("WatchDog Tag"));
        add.SetName(c.name);
        add.accept();
        EXPECT_NE(add.result(), QDialog::Accepted) << c.message;
        EXPECT_EQ(Shown(), QStringList{QString::fromLatin1(c.message)});
    }
    EXPECT_EQ(edit.Tags().Size(), 3);
}

TEST_F(ProjectAttributesSheetTest, StatusMessagesOfAnExtendedMarqueeNameANetworkEntry)
{
    App().SetDeviceType(kOndrel);
    App().Groups().Normalize();
    // AddNew hands back the new entry's identifier, which the status message setting then refers
    // to.
    const std::uint16_t line2 = *App().Groups().AddNew(
        CMarqueeComGroup::Marquee(0, QStringLiteral("Line 2"), CMarqueeComInfo::ByGroupAndUnit(1, 2)));
    App().Attributes().SetStatusNetworkId(line2);
    CProjectAttributesSheet sheet(App());
    QListWidget* list = Child<QListWidget>(sheet, "networkList");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Line 2"));
    list->setCurrentRow(0);
    sheet.accept();
    ASSERT_TRUE(CommitProjectAttributes(App(), sheet.Edit(), nullptr));
    // Choosing row 0 stores that entry's identifier, not the row number.
    EXPECT_EQ(App().Attributes().StatusNetworkId(), App().Groups().Entries()[0].identifier);
}

class OnlineAttributesTest : public MarqueeTransferTest {};

// With a running simulator and on-line editing, OK both saves the project file and writes the
// attributes to the marquee, raising no message.
TEST_F(OnlineAttributesTest, OkWhileOnLineSavesAndWritesTheAttributes)
{
    RunningSim sim({});
    UseSim(sim);
    OpenProject(kCorvel, 1, 0);
    App().SetEditMode(EditMode::Online);
    CProjectAttributesSheet sheet(App());
    sheet.FieldBox(AttributeField::PRIORITY_DISPLAY_TIME)->setValue(33);
    sheet.accept();
    ASSERT_TRUE(CommitProjectAttributes(App(), sheet.Edit(), nullptr)) << Joined(Shown());
    EXPECT_EQ(Joined(Shown()), "");

    const QByteArray expected = App().Attributes().BuildRecord(false);
    // The rebuilt record must carry the new value; the assertion looks for 33 at byte offset 33.
    ASSERT_EQ(expected[33], char(33));
    // The main file holds the new record...
    QFile main(App().CurrentProjectPath());
    ASSERT_TRUE(main.open(QIODevice::ReadOnly));
    // The saved file must equal the record byte for byte.
    EXPECT_EQ(main.readAll(), expected);
    // ...and so does the marquee, which keeps its checksum in the last word.
    QTemporaryDir dir;
    CCommInterface comm;
    ASSERT_TRUE(comm.ReadProjectAttributes(dir.filePath(QStringLiteral("read.klq"))));
    QFile read(dir.filePath(QStringLiteral("read.klq")));
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    // Only the bytes before the last word are compared, e.g. a 100-byte record compares its first
    // 98; hex text makes a mismatch readable in the failure output.
    const qsizetype compared = expected.size() - 2;
    EXPECT_EQ(read.readAll().left(compared).toHex(' ').toStdString(), expected.left(compared).toHex(' ').toStdString());
}

TEST_F(OnlineAttributesTest, AFailedWriteIsReportedAndOffLineNothingIsSent)
{
    // Loopback port 1 gives a write that cannot succeed.
    OpenProject(kCorvel, 1, 0);
    // No marquee listens on this port.
    App().SetCommMode(CommMode::Ethernet);
    App().SetEthernetAddress({127, 0, 0, 1});
    App().SetEthernetPort(1);
    CAttributesEdit edit(App().Attributes(), App().Tags());
    edit.Attributes().SetBlinkOnTime(9);
    App().SetEditMode(EditMode::Offline);
    // Off-line the commit succeeds and sends nothing, so no message appears.
    EXPECT_TRUE(CommitProjectAttributes(App(), edit, nullptr));
    EXPECT_EQ(Joined(Shown()), "") << "off-line nothing is sent";
    App().SetEditMode(EditMode::Online);
    // On-line the same commit reports failure and shows a message, yet the attributes were already
    // stored in the project before the write was tried.
    EXPECT_FALSE(CommitProjectAttributes(App(), edit, nullptr));
    EXPECT_FALSE(Shown().isEmpty());
    EXPECT_EQ(App().Attributes().BlinkOnTime(), 9) << "the project keeps the change";
}

}  // namespace
