// The connection panel: radio buttons by family, the connection kind they
// choose at once, the action button's captions and the serial port list.
#include <QAbstractButton>
#include <QComboBox>
#include <gtest/gtest.h>

#include "testsupport.h"
#include "ui/marquee/commselectiondlg.h"

namespace {

// Each test starts from the kOndrel device type, serial mode, and an Ethernet address and port
// that later appear in the Ethernet button caption.
class CommSelectionTest : public ::testing::Test {
protected:
    CommSelectionTest()
    {
        App().SetDeviceType(kOndrel);
        App().SetCommMode(CommMode::Serial);
        App().SetEthernetAddress({10, 1, 2, 3});
        App().SetEthernetPort(5000);
    }
    CCorvelMarqueeApp& App() { return m_test.App(); }
    CScriptedUserInteraction& Ui() { return m_test.Ui(); }
    // A panel whose ports are the test's list.
    std::unique_ptr<CCommSelectionDlg> MakePanel()
    {
        // The port source captures this and reads m_ports at each poll, so a test changes the
        // ports the panel sees by assigning m_ports and calling PollPorts.
        return std::make_unique<CCommSelectionDlg>(App(), nullptr, [this] { return m_ports; });
    }
    static QComboBox& PortCombo(const CCommSelectionDlg& panel)
    {
        // Dereferenced without a check, so the panel must contain a QComboBox named comboPort.
        return *panel.findChild<QComboBox*>(QStringLiteral("comboPort"));
    }
    static QStringList Items(const QComboBox& combo)
    {
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items.append(combo.itemText(i));
        return items;
    }

    static constexpr std::uint8_t kOndrel = 209;
    TestApplication m_test;
    QStringList m_ports;
};

TEST_F(CommSelectionTest, FamiliesShowRadioButtonsOrOnlyTheConfigurationButton)
{
    // Device types 14 and 15 show only the configuration button, while 208 to 210 show the radio
    // buttons and the port combo. The QZEther radio stays hidden for all five.
    const struct {
        std::uint8_t deviceType;
        bool radios;
    } cases[] = {{14, false}, {15, false}, {208, true}, {209, true}, {210, true}};
    const CommMode shownWithRadios[] = {CommMode::Serial, CommMode::Ethernet, CommMode::NrxWiFi, CommMode::Modem,
                                        CommMode::LocalHost};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.deviceType));
        App().SetDeviceType(c.deviceType);
        App().SetCommMode(CommMode::Serial);
        const auto panel = MakePanel();
        for (const CommMode mode : shownWithRadios)
            EXPECT_EQ(!panel->RadioFor(mode).isHidden(), c.radios) << int(mode);
        EXPECT_TRUE(panel->RadioFor(CommMode::QZEther).isHidden());
        EXPECT_EQ(!PortCombo(*panel).isHidden(), c.radios);
        EXPECT_EQ(!panel->ConfigurationButton().isHidden(), !c.radios);
        EXPECT_EQ(panel->ConfigurationButton().text(), QStringLiteral("Configuration..."));
    }
}

TEST_F(CommSelectionTest, TheStoredKindIsCheckedAndTheCardIsNotOfferedToRadioFamilies)
{
    const struct {
        CommMode stored;
        CommMode shown;
    } cases[] = {
        {CommMode::Ethernet, CommMode::Ethernet},   {CommMode::LocalHost, CommMode::LocalHost},
        {CommMode::NrxWiFi, CommMode::NrxWiFi},     {CommMode::Modem, CommMode::Modem},
        {CommMode::QZEther, CommMode::Serial},      {CommMode::Lantronix, CommMode::Serial},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.stored));
        App().SetCommMode(c.stored);
        const auto panel = MakePanel();
        EXPECT_TRUE(panel->RadioFor(c.shown).isChecked());
        EXPECT_EQ(App().GetCommMode(), c.shown);
    }
}

TEST_F(CommSelectionTest, ARadioButtonChangesTheKindAtOnceAndCaptionsTheActionButton)
{
    // One panel serves every case, so each click starts from the kind the previous case left.
    const auto panel = MakePanel();
    const struct {
        CommMode mode;
        const char* caption;
        bool enabled;
    } cases[] = {
        {CommMode::Ethernet, "Specify IP/Port...\n[10.1.2.3/5000]", true},
        {CommMode::NrxWiFi, "Check NRX WiFi\n[192.168.4.1/10001]", true},
        {CommMode::Modem, "Configure Modem...", true},
        {CommMode::LocalHost, "Local Host IP\n[127.0.0.1/10001]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        panel->RadioFor(c.mode).click();
        EXPECT_EQ(App().GetCommMode(), c.mode);
        EXPECT_FALSE(panel->ActionButton().isHidden());
        EXPECT_TRUE(PortCombo(*panel).isHidden());
        EXPECT_EQ(panel->ActionButton().text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(panel->ActionButton().isEnabled(), c.enabled);
    }
    // Going back to Serial hides the action button and shows the port combo again. No message box
    // appears at any point in this test.
    panel->RadioFor(CommMode::Serial).click();
    EXPECT_EQ(App().GetCommMode(), CommMode::Serial);
    EXPECT_TRUE(panel->ActionButton().isHidden());
    EXPECT_FALSE(PortCombo(*panel).isHidden());
    EXPECT_TRUE(Ui().Shown().isEmpty());
}

TEST_F(CommSelectionTest, RadioButtonsCarryTheirTooltips)
{
    const auto panel = MakePanel();
    const struct {
        CommMode mode;
        const char* text;
        const char* tip;
    } cases[] = {
        {CommMode::Serial, "Serial",
         "Select this to communicate with marquee using serial port (including USB to serial adapters)"},
        {CommMode::LocalHost, "Local Host", "Select this to communicate with marquees on this computer"},
        {CommMode::Ethernet, "Ethernet",
         "Select this to communicate with marquees over Ethernet. Applicable to marquee with built-in Ethernet."},
        {CommMode::QZEther, "Ethernet (QzEther)",
         "Select this to communicate with marquees over Ethernet through QZEther or QZEther+ card"},
        {CommMode::Modem, "Modem", "Select this to communicate with marquees over modem"},
        {CommMode::NrxWiFi, "NRX WiFi ( Adhoc )", "Select this to communicate with marquees over NRX WiFi"},
    };
    // Both the visible text and the tooltip of each radio are checked exactly.
    for (const auto& c : cases) {
        EXPECT_EQ(panel->RadioFor(c.mode).text(), QString::fromLatin1(c.text));
        EXPECT_EQ(panel->RadioFor(c.mode).toolTip(), QString::fromLatin1(c.tip));
    }
}

TEST_F(CommSelectionTest, LeavingAConnectedModemAsksFirst)
{
    bool hungUp = false;
    const auto panel = MakePanel();
    // The first callback reports the modem line as connected, and the second records the hang-up.
    panel->SetModemLine([] { return true; }, [&hungUp] { hungUp = true; });
    panel->RadioFor(CommMode::Modem).click();
    ASSERT_EQ(App().GetCommMode(), CommMode::Modem);

    // Answering No undoes the click: the kind stays Modem, its radio is checked again and there is
    // no hang-up. Exactly one Yes/No question box has been shown.
    Ui().QueueAnswers({MessageBoxButton::No});
    panel->RadioFor(CommMode::Ethernet).click();
    EXPECT_EQ(App().GetCommMode(), CommMode::Modem);
    EXPECT_TRUE(panel->RadioFor(CommMode::Modem).isChecked());
    EXPECT_FALSE(hungUp);
    ASSERT_EQ(Ui().Shown().size(), 1);
    EXPECT_EQ(Ui().Shown().first().text,
              QStringLiteral("Modem is currently connected, to view modem setup connection will be hanged up. Do you "
                             "want to continue?"));
    EXPECT_EQ(Ui().Shown().first().type, MessageBoxType::YesNo | MessageBoxType::IconQuestion);

    // Answering Yes both hangs up and switches the kind to Ethernet.
    Ui().QueueAnswers({MessageBoxButton::Yes});
    panel->RadioFor(CommMode::Ethernet).click();
    EXPECT_EQ(App().GetCommMode(), CommMode::Ethernet);
    EXPECT_TRUE(hungUp);
}

TEST_F(CommSelectionTest, TheCardNeedsTheProjectsConfiguration)
{
    const auto panel = MakePanel();
    // NRX WiFi is chosen first so the refused QZEther click can be seen to restore the previous
    // radio rather than Serial.
    panel->RadioFor(CommMode::NrxWiFi).click();
    panel->RadioFor(CommMode::QZEther).click();
    EXPECT_EQ(App().GetCommMode(), CommMode::NrxWiFi);
    EXPECT_TRUE(panel->RadioFor(CommMode::NrxWiFi).isChecked());
    EXPECT_EQ(Ui().ShownTexts(), QStringList{QStringLiteral("Ethernet currently not supported.")});
}

TEST_F(CommSelectionTest, TheWifiCheckShowsWhatItFound)
{
    const auto panel = MakePanel();
    panel->RadioFor(CommMode::NrxWiFi).click();
    const struct {
        WifiCheckResult found;
        const char* shown;
        unsigned icon;
    } cases[] = {
        {{QStringLiteral("Connected to NRX WiFi SSID : NRX_LINE01"), true}, "Connected to NRX WiFi SSID : NRX_LINE01",
         MessageBoxType::IconInformation},
        {{QStringLiteral("Not Connected to NRX WiFi Access Point.\n\nx"), false},
         "Not Connected to NRX WiFi Access Point.\n\nx", MessageBoxType::IconError},
        // No wireless adapter: nothing found, which is said rather than an empty box.
        {{QString(), false}, "NRX WiFi Access Point not available.", MessageBoxType::IconError},
    };
    for (const auto& c : cases) {
        // Cleared on each pass so Shown holds only this check's box.
        Ui().Clear();
        // Captures c by reference, and the check is only called within this iteration's click.
        panel->SetWifiCheck([&c] { return c.found; });
        panel->ActionButton().click();
        ASSERT_EQ(Ui().Shown().size(), 1);
        EXPECT_EQ(Ui().Shown().first().text, QString::fromLatin1(c.shown));
        EXPECT_EQ(Ui().Shown().first().type, c.icon);
    }
}

TEST_F(CommSelectionTest, ThePortListFollowsPortsComingAndGoing)
{
    // The stored name is not among the ports the panel will see at first.
    App().SetSerialPortName(QStringLiteral("ttyUSB7"));
    const auto panel = MakePanel();
    QComboBox& combo = PortCombo(*panel);
    // None: "No Ports", and the previous name kept for when it comes back.
    EXPECT_EQ(Items(combo), QStringList{QStringLiteral("No Ports")});
    EXPECT_EQ(App().SerialPortName(), QStringLiteral("ttyUSB7"));

    // When the first port appears, the stored name is replaced by it, because ttyUSB7 is not
    // listed.
    m_ports = {QStringLiteral("ttyUSB0")};
    panel->PollPorts();
    EXPECT_EQ(Items(combo), m_ports);
    EXPECT_EQ(App().SerialPortName(), QStringLiteral("ttyUSB0"));

    // When the list grows, ttyUSB0 stays selected although it is no longer first, so the selection
    // follows the name, not the index.
    m_ports = {QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0"), QStringLiteral("ttyUSB1")};
    panel->PollPorts();
    EXPECT_EQ(combo.currentText(), QStringLiteral("ttyUSB0"));
    // setCurrentIndex does not emit activated, so the test emits it to act as a user choice; only
    // then is the name stored.
    combo.setCurrentIndex(2);
    emit combo.activated(2);
    EXPECT_EQ(App().SerialPortName(), QStringLiteral("ttyUSB1"));

    // The chosen one unplugged: the first listed takes its place.
    m_ports.removeLast();
    panel->PollPorts();
    EXPECT_EQ(combo.currentText(), QStringLiteral("ttyS0"));
    EXPECT_EQ(App().SerialPortName(), QStringLiteral("ttyS0"));

    // With no ports again, the combo shows "No Ports" and the last name stays stored.
    m_ports.clear();
    panel->PollPorts();
    EXPECT_EQ(Items(combo), QStringList{QStringLiteral("No Ports")});
    EXPECT_EQ(App().SerialPortName(), QStringLiteral("ttyS0"));
    // Choosing Serial with no port leaves the name alone too.
    panel->RadioFor(CommMode::Ethernet).click();
    panel->RadioFor(CommMode::Serial).click();
    EXPECT_EQ(App().SerialPortName(), QStringLiteral("ttyS0"));
}

}  // namespace
