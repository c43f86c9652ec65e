/*
 * Checks the connection-settings helpers that name, caption and address each communication mode,
 * choose the modes and port choices a panel family offers, pack group and unit numbers, and
 * validate stored IP addresses and ports. It also checks the serial-port list and its polling
 * watcher, and the NRX WiFi check: parsing of scans and access-point replies, an HTTP probe
 * against a loopback server on its own thread, and the adapter test that decides whether to probe
 * at all. Refusals are seen as the texts the TestApplication's UI recorded, in the order they were
 * shown.
 */
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

#include "comm/connectionsettings.h"
#include "comm/serialportlist.h"
#include "comm/wificheck.h"
#include "platform/serialcomm.h"
#include "testsupport.h"

namespace {

using namespace connectionsettings;

// Only the modes with an address line use the stored address and port; LocalHost and NRX WiFi show
// their own fixed address whatever is stored, and a serial connection is named after the port name
// passed in.
TEST(ConnectionSettings, KindsNameCaptionAndAddressThemselves)
{
    const std::array<std::uint8_t, 4> stored{10, 1, 2, 3};
    const struct {
        CommMode mode;
        const char* name;
        const char* caption;
        const char* address;
    } cases[] = {
        {CommMode::Serial, "ttyUSB0", "", ""},
        {CommMode::Ethernet, "Ethernet", "Specify IP/Port...", "[10.1.2.3/5000]"},
        {CommMode::LocalHost, "LocalHost", "Local Host IP", "[127.0.0.1/10001]"},
        {CommMode::NrxWiFi, "NRX WiFi", "Check NRX WiFi", "[192.168.4.1/10001]"},
        {CommMode::Modem, "Modem", "Configure Modem...", ""},
        {CommMode::QZEther, "Ethernet", "Select Panel...", ""},
        {CommMode::Lantronix, "Lantronix", "Specify IP/Port...", "[10.1.2.3/5000]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConnectionName(c.mode, QStringLiteral("ttyUSB0")), QString::fromLatin1(c.name));
        EXPECT_EQ(ActionCaption(c.mode), QString::fromLatin1(c.caption));
        EXPECT_EQ(AddressLine(c.mode, stored, 5000), QString::fromLatin1(c.address));
    }
}

TEST(ConnectionSettings, FamiliesOfferTheirOwnConnections)
{
    const CPanel panel(1);
    // Ondrel and Quorra signs have no QZEther card.
    EXPECT_TRUE(ShowsRadioButtons(panel, 209));
    // Family 209 offers the radio buttons but no QZEther, so a requested QZEther falls back to
    // Serial; family 14 shows no buttons, and even Ethernet falls back to Serial for it.
    EXPECT_EQ(ModeForFamily(panel, 209, CommMode::QZEther), CommMode::Serial);
    EXPECT_EQ(ModeForFamily(panel, 208, CommMode::Ethernet), CommMode::Ethernet);
    EXPECT_FALSE(ShowsRadioButtons(panel, 14));
    EXPECT_EQ(ModeForFamily(panel, 14, CommMode::Ethernet), CommMode::Serial);

    QStringList corvel;
    // The port names passed in come first, in their given order, followed by the network and modem
    // choices.
    for (const ConnectionChoice& choice : ConfigureChoices(panel, 14, {QStringLiteral("ttyS0"), QStringLiteral("ttyS1")}))
        corvel.append(choice.text);
    EXPECT_EQ(corvel, (QStringList{QStringLiteral("ttyS0"), QStringLiteral("ttyS1"), QStringLiteral("Ethernet"),
                                   QStringLiteral("Modem"), QStringLiteral("Lantronix")}));
    // With no ports passed, family 15 still offers COM1, followed by a Lantronix choice.
    const std::vector<ConnectionChoice> zentra = ConfigureChoices(panel, 15, {});
    ASSERT_EQ(zentra.size(), 2u);
    EXPECT_EQ(zentra[0].text, QStringLiteral("COM1"));
    EXPECT_EQ(zentra[1].mode, CommMode::Lantronix);
}

TEST(ConnectionSettings, UnitNumbersOutsideTheRangeAreRefused)
{
    TestApplication test;
    // The group fills the top four bits and the unit the low twelve: 1 and 1 give 0x1001, and 15
    // and 4095 give 0xFFFF.
    EXPECT_EQ(GroupAndUnit(1, 1), std::optional<std::uint16_t>(0x1001));
    EXPECT_EQ(GroupAndUnit(15, 4095), std::optional<std::uint16_t>(0xFFFF));
    EXPECT_TRUE(test.Ui().ShownTexts().isEmpty());
    // A unit outside 1 to 4095 and a group outside 1 to 15 are each refused with no value and one
    // shown message, so the four calls below show four texts.
    EXPECT_FALSE(GroupAndUnit(1, 0).has_value());
    EXPECT_FALSE(GroupAndUnit(1, 4096).has_value());
    EXPECT_FALSE(GroupAndUnit(0, 1).has_value());
    EXPECT_FALSE(GroupAndUnit(16, 1).has_value());
    EXPECT_EQ(test.Ui().ShownTexts(), (QStringList{QStringLiteral("Error M23: Unit Number is out of range."),
                                                   QStringLiteral("Error M23: Unit Number is out of range."),
                                                   QStringLiteral("Group Number must be between 1 and 15."),
                                                   QStringLiteral("Group Number must be between 1 and 15.")}));
}

TEST(ConnectionSettings, OnlyAChangedAddressResetsTheLantronixSession)
{
    TestApplication test;
    CCorvelMarqueeApp& app = test.App();
    // The reset flag is a static shared across tests, so it is cleared before the checks and again
    // after them.
    CSerialComm::m_bResetLantronixServer = false;
    // An all-zero address is refused before the port is looked at.
    EXPECT_FALSE(StoreIpAndPort(app, {0, 0, 0, 0}, 10001));
    EXPECT_EQ(test.Ui().ShownTexts(), QStringList{QStringLiteral("Please enter a valid IP address.")});
    const auto before = std::make_pair(app.EthernetAddress(), app.EthernetPort());
    EXPECT_FALSE(StoreIpAndPort(app, {10, 0, 0, 9}, 0));
    EXPECT_FALSE(StoreIpAndPort(app, {10, 0, 0, 9}, 65536));
    // mid(1) skips the address message shown first; each bad port adds its own text, and neither
    // refusal changes the stored address or port.
    EXPECT_EQ(test.Ui().ShownTexts().mid(1), QStringList(2, QStringLiteral("Port Number must be between 1 and 65535.")));
    EXPECT_EQ(std::make_pair(app.EthernetAddress(), app.EthernetPort()), before);
    test.Ui().Clear();

    // Storing the same address and port succeeds without asking for a Lantronix reset, while a
    // changed address both stores it and sets the flag.
    EXPECT_TRUE(StoreIpAndPort(app, app.EthernetAddress(), app.EthernetPort()));
    EXPECT_FALSE(CSerialComm::m_bResetLantronixServer);
    EXPECT_TRUE(StoreIpAndPort(app, {10, 0, 0, 9}, app.EthernetPort()));
    EXPECT_TRUE(CSerialComm::m_bResetLantronixServer);
    EXPECT_EQ(app.EthernetAddress(), (std::array<std::uint8_t, 4>{10, 0, 0, 9}));
    CSerialComm::m_bResetLantronixServer = false;

    EXPECT_FALSE(MayChooseQZEther(false));
    EXPECT_EQ(test.Ui().ShownTexts().last(), QStringLiteral("Ethernet currently not supported."));
}

TEST(SerialPortList, TheSelectionFollowsThePorts)
{
    const QString a = QStringLiteral("ttyUSB0"), b = QStringLiteral("ttyUSB1");
    // No port: "No Ports" shown, the previous name kept.
    SerialPortSelection selection = RefreshSerialPorts({}, a);
    EXPECT_EQ(selection.shown, QStringList{kNoPortsText});
    EXPECT_EQ(selection.selected, a);
    EXPECT_EQ(RefreshSerialPorts({b}, a).selected, b);
    EXPECT_EQ(RefreshSerialPorts({a, b}, b).selected, b);
    EXPECT_EQ(RefreshSerialPorts({b, a}, QStringLiteral("ttyS9")).selected, b);
}

TEST(SerialPortList, TheWatcherTellsOnlyOfChanges)
{
    QStringList ports{QStringLiteral("ttyS0")};
    // The 60-second interval keeps the timer out of the test, and Poll is called by hand; the
    // lambda returns whatever the captured list holds at that moment.
    CSerialPortWatcher watcher(60000, [&ports] { return ports; });
    EXPECT_EQ(watcher.Ports(), ports);
    QList<QStringList> told;
    QObject::connect(&watcher, &CSerialPortWatcher::PortsChanged, [&told](const QStringList& now) { told.append(now); });
    watcher.Poll();
    EXPECT_TRUE(told.isEmpty());
    ports.append(QStringLiteral("ttyUSB0"));
    // The second poll sees no change and emits nothing, so only the growth and the emptying are
    // reported.
    watcher.Poll();
    watcher.Poll();
    ports.clear();
    watcher.Poll();
    EXPECT_EQ(told, (QList<QStringList>{{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")}, {}}));
    EXPECT_TRUE(watcher.Ports().isEmpty());
}

TEST(WifiCheck, AccessPointsAreNamedByTheirPrefixAndLength)
{
    TestApplication test;
    // The "NRX_" prefix is case-sensitive, and a nine-character name is refused while a
    // ten-character one is accepted.
    EXPECT_FALSE(wificheck::IsNrxAccessPoint(QStringLiteral("NRX_12345")));
    EXPECT_TRUE(wificheck::IsNrxAccessPoint(QStringLiteral("NRX_123456")));
    EXPECT_FALSE(wificheck::IsNrxAccessPoint(QStringLiteral("nrx_123456")));

    const QString one = QStringLiteral("NRX_LINE01"), two = QStringLiteral("NRX_LINE02");
    // Each case gives the connected SSID (if any) and the visible ones; in the third, "NRX_1" is
    // too short to count, so only the two valid access points are listed.
    const struct {
        std::optional<QString> connected;
        QStringList visible;
        const char* text;
        bool confirmed;
    } cases[] = {
        {one, {one, two}, "Connected to NRX WiFi SSID : NRX_LINE01", true},
        {QStringLiteral("Office"), {one},
         "Connected to SSID : Office.\nNot an NRX WiFi Access Point.\n\nAvailable NRX WiFi Access Point: NRX_LINE01", false},
        {std::nullopt, {one, two, QStringLiteral("NRX_1")},
         "Not Connected to NRX WiFi Access Point.\n\nAvailable NRX WiFi Access Points : \n\tNRX_LINE01\n\tNRX_LINE02\n",
         false},
        {std::nullopt, {QStringLiteral("Office")}, "NRX WiFi Access Point not available.", false},
    };
    for (const auto& c : cases) {
        const WifiCheckResult result = wificheck::ResultOfScan(c.connected, c.visible);
        EXPECT_EQ(result.text, QString::fromLatin1(c.text));
        EXPECT_EQ(result.connectedToNrx, c.confirmed);
    }

    // The SSID is found after `"ap_ssid": "` with one space after the colon; the compact form
    // without that space gives no value, and so does a value with no closing quote.
    EXPECT_EQ(wificheck::SsidFromApInfo("HTTP/1.1 200 OK\r\n\r\n{ \"ap_ssid\": \"NRX_PLANT07\", \"ch\": 6}"),
              std::optional<QString>(QStringLiteral("NRX_PLANT07")));
    // An 80-character SSID comes back cut to 49 characters.
    EXPECT_EQ(wificheck::SsidFromApInfo("{ \"ap_ssid\": \"" + QByteArray(80, 'N') + "\"}")->size(), 49);
    EXPECT_FALSE(wificheck::SsidFromApInfo("{\"ap_ssid\":\"NRX_PLANT07\"}").has_value());
    EXPECT_FALSE(wificheck::SsidFromApInfo("{ \"ap_ssid\": \"NRX_UNTERMINATED").has_value());
}

// A loopback access point answering one request, on a thread of its own.
class FakeAccessPoint : public QThread {
public:
    // Listening on port 0 lets the system pick a free port, which Port() reports before the thread
    // starts; the server is moved to this thread so that run() can use it there.
    explicit FakeAccessPoint(QByteArray answer) : m_answer(std::move(answer))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        m_server.moveToThread(this);
    }
    quint16 Port() const { return m_server.serverPort(); }
    QByteArray Request() const { return m_request; }

protected:
    // Waits up to five seconds for a single connection and reads until the blank line that ends
    // the request headers, then sends the canned answer and disconnects; without a connection it
    // returns and the probe gets nothing.
    void run() override
    {
        if (!m_server.waitForNewConnection(5000))
            return;
        std::unique_ptr<QTcpSocket> socket(m_server.nextPendingConnection());
        while (!m_request.contains("\r\n\r\n") && socket->waitForReadyRead(5000))
            m_request += socket->readAll();
        socket->write(m_answer);
        socket->waitForBytesWritten(5000);
        socket->disconnectFromHost();
    }

private:
    QTcpServer m_server;
    QByteArray m_answer;
    // Written only by run(), and read by the test through Request() after wait() has joined the
    // thread.
    QByteArray m_request;
};

TEST(WifiCheck, TheAccessPointIsAskedOverHttp)
{
    TestApplication test;
    FakeAccessPoint accessPoint("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n{ \"ap_ssid\": \"NRX_DOCK0001\"}");
    accessPoint.start();
    // The probe blocks this thread while the fake answers on its own, and wait() must come before
    // Request() is read.
    const WifiCheckResult result = wificheck::ProbeAccessPoint(QStringLiteral("127.0.0.1"), accessPoint.Port());
    accessPoint.wait();
    // The probe sends a bare GET for /wifi/apinfo with no headers.
    EXPECT_EQ(accessPoint.Request(), QByteArray("GET /wifi/apinfo HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(result.text, QStringLiteral("Connected to NRX WiFi SSID : NRX_DOCK0001"));
    EXPECT_TRUE(result.connectedToNrx);

    // A reply with no ap_ssid field is reported as no access point available.
    FakeAccessPoint other("HTTP/1.1 404 Not Found\r\n\r\n{ \"error\": 1 }");
    other.start();
    const WifiCheckResult missing = wificheck::ProbeAccessPoint(QStringLiteral("127.0.0.1"), other.Port());
    other.wait();
    EXPECT_EQ(missing.text, QStringLiteral("NRX WiFi Access Point not available."));
    EXPECT_FALSE(missing.connectedToNrx);
}

// Without a wireless adapter that has an address no access point can be
// reached: the check answers at once, empty, without probing.
TEST(WifiCheck, NoQualifyingAdapterEndsTheCheckAtOnce)
{
    struct Case {
        std::vector<wificheck::NetworkAdapter> adapters;
        bool probed;
    };
    const Case cases[] = {
        {{}, false},
        {{{false, QStringLiteral("10.0.0.5")}}, false},
        {{{true, QStringLiteral("0.0.0.0")}}, false},
        {{{true, QString()}}, false},
        {{{false, QStringLiteral("10.0.0.5")}, {true, QStringLiteral("192.168.4.2")}}, true},
    };
    for (const Case& c : cases) {
        bool probed = false;
        const WifiCheckResult result = wificheck::CheckNrxWifi(c.adapters, [&probed] {
            probed = true;
            return WifiCheckResult{QStringLiteral("probed"), true};
        });
        EXPECT_EQ(probed, c.probed);
        // An unprobed check returns empty text and false, so the caller cannot mistake it for a
        // probe result.
        EXPECT_EQ(result.text, c.probed ? QStringLiteral("probed") : QString());
        EXPECT_EQ(result.connectedToNrx, c.probed);
    }
}

}  // namespace
