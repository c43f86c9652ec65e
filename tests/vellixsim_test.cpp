/*
 * Tests the sign simulator at several levels. A CSimMarquee answers single CommRequests against a
 * fixed clock, and a CSimSession turns raw byte streams into framed replies. The line pacer and
 * reply budget that shape output are tested too, along with the state file, the command-line
 * parser, and the built program reached over loopback TCP and a pseudo-terminal. The helpers at
 * the top build requests and the length-and-checksum images the marquee accepts, so expected bytes
 * use the same rules the marquee checks. Every marquee test starts from an empty SimState, so
 * results depend only on requests sent within that test.
 */
#include <QByteArray>
#include <QDateTime>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>
#include <vector>

#include "platform/commframe.h"
#include "platform/plcdriverfile.h"
#include "platform/serialcomm.h"
#include "simprocess.h"
#include "testsupport.h"
#include "tools/vellix-sim/simlinepacer.h"
#include "tools/vellix-sim/simmarquee.h"
#include "tools/vellix-sim/simoptions.h"
#include "tools/vellix-sim/simreplybudget.h"
#include "tools/vellix-sim/simsession.h"
#include "tools/vellix-sim/simstatefile.h"

namespace {

// Address of a fresh marquee: group in the high four bits and unit in the low twelve. The option
// test turns group 2 and unit 5 into 0x2005. Replies carry it low byte first, as 0x01, 0x10.
constexpr quint16 kOwn = 0x1001;
// Statuses the marquee reports: 16 when a read finds nothing stored, 15 when a payload's length,
// checksum or values are refused, and 6 when a write would go beyond user memory.
constexpr int kImageNotFound = 16;
constexpr int kIncorrectFormat = 15;
constexpr int kOutOfMemory = 6;

// Saturday 14 March 2026, 15:09:26.
QDateTime FixedNow()
{
    // Every marquee built with this clock reads this moment, which is why clock replies below
    // contain hour 15, minute 9 and second 26.
    return QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26));
}

// Requests go to the marquee's own address by default, so most tests get a reply. Pass 0 for a
// broadcast, or another address to be ignored.
CommRequest Command(quint8 code, const QByteArray& payload = {}, quint16 address = kOwn)
{
    CommRequest request;
    request.code = code;
    request.payload = payload;
    request.groupAndUnit = address;
    return request;
}

// The With helpers take the request by value and return the changed copy, so they nest, as in
// WithScreen(Command(48, ...), 1).
CommRequest WithScreen(CommRequest request, quint16 screenId)
{
    request.screenId = screenId;
    return request;
}

CommRequest WithImageKind(CommRequest request, quint8 imageKind)
{
    request.imageKind = imageKind;
    return request;
}

CommRequest WithPlc(CommRequest request, int plcNum)
{
    request.plcNum = plcNum;
    return request;
}

quint16 Crc(const QByteArray& bytes)
{
    // Starts from zero and lets CSerialComm fill in the checksum in its mode 1, the same routine
    // the factory-record test applies to the record's first 64 bytes.
    quint16 crc = 0;
    CSerialComm::CalculateChecksum(1, reinterpret_cast<const quint8*>(bytes.constData()), quint32(bytes.size()), &crc);
    return crc;
}

QByteArray WithCrc(QByteArray bytes)
{
    const quint16 crc = Crc(bytes);
    // The checksum is appended low byte first.
    return bytes + B({crc & 0xFF, crc >> 8});
}

// A reply frame from its bytes up to the checksum, which covers all but the start byte.
QByteArray ReplyFrame(const QByteArray& bytes)
{
    // The checksum skips index 0. A whole reply reads: lead byte, LE16 address, code, status, a
    // count (7 for the seven clock bytes, 0 when there is no data), two zero bytes, the request's
    // sequence number, the data, and this checksum.
    const quint16 crc = Crc(bytes.mid(1));
    return bytes + B({crc & 0xFF, crc >> 8});
}

// A length-prefixed, checksummed image around content.
QByteArray CheckedImage(const QByteArray& content)
{
    // The LE16 length counts itself, the content and the trailing checksum, so CheckedImage("ab")
    // is 6 bytes long and begins 06 00. Appending any byte afterwards makes the length disagree,
    // which is the AttributesWithWrongLength case.
    const int total = 2 + int(content.size()) + 2;
    return WithCrc(B({total & 0xFF, total >> 8}) + content);
}

// Bytes as text, so that a failure shows them readably.
std::string Hex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}

QByteArray Repeated(int size, char fill)
{
    return QByteArray(size, fill);
}

QByteArray LE32(quint32 value)
{
    // Low byte first: LE32(1100) gives 4C 04 00 00.
    return B({int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF), int(value >> 24)});
}

class SimMarqueeTest : public ::testing::Test {
protected:
    // Holds one marquee per test. The settings are the defaults unless a derived fixture passes
    // others, and the state always starts empty.
    explicit SimMarqueeTest(SimSettings settings = {}) : marquee(SimState{}, settings, &FixedNow) {}

    // The reply to a request the marquee must answer.
    commframe::Reply Ask(const CommRequest& request)
    {
        // Handle leaves the reply empty for broadcasts and other addresses. Here a reply is
        // required: a missing one fails the test but yields a default Reply, so the caller's
        // checks still run.
        const SimOutcome outcome = marquee.Handle(request);
        EXPECT_TRUE(outcome.reply.has_value()) << "code " << int(request.code);
        return outcome.reply.value_or(commframe::Reply{});
    }
    QByteArray Data(const CommRequest& request)
    {
        const commframe::Reply reply = Ask(request);
        // Data also requires status 0, so tests can compare payloads directly.
        EXPECT_EQ(reply.status, 0) << "code " << int(request.code);
        return reply.data;
    }
    int Status(const CommRequest& request) { return Ask(request).status; }
    // Code 18 returns the information record laid out in NewMarqueeInfo; tests read its fields by
    // offset.
    QByteArray Info() { return Data(Command(18)); }

    CSimMarquee marquee;
};

// --- One request on a new marquee ---

struct CommandCase {
    const char* name;
    CommRequest request;
    // Expected status; data is the expected reply data, empty when only a status comes back.
    int status;
    QByteArray data;
};

// Makes googletest print only the case name for a failing parameter instead of dumping the
// struct's raw bytes.
void PrintTo(const CommandCase& c, std::ostream* out)
{
    *out << c.name;
}

// Combines the marquee fixture with the parameter table, so each CommandCase runs against its own
// new marquee.
class SimCommandTable : public SimMarqueeTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(SimCommandTable, AnswersAsTheSignDoes)
{
    const CommandCase& c = GetParam();
    const commframe::Reply reply = Ask(c.request);
    // Every answer must come from the marquee's own address and echo the request's code, whatever
    // the status.
    EXPECT_EQ(reply.groupAndUnit, kOwn);
    EXPECT_EQ(reply.code, c.request.code);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(Hex(reply.data), Hex(c.data));
}

// Each case is one request to a new marquee, with the expected status and data. Several cases pin
// limits. Message numbers 0 and 65501 are refused. A 199-byte group packet and a 202-byte file
// packet are refused, while tests below send 200 and 203 bytes. The clear key with a final 0 is
// refused. Codes 5 and 200 both get status 3.
INSTANTIATE_TEST_SUITE_P(
    NewMarquee, SimCommandTable,
    ::testing::Values(
        CommandCase{"WarmStart", Command(4), 0, {}},
        CommandCase{"StartProjectWrite", Command(8, B({0})), 0, {}},
        CommandCase{"ReadClock", Command(12), 0, B({1, 15, 9, 26, 3, 14, 26})},
        CommandCase{"MemoryTest", Command(39, B({1})), 0, B({0, 0x00, 0x20, 0x00, 0x00, 1, 0})},
        CommandCase{"MemoryTestOfBoth", Command(39, B({3})), 0, B({0, 0x00, 0x20, 0x00, 0x00, 3, 0})},
        CommandCase{"MemoryTestWithoutKind", Command(39), kIncorrectFormat, {}},
        CommandCase{"ListNoMessages", Command(53, B({0x00, 0x01, 0xFD, 0xE8})), 0, {}},
        CommandCase{"ListNeedsTwoIdentifiers", Command(53, B({0x00, 0x01})), kIncorrectFormat, {}},
        CommandCase{"ReadTagValuesOfNoTag", Command(56, B({0})), 0, B({0})},
        CommandCase{"PlcStatusConnected", Command(84), 0, B({0, 0, 0, 0, 0, 0, 0, 0})},
        CommandCase{"ReadTagInitialValuesNone", Command(89), 0, B({2, 0})},
        CommandCase{"FirmwareUpgradeStart", Command(62), 0, {}},
        CommandCase{"FirmwareUpgradeFinish", Command(63), 0, {}},
        CommandCase{"FileCommand", Command(105, B({1})), 0, {}},
        // MAC, then IP, mask and gateway: a new marquee has none.
        CommandCase{"Identification", Command(119), 0,
                    B({0x00, 0x50, 0xC2, 0x5A, 0x10, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        CommandCase{"EthernetIdentification", Command(103), 0,
                    B({0x00, 0x50, 0xC2, 0x5A, 0x10, 0x01, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        CommandCase{"NoMessage", Command(49, B({0x00, 0x05})), kImageNotFound, {}},
        CommandCase{"NoPlcAttributes", WithPlc(Command(92), 1), kImageNotFound, {}},
        CommandCase{"NoTagDatabaseIsAnEmptyOne", Command(98), 0, QByteArray(12, '\0')},
        CommandCase{"NoNetworkGroups", Command(101, B({1, 1})), kImageNotFound, {}},
        CommandCase{"NoFlashCopy", Command(61), kImageNotFound, {}},
        CommandCase{"AttributesWithBadChecksum", Command(7, B({6, 0, 0xAA, 0xBB, 0x00, 0x00})), kIncorrectFormat, {}},
        CommandCase{"AttributesWithWrongLength", Command(7, CheckedImage("ab") + "x"), kIncorrectFormat, {}},
        CommandCase{"PlcAttributesWithBadChecksum", WithPlc(Command(91, B({6, 0, 1, 2, 3, 4})), 1), kIncorrectFormat,
                    {}},
        CommandCase{"ClearWithWrongKey", Command(11, B({1, 1, 1, 1, 1, 0})), kIncorrectFormat, {}},
        CommandCase{"ClockWithImpossibleDate", Command(13, B({1, 0, 0, 0, 2, 30, 26})), kIncorrectFormat, {}},
        CommandCase{"ClockWithImpossibleHour", Command(13, B({1, 24, 0, 0, 2, 1, 26})), kIncorrectFormat, {}},
        CommandCase{"TagInitialValuesWithWrongLength", Command(88, B({5, 0, 7, 0})), kIncorrectFormat, {}},
        CommandCase{"ClockTooShort", Command(13, B({0, 0, 0, 1, 1})), kIncorrectFormat, {}},
        CommandCase{"MessageNumberZero", WithScreen(Command(48, "x"), 0), kIncorrectFormat, {}},
        CommandCase{"MessageNumberBeyondPowerUp", WithScreen(Command(48, "x"), 65501), kIncorrectFormat, {}},
        CommandCase{"GroupPacketOfWrongSize", Command(100, Repeated(199, 1)), kIncorrectFormat, {}},
        CommandCase{"FilePacketOfWrongSize", Command(104, Repeated(202, 1)), kIncorrectFormat, {}},
        CommandCase{"AddressZero", Command(99, B({0, 0})), kIncorrectFormat, {}},
        CommandCase{"UnknownCode", Command(200), 3, {}},
        CommandCase{"UnusedCode", Command(5), 3, {}}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// --- Command 18 ---

QByteArray NewMarqueeInfo(int typeCode)
{
    // Offsets used by the tests: type code at 0, firmware letter and number at 4 and 5, four LE32
    // memory figures from 6, free memory at 18, program size at 22, the PLC 1 driver at 26 and the
    // PLC 2 driver at 41. The 44 described bytes are followed by 56 zeros, 100 bytes in all.
    return B({typeCode, 'A', 'B', 1, 'C', 3,
              0x00, 0x00, 0x40, 0x00,  // exec flash 4 MiB
              0x00, 0x00, 0x20, 0x00,  // user flash 2 MiB
              0x00, 0x00, 0x20, 0x00,  // total user memory 2 MiB
              0x00, 0x00, 0x20, 0x00,  // free: all of it
              0x00, 0x00, 0x00, 0x00,  // program size
              0, 0, 0, 0,              // PLC 1 driver, unused byte
              0, 0, 0,                 // option board
              0x00, 0x00, 0x08, 0x00,  // system memory 512 KiB
              0x00, 0x00, 0x04, 0x00,  // driver memory 256 KiB
              0, 0, 0}) +              // PLC 2 driver
           QByteArray(56, '\0');
}

TEST_F(SimMarqueeTest, InformationOfANewMarquee)
{
    // With no type set, a new marquee reports type 209.
    EXPECT_EQ(Hex(Info()), Hex(NewMarqueeInfo(209)));
}

TEST(SimMarquee, InformationCarriesTheTypeCode)
{
    SimSettings settings;
    settings.typeCode = 7;
    // Setting the type code changes byte 0 and nothing else in the record.
    CSimMarquee marquee(SimState{}, settings, &FixedNow);
    EXPECT_EQ(Hex(marquee.Handle(Command(18)).reply->data), Hex(NewMarqueeInfo(7)));
}

TEST_F(SimMarqueeTest, FreeMemoryFollowsWhatIsStored)
{
    // 1000 message bytes plus a 100-byte attributes image (96 content, 2 length and 2 checksum
    // bytes) make 1100 used.
    ASSERT_EQ(Status(WithScreen(Command(48, Repeated(1000, 'm')), 1)), 0);
    ASSERT_EQ(Status(Command(7, CheckedImage(Repeated(96, 'a')))), 0);  // 100 bytes
    QByteArray info = Info();
    // Free memory is 2 MiB minus what is used: 2097152 - 1100 = 2096052.
    EXPECT_EQ(Hex(info.mid(18, 4)), Hex(LE32(2 * 1024 * 1024 - 1100)));
    EXPECT_EQ(Hex(info.mid(22, 4)), Hex(LE32(1100)));

    // Replacing a message counts its new size only.
    ASSERT_EQ(Status(WithScreen(Command(48, Repeated(10, 'n')), 1)), 0);
    info = Info();
    EXPECT_EQ(Hex(info.mid(22, 4)), Hex(LE32(110)));

    ASSERT_EQ(Status(Command(50, B({0x00, 0x01}))), 0);
    // Deleting message 1 (code 50 with its BE16 number) leaves only the 100-byte attributes image.
    EXPECT_EQ(Hex(Info().mid(22, 4)), Hex(LE32(100)));
}

TEST_F(SimMarqueeTest, AWriteBeyondTheUserMemoryIsRefused)
{
    // Two 1 MiB messages exactly fill the 2 MiB of user memory.
    const QByteArray megabyte = Repeated(1024 * 1024, 'm');
    ASSERT_EQ(Status(WithScreen(Command(48, megabyte), 1)), 0);
    ASSERT_EQ(Status(WithScreen(Command(48, megabyte), 2)), 0);  // exactly full
    EXPECT_EQ(Hex(Info().mid(18, 4)), Hex(LE32(0)));
    EXPECT_EQ(Status(WithScreen(Command(48, "x"), 3)), kOutOfMemory);
    // Tag database writes (97) and tag initial values (88) count against the same limit as
    // messages.
    EXPECT_EQ(Status(WithImageKind(Command(97, "x"), 3)), kOutOfMemory);
    EXPECT_EQ(Status(Command(88, B({3, 0, 1}))), kOutOfMemory);
    // The refused message was not stored, so reading it finds nothing.
    EXPECT_EQ(Status(Command(49, B({0x00, 0x03}))), kImageNotFound);
    // Space given back can be used again.
    ASSERT_EQ(Status(Command(50, B({0x00, 0x02}))), 0);
    EXPECT_EQ(Status(WithScreen(Command(48, "x"), 3)), 0);
}

// --- Round trips ---

TEST_F(SimMarqueeTest, ProjectAttributesReadBackAsWritten)
{
    // The total length 7 counts two length bytes, three content bytes and two checksum bytes.
    const QByteArray image = WithCrc(B({0x07, 0x00, 'a', 'b', 'c'}));
    ASSERT_EQ(Status(Command(7, image)), 0);
    EXPECT_EQ(Hex(Data(Command(6))), Hex(image));
}

TEST_F(SimMarqueeTest, LongFormImagesAreTakenWhole)
{
    // Beyond 65535 bytes the length moves to an LE32 after two zero bytes.
    const QByteArray content = Repeated(70000, 'p');
    // 6 header bytes (two zeros plus the LE32), 70000 content bytes and 2 checksum bytes make
    // 70008, which the two-byte short form cannot hold.
    const quint32 total = 6 + 70000 + 2;
    const QByteArray image = WithCrc(B({0, 0}) + LE32(total) + content);
    ASSERT_EQ(Status(WithPlc(Command(91, image), 1)), 0);
    EXPECT_EQ(Data(WithPlc(Command(92), 1)), image);
}

TEST_F(SimMarqueeTest, PlcAttributesAreKeptPerPlc)
{
    // plcNum selects the slot, so writing PLC 2 leaves PLC 1's image untouched.
    const QByteArray first = CheckedImage("first");
    const QByteArray second = CheckedImage("second");
    ASSERT_EQ(Status(WithPlc(Command(91, first), 1)), 0);
    ASSERT_EQ(Status(WithPlc(Command(91, second), 2)), 0);
    EXPECT_EQ(Data(WithPlc(Command(92), 1)), first);
    EXPECT_EQ(Data(WithPlc(Command(92), 2)), second);
}

TEST_F(SimMarqueeTest, MessagesAreStoredListedAndDeleted)
{
    ASSERT_EQ(Status(WithScreen(Command(48, "five"), 5)), 0);
    ASSERT_EQ(Status(WithScreen(Command(48, "seven"), 7)), 0);
    ASSERT_EQ(Status(WithScreen(Command(48, "power"), 65001)), 0);

    // Listing takes two BE16 bounds and returns matching numbers as BE16 in ascending order. The
    // range 1 to 65000 (0xFDE8) finds 5 and 7 but not 65001.
    EXPECT_EQ(Hex(Data(Command(53, B({0x00, 0x01, 0xFD, 0xE8})))), Hex(B({0x00, 0x05, 0x00, 0x07})));
    // The range 65001 to 65500 (0xFFDC) finds only 65001.
    EXPECT_EQ(Hex(Data(Command(53, B({0xFD, 0xE9, 0xFF, 0xDC})))), Hex(B({0xFD, 0xE9})));
    // The upper bound is inclusive: 6 to 7 returns 7.
    EXPECT_EQ(Hex(Data(Command(53, B({0x00, 0x06, 0x00, 0x07})))), Hex(B({0x00, 0x07})));
    EXPECT_EQ(Data(Command(49, B({0x00, 0x07}))), QByteArray("seven"));
    EXPECT_EQ(Data(Command(49, B({0xFD, 0xE9}))), QByteArray("power"));

    ASSERT_EQ(Status(Command(50, B({0x00, 0x07}))), 0);
    EXPECT_EQ(Status(Command(49, B({0x00, 0x07}))), kImageNotFound);
    // After deleting 7, only 5 remains in the range.
    EXPECT_EQ(Hex(Data(Command(53, B({0x00, 0x01, 0xFD, 0xE8})))), Hex(B({0x00, 0x05})));
}

QByteArray GroupPacket(int number, int flags, int totalGroups, int records, char fill)
{
    // 200 bytes in all: packet number, flags, a BE16 count of groups, a record count, then 195
    // filler bytes. The tests use flags 1 for a first packet, 2 for a last one, and 3 for a single
    // packet that is both.
    QByteArray packet = B({number, flags, totalGroups >> 8, totalGroups & 0xFF, records});
    packet += Repeated(200 - 5, fill);
    return packet;
}

TEST_F(SimMarqueeTest, NetworkGroupPacketsReadBackByNumber)
{
    const QByteArray first = GroupPacket(1, 1, 40, 30, 'a');
    const QByteArray last = GroupPacket(2, 2, 40, 10, 'b');
    ASSERT_EQ(Status(Command(100, first)), 0);
    ASSERT_EQ(Status(Command(100, last)), 0);
    // Both stored packets come back byte for byte, selected by the first byte of the read request.
    EXPECT_EQ(Data(Command(101, B({1, 1}))), first);
    EXPECT_EQ(Data(Command(101, B({2, 0}))), last);
    // A new first packet replaces the whole set.
    ASSERT_EQ(Status(Command(100, GroupPacket(1, 3, 5, 5, 'c'))), 0);
    // After the single replacing packet, packet 2 of the old set is gone.
    EXPECT_EQ(Status(Command(101, B({2, 0}))), kImageNotFound);
}

TEST_F(SimMarqueeTest, ClearMemoryErasesTheProgram)
{
    ASSERT_EQ(Status(Command(7, CheckedImage("attributes"))), 0);
    ASSERT_EQ(Status(WithScreen(Command(48, "msg"), 3)), 0);
    ASSERT_EQ(Status(WithImageKind(Command(97, "tags"), 3)), 0);
    ASSERT_EQ(Status(Command(100, GroupPacket(1, 3, 1, 1, 'g'))), 0);

    // Code 11 with six bytes of 1 clears the program. The ClearWithWrongKey case shows that a 0 in
    // the last byte is refused.
    ASSERT_EQ(Status(Command(11, Repeated(6, '\x01'))), 0);
    // The attributes no longer read back as the written image.
    EXPECT_NE(Data(Command(6)), CheckedImage("attributes"));
    EXPECT_EQ(Status(Command(49, B({0x00, 0x03}))), kImageNotFound);
    // The tag database reads as an empty one, 12 zero bytes, as on a new marquee.
    EXPECT_EQ(Hex(Data(Command(98))), Hex(QByteArray(12, '\0')));
    EXPECT_EQ(Status(Command(101, B({1, 1}))), kImageNotFound);
    // Listing the whole message range yields no numbers.
    EXPECT_EQ(Data(Command(53, B({0x00, 0x01, 0xFF, 0xDC}))), QByteArray());
    // With everything erased, program size drops to 0.
    EXPECT_EQ(Hex(Info().mid(22, 4)), Hex(LE32(0)));
}

TEST_F(SimMarqueeTest, AMarqueeWithoutAProgramAnswersItsFactoryAttributes)
{
    // An Ondrel sign: the 66-byte record, its own length first, layout 2,
    // format version 2 at 46, the CRC of the first 64 bytes last.
    const QByteArray record = Data(Command(6));
    ASSERT_EQ(record.size(), 66);
    EXPECT_EQ(Hex(record.left(3)), Hex(B({66, 0, 2})));
    EXPECT_EQ(record[46], 2);
    quint16 crc = 0;
    CSerialComm::CalculateChecksum(1, reinterpret_cast<const quint8*>(record.constData()), 64, &crc);
    EXPECT_EQ(Hex(record.right(2)), Hex(B({crc & 0xFF, crc >> 8})));
}

TEST_F(SimMarqueeTest, FlashKeepsACopyOfTheProgram)
{
    const QByteArray attributes = CheckedImage("kept");
    ASSERT_EQ(Status(Command(7, attributes)), 0);
    // Code 60 copies the program to flash and 61 restores it. On a new marquee, 61 finds no copy
    // (the NoFlashCopy case).
    ASSERT_EQ(Status(Command(60)), 0);
    ASSERT_EQ(Status(Command(11, Repeated(6, '\x01'))), 0);
    // This confirms the clear really changed the attributes, so the final match can only come from
    // the flash copy.
    ASSERT_NE(Data(Command(6)), attributes);
    ASSERT_EQ(Status(Command(61)), 0);
    EXPECT_EQ(Data(Command(6)), attributes);
}

TEST(SimClock, SetThenRead)
{
    // The time source stands at Saturday 14 March 2026 15:09:26.
    struct Case {
        const char* name;
        QByteArray set;
        QByteArray read;
    };
    // Fields are: form (1 for 24-hour, 0 for 12-hour), hour, minute, second, month, day, two-digit
    // year; 255 keeps a field as the clock has it. In 12-hour form the hour's 0x80 bit marks the
    // afternoon, so hour 15 reads as 0x83 (3 | 0x80). The last case shows setting only the form
    // converts the current time.
    const std::vector<Case> cases = {
        {"24-hour", B({1, 8, 30, 0, 1, 1, 26}), B({1, 8, 30, 0, 1, 1, 26})},
        {"12-hour afternoon", B({0, 0x83, 15, 0, 6, 20, 27}), B({0, 0x83, 15, 0, 6, 20, 27})},
        {"12-hour morning", B({0, 11, 5, 0, 6, 20, 27}), B({0, 11, 5, 0, 6, 20, 27})},
        {"only the date", B({1, 255, 255, 255, 12, 25, 255}), B({1, 15, 9, 26, 12, 25, 26})},
        {"only the form", B({0, 255, 255, 255, 255, 255, 255}), B({0, 0x83, 9, 26, 3, 14, 26})},
    };
    for (const Case& c : cases) {
        // A new marquee for each case, so every set starts from the fixed time.
        CSimMarquee marquee(SimState{}, {}, &FixedNow);
        ASSERT_EQ(marquee.Handle(Command(13, c.set)).reply->status, 0) << c.name;
        EXPECT_EQ(Hex(marquee.Handle(Command(12)).reply->data), Hex(c.read))
            << c.name;
    }
}

TEST_F(SimMarqueeTest, MonitoredTagsReturnTheirValuesInTheirWidths)
{
    // A tag database image of one packet: a word tag 3 "A" and a 4-character string tag 9 "S".
    const QByteArray database = B({0, 9, 0, /*internal*/ 2, 0, /*plc1*/ 0, 0, 0, /*plc2*/ 0, 0, 0, /*expr*/ 0, 0,
                                   0, 0, 0, 0, /*values*/ 6, 0, 0, 0, /*names*/ 4, 0, 0, 0, /*entries*/ 2,
                                   3, 0, 0, 5, 2, 'A', 0, /**/ 9, 0, 0, 12, 4, 'S', 0});
    // The registration and value calls below rely on this image for each tag's width: two bytes
    // for tag 3, characters plus a 0 for tag 9.
    ASSERT_EQ(Status(WithImageKind(Command(97, database), 3)), 0);
    // Registration: count, LE16 indexes.
    ASSERT_EQ(Status(Command(85, B({3, 3, 0, 9, 0, 7, 0}))), 0);
    // Writing: 1, BE16 index, the value.
    ASSERT_EQ(Status(Command(55, B({1, 0, 3, 0x11, 0x22}))), 0);
    ASSERT_EQ(Status(Command(55, B({1, 0, 9, 'H', 'I', 0}))), 0);
    // A leading 2 where the write format has 1 is refused with status 15.
    EXPECT_EQ(Status(Command(55, B({2, 0, 9, 'X'}))), 15);
    // Request: count, BE16 indexes. Reply: count, then BE16 index and value
    // (a string's characters and a 0; an unknown tag two bytes).
    EXPECT_EQ(Hex(Data(Command(56, B({3, 0, 3, 0, 9, 0, 7})))),
              Hex(B({3, /**/ 0, 3, 0x11, 0x22, /**/ 0, 9, 'H', 'I', 0, /**/ 0, 7, 0, 0})));
    // A count of 2 followed by only one index is refused.
    EXPECT_EQ(Status(Command(56, B({2, 0, 3}))), 15);
}

TEST_F(SimMarqueeTest, TagInitialValuesComeBackAsWritten)
{
    // LE16 total length, then records of LE16 tag index, flag, value.
    const QByteArray image = B({11, 0, /**/ 5, 0, 1, 0xAA, 0xBB, /**/ 6, 0, 0, 0xCC});
    // The first LE16, 11, is the image's whole length: 2 length bytes plus records of 5 and 4
    // bytes.
    ASSERT_EQ(Status(Command(88, image)), 0);
    // Code 89 returns the stored image unchanged. A new marquee returns just the length 2, with no
    // records.
    EXPECT_EQ(Hex(Data(Command(89, B({0x07, 0x00})))), Hex(image));
}

TEST_F(SimMarqueeTest, EthernetSetupIsReportedInTheIdentification)
{
    // 16 characters: DHCP 0, static 1, IP 10.1.2.3, 1, mask 255.255.255.0, 1, gateway 10.1.2.254.
    ASSERT_EQ(Status(Command(102, B({16, 0, 1, 10, 1, 2, 3, 1, 255, 255, 255, 0, 1, 10, 1, 2, 254}))), 0);
    // The 103 reply is 20 bytes: MAC, DHCP flag, IP, mask, gateway and one trailing zero. In the
    // 102 payload, the leading 16 counts the 16 bytes after it.
    EXPECT_EQ(Hex(Data(Command(103))), Hex(B({0x00, 0x50, 0xC2, 0x5A, 0x10, 0x01, /**/ 0, /**/ 10, 1, 2, 3,
                                              /**/ 255, 255, 255, 0, /**/ 10, 1, 2, 254, /**/ 0})));
    // The 119 reply leaves out the DHCP flag and ends with two zeros, so it is also 20 bytes.
    EXPECT_EQ(Hex(Data(Command(119))), Hex(B({0x00, 0x50, 0xC2, 0x5A, 0x10, 0x01, /**/ 10, 1, 2, 3,
                                              /**/ 255, 255, 255, 0, /**/ 10, 1, 2, 254, /**/ 0, 0})));
    // The static parameters of 118 (option 1) become the addresses too.
    ASSERT_EQ(Status(Command(118, B({1, 192, 0, 2, 7, 255, 255, 0, 0, 192, 0, 2, 1, 0, 0, 0, 0}))), 0);
    // From offset 6: DHCP flag 0, then the three addresses given to 118.
    EXPECT_EQ(Hex(Data(Command(103)).mid(6, 13)), Hex(B({0, 192, 0, 2, 7, 255, 255, 0, 0, 192, 0, 2, 1})));
    // Back to DHCP.
    ASSERT_EQ(Status(Command(102, B({16, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))), 0);
    // Byte 6 of the 103 reply is the DHCP flag.
    EXPECT_EQ(Data(Command(103)).at(6), 1);
    // A count of 4 with only one byte after it is refused.
    EXPECT_EQ(Status(Command(102, B({4, 'a'}))), kIncorrectFormat);
}

TEST_F(SimMarqueeTest, AMemoryFaultFailsTheTestsThatCoverIt)
{
    // A RAM fault fails kinds 1 and 3 with verdict 1, and a flash fault fails kinds 2 and 3 with
    // verdict 2. A kind that does not cover the faulty memory passes with 0.
    const struct {
        bool ram, flash;
        quint8 kind;
        quint8 verdict;
    } cases[] = {
        {true, false, 1, 1}, {true, false, 2, 0}, {true, false, 3, 1},
        {false, true, 1, 0}, {false, true, 2, 2}, {false, true, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ram " << c.ram << " flash " << c.flash << " kind " << int(c.kind));
        SimSettings settings;
        settings.ramFault = c.ram;
        settings.flashFault = c.flash;
        // Built without the fixed clock; only the verdict byte is checked.
        CSimMarquee marquee({}, settings);
        const SimOutcome outcome = marquee.Handle(Command(39, B({c.kind})));
        ASSERT_TRUE(outcome.reply.has_value());
        // Byte 0 of the memory-test reply is the verdict. The MemoryTest cases also show the
        // requested kind echoed at byte 5.
        EXPECT_EQ(quint8(outcome.reply->data.at(0)), c.verdict);
    }
}

TEST_F(SimMarqueeTest, FilePacketsAreJoinedByTheirCount)
{
    // Each packet is a number, flags and a count of used bytes, then 200 bytes. Program size
    // counts only the used bytes, so 200 + 50 gives 250.
    QByteArray first = B({1, 1, 200}) + Repeated(200, 'f');
    QByteArray last = B({2, 2, 50}) + Repeated(50, 'l') + Repeated(150, '\0');
    ASSERT_EQ(Status(Command(104, first)), 0);
    ASSERT_EQ(Status(Command(104, last)), 0);
    EXPECT_EQ(Hex(Info().mid(22, 4)), Hex(LE32(250)));
}

std::vector<CommRequest> UploadChunks(CommRequestKind kind, const QByteArray& file, int plcNum)
{
    std::vector<CommRequest> chunks;
    // Chunks of at most 256 bytes, each carrying its offset and the file's total length. Only
    // driver uploads name an extension.
    for (int offset = 0; offset < file.size(); offset += 256) {
        CommRequest chunk;
        chunk.kind = kind;
        chunk.groupAndUnit = kOwn;
        chunk.plcNum = plcNum;
        chunk.offset = quint32(offset);
        chunk.totalLength = quint32(file.size());
        chunk.extension = kind == CommRequestKind::DriverUpload ? QStringLiteral(".vdr") : QString();
        chunk.payload = file.mid(offset, 256);
        chunks.push_back(chunk);
    }
    return chunks;
}

TEST_F(SimMarqueeTest, ALoadedFirmwareIsTheRevisionReportedAfterwards)
{
    // Before any load, the revision bytes at 4 and 5 are 'C' and 3.
    EXPECT_EQ(Hex(Info().mid(4, 2)), Hex(B({'C', 3})));
    // Intel HEX: one data record holding "REV D.5", then the end record.
    const QByteArray hex = ":0700000052455620442E3545\n:00000001FF\n";
    std::vector<CommRequest> chunks = UploadChunks(CommRequestKind::FirmwareUpload, hex, 0);
    for (const CommRequest& chunk : chunks)
        ASSERT_EQ(marquee.Handle(chunk).reply->status, 0);
    // Once the end record has arrived, the information reports the revision carried in the file.
    EXPECT_EQ(Hex(Info().mid(4, 2)), Hex(B({'D', 5})));
    // The Quorra family's file packets: the last one names the firmware.
    QByteArray packet = B({1, 3, 7}) + QByteArray("REV E.2") + Repeated(193, '\0');
    // A 203-byte file packet: count 7 covers the revision text, and flags 3 make it both first and
    // last.
    ASSERT_EQ(Status(Command(104, packet)), 0);
    EXPECT_EQ(Hex(Info().mid(4, 2)), Hex(B({'E', 2})));
}

TEST_F(SimMarqueeTest, AnUploadedDriverIsReportedForItsPlc)
{
    PlcDriverFile driver;
    driver.family = 3;
    driver.model = 7;
    driver.revision = 'D';
    driver.payload = Repeated(600, 'd');
    // PlcDriverFile::Bytes serializes the driver. Every 256-byte chunk for PLC 2 must be
    // acknowledged with status 0 and code 0xF0.
    for (const CommRequest& chunk : UploadChunks(CommRequestKind::DriverUpload, driver.Bytes(), 2)) {
        const commframe::Reply reply = Ask(chunk);
        ASSERT_EQ(reply.status, 0);
        EXPECT_EQ(reply.code, 0xF0);
    }
    const QByteArray info = Info();
    // PLC 1's slot stays empty.
    EXPECT_EQ(Hex(info.mid(26, 3)), Hex(B({0, 0, 0})));
    // Family, model and revision land at offset 41, PLC 2's slot.
    EXPECT_EQ(Hex(info.mid(41, 3)), Hex(B({3, 7, 'D'})));

    // Clearing the memory forgets the drivers with the program: a sign written
    // with two PLCs and then one must not report the second PLC's old driver.
    ASSERT_EQ(Status(Command(11, Repeated(6, '\x01'))), 0);
    EXPECT_EQ(Hex(Info().mid(41, 3)), Hex(B({0, 0, 0})));
}

TEST_F(SimMarqueeTest, UploadsOutOfOrderOrDamagedAreRefused)
{
    PlcDriverFile driver;
    driver.family = 1;
    driver.model = 2;
    driver.payload = Repeated(600, 'd');
    std::vector<CommRequest> chunks = UploadChunks(CommRequestKind::DriverUpload, driver.Bytes(), 1);
    // The chunk at offset 0 is accepted. Jumping to offset 512 without sending 256 is refused.
    EXPECT_EQ(Status(chunks[0]), 0);
    EXPECT_EQ(Status(chunks[2]), kIncorrectFormat);

    QByteArray damaged = driver.Bytes();
    damaged[100] = 'X';
    chunks = UploadChunks(CommRequestKind::DriverUpload, damaged, 1);
    // Only the last chunk's status is kept. By the time it is complete, the damaged file must be
    // refused, and PLC 1 must report no driver.
    int lastStatus = -1;
    for (const CommRequest& chunk : chunks)
        lastStatus = Status(chunk);
    EXPECT_EQ(lastStatus, kIncorrectFormat);
    EXPECT_EQ(Hex(Info().mid(26, 3)), Hex(B({0, 0, 0})));

    // 700 bytes of 'w' are not Intel HEX. The test only requires every firmware chunk's reply to
    // carry code 0xF1.
    for (const CommRequest& chunk : UploadChunks(CommRequestKind::FirmwareUpload, Repeated(700, 'w'), 0))
        EXPECT_EQ(Ask(chunk).code, 0xF1);
}

// --- Addressing ---

TEST_F(SimMarqueeTest, OtherAddressesAreIgnored)
{
    // A request for 0x1002 gets no reply and stores nothing, as the following read shows.
    EXPECT_FALSE(marquee.Handle(WithScreen(Command(48, "x", 0x1002), 1)).reply);
    EXPECT_EQ(Status(Command(49, B({0x00, 0x01}))), kImageNotFound);
}

TEST_F(SimMarqueeTest, BroadcastsAreCarriedOutSilently)
{
    // Address 0 is a broadcast: it is carried out with no reply, and stateChanged reports the
    // stored message.
    const SimOutcome outcome = marquee.Handle(WithScreen(Command(48, "x", 0), 1));
    EXPECT_FALSE(outcome.reply);
    EXPECT_TRUE(outcome.stateChanged);
    EXPECT_EQ(Data(Command(49, B({0x00, 0x01}))), QByteArray("x"));
}

TEST_F(SimMarqueeTest, SetGroupAndUnitMovesTheMarquee)
{
    // A broadcast code 99 with BE16 0x2003 moves the marquee. From then on, requests to 0x1001 get
    // no reply and 0x2003 is answered.
    EXPECT_FALSE(marquee.Handle(Command(99, B({0x20, 0x03}), 0)).reply);
    EXPECT_FALSE(marquee.Handle(Command(18, {}, kOwn)).reply);
    const SimOutcome outcome = marquee.Handle(Command(18, {}, 0x2003));
    ASSERT_TRUE(outcome.reply);
    EXPECT_EQ(outcome.reply->groupAndUnit, 0x2003);
}

// --- The byte stream of a link ---

QByteArray Frame(const CommRequest& request)
{
    // commframe::EncodeRequest produces the request frame that CSimSession parses.
    return commframe::EncodeRequest(request);
}

// A UART at 115 200 baud moves 11 520 bytes a second, ten bits each; bytes
// put on a busy line wait for the ones before them.
TEST(SimLinePacer, BytesCrossOneAfterAnotherAtTenBitsEach)
{
    using std::chrono::microseconds;
    // 115200 / 10 bits per byte = 11520 bytes a second.
    CSimLinePacer line(115200);
    ASSERT_TRUE(line.IsPaced());
    EXPECT_EQ(line.TimeFor(11520), std::chrono::seconds(1));
    // 12 bytes take 12 / 11520 s, about 1041.7 µs, which truncates to 1041 whole microseconds.
    EXPECT_EQ(std::chrono::duration_cast<microseconds>(line.TimeFor(12)).count(), 1041);
    const CSimLinePacer::Clock::time_point start{};
    // One millisecond carries 11.52 bytes; only whole bytes count, so 11.
    EXPECT_EQ(line.CrossedBy(start, start + std::chrono::milliseconds(1)), 11);
    // A moment before the start has carried no bytes, never a negative count.
    EXPECT_EQ(line.CrossedBy(start, start - microseconds(1)), 0);

    // Put returns the time at which the offered bytes finish crossing.
    const auto first = line.Put(start, 12);
    // This burst is offered while the first still holds the line, so it finishes exactly one
    // burst-time after the first.
    const auto second = line.Put(start + microseconds(100), 12);
    EXPECT_EQ(second - first, line.TimeFor(12));
    // An idle line starts the next burst when it is offered.
    const auto later = start + std::chrono::seconds(5);
    EXPECT_EQ(line.Put(later, 1) - later, line.TimeFor(1));

    // A baud of 0 turns pacing off: any amount crosses in no time.
    CSimLinePacer unpaced(0);
    EXPECT_FALSE(unpaced.IsPaced());
    EXPECT_EQ(unpaced.TimeFor(1000000), CSimLinePacer::Clock::duration::zero());
}

TEST(SimSession, FramesSplitAnywhereAfterNoiseGetOneReplyEach)
{
    CSimMarquee marquee(SimState{}, {}, &FixedNow);
    CSimSession session(marquee, false);
    // Noise bytes before the first frame and between frames are skipped.
    const QByteArray stream = B({0x00, 0xFF, 0x13}) + Frame(Command(4)) + B({0x55}) + Frame(Command(12));
    std::vector<QByteArray> replies;
    // Feeding one byte at a time checks that a frame split at any point is reassembled.
    for (const char byte : stream)
        for (const QByteArray& reply : session.Receive(QByteArray(1, byte)))
            replies.push_back(reply);
    ASSERT_EQ(replies.size(), 2u);
    // The warm-start reply: lead 0x06, address 0x01 0x10, code 4, status 0, and no data.
    EXPECT_EQ(Hex(replies[0]), Hex(ReplyFrame(B({0x06, 0x01, 0x10, 4, 0, 0, 0, 0, 0, 0}))));
    EXPECT_EQ(Hex(replies[1]),
              Hex(ReplyFrame(B({0x06, 0x01, 0x10, 12, 0, 7, 0, 0, 0, 0, 1, 15, 9, 26, 3, 14, 26}))));
}

// A resend after a damaged answer carries the request again, number and all:
// the marquee answers it with the frame it sent before and does not carry it
// out a second time. A new number is a new request.
TEST(SimSession, ARequestSentAgainIsAnsweredAgainNotCarriedOutTwice)
{
    CSimMarquee marquee(SimState{}, {}, &FixedNow);
    CSimSession session(marquee, false);
    // The sequence number goes into the request frame; Frame on a plain request sends an
    // unnumbered one.
    const auto numbered = [](CommRequest request, quint8 sequence) {
        request.sequence = sequence;
        return Frame(request);
    };
    const QByteArray first = numbered(WithImageKind(Command(97, "AAAA"), 1), 7);
    const QByteArray last = numbered(WithImageKind(Command(97, "BBBB"), 2), 8);
    ASSERT_EQ(session.Receive(first).size(), 1u);
    const std::vector<QByteArray> answered = session.Receive(last);
    // The same frame with sequence 8 again returns identical bytes.
    const std::vector<QByteArray> again = session.Receive(last);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(again, answered);
    // The reply names the request it answers.
    EXPECT_EQ(Hex(answered[0]), Hex(ReplyFrame(B({0x06, 0x01, 0x10, 97, 0, 0, 0, 0, 0, 8}))));
    // The tag database holds AAAA once and BBBB once, so the repeated request was not executed
    // again.
    EXPECT_EQ(marquee.State().program.tagDatabase, QByteArray("AAAABBBB"));

    // The same content under sequence 9 is a new request, so it is appended.
    ASSERT_EQ(session.Receive(numbered(WithImageKind(Command(97, "BBBB"), 2), 9)).size(), 1u);
    EXPECT_EQ(marquee.State().program.tagDatabase, QByteArray("AAAABBBBBBBB"));
    // Unnumbered requests are always carried out.
    ASSERT_EQ(session.Receive(Frame(WithImageKind(Command(97, "C"), 2))).size(), 1u);
    ASSERT_EQ(session.Receive(Frame(WithImageKind(Command(97, "C"), 2))).size(), 1u);
    EXPECT_EQ(marquee.State().program.tagDatabase, QByteArray("AAAABBBBBBBBCC"));
}

TEST(SimSession, ADamagedFrameForUsIsRefusedWithChecksumStatus)
{
    CSimMarquee marquee(SimState{}, {}, &FixedNow);
    CSimSession session(marquee, false);
    QByteArray damaged = Frame(Command(18));
    damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] ^ 0x40);
    // A good frame follows the damaged one, to show the session still answers the next frame.
    const std::vector<QByteArray> replies = session.Receive(damaged + Frame(Command(4)));
    ASSERT_EQ(replies.size(), 2u);
    // Lead byte 0x15 and status 1 report the checksum failure, under the code the damaged frame
    // carried.
    EXPECT_EQ(Hex(replies[0]), Hex(ReplyFrame(B({0x15, 0x01, 0x10, 18, 1, 0, 0, 0, 0, 0}))));

    QByteArray notOurs = Frame(Command(18, {}, 0x1002));
    notOurs[notOurs.size() - 1] = char(notOurs[notOurs.size() - 1] ^ 0x40);
    // A damaged frame for another address draws no reply at all.
    EXPECT_TRUE(session.Receive(notOurs).empty());
}

// --- Faults ---

TEST(SimFaults, AFailedCommandAnswersWithItsStatusOnly)
{
    SimSettings settings;
    // failCommand and failStatus make code 18 answer status 9 with no data, while code 4 is
    // unaffected.
    settings.failCommand = 18;
    settings.failStatus = 9;
    CSimMarquee marquee(SimState{}, settings, &FixedNow);
    CSimSession session(marquee, false);
    std::vector<QByteArray> replies = session.Receive(Frame(Command(18)) + Frame(Command(4)));
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(Hex(replies[0]), Hex(ReplyFrame(B({0x15, 0x01, 0x10, 18, 9, 0, 0, 0, 0, 0}))));
    EXPECT_EQ(Hex(replies[1]), Hex(ReplyFrame(B({0x06, 0x01, 0x10, 4, 0, 0, 0, 0, 0, 0}))));
}

TEST(SimFaults, AFailedWriteStoresNothing)
{
    SimSettings settings;
    settings.failCommand = 48;
    settings.failStatus = 6;
    CSimMarquee marquee(SimState{}, settings, &FixedNow);
    EXPECT_EQ(marquee.Handle(WithScreen(Command(48, "x"), 1)).reply->status, 6);
    // The failed write left nothing behind.
    EXPECT_EQ(marquee.Handle(Command(49, B({0x00, 0x01}))).reply->status, kImageNotFound);
}

TEST(SimFaults, CorruptChecksumFlipsOneBitOfEveryReply)
{
    CSimMarquee marquee(SimState{}, {}, &FixedNow);
    CSimSession session(marquee, true);
    const std::vector<QByteArray> replies = session.Receive(Frame(Command(4)));
    ASSERT_EQ(replies.size(), 1u);
    QByteArray expected = ReplyFrame(B({0x06, 0x01, 0x10, 4, 0, 0, 0, 0, 0, 0}));
    // Only bit 0 of the last checksum byte is flipped.
    expected[expected.size() - 1] = char(expected[expected.size() - 1] ^ 0x01);
    EXPECT_EQ(Hex(replies[0]), Hex(expected));
    // ParseReply must see the flipped checksum as bad.
    EXPECT_TRUE(commframe::ParseReply(replies[0]).badChecksum);
}

TEST(SimFaults, ReplyBudgetLetsThroughThatManyBytes)
{
    struct Case {
        std::optional<qint64> limit;
        std::vector<qint64> frames;
        std::vector<qint64> sent;
        bool exhausted;
    };
    // Take returns how many of the offered bytes may go out. A limit of 20 lets 11 then 9 through.
    // Reaching the limit exactly, as at 22, counts as exhausted, while 30 is not reached. A limit
    // of 0 sends nothing, and no limit sends everything.
    const std::vector<Case> cases = {
        {std::nullopt, {11, 11}, {11, 11}, false},
        {20, {11, 11}, {11, 9}, true},
        {22, {11, 11}, {11, 11}, true},
        {30, {11, 11}, {11, 11}, false},
        {0, {11}, {0}, true},
    };
    for (const Case& c : cases) {
        CSimReplyBudget budget(c.limit);
        std::vector<qint64> sent;
        for (const qint64 frame : c.frames)
            sent.push_back(budget.Take(frame));
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(budget.Exhausted(), c.exhausted);
    }
}

// --- State file ---

TEST(SimStateFile, TheProgramSurvivesARestart)
{
    QTemporaryDir dir;
    const CSimStateFile file(dir.filePath(QStringLiteral("marquee.state")));
    const QByteArray attributes = CheckedImage("attributes");
    {
        CSimMarquee marquee(file.Load().state, {}, &FixedNow);
        // The session hands the marquee's state to this callback, and the test requires every save
        // to succeed.
        CSimSession session(marquee, false, [&file](const SimState& state) { ASSERT_TRUE(file.Save(state)); });
        // All of these must survive the restart: attributes, message 65002 (0xFDEA), the flash
        // copy, a tag registration and a broadcast move to 0x3007.
        session.Receive(Frame(Command(7, attributes)) + Frame(WithScreen(Command(48, "msg"), 65002)) +
                        Frame(Command(60)) + Frame(Command(85, B({1, 3, 0}))) +
                        Frame(Command(99, B({0x30, 0x07}), 0)));
    }
    const CSimStateFile::Loaded loaded = file.Load();
    ASSERT_TRUE(loaded.ok);
    // The new address is persisted, so the restarted marquee must be addressed at 0x3007.
    EXPECT_EQ(loaded.state.address, 0x3007);
    CSimMarquee restarted(loaded.state, {}, &FixedNow);
    EXPECT_EQ(restarted.Handle(Command(6, {}, 0x3007)).reply->data, attributes);
    EXPECT_EQ(restarted.Handle(Command(49, B({0xFD, 0xEA}), 0x3007)).reply->data, QByteArray("msg"));
    // Clearing and then restoring from flash shows that the flash copy was saved as well.
    EXPECT_EQ(restarted.Handle(Command(11, Repeated(6, '\x01'), 0x3007)).reply->status, 0);
    EXPECT_EQ(restarted.Handle(Command(61, {}, 0x3007)).reply->status, 0);
    EXPECT_EQ(restarted.Handle(Command(6, {}, 0x3007)).reply->data, attributes);
}

TEST(SimStateFile, MissingIsFreshAndDamagedIsAnError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("marquee.state"));
    const CSimStateFile::Loaded fresh = CSimStateFile(path).Load();
    EXPECT_TRUE(fresh.ok);
    // A missing file loads as ok with an empty state.
    EXPECT_EQ(fresh.state, SimState{});

    SimState state;
    state.program.messages[4] = "four";
    ASSERT_TRUE(CSimStateFile(path).Save(state));
    QByteArray bytes = ReadWholeFile(path);
    // Cutting three bytes off, or adding one byte, makes Load fail; the original bytes load back
    // equal to the saved state.
    WriteWholeFile(path, bytes.left(bytes.size() - 3));
    EXPECT_FALSE(CSimStateFile(path).Load().ok);
    WriteWholeFile(path, bytes + "x");
    EXPECT_FALSE(CSimStateFile(path).Load().ok);
    WriteWholeFile(path, bytes);
    EXPECT_EQ(CSimStateFile(path).Load().state, state);
}

// --- Command line ---

TEST(SimOptions, CommandLines)
{
    struct Case {
        QStringList arguments;
        bool ok;
        std::optional<quint16> address;
        quint16 port;
    };
    // With no arguments there is no address override, and the port is 10001. Group must be below
    // 16 and unit below 4096; group 2 and unit 5 give 0x2005. --listen needs host:port, and port 0
    // is allowed. --fail-command needs --status. --type must fit in a byte. A negative
    // --drop-after or --memory, a zero --baud, and stray words are all refused.
    const std::vector<Case> cases = {
        {{}, true, std::nullopt, 10001},
        {{"--listen", "127.0.0.1:0"}, true, std::nullopt, 0},
        {{"--group", "2", "--unit", "5"}, true, 0x2005, 10001},
        {{"--group", "16"}, false, std::nullopt, 10001},
        {{"--unit", "4096"}, false, std::nullopt, 10001},
        {{"--listen", "127.0.0.1"}, false, std::nullopt, 10001},
        {{"--fail-command", "18"}, false, std::nullopt, 10001},
        {{"--fail-command", "18", "--status", "9"}, true, std::nullopt, 10001},
        {{"--type", "256"}, false, std::nullopt, 10001},
        {{"--drop-after", "-1"}, false, std::nullopt, 10001},
        {{"--baud", "0"}, false, std::nullopt, 10001},
        {{"--memory", "-5"}, false, std::nullopt, 10001},
        {{"stray"}, false, std::nullopt, 10001},
    };
    for (const Case& c : cases) {
        const SimOptions::Parsed parsed = SimOptions::Parse(QStringList{"vellix-sim"} + c.arguments);
        EXPECT_EQ(parsed.error.isEmpty(), c.ok) << qPrintable(c.arguments.join(u' '));
        // Options from a refused command line are not checked.
        if (!c.ok)
            continue;
        EXPECT_EQ(parsed.options.address, c.address);
        EXPECT_EQ(parsed.options.listenPort, c.port);
    }
}

TEST(SimOptions, FaultsReachTheMarqueeSettings)
{
    // --fail-command accepts a hexadecimal value, and --memory becomes settings.userMemory.
    const SimOptions::Parsed parsed = SimOptions::Parse(
        {"vellix-sim", "--fail-command", "0xF0", "--status", "6", "--drop-after", "12", "--delay-ms", "40",
         "--corrupt-checksum", "--type", "77", "--baud", "115200", "--memory", "5000"});
    ASSERT_TRUE(parsed.error.isEmpty()) << qPrintable(parsed.error);
    const SimOptions& options = parsed.options;
    EXPECT_EQ(options.settings.failCommand, std::optional<quint8>(0xF0));
    EXPECT_EQ(options.settings.failStatus, 6);
    EXPECT_EQ(options.settings.typeCode, 77);
    EXPECT_EQ(options.dropAfterBytes, std::optional<qint64>(12));
    EXPECT_EQ(options.delayMs, 40);
    EXPECT_EQ(options.baud, 115200);
    EXPECT_EQ(options.settings.userMemory, 5000);
    EXPECT_TRUE(options.corruptChecksum);
}

// --- The program itself, over loopback TCP ---

// Sends one request and collects what comes back until a whole reply or the
// end of the connection.
QByteArray Exchange(QTcpSocket& socket, const CommRequest& request)
{
    // Writes the request, then reads while the reply is incomplete, the socket is connected and
    // data arrives within kBoundMs. The final readAll picks up anything still buffered when the
    // loop stops.
    socket.write(commframe::EncodeRequest(request));
    QByteArray received;
    while (commframe::ParseReply(received).state == commframe::ParseState::NeedMore &&
           socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(kBoundMs))
        received += socket.readAll();
    return received + socket.readAll();
}

TEST(SimProgramOverTcp, AnswersMarqueeInformation)
{
    // The built program, started with --type 210, must report 210 in byte 0 of the information.
    RunningSim program({"--type", "210"});
    ASSERT_NE(program.Port(), 0);
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), program.Port());
    ASSERT_TRUE(socket.waitForConnected(kBoundMs));
    const commframe::ParsedReply parsed = commframe::ParseReply(Exchange(socket, Command(18)));
    ASSERT_EQ(parsed.state, commframe::ParseState::Complete);
    EXPECT_EQ(parsed.reply.groupAndUnit, kOwn);
    EXPECT_EQ(parsed.reply.code, 18);
    EXPECT_EQ(parsed.reply.status, 0);
    EXPECT_EQ(Hex(parsed.reply.data), Hex(NewMarqueeInfo(210)));
    EXPECT_TRUE(program.Stop());
}

TEST(SimProgramOverTcp, TheStateFileCarriesTheProgramIntoTheNextRun)
{
    QTemporaryDir dir;
    const QString stateFile = dir.filePath(QStringLiteral("marquee.state"));
    const QByteArray attributes = CheckedImage("kept across runs");
    // The first run writes the attributes to the --state file. The second run is a new process on
    // the same file and must read them back without writing.
    for (const bool write : {true, false}) {
        RunningSim program({"--state", stateFile});
        ASSERT_NE(program.Port(), 0);
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), program.Port());
        ASSERT_TRUE(socket.waitForConnected(kBoundMs));
        if (write) {
            ASSERT_EQ(commframe::ParseReply(Exchange(socket, Command(7, attributes))).reply.status, 0);
        }
        const commframe::ParsedReply read = commframe::ParseReply(Exchange(socket, Command(6)));
        ASSERT_EQ(read.state, commframe::ParseState::Complete);
        EXPECT_EQ(Hex(read.reply.data), Hex(attributes));
        EXPECT_TRUE(program.Stop());
    }
}

TEST(SimProgramOverTcp, DelayedRepliesStillArriveWhole)
{
    // Group 3 and unit 9 make 0x3009, which the reply carries as 0x09 0x30. A 50 ms delay must not
    // split the reply when read through Exchange.
    RunningSim program({"--delay-ms", "50", "--group", "3", "--unit", "9"});
    ASSERT_NE(program.Port(), 0);
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), program.Port());
    ASSERT_TRUE(socket.waitForConnected(kBoundMs));
    EXPECT_EQ(Hex(Exchange(socket, Command(4, {}, 0x3009))),
              Hex(ReplyFrame(B({0x06, 0x09, 0x30, 4, 0, 0, 0, 0, 0, 0}))));
    EXPECT_TRUE(program.Stop());
}

TEST(SimProgramOverTcp, DropAfterClosesTheConnectionMidReply)
{
    RunningSim program({"--drop-after", "5"});
    ASSERT_NE(program.Port(), 0);
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), program.Port());
    ASSERT_TRUE(socket.waitForConnected(kBoundMs));
    const QByteArray received = Exchange(socket, Command(4));
    // Only the first five reply bytes arrive: lead byte, address, code and status.
    EXPECT_EQ(Hex(received), Hex(B({0x06, 0x01, 0x10, 4, 0})));
    if (socket.state() != QAbstractSocket::UnconnectedState) {
        // The connection may already be closed when Exchange returns; otherwise it must close
        // within kBoundMs.
        EXPECT_TRUE(socket.waitForDisconnected(kBoundMs));
    }
    EXPECT_TRUE(program.Stop());
}

TEST(SimProgramOverSerial, AnswersAfterLineNoiseOnAPseudoTerminal)
{
    const PseudoTerminal terminal;
    ASSERT_TRUE(terminal.IsOpen());
    RunningSim program({"--serial", terminal.DeviceName()});
    // Writing to the terminal begins only after the program has printed that serial is on.
    ASSERT_TRUE(program.WaitForOutput("serial on"));
    ASSERT_TRUE(terminal.Write(B({0x00, 0xFF, 0x13}) + commframe::EncodeRequest(Command(12, {}, 0x1002)) +
                               commframe::EncodeRequest(Command(4))));
    // The request for another address gets nothing; the next one its answer.
    EXPECT_EQ(Hex(terminal.ReadReply()),
              Hex(ReplyFrame(B({0x06, 0x01, 0x10, 4, 0, 0, 0, 0, 0, 0}))));
    EXPECT_TRUE(program.Stop());
}

}  // namespace
