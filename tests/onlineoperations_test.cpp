// The on-line operations of the core, byte by byte against a scripted marquee:
// the tag monitor's packets, tag value writes, the memory test, group and
// unit, Ethernet set-up and the firmware upgrade's commands.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <atomic>
#include <chrono>
#include <thread>

#include "comm/comminterface.h"
#include "comm/ethernetsetup.h"
#include "comm/firmwareupgrade.h"
#include "comm/groupunitchange.h"
#include "comm/memorytest.h"
#include "comm/onlinelink.h"
#include "comm/tagmonitor.h"
#include "comm/tagmonitorpackets.h"
#include "comm/tagmonitorpoller.h"
#include "comm/tagvaluewrite.h"
#include "platform/recordingprogress.h"
#include "platform/scriptedcommchannel.h"
#include "testsupport.h"

namespace {

// The fixture gives the app this address. Under AddressOf's packing (group in the top 4 bits, unit
// in the low 12) it is group 1, unit 1. The failed group/unit change expects to find it unchanged.
constexpr quint16 kUnit = 0x1001;

// Builds a monitored tag named "T" plus its index. The length only matters for string tags, so the
// default 0 serves every other type.
MonitoredTag Tag(quint16 index, TAG_DATA_TYPE type, int length = 0)
{
    return MonitoredTag{index, QStringLiteral("T%1").arg(index), type, length};
}

// Reduces an exchange to one code per request so a whole sequence compares as a single vector.
// Requests that are not commands, such as the raw firmware packets, all become the fixed marker
// 0xF1.
std::vector<quint8> Codes(const std::vector<CommRequest>& requests)
{
    std::vector<quint8> codes;
    for (const CommRequest& request : requests)
        codes.push_back(request.kind == CommRequestKind::Command ? request.code : quint8(0xF1));
    return codes;
}

// Every test gets a fresh app, a scripted channel and a progress recorder. The comm interface is
// declared last so that the bar it points at already exists when it is built.
class OnlineOperationsTest : public ::testing::Test {
protected:
    // The comm object is wired to the scripted channel, so each request a test makes lands in
    // marquee.Requests(). MarqueeInfo is forgotten here and again in the destructor so no test
    // sees what another left behind.
    OnlineOperationsTest()
    {
        App().SetGroupAndUnit(kUnit);
        comm.Connection().SetChannel(marquee.Share());
        MarqueeInfo::Forget();
    }
    ~OnlineOperationsTest() override { MarqueeInfo::Forget(); }

    CCorvelMarqueeApp& App() { return m_test.App(); }
    // These are the texts the test UI has displayed; tests compare them to check which message, if
    // any, an operation showed.
    QStringList Shown() { return m_test.Ui().ShownTexts(); }

    TestApplication m_test;
    CScriptedCommChannel marquee;
    CRecordingProgress bar;
    CCommInterface comm{&bar};
};

// --- Tag monitor packets ---

TEST(TagMonitorPackets, RegistrationListsIndexesLowByteFirst)
{
    // A registration is a count byte followed by each index low byte first: 3 gives 03 00 and
    // 0x0102 gives 02 01. Neither the type nor the length goes into the packet.
    const std::vector<MonitoredTag> tags{Tag(3, UNSIGNED_INT_16), Tag(0x0102, ASCII_STRING, 8)};
    const std::vector<QByteArray> packets = tagmonitorpackets::BuildRegistration(tags);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].toHex(' '), B({2, 3, 0, 0x02, 0x01}).toHex(' '));
    // The empty registration is a count of zero. The poller sends it to end monitoring.
    EXPECT_EQ(tagmonitorpackets::EmptyRegistration(), B({0}));
}

TEST(TagMonitorPackets, RegistrationBeginsANewPacketBeforeItWouldPass250Bytes)
{
    // 1 + 2 × 119 = 239 bytes, + 12 passes 250: the 120th tag goes into a second packet.
    std::vector<MonitoredTag> tags;
    for (quint16 index = 1; index <= 120; ++index)
        tags.push_back(Tag(index, DISCRETE));
    const std::vector<QByteArray> packets = tagmonitorpackets::BuildRegistration(tags);
    ASSERT_EQ(packets.size(), 2u);
    // The first packet carries 119 indexes, so its count byte is 119 and it is 1 + 2 × 119 bytes
    // long.
    EXPECT_EQ(quint8(packets[0][0]), 119);
    EXPECT_EQ(packets[0].size(), 239);
    // The leftover tag opens its own packet: count 1, then index 120 low byte first.
    EXPECT_EQ(packets[1].toHex(' '), B({1, 120, 0}).toHex(' '));
}

TEST(TagMonitorPackets, ValueRequestsNameIndexesHighByteFirstAndCloseBeforeTheReplyGrowsPast250)
{
    const std::vector<MonitoredTag> few{Tag(3, UNSIGNED_INT_16), Tag(0x0102, SIGNED_INT_32)};
    const std::vector<tagmonitorpackets::ValueRequest> one = tagmonitorpackets::BuildValueRequests(few);
    ASSERT_EQ(one.size(), 1u);
    // Value requests put the index high byte first, the opposite order to registration: 0x0102
    // becomes 01 02.
    EXPECT_EQ(one[0].packet.toHex(' '), B({2, 0, 3, 0x01, 0x02}).toHex(' '));
    // The expected reply is the count byte plus, for each tag, a 2-byte index and its value width:
    // 2 for the 16-bit tag and 4 for the 32-bit one, 11 bytes in all.
    EXPECT_EQ(one[0].expectedReply, 1 + (2 + 2) + (4 + 2));

    // Strings of 100 characters take 103 bytes each: 1 + 103 + 103 + 10 = 217 fits,
    // a third would reach 330, so every request holds two.
    std::vector<MonitoredTag> strings;
    for (quint16 index = 1; index <= 5; ++index)
        strings.push_back(Tag(index, ASCII_STRING, 100));
    const std::vector<tagmonitorpackets::ValueRequest> requests = tagmonitorpackets::BuildValueRequests(strings);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].packet.toHex(' '), B({2, 0, 1, 0, 2}).toHex(' '));
    // 207 = 1 + 103 + 103, the reply for two strings.
    EXPECT_EQ(requests[0].expectedReply, 207);
    EXPECT_EQ(requests[2].packet.toHex(' '), B({1, 0, 5}).toHex(' '));
    // With two tags per request, five tags need three requests. The last holds only tag 5, whose
    // position 4 is its zero-based place in the input list.
    EXPECT_EQ(requests[2].positions, std::vector<std::size_t>{4});
}

TEST(TagMonitorPackets, TheReplyIsReadFromByteOneByEachTagsWidth)
{
    const std::vector<MonitoredTag> tags{Tag(3, UNSIGNED_INT_16), Tag(9, ASCII_STRING, 4), Tag(7, DISCRETE)};
    // The reply is a count byte, then for each value the index high byte first and as many bytes
    // as that tag's width. Tag 9 is a 4-byte string, so it takes 'H' 'I' 0 0.
    const QByteArray reply = B({3, 0, 9, 'H', 'I', 0, 0, 3, 0x34, 0x12, 0, 7, 1});
    const std::vector<MonitoredValue> values = tagmonitorpackets::ParseValueReply(reply, tags);
    ASSERT_EQ(values.size(), 3u);
    // Values come back in reply order, not in the order of the tags list, which is why tag 9 is
    // first.
    EXPECT_EQ(values[0].index, 9);
    // The string value ends at its first zero byte, leaving "HI".
    EXPECT_EQ(values[0].value, QByteArray("HI"));
    EXPECT_EQ(values[1].value, B({0x34, 0x12}));
    // 34 12 read low byte first is 0x1234, which is 4660.
    EXPECT_EQ(tags[0].ValueText(values[1].value), QStringLiteral("4660"));
    EXPECT_EQ(values[2].value, B({1}));

    // A value cut short, or a tag the monitor does not list, ends the reading.
    EXPECT_EQ(tagmonitorpackets::ParseValueReply(B({1, 0, 3, 0x34}), tags).size(), 0u);
    // Tag 7's one byte is read, then index 8 is not among the tags, so reading stops after one
    // value.
    EXPECT_EQ(tagmonitorpackets::ParseValueReply(B({2, 0, 7, 1, 0, 8, 5}), tags).size(), 1u);
    // The 4-byte string has only two bytes left, so no value is returned.
    EXPECT_EQ(tagmonitorpackets::ParseValueReply(B({1, 0, 9, 'A', 'B'}), tags).size(), 0u);
}

TEST(TagMonitorPackets, TheReadTimeReadsHourMinuteSecondThenMonthDayYear)
{
    // The hour is padded with a space and minutes and seconds with zeros. The date follows as
    // month-day and a two-digit year.
    EXPECT_EQ(MonitorReadTimeText(QDateTime(QDate(2026, 3, 4), QTime(7, 5, 9))), QStringLiteral(" 7:05:09 03-04-26"));
    EXPECT_EQ(MonitorReadTimeText(QDateTime(QDate(2031, 12, 25), QTime(23, 59, 0))), QStringLiteral("23:59:00 12-25-31"));
}

// --- Tag value write (command 55) ---

TEST_F(OnlineOperationsTest, AWrittenValueTravelsInItsTypesWidthLowByteFirst)
{
    // Each write request is a count of 1, the index high byte first, then the value in its type's
    // width low byte first.
    const struct {
        MonitoredTag tag;
        const char* text;
        QByteArray request;
    } cases[] = {
        {Tag(3, UNSIGNED_INT_16), "4660", B({1, 0, 3, 0x34, 0x12})},
        {Tag(0x0102, SIGNED_INT_8), "-1", B({1, 1, 2, 0xFF})},
        {Tag(5, DISCRETE), "1", B({1, 0, 5, 1})},
        {Tag(6, UNSIGNED_INT_32), "305419896", B({1, 0, 6, 0x78, 0x56, 0x34, 0x12})},
        {Tag(7, BCD_INT_16), "1234", B({1, 0, 7, 0x34, 0x12})},
        {Tag(8, FLOATING_PT_32), "1", B({1, 0, 8, 0x00, 0x00, 0x80, 0x3F})},
        {Tag(9, ASCII_STRING, 4), "HI", B({1, 0, 9, 'H', 'I', 0})},
        {Tag(10, NOTHING), "", B({1, 0, 10})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BuildTagValueWrite(c.tag, QString::fromLatin1(c.text)).value_or(QByteArray()).toHex(' '),
                  c.request.toHex(' '));
    }
    // Building a request shows nothing; only a refused value produces a message.
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(OnlineOperationsTest, AValueThatIsNoValueOfTheTagIsRefusedAndNothingIsSent)
{
    const struct {
        MonitoredTag tag;
        QString text;
        const char* message;
    } cases[] = {
        {Tag(3, UNSIGNED_INT_16), QStringLiteral("70000"), "Value is not within range."},
        {Tag(3, SIGNED_INT_8), QStringLiteral("-129"), "Value is not within range."},
        {Tag(3, UNSIGNED_INT_16), QStringLiteral("ten"), "Value is not within range."},
        {Tag(9, ASCII_STRING, 4), QStringLiteral("HELLO"), "Length of string exceeded.\nAvailable length is 4."},
        {Tag(9, ASCII_STRING, 4), QStringLiteral("\u20AC"), "Value is not within range."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        m_test.Ui().Clear();
        // Each refusal returns false and shows exactly one message.
        EXPECT_FALSE(WriteTagValueText(comm, c.tag, c.text));
        EXPECT_EQ(Shown(), QStringList{QString::fromLatin1(c.message)});
    }
    // No case reached the channel: values are checked before anything is sent.
    EXPECT_TRUE(marquee.Requests().empty());
}

// --- Tag monitor ---

TEST_F(OnlineOperationsTest, APollRegistersOnlyAChangedListThenAsksForTheValues)
{
    const std::vector<MonitoredTag> tags{Tag(3, UNSIGNED_INT_16)};
    marquee.SetReply(56, B({1, 0, 3, 0x34, 0x12}));
    const QDateTime now(QDate(2026, 3, 4), QTime(7, 5, 9));
    // The clock is injected, so each value's timestamp is the fixed `now`.
    CTagMonitorPoller poller(comm, [now] { return now; });
    std::vector<MonitoredValue> values;
    // The first poll registers (85) before asking for values (56) even though the flag is false,
    // because nothing is registered yet. The second poll only asks. The third, flagged as changed,
    // registers again.
    ASSERT_TRUE(poller.Poll(tags, false, values));
    ASSERT_TRUE(poller.Poll(tags, false, values));
    ASSERT_TRUE(poller.Poll(tags, true, values));
    EXPECT_EQ(Codes(marquee.Requests()), (std::vector<quint8>{85, 56, 56, 85, 56}));
    // Each poll appends its value, so three polls over one tag leave three values.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], (MonitoredValue{3, B({0x34, 0x12}), now}));
    // Ending sends the empty registration. A second end, with nothing registered, sends nothing,
    // leaving six requests.
    ASSERT_TRUE(poller.EndRegistration());
    EXPECT_EQ(marquee.Requests().back().payload, B({0}));
    // Nothing registered, nothing to end.
    ASSERT_TRUE(poller.EndRegistration());
    EXPECT_EQ(marquee.Requests().size(), 6u);
}

TEST_F(OnlineOperationsTest, TheHundredAndFirstTagIsRefused)
{
    CTagMonitor monitor;
    for (quint16 index = 1; index <= 100; ++index)
        ASSERT_TRUE(monitor.Add(Tag(index, UNSIGNED_INT_16)));
    EXPECT_TRUE(Shown().isEmpty());
    // The same tag again is no new one.
    EXPECT_TRUE(monitor.Add(Tag(100, UNSIGNED_INT_16)));
    EXPECT_FALSE(monitor.Add(Tag(101, UNSIGNED_INT_16)));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Maximum 100 tags can be monitored at a time.")});
    EXPECT_EQ(monitor.Count(), 100);
    // Removing one tag frees a slot, so the 101st can then be added.
    ASSERT_TRUE(monitor.Remove(1));
    EXPECT_TRUE(monitor.Add(Tag(101, UNSIGNED_INT_16)));
}

TEST_F(OnlineOperationsTest, TheWorkerPollsUntilStoppedAndThenEndsTheRegistration)
{
    marquee.SetReply(56, B({1, 0, 3, 0x34, 0x12}));
    CTagMonitor monitor;
    // The worker gets its own comm interface from this factory, on the same scripted channel, so
    // its requests are recorded with the rest.
    monitor.SetConnectionFactory([this] {
        auto connection = std::make_unique<CCommInterface>();
        connection->Connection().SetChannel(marquee.Share());
        return connection;
    });
    // A zero stop delay lets the worker finish without waiting.
    monitor.SetStopDelay(std::chrono::milliseconds(0));
    std::atomic<int> polls{0};
    // The sink runs on the worker thread, hence the atomic counter. Only deliveries carrying tag
    // 3's scripted value count as polls.
    monitor.SetValuesSink([&polls](std::vector<MonitoredValue> values) {
        if (values.size() == 1 && values[0].value == B({0x34, 0x12}))
            ++polls;
    });
    ASSERT_TRUE(monitor.Add(Tag(3, UNSIGNED_INT_16)));
    ASSERT_TRUE(monitor.Start());
    // Waits up to 500 × 10 ms for three polls.
    for (int wait = 0; wait < 500 && polls < 3; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A write while monitoring goes over the worker's connection, between two polls.
    monitor.QueueWrite(B({1, 0, 3, 0x78, 0x56}));
    const int before = polls;
    for (int wait = 0; wait < 500 && polls < before + 2; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Switched off without waiting: the worker still ends the registration before it goes.
    monitor.RequestStop();
    // IsRunning already reports false once a stop is requested; Stop then waits for the worker.
    EXPECT_FALSE(monitor.IsRunning());
    monitor.Stop();
    EXPECT_GE(polls.load(), 3);
    const std::vector<CommRequest> requests = marquee.Requests();
    // The exchange starts with a registration, contains the queued write as command 55 with its
    // payload unchanged, and ends with the empty registration.
    EXPECT_EQ(requests.front().code, 85);
    const auto write = std::find_if(requests.begin(), requests.end(), [](const CommRequest& r) { return r.code == 55; });
    ASSERT_NE(write, requests.end());
    EXPECT_EQ(write->payload, B({1, 0, 3, 0x78, 0x56}));
    EXPECT_EQ(requests.back().code, 85);
    EXPECT_EQ(requests.back().payload, B({0}));
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(OnlineOperationsTest, AFailedPollEndsMonitoringAndHandsItsMessageOver)
{
    // Status 16 on the value request makes the first poll fail.
    marquee.SetStatus(56, 16);
    CTagMonitor monitor;
    monitor.SetConnectionFactory([this] {
        auto connection = std::make_unique<CCommInterface>();
        connection->Connection().SetChannel(marquee.Share());
        return connection;
    });
    monitor.SetStopDelay(std::chrono::milliseconds(0));
    std::mutex mutex;
    QString failure;
    std::atomic<bool> stopped{false};
    // The stopped sink is called from the worker thread, so the message is written under the mutex
    // and the flag is atomic for the waiting loop.
    monitor.SetStoppedSink([&](const QString& text) {
        const std::lock_guard lock(mutex);
        failure = text;
        stopped = true;
    });
    ASSERT_TRUE(monitor.Add(Tag(3, UNSIGNED_INT_16)));
    ASSERT_TRUE(monitor.Start());
    for (int wait = 0; wait < 500 && !stopped; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(stopped.load());
    EXPECT_FALSE(monitor.IsRunning());
    monitor.Stop();
    // The failure text reaches the sink rather than the UI, beginning with the C36 error.
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Error C36"))) << failure.toStdString();
    // The worker showed nothing itself, and still ended the registration.
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(marquee.Requests().back().payload, B({0}));
}

// --- Memory test (command 39) ---

TEST_F(OnlineOperationsTest, TheMemoryTestSendsTheKindOfTheBoxesAndReadsByteZero)
{
    // The RAM box alone gives kind 1 and the Flash box alone gives kind 2. Both give 3; neither
    // gives no kind, so no test can run.
    EXPECT_EQ(memorytest::KindFor(true, false), std::optional<quint8>(1));
    EXPECT_EQ(memorytest::KindFor(false, true), std::optional<quint8>(2));
    EXPECT_EQ(memorytest::KindFor(true, true), std::optional<quint8>(3));
    EXPECT_EQ(memorytest::KindFor(false, false), std::nullopt);

    const struct {
        QByteArray reply;
        memorytest::Result result;
        const char* message;
    } cases[] = {
        {B({0, 0, 0x20, 0, 0, 0, 0}), memorytest::Result::Passed, "MemoryTest - passed."},
        {B({1, 0, 0, 0, 0, 0, 0}), memorytest::Result::RamFailed, "Error C24:  Testing RAM - failed."},
        {B({2, 0, 0, 0, 0, 0, 0}), memorytest::Result::FlashFailed, "Error C25:  Testing Flash - failed."},
        {B({7}), memorytest::Result::FlashFailed, "Error C25:  Testing Flash - failed."},
        {QByteArray(), memorytest::Result::CommandFailed, "Error C13:  Memory diagnostics failed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        m_test.Ui().Clear();
        // One reply is queued for each run.
        marquee.QueueReply(39, c.reply);
        const memorytest::Result result = memorytest::Run(comm, 3);
        EXPECT_EQ(result, c.result);
        // The kind travels as the single payload byte of command 39.
        EXPECT_EQ(marquee.Requests().back().payload, B({3}));
        memorytest::ShowResult(result);
        EXPECT_EQ(Shown(), QStringList{QString::fromLatin1(c.message)});
    }
}

// --- Group and unit (command 99) ---

TEST_F(OnlineOperationsTest, GroupZeroUnitZeroIsRefusedAndTheNewAddressGoesToEveryMarquee)
{
    // Only group 0 with unit 0 is refused; either part alone may be zero.
    EXPECT_FALSE(groupunitchange::Accepts(0, 0));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral(
                           "Error M31: Unit Number must not be zero.  (Unit number zero is used for specifying all "
                           "the units in a group).")});
    EXPECT_TRUE(groupunitchange::Accepts(0, 5));
    EXPECT_TRUE(groupunitchange::Accepts(3, 0));
    // Checking the address sends nothing.
    EXPECT_TRUE(marquee.Requests().empty());

    ASSERT_TRUE(groupunitchange::Apply(App(), comm, 2, 5));
    ASSERT_EQ(marquee.Requests().size(), 1u);
    const CommRequest sent = marquee.Requests().front();
    EXPECT_EQ(sent.code, 99);
    // The change goes to address 0, group 0 and unit 0, which the message above says stands for
    // every unit.
    EXPECT_EQ(sent.groupAndUnit, 0);
    // The new address 0x2005 travels high byte first. After success the app keeps it as its own
    // address.
    EXPECT_EQ(sent.payload, B({0x20, 0x05}));
    EXPECT_EQ(App().GroupAndUnit(), 0x2005);
    // The unit is taken in its 12 bits.
    EXPECT_EQ(groupunitchange::AddressOf(15, 4095), 0xFFFF);
    // Unit 4097 is 0x1001; masked to 12 bits it leaves 1, and group 1 makes 0x1001.
    EXPECT_EQ(groupunitchange::AddressOf(1, 4097), 0x1001);
}

TEST_F(OnlineOperationsTest, AnAddressThatCouldNotBeSentLeavesTheEditorsAddressAsItWas)
{
    // The channel fails to open with code 36, so nothing reaches the marquee.
    marquee.SetOpenFailure(36);
    App().SetCommMode(CommMode::Serial);
    EXPECT_FALSE(groupunitchange::Apply(App(), comm, 2, 5));
    // Because the change was not sent, the app's address stays the fixture's kUnit.
    EXPECT_EQ(App().GroupAndUnit(), kUnit);
    groupunitchange::ShowOutcome(false);
    EXPECT_EQ(Shown().last(), QStringLiteral("Error C60: Unable to set the Group and Unit number on the Corvel Marquee."));
}

// --- Ethernet set-up (102, 103, 118, 119) ---

TEST_F(OnlineOperationsTest, TheEthernetDetailsAreReadFromTheIdentification)
{
    // The identification reply holds the MAC in bytes 0–5 and the mode in byte 6, where 0 reads as
    // Static. The IP address is in bytes 7–10, the mask in 11–14 and the gateway in 15–18.
    marquee.SetReply(103, B({0x00, 0x50, 0xC2, 0x0A, 0x1B, 0xFF, 0, 10, 1, 0, 3, 255, 255, 255, 0, 10, 1, 0, 254, 0}));
    // Reply 119 skips six leading bytes; IP, mask and gateway follow at bytes 6, 10 and 14.
    marquee.SetReply(119, B({1, 2, 3, 4, 5, 6, 192, 168, 0, 7, 255, 255, 0, 0, 192, 168, 0, 1}));
    CEthernetSetup setup(App(), comm);
    const std::optional<EthernetDetails> details = setup.Read();
    ASSERT_TRUE(details.has_value());
    // The MAC is shown as upper-case hex pairs joined by hyphens.
    EXPECT_EQ(details->MacText(), QStringLiteral("00-50-C2-0A-1B-FF"));
    EXPECT_EQ(details->ModeText(), QStringLiteral("Static"));
    EXPECT_EQ(EthernetDetails::AddressText(details->ip), QStringLiteral("10.1.0.3"));
    EXPECT_EQ(EthernetDetails::AddressText(details->mask), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(EthernetDetails::AddressText(details->gateway), QStringLiteral("10.1.0.254"));
    const std::optional<EthernetDetails> addresses = setup.ReadAddresses();
    ASSERT_TRUE(addresses.has_value());
    EXPECT_EQ(EthernetDetails::AddressText(addresses->ip), QStringLiteral("192.168.0.7"));
    EXPECT_EQ(EthernetDetails::AddressText(addresses->gateway), QStringLiteral("192.168.0.1"));
    // An octet above 255 makes the whole address invalid.
    EXPECT_EQ(EthernetDetails::ParseAddress(QStringLiteral("10.0.0.256")), std::nullopt);
    // Surrounding spaces are trimmed before parsing.
    EXPECT_EQ(EthernetDetails::ParseAddress(QStringLiteral(" 10.0.0.9 ")), (std::optional<Ipv4>(Ipv4{10, 0, 0, 9})));
}

TEST_F(OnlineOperationsTest, ChangingToDhcpSendsSixteenCharactersAndWaitsFifteenSeconds)
{
    CEthernetSetup setup(App(), comm, &bar);
    int seconds = 0;
    // The wait is injected, called once per second, so the count shows the 15-second pause without
    // real delay.
    setup.SetSecondWait([&seconds] { ++seconds; });
    ASSERT_TRUE(setup.Change(true, {}, {}, {}));
    EXPECT_EQ(seconds, 15);
    ASSERT_EQ(marquee.Requests().size(), 1u);
    EXPECT_EQ(marquee.Requests()[0].code, 102);
    // The payload is a length byte of 16, then the DHCP flag 1 and fifteen zeros. With DHCP the
    // addresses are not read back, so only one request goes out.
    EXPECT_EQ(marquee.Requests()[0].payload.toHex(' '), B({16, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).toHex(' '));
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("The Ethernet settings of the Marquee has been been successfully")));
}

TEST_F(OnlineOperationsTest, StaticAddressesMustBeNonZeroAndAreReadBackToBeChecked)
{
    CEthernetSetup setup(App(), comm);
    setup.SetSecondWait([] {});
    // A zero mask is refused before anything is sent.
    EXPECT_FALSE(setup.Change(false, {10, 1, 0, 3}, {0, 0, 0, 0}, {10, 1, 0, 254}));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Please enter a valid IP address.")});
    EXPECT_TRUE(marquee.Requests().empty());

    App().SetCommMode(CommMode::Ethernet);
    m_test.Ui().Clear();
    // The read-back reports the same IP, mask and gateway that are being set, so the change is
    // confirmed.
    marquee.SetReply(103, B({0, 0, 0, 0, 0, 0, 0, 10, 1, 0, 3, 255, 255, 255, 0, 10, 1, 0, 254, 0}));
    ASSERT_TRUE(setup.Change(false, {10, 1, 0, 3}, {255, 255, 255, 0}, {10, 1, 0, 254}));
    // After the length 16 comes mode 0 for static, then each address preceded by a 1 byte.
    EXPECT_EQ(marquee.Requests()[0].payload.toHex(' '),
              B({16, 0, 1, 10, 1, 0, 3, 1, 255, 255, 255, 0, 1, 10, 1, 0, 254}).toHex(' '));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Ethernet settings successfully configured.")});

    // A marquee that reports other addresses has not taken them.
    m_test.Ui().Clear();
    ASSERT_FALSE(setup.Change(false, {10, 1, 0, 4}, {255, 255, 255, 0}, {10, 1, 0, 254}));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Error configuring ethernet settings!")});
}

TEST_F(OnlineOperationsTest, StaticParametersGoWithOptionOneAndFourZeros)
{
    CEthernetSetup setup(App(), comm);
    ASSERT_TRUE(setup.SendParameters({192, 0, 2, 7}, {255, 255, 0, 0}, {192, 0, 2, 1}));
    EXPECT_EQ(marquee.Requests()[0].code, 118);
    EXPECT_EQ(marquee.Requests()[0].payload.toHex(' '),
              B({1, 192, 0, 2, 7, 255, 255, 0, 0, 192, 0, 2, 1, 0, 0, 0, 0}).toHex(' '));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Ethernet Parameters Successfully Sent!")});
    // A nonzero status on 118 turns the same call into a failure with its own message.
    marquee.SetStatus(118, 15);
    m_test.Ui().Clear();
    EXPECT_FALSE(setup.SendParameters({192, 0, 2, 7}, {255, 255, 0, 0}, {192, 0, 2, 1}));
    EXPECT_EQ(Shown().last(), QStringLiteral("Error Sending Ethernet Parameters!"));
}

// --- The link of an on-line operation ---

TEST_F(OnlineOperationsTest, TheQZEtherKindNeedsTheCardsLibraryBeforeAnythingIsSent)
{
    App().SetCommMode(CommMode::Ethernet);
    // In Ethernet mode the link is ready and can be used.
    EXPECT_TRUE(OnlineLinkReady(App()));
    EXPECT_TRUE(UseOnlineLink(App(), comm));
    App().SetCommMode(CommMode::QZEther);
    // Asking whether the QZEther mode is ready shows nothing; only trying to use it shows C45.
    EXPECT_FALSE(OnlineLinkReady(App()));
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_FALSE(UseOnlineLink(App(), comm));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Error C45: QZEther dll not initialized.")});
    // Nothing is sent when the link cannot be used.
    EXPECT_TRUE(marquee.Requests().empty());
}

// --- Firmware upgrade ---

TEST(FirmwareFileRevision, TheRevisionIsTheLetterAndNumberAfterTheUnderscore)
{
    const struct {
        const char* path;
        std::optional<QString> revision;
    } cases[] = {
        {"/opt/firmware/DARozired_D5.hex", QStringLiteral("D.5")},
        {"C:\\Firmware\\DARozired_B4.hex", QStringLiteral("B.4")},
        {"DARozired_b.12.hex", QStringLiteral("b.12")},
        {"/opt/fw_old/DARozired.hex", std::nullopt},
        {"DARozired.hex", std::nullopt},
        {"DARozired_.hex", std::nullopt},
        {"DARozired_4D.hex", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FirmwareFileRevision(QString::fromLatin1(c.path)), c.revision);
    }
}

TEST_F(OnlineOperationsTest, AQuorraUpgradeSendsTheFileAsPacketsWithoutExecuteBootAndWaitsFiftySeconds)
{
    App().SetDeviceType(210);
    App().SetCommMode(CommMode::Ethernet);
    const QString file = m_test.Path(QStringLiteral("QUORRA_E2.hex"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // A 450-byte file is written to upgrade from.
    out.write(QByteArray(450, 'x'));
    out.close();
    CFirmwareUpgrade upgrade(App(), comm, &bar);
    QStringList status;
    upgrade.SetStatusSink([&status](const QString& text) { status << text; });
    int seconds = 0;
    // The injected per-second wait counts the 50-second pause instead of sleeping.
    upgrade.SetSecondWait([&seconds] { ++seconds; });
    ASSERT_TRUE(upgrade.Run(file));
    // For device type 210 over Ethernet the whole file goes as three 104 commands, with no
    // execute-boot (62) before them and no end command (63) after.
    EXPECT_EQ(Codes(marquee.Requests()), (std::vector<quint8>{104, 104, 104}));
    EXPECT_EQ(seconds, 50);
    EXPECT_EQ(status, (QStringList{QStringLiteral("Upgrading firmware..."), QStringLiteral("Finalizing firmware upgrade..."),
                                   QStringLiteral("Firmware written to Marquee successfully.")}));
    // Progress goes to the status sink, and only the power-cycle reminder is shown.
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Please power cycle the controller for new firmware to take effect.")});
}

TEST_F(OnlineOperationsTest, OtherFamiliesUpgradeBetweenExecuteBootAndItsEnd)
{
    App().SetDeviceType(209);
    const QString file = m_test.Path(QStringLiteral("DARozired_D5.hex"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray(600, 'x'));
    out.close();
    CFirmwareUpgrade upgrade(App(), comm, &bar);
    ASSERT_TRUE(upgrade.Run(file));
    const std::vector<quint8> codes = Codes(marquee.Requests());
    // For type 209 the file goes as three raw packets, which are not commands, between execute
    // boot (62) and its end (63).
    EXPECT_EQ(codes, (std::vector<quint8>{62, 0xF1, 0xF1, 0xF1, 63}));
    EXPECT_TRUE(Shown().isEmpty());

    // A failed execute boot stops before anything is sent, with C54 in the status.
    marquee.SetStatus(62, 16);
    QStringList status;
    upgrade.SetStatusSink([&status](const QString& text) { status << text; });
    const std::size_t before = marquee.Requests().size();
    EXPECT_FALSE(upgrade.Run(file));
    // Only the failing 62 is added, so no file data followed it.
    EXPECT_EQ(marquee.Requests().size(), before + 1);
    // The status sink was set after the first run, so it holds only this run's texts, ending with
    // C54.
    EXPECT_EQ(status.last(), QStringLiteral("Error C54: Error in Execute Boot!"));
}

TEST_F(OnlineOperationsTest, TheUpgradeChecksTheFileAndTheModelFirst)
{
    App().SetDeviceType(209);
    CFirmwareUpgrade upgrade(App(), comm);
    // An empty path is refused before the marquee is asked anything.
    EXPECT_FALSE(upgrade.Check(QString()));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("The firmware file was not specfied!")});
    EXPECT_TRUE(marquee.Requests().empty());

    m_test.Ui().Clear();
    // In the command 18 reply, byte 0 is the device type and bytes 4 and 5 are the revision letter
    // and number.
    QByteArray info(44, '\0');
    info[0] = char(210);
    info[4] = 'C';
    info[5] = 3;
    marquee.SetReply(18, info);
    // The connected device reports 210 while the app expects 209, so the check refuses.
    EXPECT_FALSE(upgrade.Check(QStringLiteral("DARozired_D5.hex")));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Device connected is not a Vellix Ondrel Marquee.\nAborting transmission.")});

    m_test.Ui().Clear();
    info[0] = char(209);
    marquee.SetReply(18, info);
    EXPECT_TRUE(upgrade.Check(QStringLiteral("DARozired_D5.hex")));
    // The marquee's revision is its letter and number joined by a dot: 'C' and 3 give "C.3".
    EXPECT_EQ(upgrade.MarqueeRevisionText(), QStringLiteral("C.3"));
    EXPECT_TRUE(Shown().isEmpty());
}

}  // namespace
