// The marquee operations of the command layer: the bytes each one sends and
// what it makes of the replies.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "app/corvelmarqueeapp.h"
#include "comm/comminterface.h"
#include "comm/grouppackets.h"
#include "messages/bzmsg.h"
#include "messages/bzmsglist.h"
#include "platform/recordingprogress.h"
#include "platform/scriptedcommchannel.h"
#include "tags/tagdatabase.h"
#include "testsupport.h"

namespace {

constexpr quint16 kUnit = 0x1001;

// Sizes are compared on their own so a length mismatch is reported plainly, then both images are
// compared as spaced hex so a failure prints them byte by byte.
void ExpectSameBytes(const QByteArray& actual, const QByteArray& expected)
{
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_EQ(actual.toHex(' '), expected.toHex(' '));
}

// Builds the smallest reply that MarqueeInfo::Parse accepts (44 bytes; 43 are refused), with type
// 14 at offset 0, the PLC 1 driver id at offsets 26 and 27, the PLC 2 driver id at 41 and 42, and
// every other byte zero.
QByteArray InfoWithPlcIds(quint8 plc1a, quint8 plc1b, quint8 plc2a, quint8 plc2b)
{
    QByteArray bytes(44, '\0');
    bytes[0] = 14;
    bytes[26] = char(plc1a);
    bytes[27] = char(plc1b);
    bytes[41] = char(plc2a);
    bytes[42] = char(plc2b);
    return bytes;
}

// Each test gets a fresh application, scripted channel, recording bar and command interface; bar
// is declared before comm, so it already exists when comm{&bar} takes its address, and all
// progress of comm is recorded in bar.
class CommOperationsTest : public ::testing::Test {
protected:
    CommOperationsTest()
    {
        // The group and unit are set on the application, not on a connection: interfaces made
        // inside a test with no set-up of their own still send kUnit, as the first test checks.
        m_test.App().SetGroupAndUnit(kUnit);
        // Every request comm makes is recorded by marquee, and every reply it gets is the one
        // scripted there.
        comm.Connection().SetChannel(marquee.Share());
        comm.SetStatusSink([this](const QString& text) { statusTexts.append(text); });
        // The last-read marquee info outlives a single interface, so it is cleared here and in the
        // destructor; otherwise one test's read would be seen by the next.
        MarqueeInfo::Forget();
    }
    ~CommOperationsTest() override { MarqueeInfo::Forget(); }

    // The texts the test user interface displayed, in order, so error boxes can be checked word
    // for word.
    QStringList Shown() { return m_test.Ui().ShownTexts(); }
    std::vector<CommRequest> Requests() const { return marquee.Requests(); }

    TestApplication m_test;
    CScriptedCommChannel marquee;
    CRecordingProgress bar;
    CCommInterface comm{&bar};
    QStringList statusTexts;
};

// Each case gets its own channel and interface, so exactly one request per case can be asserted;
// the fixture's shared UI is checked once at the end to show that no command displayed anything.
TEST_F(CommOperationsTest, SimpleCommandsSendTheirCodeAndBytes)
{
    struct Case {
        const char* what;
        std::function<bool(CCommInterface&)> run;
        quint8 code;
        QByteArray payload;
    };
    // The Ethernet text goes with a leading length byte (2 for "AB"), the option with its number
    // in place of a length; clear memory always sends six ones, and commands 4, 60 and 61 send no
    // payload at all.
    const Case cases[] = {
        {"warm start", [](CCommInterface& c) { return c.WarmStart(); }, 4, {}},
        {"start of write", [](CCommInterface& c) { return c.StartOfWrite(); }, 8, B({0x00})},
        {"clear memory", [](CCommInterface& c) { return c.ClearMemory(); }, 11, B({1, 1, 1, 1, 1, 1})},
        {"set clock", [](CCommInterface& c) { return c.SetClock(B({0x30, 0x15, 0x10, 0x0C, 0x0C, 0x1A, 0x06})); },
         13, B({0x30, 0x15, 0x10, 0x0C, 0x0C, 0x1A, 0x06})},
        {"delete message", [](CCommInterface& c) { return c.DeleteMessage(0x0102); }, 50, B({0x01, 0x02})},
        {"write tag value", [](CCommInterface& c) { return c.WriteTagValue(B({5, 0, 1})); }, 55, B({5, 0, 1})},
        {"RAM to flash", [](CCommInterface& c) { return c.CopyRamToFlash(); }, 60, {}},
        {"flash to RAM", [](CCommInterface& c) { return c.CopyFlashToRam(); }, 61, {}},
        {"firmware step", [](CCommInterface& c) { return c.FirmwareStep(63, B({9})); }, 63, B({9})},
        {"ethernet text", [](CCommInterface& c) { return c.WriteEthernetText("AB"); }, 102, B({2, 'A', 'B'})},
        {"ethernet option", [](CCommInterface& c) { return c.WriteEthernetOption(3, "AB"); }, 118, B({3, 'A', 'B'})},
        {"file command", [](CCommInterface& c) { return c.SendFileCommand(9); }, 105, B({9})},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case name; an ASSERT inside the loop still ends the whole
        // test, not just this case.
        SCOPED_TRACE(c.what);
        CScriptedCommChannel scripted;
        CCommInterface connection;
        connection.Connection().SetChannel(scripted.Share());
        ASSERT_TRUE(c.run(connection));
        const auto requests = scripted.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].code, c.code);
        ExpectSameBytes(requests[0].payload, c.payload);
        EXPECT_EQ(requests[0].groupAndUnit, kUnit);
    }
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(CommOperationsTest, ListMessagesAsksForTitlesInTheRangeOfItsKind)
{
    // Titles come back as big-endian 16-bit numbers: 00 01, 00 05 and FD E8 read as 1, 5 and
    // 65000.
    marquee.SetReply(53, B({0x00, 0x01, 0x00, 0x05, 0xFD, 0xE8}));
    const auto numbers = comm.ListMessages(false);
    ASSERT_TRUE(numbers.has_value());
    EXPECT_EQ(*numbers, (std::vector<quint16>{1, 5, 65000}));
    marquee.SetReply(53, B({0xFD, 0xE9}));
    EXPECT_EQ(*comm.ListMessages(true), std::vector<quint16>{65001});
    // A plain command after the two list requests shows that the 0x81 image kind is set per
    // request and does not stay on the connection.
    ASSERT_TRUE(comm.WarmStart());
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 3u);
    // Ordinary messages are asked for over 0x0001 to 0xFDE8 (1 to 65000), power-up messages over
    // 0xFDE9 to 0xFFDC (65001 to 65500), each bound big-endian.
    ExpectSameBytes(requests[0].payload, B({0x00, 0x01, 0xFD, 0xE8}));
    ExpectSameBytes(requests[1].payload, B({0xFD, 0xE9, 0xFF, 0xDC}));
    EXPECT_EQ(requests[0].imageKind, 0x81);
    EXPECT_EQ(requests[1].imageKind, 0x81);
    EXPECT_EQ(requests[2].imageKind, 0);
    // Three bytes cannot be split into 16-bit numbers, so the whole list is refused and the byte
    // count is shown.
    marquee.SetReply(53, B({0x00, 0x01, 0x00}));
    EXPECT_FALSE(comm.ListMessages(false).has_value());
    EXPECT_EQ(Shown(), QStringList{QStringLiteral(
                           "The list of messages read from the Marquee is damaged: 3 bytes came, an odd number.")});
}

// A message's record names its length in its first three bytes: the reply is
// taken up to it, and a reply shorter than its record is refused, named.
TEST_F(CommOperationsTest, ReadMessageTakesExactlyItsRecord)
{
    // Replies to command 49 are consumed in queue order, one per ReadMessage call.
    marquee.QueueReply(49, B({0x05, 0x00, 0x00, 0xAA, 0xBB, 0xCC, 0xDD}));
    marquee.QueueReply(49, B({0x09, 0x00, 0x00, 0xAA}));
    // Two bytes do not even hold the three-byte length, so the message reports 3 as the expected
    // size.
    marquee.QueueReply(49, B({0x02, 0x00}));
    EXPECT_EQ(comm.ReadMessage(0x1234), std::optional<QByteArray>(B({0x05, 0x00, 0x00, 0xAA, 0xBB})));
    EXPECT_FALSE(comm.ReadMessage(7).has_value());
    EXPECT_FALSE(comm.ReadMessage(8).has_value());
    EXPECT_EQ(Shown(), (QStringList{
                           QStringLiteral("Message 7 read from the Marquee is cut short: 4 of its 9 bytes came."),
                           QStringLiteral("Message 8 read from the Marquee is cut short: 2 of its 3 bytes came.")}));
    ASSERT_EQ(Requests().size(), 3u);
    EXPECT_EQ(Requests()[0].code, 49);
    // The message number goes big-endian: 0x1234 is sent as 12 34.
    ExpectSameBytes(Requests()[0].payload, B({0x12, 0x34}));
}

TEST_F(CommOperationsTest, MarqueeInfoIsKeptAfterASuccessfulRead)
{
    marquee.QueueReply(18, InfoWithPlcIds(0x21, 0x01, 0, 0));
    // One byte short of the 44 that Parse needs.
    marquee.QueueReply(18, InfoWithPlcIds(0x21, 0x01, 0, 0).left(43));
    ASSERT_TRUE(comm.ReadMarqueeInfo().has_value());
    // LastRead is process-wide state filled by a successful ReadMarqueeInfo.
    ASSERT_TRUE(MarqueeInfo::LastRead().has_value());
    EXPECT_FALSE(comm.ReadMarqueeInfo().has_value());
    // The short reply did not replace what was read before.
    EXPECT_EQ(MarqueeInfo::LastRead()->Plc1DriverId(), (std::array<quint8, 2>{0x21, 0x01}));
}

TEST_F(CommOperationsTest, ProjectAttributesGoAsAChecksummedImage)
{
    // The record's own first two bytes take its length, its last two the checksum.
    ASSERT_TRUE(comm.WriteProjectAttributes(B({0xFF, 0xFF, 0x41, 0x42, 0x00, 0x00})));
    // Six bytes came in, so the length field becomes 06 00, low byte first; the body 41 42 is kept
    // as it is, and the same record sealed in commpackets_test gives the same checksum B0 CD.
    ExpectSameBytes(Requests().at(0).payload, B({0x06, 0x00, 0x41, 0x42, 0xB0, 0xCD}));
    EXPECT_EQ(Requests().at(0).code, 7);
    // From here on command 7 is answered with status 8, so the next write fails and ends on error
    // C10.
    marquee.SetStatus(7, 8);
    EXPECT_FALSE(comm.WriteProjectAttributes(B({0x41})));
    EXPECT_EQ(Shown().last(), QStringLiteral("Error C10: Error in sending Project attributes to Marquee."));
}

TEST_F(CommOperationsTest, ReadProjectAttributesWritesTheReplyToTheFile)
{
    marquee.SetReply(6, B({1, 2, 3, 4}));
    const QString path = m_test.Path(QStringLiteral("attributes.bin"));
    ASSERT_TRUE(comm.ReadProjectAttributes(path));
    ExpectSameBytes(ReadWholeFile(path), B({1, 2, 3, 4}));
    // From here on command 6 times out, for both the silent read and the shown one.
    marquee.SetStatus(6, kCommTimeOut);
    // The silent read (the write's port pre-check) shows nothing at all.
    EXPECT_FALSE(comm.ReadProjectAttributes(path, true));
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_FALSE(comm.ReadProjectAttributes(path));
    ASSERT_EQ(Shown().size(), 2);  // the time-out box, then C22
    EXPECT_EQ(Shown().last(), QStringLiteral("Error C22:  Unable to read System Attributes from Marquee."));
}

TEST_F(CommOperationsTest, InitialValuesShorterThanThreeBytesAreNotSent)
{
    // Fewer than three bytes are skipped without a request, and the call still reports success.
    EXPECT_TRUE(comm.WriteInitialValues(B({0x02, 0x00})));
    EXPECT_TRUE(comm.WriteInitialValues({}));
    EXPECT_TRUE(Requests().empty());
    ASSERT_TRUE(comm.WriteInitialValues(B({0x05, 0x00, 0x07})));
    ASSERT_EQ(Requests().size(), 1u);
    // Three bytes are the least that is sent, under command 88.
    EXPECT_EQ(Requests()[0].code, 88);
}

TEST_F(CommOperationsTest, TagDatabasePacketsCarryTheirPlaceInTheImage)
{
    const std::vector<QByteArray> three{B({0xA1}), B({0xA2}), B({0xA3})};
    ASSERT_TRUE(comm.WriteTagDatabase(three, B({0x06, 0x00, 0x05, 0x00, 0x00, 0x01})));
    auto requests = Requests();
    ASSERT_EQ(requests.size(), 4u);
    // The image kind marks a packet's place: 1 for the first, 0 for a middle one, 2 for the last;
    // a lone packet gets 3, as checked at the end.
    const quint8 kinds[] = {1, 0, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(requests[i].code, 97);
        EXPECT_EQ(requests[i].imageKind, kinds[i]);
        ExpectSameBytes(requests[i].payload, three[std::size_t(i)]);
    }
    EXPECT_EQ(requests[3].code, 88);
    EXPECT_EQ(requests[3].imageKind, 0);
    // Command 88 then moves the bar on its own.
    EXPECT_EQ(bar.Texts().mid(0, 3), (QStringList{QStringLiteral("33%"), QStringLiteral("66%"), QStringLiteral("100%")}));
    // The status text appears only when the initial values are sent after the last tag packet.
    EXPECT_EQ(statusTexts, QStringList{QStringLiteral("Writing tag initial values to Marquee...")});

    CScriptedCommChannel single;
    CCommInterface connection;
    connection.Connection().SetChannel(single.Share());
    ASSERT_TRUE(connection.WriteTagDatabase({B({0xB1})}, {}));
    ASSERT_EQ(single.Requests().size(), 1u);
    EXPECT_EQ(single.Requests()[0].imageKind, 3);
}

TEST_F(CommOperationsTest, FailedTagPacketStopsBeforeTheInitialValues)
{
    marquee.QueueStatus(97, kCommSuccess);
    // The first tag packet succeeds, and the second answers status 11.
    marquee.QueueStatus(97, 11);
    EXPECT_FALSE(comm.WriteTagDatabase({B({1}), B({2}), B({3})}, B({0x05, 0x00, 0x07})));
    // No third tag packet and no command 88 follow the failure.
    EXPECT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Shown().last(), QStringLiteral("Error C09:  Tags could not be written to the Marquee."));
    // The initial-values step never began, so its status text never appeared.
    EXPECT_TRUE(statusTexts.isEmpty());
}

TEST_F(CommOperationsTest, TagValueRecordsNeedTheirLengthToMatch)
{
    // Gives every tag a one-byte value.
    const auto width = [](quint16) { return std::optional<int>(1); };
    // The length 06 00 equals the six bytes that came: tag 07 00 (7), flag 00 and the one-byte
    // value 01.
    marquee.QueueReply(89, B({0x06, 0x00, 0x07, 0x00, 0x00, 0x01}));
    // The length claims seven bytes but only six came, so the second read is refused.
    marquee.QueueReply(89, B({0x07, 0x00, 0x07, 0x00, 0x00, 0x01}));
    const auto records = comm.ReadTagValueRecords(B({0x07, 0x00}), width);
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 1u);
    EXPECT_EQ(records->front().index, 7);
    EXPECT_FALSE(comm.ReadTagValueRecords(B({0x07, 0x00}), width).has_value());
}

TEST_F(CommOperationsTest, TagValueWidthsComeFromTheProjectTags)
{
    CTagDatabase tags;
    CTagList word;
    word.index = 5;
    word.dataType = UNSIGNED_INT_16;
    tags.Append(word);
    CTagList text;
    text.index = 6;
    text.dataType = ASCII_STRING;
    text.numberOfCharacters = 3;
    tags.Append(text);
    // 13 bytes in all: 2 for the length, tag 5 (2 index, 1 flag, 2 value bytes for the 16-bit
    // type) and tag 6 (2 index, 1 flag, 3 characters).
    marquee.SetReply(89, B({0x0D, 0x00, 0x05, 0x00, 0x00, 0x34, 0x12, 0x06, 0x00, 0x01, 'A', 'B', 'C'}));
    const auto records = comm.ReadTagValueRecords({}, TagValueWidthsOf(tags));
    ASSERT_TRUE(records.has_value());
    // Values stay raw: 34 12 is not turned into a number.
    const std::vector<TagValueRecord> expected{{5, 0x00, B({0x34, 0x12})}, {6, 0x01, B({'A', 'B', 'C'})}};
    EXPECT_EQ(*records, expected);
}

TEST_F(CommOperationsTest, PlcAttributesAreWrittenWithoutTheFileHeader)
{
    const QString path = m_test.Path(QStringLiteral("plc.atr"));
    // A 32-byte header of 0x77 followed by a four-byte body; only the body goes out.
    WriteWholeFile(path, QByteArray(32, char(0x77)) + B({0xDE, 0xAD, 0xBE, 0xEF}));
    ASSERT_TRUE(comm.WritePlcAttributes(2, path));
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].code, 91);
    // The PLC number travels with the request, not in the payload.
    EXPECT_EQ(requests[0].plcNum, 2);
    // N counts the prefix, the body and the checksum.
    ExpectSameBytes(requests[0].payload, B({0x08, 0x00, 0xDE, 0xAD, 0xBE, 0xEF, 0x9A, 0xB6}));
}

TEST_F(CommOperationsTest, ReadPlcAttributesBuildsTheFileWithTheDriverId)
{
    marquee.SetReply(18, InfoWithPlcIds(0x21, 0x01, 0x22, 0x02));
    // The info must be read first: the driver id written into the file comes from the last read
    // info, here 22 02 for PLC 2.
    ASSERT_TRUE(comm.ReadMarqueeInfo().has_value());
    marquee.SetReply(92, B({0x06, 0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0x12, 0x34}));
    const QString path = m_test.Path(QStringLiteral("plc2.tmp"));
    ASSERT_TRUE(comm.ReadPlcAttributes(2, path));
    // The file is the PLC 2 id, 30 zero bytes up to a 32-byte header, then 04 00 in place of the
    // reply's 06 00, then the body; the trailing 12 34 are not kept.
    ExpectSameBytes(ReadWholeFile(path), B({0x22, 0x02}) + QByteArray(30, '\0') + B({0x04, 0x00, 0xAA, 0xBB, 0xCC, 0xDD}));
    EXPECT_EQ(Requests().back().plcNum, 2);

    const struct {
        int plc;
        const char* text;
    } failures[] = {
        {1, "Error C18:  Unable to read PLC 1 Attributes from Marquee."},
        {2, "Error C19:  Unable to read PLC 2 Attributes from Marquee."},
    };
    // A one-byte reply fails for either PLC, and the error code names which one: C18 for PLC 1,
    // C19 for PLC 2.
    marquee.SetReply(92, B({0x01}));
    for (const auto& f : failures) {
        EXPECT_FALSE(comm.ReadPlcAttributes(f.plc, path));
        EXPECT_EQ(Shown().last(), QString::fromLatin1(f.text));
    }
}

// Thirty marquees, ids 1 to 30 at group 1, unit 1 to 30, are more than one 200-byte group packet
// holds.
CMarqueeGroups ThirtyMarquees()
{
    CMarqueeGroups groups;
    for (int i = 1; i <= 30; ++i)
        groups.Append(CMarqueeComGroup::Marquee(quint16(i), QStringLiteral("SIGN%1").arg(i),
                                                CMarqueeComInfo::ByGroupAndUnit(1, i)));
    return groups;
}

TEST_F(CommOperationsTest, GroupsGoOutAndComeBackInPackets)
{
    const CMarqueeGroups groups = ThirtyMarquees();
    ASSERT_TRUE(comm.WriteGroups(groups));
    const auto written = Requests();
    ASSERT_GE(written.size(), 2u);
    for (const CommRequest& request : written) {
        EXPECT_EQ(request.code, 100);
        EXPECT_EQ(request.payload.size(), 200);
        // Each written packet is fed back, in the same order, as the reply to one read request.
        marquee.QueueReply(101, request.payload);
    }
    const std::optional<CMarqueeGroups> read = comm.ReadGroups();
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == groups);
    const auto all = Requests();
    // The read asks for exactly as many packets as were written; the read requests carry 1 1, then
    // 2 0.
    ASSERT_EQ(all.size(), written.size() * 2);
    ExpectSameBytes(all[written.size()].payload, B({1, 1}));
    ExpectSameBytes(all[written.size() + 1].payload, B({2, 0}));
}

TEST_F(CommOperationsTest, FilePacketsMoveTheBarByBytes)
{
    ASSERT_TRUE(comm.WriteFile(QByteArray(450, 'f')));
    EXPECT_EQ(Requests().size(), 3u);
    // The bar's range is the file's byte count, not its packet count.
    EXPECT_EQ(bar.GetRange(), (std::pair<int, int>{0, 450}));
    EXPECT_EQ(bar.GetPos(), 450);
    const std::vector<int> moves(bar.Positions().begin(), bar.Positions().end());
    // The bar starts at 0 and moves on by each packet's data bytes: 200, 200, then 50.
    EXPECT_EQ(moves, (std::vector<int>{0, 200, 400, 450}));
}

// 103 gives twenty characters of at least three bytes; 119 every byte as a
// character, zeros and the binary Ethernet details included.
TEST_F(CommOperationsTest, IdentificationOf103IsTwentyCharactersAnd119EveryByte)
{
    // 27 characters followed by three zero bytes; command 103 keeps only the first twenty
    // characters.
    marquee.QueueReply(103, QByteArray("VELLIX-MARQUEE-UNIT-7-EXTRA") + QByteArray(3, '\0'));
    const QByteArray ethernet = B({'O', 'N', 'D', 'R', 'E', 'L', 192, 168, 0, 7, 255, 255, 255, 0, 192, 168, 0, 1});
    // For 119 every byte becomes one Latin-1 character, zeros and bytes above 127 included.
    marquee.QueueReply(119, ethernet + QByteArray(40, 'x'));
    marquee.QueueReply(119, B({'A'}));
    // Two bytes are below the three that 103 needs, so that read gives no value; a single byte is
    // enough for 119.
    marquee.QueueReply(103, B({'A', 'B'}));
    EXPECT_EQ(comm.ReadIdentification(103), QStringLiteral("VELLIX-MARQUEE-UNIT-"));
    EXPECT_EQ(comm.ReadIdentification(119), QString::fromLatin1(ethernet + QByteArray(40, 'x')));
    EXPECT_EQ(comm.ReadIdentification(119), QStringLiteral("A"));
    EXPECT_FALSE(comm.ReadIdentification(103).has_value());
}

// The text's length travels in one byte: 255 characters go, 256 are refused
// before anything is sent.
TEST_F(CommOperationsTest, EthernetTextOver255CharactersIsRefusedUnsent)
{
    ASSERT_TRUE(comm.WriteEthernetText(QByteArray(255, 'e')));
    ASSERT_EQ(Requests().size(), 1u);
    // The length byte 0xFF leads the 255 characters.
    EXPECT_EQ(Requests()[0].payload, char(0xFF) + QByteArray(255, 'e'));
    EXPECT_FALSE(comm.WriteEthernetText(QByteArray(256, 'e')));
    // The refused text sent no request.
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral(
                           "The Ethernet set-up text has 256 characters; the marquee takes at most 255.\nNothing was sent.")});
}

TEST_F(CommOperationsTest, PlcStatusIsALittleEndianWord)
{
    // Low byte first: 34 12 reads 0x1234.
    marquee.SetReply(84, B({0x34, 0x12}));
    EXPECT_EQ(comm.ReadPlcStatus(), quint16(0x1234));
}

// Messages numbered 10, 20, 30 and so on, with every other field left at its default.
CBZMsgList Messages(int count)
{
    CBZMsgList list;
    for (int i = 1; i <= count; ++i) {
        CBZMsg message;
        message.number = quint16(i * 10);
        list.Add(message);
    }
    return list;
}

TEST_F(CommOperationsTest, MessagesAreWrittenOneByOneWithTheirSteps)
{
    ASSERT_TRUE(comm.WriteMessages(Messages(3), false, CTagDatabase()));
    EXPECT_EQ(statusTexts, (QStringList{QStringLiteral("Writing Message  1/3..."), QStringLiteral("Writing Message  2/3..."),
                                        QStringLiteral("Writing Message  3/3...")}));
    // One step per message, then a fourth 100% once the list is done.
    EXPECT_EQ(bar.Texts(), (QStringList{QStringLiteral("33%"), QStringLiteral("66%"), QStringLiteral("100%"),
                                        QStringLiteral("100%")}));
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 3u);
    const quint16 screens[] = {10, 20, 30};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(requests[i].code, 48);
        // Each message goes under command 48 with its own number as the screen id.
        EXPECT_EQ(requests[i].screenId, screens[i]);
        EXPECT_FALSE(requests[i].payload.isEmpty());
    }
}

TEST_F(CommOperationsTest, PowerUpMessagesTravelAbove65000)
{
    ASSERT_TRUE(comm.WriteMessages(Messages(1), true, CTagDatabase()));
    EXPECT_EQ(statusTexts, QStringList{QStringLiteral("Writing Power-Up Messages 1/1...")});
    // A power-up message's screen id is its number plus 65000: 10 becomes 65010.
    EXPECT_EQ(Requests().at(0).screenId, 65010);
}

TEST_F(CommOperationsTest, FailedMessageStopsTheList)
{
    const struct {
        bool powerUp;
        const char* text;
    } cases[] = {
        {false, "Error C53: Error while sending Messages to Marquee."},
        {true, "Error C57: Error while sending Power-Up Messages to Marquee."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.powerUp);
        CScriptedCommChannel scripted;
        CCommInterface connection;
        connection.Connection().SetChannel(scripted.Share());
        scripted.QueueStatus(48, kCommSuccess);
        // The second message answers status 6, so the third is never sent.
        scripted.QueueStatus(48, 6);
        // The UI is shared by the fixture, so it is cleared for each case to count only this
        // case's texts.
        m_test.Ui().Clear();
        EXPECT_FALSE(connection.WriteMessages(Messages(3), c.powerUp, CTagDatabase()));
        EXPECT_EQ(scripted.Requests().size(), 2u);
        ASSERT_EQ(Shown().size(), 2);
        EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("Error C29:")));
        // The status box comes first (C29), then the list's error, which names the kind: C53 for
        // messages, C57 for power-up messages.
        EXPECT_EQ(Shown()[1], QString::fromLatin1(c.text));
    }
}

TEST_F(CommOperationsTest, EmptyMessageListSendsNothing)
{
    EXPECT_TRUE(comm.WriteMessages(CBZMsgList(), false, CTagDatabase()));
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(statusTexts.isEmpty());
}

}  // namespace
