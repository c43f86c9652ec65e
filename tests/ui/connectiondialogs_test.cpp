// The dialogs behind the connection panel: Configure, Specify IP/Port, the
// modem set-up, and "Select  COM Port/ Ethernet" trying its connection.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTcpServer>
#include <gtest/gtest.h>

#include "platform/serialcomm.h"
#include "simprocess.h"
#include "testsupport.h"
#include "ui/marquee/commselectiondlg.h"
#include "ui/marquee/configdlg.h"
#include "ui/marquee/ipportdlg.h"
#include "ui/marquee/modemsetupdlg.h"
#include "ui/marquee/selectethcom.h"

namespace {

// Device types used below: kCorvel and kZentra families use the configuration dialog, and kOndrel
// shows the radio buttons.
constexpr std::uint8_t kCorvel = 14;
constexpr std::uint8_t kZentra = 15;
constexpr std::uint8_t kOndrel = 209;
const QString kUnitOutOfRange = QStringLiteral("Error M23: Unit Number is out of range.");

// Finds a line edit by object name and dereferences it unchecked, so the dialog must have one with
// that name.
QLineEdit& Edit(const QWidget& dialog, const char* name)
{
    return *dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

TEST(ConfigDlg, UnitNumbersOutsideOneTo4095AreRefusedAndTheDialogStays)
{
    TestApplication test;
    CCorvelMarqueeApp& app = test.App();
    app.SetDeviceType(kCorvel);
    // word is the stored group and unit: the group sits in the top four bits and the unit in the
    // low twelve. Group 3 with unit 77 gives 0x304D (0x3000 + 0x04D), and group 15 with unit 4095
    // gives 0xFFFF.
    const struct {
        const char* unit;
        int group;
        std::optional<std::uint16_t> word;
    } cases[] = {
        {"0", 1, std::nullopt},  {"4096", 1, std::nullopt}, {"", 1, std::nullopt},
        {"1", 1, 0x1001},        {"4095", 15, 0xFFFF},       {"77", 3, 0x304D},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        test.Ui().Clear();
        // Reset before each dialog, so a refused case can show that the old 0x2002 stayed.
        app.SetGroupAndUnit(0x2002);
        CConfigDlg dialog(app, nullptr, {QStringLiteral("ttyS0")});
        dialog.show();
        dialog.SetGroup(c.group);
        dialog.SetUnitText(QString::fromLatin1(c.unit));
        // On a refused unit, accept shows the M23 error, leaves the dialog visible and gives no
        // Accepted result.
        dialog.accept();
        EXPECT_EQ(dialog.isVisible(), !c.word.has_value());
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.word.has_value());
        EXPECT_EQ(app.GroupAndUnit(), c.word.value_or(0x2002));
        EXPECT_EQ(test.Ui().ShownTexts(), c.word ? QStringList() : QStringList{kUnitOutOfRange});
    }
}

TEST(ConfigDlg, TheConnectionListAndActionFollowTheFamily)
{
    TestApplication test;
    CCorvelMarqueeApp& app = test.App();
    app.SetDeviceType(kCorvel);
    // A Corvel project stored with built-in Ethernet starts on the serial port.
    app.SetCommMode(CommMode::Ethernet);
    app.SetSerialPortName(QStringLiteral("ttyUSB1"));
    // The list is the given ports followed by Ethernet, Modem and Lantronix. Index 1 is ttyUSB1,
    // the stored serial name, because the Ethernet kind is replaced by serial.
    CConfigDlg dialog(app, nullptr, {QStringLiteral("ttyUSB0"), QStringLiteral("ttyUSB1")});
    QStringList texts;
    for (const auto& choice : dialog.Choices())
        texts.append(choice.text);
    EXPECT_EQ(texts, (QStringList{"ttyUSB0", "ttyUSB1", "Ethernet", "Modem", "Lantronix"}));
    EXPECT_EQ(dialog.ConnectionIndex(), 1);
    EXPECT_FALSE(dialog.ActionShown());

    // Index 3 is Modem and index 4 is Lantronix, and both show the action button with different
    // captions.
    dialog.ChooseConnection(3);
    EXPECT_TRUE(dialog.ActionShown());
    EXPECT_EQ(dialog.ActionCaption(), QStringLiteral("Configure Modem..."));
    dialog.ChooseConnection(4);
    EXPECT_EQ(dialog.ActionCaption(), QStringLiteral("Specify IP/Port..."));
    // No QZEther configuration in the project: the card is refused.
    dialog.ChooseConnection(2);
    // The refused card returns to the previous choice, index 4, rather than to the starting one.
    EXPECT_EQ(dialog.ConnectionIndex(), 4);
    EXPECT_EQ(test.Ui().ShownTexts(), QStringList{QStringLiteral("Ethernet currently not supported.")});

    // Accepting stores Lantronix and leaves the serial port name as ttyUSB1.
    dialog.accept();
    EXPECT_EQ(app.GetCommMode(), CommMode::Lantronix);
    EXPECT_EQ(app.SerialPortName(), QStringLiteral("ttyUSB1"));

    app.SetDeviceType(kZentra);
    // With no ports, the Zentra list has two entries with a COM1 placeholder first; choosing it
    // and accepting stores Serial.
    CConfigDlg zentra(app, nullptr, {});
    ASSERT_EQ(zentra.Choices().size(), 2u);
    EXPECT_EQ(zentra.Choices()[0].text, QStringLiteral("COM1"));
    EXPECT_EQ(zentra.ConnectionIndex(), 1);
    zentra.ChooseConnection(0);
    zentra.accept();
    EXPECT_EQ(app.GetCommMode(), CommMode::Serial);
}

TEST(ConfigDlg, LeavingAConnectedModemAsksBeforeHangingUp)
{
    TestApplication test;
    CCorvelMarqueeApp& app = test.App();
    app.SetDeviceType(kCorvel);
    app.SetCommMode(CommMode::Modem);
    CConfigDlg dialog(app, nullptr, {QStringLiteral("ttyS0")});
    bool hungUp = false;
    dialog.SetModemLine([] { return true; }, [&hungUp] { hungUp = true; });
    // With one port the list is ttyS0, Ethernet, Modem, so the stored Modem kind is index 2.
    ASSERT_EQ(dialog.ConnectionIndex(), 2);
    // Two answers are queued: No refuses the first change and Yes allows the second, so the same
    // question is shown twice.
    test.Ui().QueueAnswers({MessageBoxButton::No, MessageBoxButton::Yes});
    dialog.ChooseConnection(0);
    EXPECT_EQ(dialog.ConnectionIndex(), 2);
    EXPECT_FALSE(hungUp);
    dialog.ChooseConnection(0);
    EXPECT_EQ(dialog.ConnectionIndex(), 0);
    EXPECT_TRUE(hungUp);
    EXPECT_EQ(test.Ui().ShownTexts(),
              QStringList(2, QStringLiteral("Modem is currently connected. Do you want to hang up and continue with new "
                                            "selection?")));
}

class IPPortDlgTest : public ::testing::Test {
protected:
    IPPortDlgTest()
    {
        m_test.App().SetEthernetAddress({192, 168, 0, 50});
        m_test.App().SetEthernetPort(10001);
    }
    // The reset flag is static on CSerialComm, so the destructor clears it to keep later tests
    // from inheriting it.
    ~IPPortDlgTest() override { CSerialComm::m_bResetLantronixServer = false; }
    // OK with the entry; true when the dialog closed.
    bool Enter(const char* address, const char* port)
    {
        CIPPortDlg dialog(m_test.App());
        dialog.show();
        dialog.SetEntry(QString::fromLatin1(address), QString::fromLatin1(port));
        dialog.accept();
        // Closing needs both an Accepted result and a hidden dialog; a refused entry keeps it
        // visible.
        return dialog.result() == QDialog::Accepted && !dialog.isVisible();
    }
    TestApplication m_test;
};

TEST_F(IPPortDlgTest, StartsWithTheStoredAddress)
{
    CIPPortDlg dialog(m_test.App());
    EXPECT_EQ(Edit(dialog, "editAddress").text(), QStringLiteral("192.168.0.50"));
    EXPECT_EQ(Edit(dialog, "editPort").text(), QStringLiteral("10001"));
}

TEST_F(IPPortDlgTest, RefusedEntriesKeepTheDialogAndTheStoredAddress)
{
    const struct {
        const char* address;
        const char* port;
        const char* message;
    } cases[] = {
        {"0.0.0.0", "10001", "Please enter a valid IP address."},
        {"10.0.0", "10001", "Please enter a valid IP address."},
        {"10.0.0.256", "10001", "Please enter a valid IP address."},
        {"10.0.0.9", "0", "Port Number must be between 1 and 65535."},
        {"10.0.0.9", "65536", "Port Number must be between 1 and 65535."},
        {"10.0.0.9", "", "Port Number must be between 1 and 65535."},
    };
    // Each bad entry runs with the flag false and then true. A refused entry must leave the flag,
    // the address and the port exactly as they were.
    for (const bool resetBefore : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.address) + "/" + c.port);
            m_test.Ui().Clear();
            CSerialComm::m_bResetLantronixServer = resetBefore;
            EXPECT_FALSE(Enter(c.address, c.port));
            ASSERT_EQ(m_test.Ui().Shown().size(), 1);
            EXPECT_EQ(m_test.Ui().Shown().first().text, QString::fromLatin1(c.message));
            // Masks out the button bits, so only the icon is compared.
            EXPECT_EQ(m_test.Ui().Shown().first().type & MessageBoxType::IconMask, MessageBoxType::IconError);
            EXPECT_EQ(m_test.App().EthernetAddress(), (std::array<std::uint8_t, 4>{192, 168, 0, 50}));
            EXPECT_EQ(m_test.App().EthernetPort(), 10001u);
            EXPECT_EQ(CSerialComm::m_bResetLantronixServer, resetBefore);
        }
    }
}

TEST_F(IPPortDlgTest, OnlyAChangeResetsTheLantronixSession)
{
    // Entering the stored address and port unchanged leaves the flag as it was in both cases.
    for (const bool resetBefore : {false, true}) {
        CSerialComm::m_bResetLantronixServer = resetBefore;
        EXPECT_TRUE(Enter("192.168.0.50", "10001"));
        EXPECT_EQ(CSerialComm::m_bResetLantronixServer, resetBefore);
    }
    const struct {
        const char* address;
        const char* port;
        std::array<std::uint8_t, 4> stored;
        std::uint32_t storedPort;
    } changes[] = {{"172.16.3.9", "10001", {172, 16, 3, 9}, 10001}, {"172.16.3.9", "3001", {172, 16, 3, 9}, 3001}};
    for (const auto& c : changes) {
        CSerialComm::m_bResetLantronixServer = false;
        EXPECT_TRUE(Enter(c.address, c.port));
        EXPECT_TRUE(CSerialComm::m_bResetLantronixServer);
        EXPECT_EQ(m_test.App().EthernetAddress(), c.stored);
        EXPECT_EQ(m_test.App().EthernetPort(), c.storedPort);
    }
    EXPECT_TRUE(m_test.Ui().Shown().isEmpty());
}

TEST(ModemSetUpDlg, EditsEveryOptionWithinTheLibrarysBuffers)
{
    TestApplication test;
    ModemOptions options;
    options.countryName = QStringLiteral("Canada");
    options.deviceId = 7;  // a port not plugged in now
    CModemSetUpDlg dialog(options, {QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")});
    const struct {
        const char* edit;
        int maxLength;
    } limits[] = {{"editCountry", 511},     {"editAreaCode", 255}, {"editPhone", 511},
                  {"editDisplayable", 1023}, {"editDialable", 1023}};
    for (const auto& limit : limits)
        EXPECT_EQ(Edit(dialog, limit.edit).maxLength(), limit.maxLength) << limit.edit;
    // Untouched, the dialog gives back the options it was given, including a deviceId of 7 that
    // lies outside its two-entry list.
    EXPECT_EQ(dialog.Options(), options);

    Edit(dialog, "editAreaCode").setText(QStringLiteral("905"));
    Edit(dialog, "editInitialization").setText(QStringLiteral("ATZ"));
    // Choosing entry 1, ttyUSB0, gives deviceId 1, so deviceId is the index into the list passed
    // in.
    dialog.findChild<QComboBox*>(QStringLiteral("comboDevice"))->setCurrentIndex(1);
    ModemOptions expected = options;
    expected.areaCode = QStringLiteral("905");
    expected.initializationCommand = QStringLiteral("ATZ");
    expected.deviceId = 1;
    EXPECT_EQ(dialog.Options(), expected);
}

class SelectEthComTest : public ::testing::Test {
protected:
    SelectEthComTest() { m_test.App().SetDeviceType(kOndrel); }
    // OK in the dialog with the connection of kind mode to 127.0.0.1:port;
    // true when it closed.
    bool PressOk(CommMode mode, quint16 port)
    {
        m_test.App().SetCommMode(mode);
        m_test.App().SetEthernetAddress({127, 0, 0, 1});
        m_test.App().SetEthernetPort(port);
        CSelectEthCom dialog(m_test.App());
        dialog.show();
        const QAbstractButton& radio = dialog.Panel().RadioFor(mode);
        // The radio for the kind is either hidden, for families without radios, or checked.
        EXPECT_TRUE(radio.isHidden() || radio.isChecked());
        dialog.accept();
        return dialog.result() == QDialog::Accepted && !dialog.isVisible();
    }
    TestApplication m_test;
};

TEST_F(SelectEthComTest, OkClosesWhenTheMarqueeCanBeReached)
{
    // A port of 0 means the simulator did not start listening.
    RunningSim sim({});
    ASSERT_NE(sim.Port(), 0);
    EXPECT_TRUE(PressOk(CommMode::Ethernet, sim.Port()));
    EXPECT_TRUE(m_test.Ui().Shown().isEmpty());
    // A successful OK must also leave EthernetConfigured false.
    EXPECT_FALSE(m_test.App().EthernetConfigured());
}

// LocalHost is the simulator at its own fixed port.
TEST_F(SelectEthComTest, OkClosesWithTheSimulatorOnLocalHost)
{
    RunningSim sim({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:10001")});
    // The simulator could not bind 10001; PressOk then passes port 0 because LocalHost uses its
    // fixed port.
    if (sim.Port() != 10001)
        GTEST_SKIP() << "port 10001 is in use on this machine";
    EXPECT_TRUE(PressOk(CommMode::LocalHost, 0));
    EXPECT_TRUE(m_test.Ui().Shown().isEmpty());
}

TEST_F(SelectEthComTest, OkStaysOpenWithTheErrorWhenNothingListens)
{
    // Binds a free port and closes it again, so nothing listens there and the connection attempt
    // is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    EXPECT_FALSE(PressOk(CommMode::Ethernet, port));
    ASSERT_EQ(m_test.Ui().Shown().size(), 1);
    const QString text = m_test.Ui().Shown().first().text;
    // The error must start with C01 and code 36 and also name the port.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Error C01: Unable to open communication port.\nError Code: 36")))
        << qPrintable(text);
    // The link says why.
    EXPECT_TRUE(text.contains(QString::number(port))) << qPrintable(text);
    EXPECT_EQ(m_test.Ui().Shown().first().type & MessageBoxType::IconMask, MessageBoxType::IconError);
}

TEST_F(SelectEthComTest, TheCardWithoutItsConfigurationIsNotTakenForAConnection)
{
    m_test.App().SetDeviceType(kCorvel);
    m_test.App().SetEthernetConfigured(true);
    // A Corvel project with EthernetConfigured true and QZEther chosen: OK shows two messages,
    // stays open and keeps QZEther as the kind.
    EXPECT_FALSE(PressOk(CommMode::QZEther, 10001));
    EXPECT_EQ(m_test.Ui().ShownTexts(), (QStringList{QStringLiteral("Ethernet has not been configured yet.  Please configure it."),
                                                     QStringLiteral("Error C45: QZEther dll not initialized.")}));
    EXPECT_EQ(m_test.App().GetCommMode(), CommMode::QZEther);
}

}  // namespace

namespace {

// The names of the widgets Tab walks through, from the first focused one
// until the walk comes back to it.
QStringList TabWalk(QWidget& window)
{
    window.show();
    window.activateWindow();
    // Lets show and activation take effect before the focus widget is read.
    QApplication::processEvents();
    QWidget* first = QApplication::focusWidget();
    QStringList names;
    QWidget* current = first;
    // Stops after 20 steps, or when nothing has focus, so a focus chain that never returns to the
    // first widget cannot loop forever.
    for (int i = 0; current && i < 20; ++i) {
        // Unnamed widgets are listed by class name, which is why the two dialog buttons appear as
        // QPushButton.
        names.append(current->objectName().isEmpty() ? QString::fromLatin1(current->metaObject()->className())
                                                     : current->objectName());
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(current, &tab);
        current = QApplication::focusWidget();
        if (current == first)
            break;
    }
    return names;
}

TEST(ConnectionKeyboard, TabReachesEveryShownControlInOrder)
{
    TestApplication test;
    CCorvelMarqueeApp& app = test.App();
    app.SetDeviceType(kOndrel);
    app.SetCommMode(CommMode::Ethernet);
    CSelectEthCom select(app);
    const QStringList walk = TabWalk(select);
    // Only the checked radio is a Tab stop; the other radios in its group are reached with the
    // arrow keys, as shown next.
    EXPECT_EQ(walk, (QStringList{"radioEthernet", "buttonAction", "QPushButton", "QPushButton"}))
        << qPrintable(walk.join(u' '));
    // The arrows choose within the group, as a click does.
    QWidget& ethernet = select.Panel().RadioFor(CommMode::Ethernet);
    ethernet.setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // Down from Ethernet checks NRX WiFi and changes the kind at once, so the next walk starts at
    // radioWiFi.
    QApplication::sendEvent(&ethernet, &down);
    EXPECT_EQ(app.GetCommMode(), CommMode::NrxWiFi);
    EXPECT_EQ(TabWalk(select).first(), QStringLiteral("radioWiFi"));

    app.SetDeviceType(kCorvel);
    CConfigDlg configure(app, nullptr, {QStringLiteral("ttyS0")});
    // Picks the last choice, Lantronix here, which shows the action button so it joins the walk.
    configure.ChooseConnection(configure.Choices().size() - 1);
    const QStringList configWalk = TabWalk(configure);
    // Only the first four stops are compared.
    EXPECT_EQ(configWalk.mid(0, 4), (QStringList{"comboGroup", "editUnit", "comboConnection", "buttonAction"}))
        << qPrintable(configWalk.join(u' '));
}

}  // namespace
