/*
 * Simulates the marquee's handling of editor requests. Handle drops requests for other addresses
 * and maps uploads to their wire codes. It then either forces the configured failure or dispatches
 * through Act to one handler per command or upload. Each handler returns an Answer carrying a
 * status, reply data and whether SimState changed. Handle turns it into a SimOutcome, with a reply
 * only for the marquee's own address and data only on success. Every write into the program is
 * checked with Fits, so the program stays within the configured user memory, counting what it
 * replaces as freed.
 */
#include "tools/vellix-sim/simmarquee.h"

#include <utility>

#include "comm/checksummedimage.h"
#include "drivers/api/littleendian.h"
#include "platform/panel.h"
#include "project/projectattributes.h"
#include "platform/plcdriverfile.h"
#include "platform/bigendian.h"
#include "tools/vellix-sim/simcheckedimage.h"
#include "tools/vellix-sim/simethernet.h"
#include "tools/vellix-sim/simfirmware.h"
#include "tools/vellix-sim/siminforecord.h"
#include "tools/vellix-sim/simstatus.h"
#include "tools/vellix-sim/simtagdatabasereply.h"
#include "tools/vellix-sim/simtagwidths.h"

namespace {

enum Code : quint8 {
    kWarmStart = 4,
    kReadProjectAttributes = 6,
    kWriteProjectAttributes = 7,
    kStartProjectWrite = 8,
    kClearMemory = 11,
    kReadClock = 12,
    kSetClock = 13,
    kMarqueeInformation = 18,
    kMemoryTest = 39,
    kWriteMessage = 48,
    kReadMessage = 49,
    kDeleteMessage = 50,
    kListMessages = 53,
    kWriteTagValue = 55,
    kReadTagValues = 56,
    kPlcStatus = 84,
    kRegisterMonitoredTags = 85,
    kWriteTagInitialValues = 88,
    kReadTagInitialValues = 89,
    kCopyRamToFlash = 60,
    kCopyFlashToRam = 61,
    kFirmwareUpgradeStart = 62,
    kFirmwareUpgradeFinish = 63,
    kWritePlcAttributes = 91,
    kReadPlcAttributes = 92,
    kWriteTagDatabase = 97,
    kReadTagDatabase = 98,
    kSetGroupAndUnit = 99,
    kWriteNetworkGroups = 100,
    kReadNetworkGroups = 101,
    kWriteEthernetSetup = 102,
    kReadEthernetSetup = 103,
    kWriteFilePacket = 104,
    kFileCommand = 105,
    kWriteNetworkSetup = 118,
    kReadIdentification = 119,
};

constexpr quint16 kFirstMessage = 1;
constexpr quint16 kLastPowerUpMessage = 65500;
// A string's value travels as its characters and a 0.
constexpr quint8 kAsciiStringType = 12;
// Clearing needs exactly this six-byte body; any other body is refused.
const QByteArray kClearMemoryKey(6, '\x01');

// Tag database packets: bit 0 starts the image, bit 1 ends it.
constexpr quint8 kFirstPacket = 1;

constexpr int kGroupPacketSize = 200;
constexpr quint8 kGroupFirstFlag = 1;
constexpr int kFilePacketSize = 203;
constexpr int kFileDataOffset = 3;
constexpr int kFileDataMax = 200;
constexpr quint8 kFileFirstFlag = 1;
constexpr quint8 kFileLastFlag = 2;
constexpr int kPlcStatusSize = 8;
// Tag initial values holding no record: just their own length.
const QByteArray kEmptyTagInitialValues("\x02\x00", 2);

// Uploads travel with their chunk code. It is this code, not request.code, that is compared with
// failCommand and echoed in the reply.
quint8 WireCode(const CommRequest& request)
{
    switch (request.kind) {
    case CommRequestKind::DriverUpload:
        return commframe::kDriverChunkCode;
    case CommRequestKind::FirmwareUpload:
        return commframe::kFirmwareChunkCode;
    case CommRequestKind::Command:
        break;
    }
    return request.code;
}

}  // namespace

CSimMarquee::CSimMarquee(SimState state, SimSettings settings, TimeSource now)
    : m_state(std::move(state)), m_settings(settings), m_now(std::move(now))
{
}

SimOutcome CSimMarquee::Handle(const CommRequest& request)
{
    const quint16 own = m_state.address;
    // Requests to address 0 are acted on too, but the reply test below leaves them unanswered
    // unless the own address is itself 0.
    if (request.groupAndUnit != own && request.groupAndUnit != 0)
        return {};
    const quint8 code = WireCode(request);
    // The configured failing command is refused before Act runs, so it changes no state.
    const Answer answer = m_settings.failCommand == code ? Fail(m_settings.failStatus) : Act(request);
    SimOutcome outcome;
    outcome.stateChanged = answer.changed;
    // The reply comes from the address the request was sent to, even when
    // the request moved the marquee to another one.
    if (request.groupAndUnit == own)
        outcome.reply = commframe::Reply{own, code, answer.status,
                                         answer.status == kCommSuccess ? answer.data : QByteArray{}};
    return outcome;
}

// Builds a reply with the given status and no data, and none when the address is not the marquee's
// current one.
std::optional<commframe::Reply> CSimMarquee::Refuse(quint16 address, quint8 code, int status) const
{
    if (address != m_state.address)
        return std::nullopt;
    return commframe::Reply{address, code, status, {}};
}

CSimMarquee::Answer CSimMarquee::Act(const CommRequest& request)
{
    if (request.kind != CommRequestKind::Command)
        return Upload(request);
    return ActOnCommand(request);
}

CSimMarquee::Answer CSimMarquee::ActOnCommand(const CommRequest& request)
{
    const QByteArray& payload = request.payload;
    SimProgram& program = m_state.program;
    switch (request.code) {
    case kWarmStart:
    case kStartProjectWrite:
    case kFirmwareUpgradeStart:
    case kFirmwareUpgradeFinish:
        return Ok();
    case kFileCommand:
        // Only an empty body is refused; the command otherwise changes nothing.
        return payload.isEmpty() ? Fail(simstatus::kIncorrectFormat) : Ok();
    case kClearMemory:
        return ClearMemory(payload);
    case kReadProjectAttributes:
        return ProjectAttributes();
    case kWriteProjectAttributes:
        return WriteProjectAttributes(payload);
    case kReadClock:
        // m_now supplies the time, so the clock record follows the injected TimeSource.
        return Ok(m_clock.Record(m_now()));
    case kSetClock:
        return SetClock(payload);
    case kMarqueeInformation:
        return Ok(CSimInfoRecord::Build(m_state, m_settings));
    case kMemoryTest:
        return MemoryTest(payload);
    case kWriteMessage:
        return WriteMessage(request.screenId, payload);
    case kReadMessage:
        return ReadMessage(payload);
    case kDeleteMessage:
        return DeleteMessage(payload);
    case kListMessages:
        return ListMessages(payload);
    case kWriteTagValue:
        return WriteTagValue(payload);
    case kReadTagValues:
        return ReadTagValues(payload);
    case kPlcStatus:
        return PlcStatus();
    case kRegisterMonitoredTags:
        return RegisterMonitoredTags(payload);
    case kCopyRamToFlash:
        // The flash keeps its own copy of the program, so later writes to the program leave it as
        // it was until the next 60.
        m_state.flash = program;
        return Changed();
    case kCopyFlashToRam:
        return CopyFlashToRam();
    case kWriteTagInitialValues:
        return WriteTagInitialValues(payload);
    case kReadTagInitialValues:
        return ReadTagInitialValues();
    case kWritePlcAttributes:
        return WritePlcAttributes(request.plcNum, payload);
    case kReadPlcAttributes: {
        const auto found = program.plcAttributes.find(request.plcNum);
        // PLC attributes never written answer kImageNotFound.
        return found == program.plcAttributes.end() ? Fail(simstatus::kImageNotFound) : Ok(found->second);
    }
    case kWriteTagDatabase:
        return WriteTagDatabasePacket(request.imageKind, payload);
    case kReadTagDatabase:
        return ReadTagDatabase();
    case kSetGroupAndUnit:
        return SetAddress(payload);
    case kWriteNetworkGroups:
        return WriteNetworkGroups(payload);
    case kReadNetworkGroups:
        return ReadNetworkGroups(payload);
    case kWriteEthernetSetup:
        return WriteEthernetSetup(payload);
    case kReadEthernetSetup:
        return Ok(simethernet::Identification(m_state));
    case kWriteNetworkSetup:
        if (payload.isEmpty())
            return Fail(simstatus::kIncorrectFormat);
        // The whole body is kept whatever option it carries; only option 1 also rewrites
        // ethernetSetup.
        m_state.networkSetup = payload;
        // The static parameters are the marquee's addresses from now on.
        if (const std::optional<QByteArray> setup = simethernet::SetupFromParameters(payload))
            m_state.ethernetSetup = *setup;
        return Changed();
    case kReadIdentification:
        return Ok(simethernet::SecondIdentification(m_state));
    case kWriteFilePacket:
        return WriteFilePacket(payload);
    default:
        return Fail(simstatus::kIncorrectMessageCode);
    }
}

CSimMarquee::Answer CSimMarquee::Upload(const CommRequest& chunk)
{
    const bool driver = chunk.kind == CommRequestKind::DriverUpload;
    // Driver and firmware chunks are assembled separately, so an upload of one kind in progress
    // does not disturb the other.
    CSimUploadAssembler& assembler = driver ? m_driverUpload : m_firmwareUpload;
    switch (assembler.Add(chunk)) {
    case CSimUploadAssembler::Result::Refused:
        return Fail(simstatus::kIncorrectFormat);
    case CSimUploadAssembler::Result::Incomplete:
        return Ok();
    case CSimUploadAssembler::Result::Complete:
        break;
    }
    // A firmware image naming no revision is still accepted; the reported revision just stays as
    // it was.
    if (!driver) {
        if (const std::optional<SimFirmwareRevision> revision = SimFirmwareRevisionOf(assembler.File())) {
            m_state.firmware = revision;
            return Changed();
        }
        return Ok();
    }
    const std::optional<PlcDriverFile> file = PlcDriverFile::Parse(assembler.File());
    // The driver file must parse and fit in the driver memory the info record reports.
    if (!file || assembler.File().size() > qsizetype(CSimInfoRecord::kDriverMemory))
        return Fail(simstatus::kIncorrectFormat);
    // PLC 2 is the second port; the first is numbered 1, or 0 by older senders.
    SimDriver& slot = m_state.drivers[chunk.plcNum == 2 ? 1 : 0];
    // The slot records the file's size along with the driver's family, model and revision.
    slot = SimDriver{file->family, file->model, file->revision, quint32(assembler.File().size())};
    return Changed();
}

// For example, with 900 of 1000 bytes used, replacing a 100-byte message by a 150-byte one gives
// 950, which fits.
bool CSimMarquee::Fits(qsizetype removedBytes, qsizetype addedBytes) const
{
    return m_state.program.Size() - removedBytes + addedBytes <= m_settings.userMemory;
}

CSimMarquee::Answer CSimMarquee::ProjectAttributes() const
{
    if (!m_state.program.projectAttributes.isEmpty())
        return Ok(m_state.program.projectAttributes);
    // A sign without a program still has its factory settings.
    const CPanel panel(1);
    // Quorra and Ondrel type codes get the extended attribute record, both for its defaults and
    // for its layout.
    const bool extended = panel.IsQuorraMarquee(m_settings.typeCode) || panel.IsOndrelMarquee(m_settings.typeCode);
    CProjectAttributes defaults;
    defaults.SetDefaults(extended);
    // The defaults are sealed with their checksum, like a record the editor writes.
    return Ok(SealChecksummedImage(defaults.BuildRecord(extended)));
}

CSimMarquee::Answer CSimMarquee::ClearMemory(const QByteArray& payload)
{
    if (payload != kClearMemoryKey)
        return Fail(simstatus::kIncorrectFormat);
    // Only the program and the drivers are reset; the flash copy, tag values, address and network
    // settings stay.
    m_state.program = SimProgram{};
    // The drivers go with the program: a later write with fewer PLCs must not
    // leave a stale driver behind that no read can account for.
    m_state.drivers = {};
    return Changed();
}

CSimMarquee::Answer CSimMarquee::WriteProjectAttributes(const QByteArray& image)
{
    if (!CSimCheckedImage::IsIntact(image))
        return Fail(simstatus::kIncorrectFormat);
    // The current attributes count as removed, since the new image replaces them.
    if (!Fits(m_state.program.projectAttributes.size(), image.size()))
        return Fail(simstatus::kOutOfMemory);
    m_state.program.projectAttributes = image;
    return Changed();
}

CSimMarquee::Answer CSimMarquee::SetClock(const QByteArray& record)
{
    return m_clock.Set(record, m_now()) ? Ok() : Fail(simstatus::kIncorrectFormat);
}

CSimMarquee::Answer CSimMarquee::MemoryTest(const QByteArray& payload) const
{
    if (payload.isEmpty())
        return Fail(simstatus::kIncorrectFormat);
    // Kind 1 tests the RAM, 2 the flash, 3 both; the value is the memory the
    // test went over, and byte 5 the kind tested.
    const quint8 kind = quint8(payload[0]);
    // Kind 3 sets both bits, and a RAM fault setting is reported ahead of a flash one.
    const bool ram = (kind & 1) != 0;
    const bool flash = (kind & 2) != 0;
    quint8 verdict = 0;
    if (ram && m_settings.ramFault)
        verdict = 1;
    else if (flash && m_settings.flashFault)
        verdict = 2;
    QByteArray result;
    AppendU8(result, verdict);
    // The memory size goes out big-endian here, unlike the info record's LE32 fields.
    AppendBE32(result, quint32(m_settings.userMemory));
    AppendU8(result, kind);
    // The result is 7 bytes: the verdict, the BE32 size, the kind and a 0.
    AppendU8(result, 0);
    return Ok(result);
}

CSimMarquee::Answer CSimMarquee::WriteMessage(quint16 identifier, const QByteArray& image)
{
    // The identifier comes from the request's screenId, not from the body; 0 and anything above
    // 65500 are refused.
    if (identifier < kFirstMessage || identifier > kLastPowerUpMessage || image.isEmpty())
        return Fail(simstatus::kIncorrectFormat);
    auto& messages = m_state.program.messages;
    const auto found = messages.find(identifier);
    // Overwriting a message counts its old size as freed.
    if (!Fits(found == messages.end() ? 0 : found->second.size(), image.size()))
        return Fail(simstatus::kOutOfMemory);
    messages[identifier] = image;
    return Changed();
}

CSimMarquee::Answer CSimMarquee::ReadMessage(const QByteArray& payload) const
{
    if (payload.size() < 2)
        return Fail(simstatus::kIncorrectFormat);
    const auto& messages = m_state.program.messages;
    const auto found = messages.find(BE16At(payload, 0));
    return found == messages.end() ? Fail(simstatus::kImageNotFound) : Ok(found->second);
}

CSimMarquee::Answer CSimMarquee::DeleteMessage(const QByteArray& payload)
{
    if (payload.size() < 2)
        return Fail(simstatus::kIncorrectFormat);
    // Deleting what is not there is no error: the goal is that it is gone.
    return m_state.program.messages.erase(BE16At(payload, 0)) ? Changed() : Ok();
}

CSimMarquee::Answer CSimMarquee::ListMessages(const QByteArray& payload) const
{
    if (payload.size() < 4)
        return Fail(simstatus::kIncorrectFormat);
    const quint16 first = BE16At(payload, 0);
    const quint16 last = BE16At(payload, 2);
    QByteArray list;
    const auto& messages = m_state.program.messages;
    // The range includes both ends; when first is above last the list is empty, which still
    // succeeds.
    for (auto it = messages.lower_bound(first); it != messages.end() && it->first <= last; ++it)
        AppendBE16(list, it->first);
    return Ok(list);
}

CSimMarquee::Answer CSimMarquee::WriteTagValue(const QByteArray& payload)
{
    // Byte 0 is 1, then the tag index (BE16), then the value in the tag's width.
    if (payload.size() < 3 || payload[0] != 1)
        return Fail(simstatus::kIncorrectFormat);
    // The value keeps at most 255 bytes after the index; a 3-byte body stores an empty value.
    m_state.tagValues[BE16At(payload, 1)] = payload.mid(3, 255);
    return Changed();
}

CSimMarquee::Answer CSimMarquee::RegisterMonitoredTags(const QByteArray& payload)
{
    // Packets of: count, then LE16 tag indexes. A packet after a value
    // request starts a new registration; a count of 0 ends monitoring.
    if (payload.isEmpty())
        return Fail(simstatus::kIncorrectFormat);
    const int count = quint8(payload[0]);
    // For example, a count of 3 needs at least 7 bytes.
    if (payload.size() < 1 + 2 * count)
        return Fail(simstatus::kIncorrectFormat);
    // A zero count, or the first packet after a ReadTagValues, replaces the list; later packets
    // extend it.
    if (count == 0 || !m_registrationOpen)
        m_state.monitoredTags.clear();
    // The indexes are kept as the raw LE16 bytes received.
    m_state.monitoredTags += payload.mid(1, 2 * count);
    m_registrationOpen = count != 0;
    return Changed();
}

CSimMarquee::Answer CSimMarquee::ReadTagValues(const QByteArray& payload) const
{
    // Request: count, then BE16 tag indexes. Reply: count, then per tag its
    // BE16 index and value: the tag's width, or a string's characters and a 0.
    if (payload.isEmpty() || payload.size() < 1 + 2 * quint8(payload[0]))
        return Fail(simstatus::kIncorrectFormat);
    // Closing the registration here makes the next 85 packet start a new list.
    m_registrationOpen = false;
    // Widths are read from the stored tag database on every request, so they follow its latest
    // write.
    const std::map<quint16, SimTagWidth> widths = SimTagWidthsOf(m_state.program.tagDatabase);
    const int count = quint8(payload[0]);
    QByteArray values;
    AppendU8(values, unsigned(count));
    for (int i = 0; i < count; ++i) {
        const quint16 tag = BE16At(payload, 1 + 2 * i);
        const auto stored = m_state.tagValues.find(tag);
        // A tag never written reads as empty and is padded with zeros below.
        QByteArray value = stored == m_state.tagValues.end() ? QByteArray() : stored->second;
        const auto known = widths.find(tag);
        AppendBE16(values, tag);
        if (known != widths.end() && known->second.dataType == kAsciiStringType) {
            // A string is cut at its first 0 and at the tag width, then given one 0: a stored
            // "HELLO" in a width-3 tag goes out as "HEL" and 0.
            value.truncate(qMin(value.indexOf('\0') < 0 ? value.size() : value.indexOf('\0'), qsizetype(known->second.width)));
            values += value + '\0';
        } else {
            // A tag missing from the database uses its stored length, at least 2, so an unwritten
            // one gives two zero bytes; leftJustified pads with zeros or cuts to the width.
            const int width = known != widths.end() ? known->second.width : qMax<int>(int(value.size()), 2);
            values += value.leftJustified(width, '\0', true);
        }
    }
    return Ok(values);
}

CSimMarquee::Answer CSimMarquee::PlcStatus() const
{
    QByteArray status(kPlcStatusSize, '\0');  // LE16 0: connected
    return Ok(status);
}

CSimMarquee::Answer CSimMarquee::CopyFlashToRam()
{
    // Without an earlier 60 there is no flash copy to restore.
    if (!m_state.flash)
        return Fail(simstatus::kImageNotFound);
    m_state.program = *m_state.flash;
    return Changed();
}

CSimMarquee::Answer CSimMarquee::WriteTagInitialValues(const QByteArray& image)
{
    // LE16 total length, its own two bytes included, then the records.
    if (image.size() < 2 || U16At(image, 0) != image.size())
        return Fail(simstatus::kIncorrectFormat);
    if (!Fits(m_state.program.tagInitialValues.size(), image.size()))
        return Fail(simstatus::kOutOfMemory);
    m_state.program.tagInitialValues = image;
    return Changed();
}

CSimMarquee::Answer CSimMarquee::ReadTagInitialValues() const
{
    const QByteArray& stored = m_state.program.tagInitialValues;
    // An empty store reads as the two-byte image holding only its length, 2.
    return Ok(stored.isEmpty() ? kEmptyTagInitialValues : stored);
}

CSimMarquee::Answer CSimMarquee::WritePlcAttributes(int plcNum, const QByteArray& image)
{
    if (!CSimCheckedImage::IsIntact(image))
        return Fail(simstatus::kIncorrectFormat);
    auto& attributes = m_state.program.plcAttributes;
    const auto found = attributes.find(plcNum);
    if (!Fits(found == attributes.end() ? 0 : found->second.size(), image.size()))
        return Fail(simstatus::kOutOfMemory);
    attributes[plcNum] = image;
    return Changed();
}

CSimMarquee::Answer CSimMarquee::WriteTagDatabasePacket(quint8 imageKind, const QByteArray& packet)
{
    QByteArray& database = m_state.program.tagDatabase;
    // Bit 0 of imageKind restarts the database, and other packets append. The whole old database
    // counts as removed and kept plus packet as added: 500 stored bytes and a 200-byte packet test
    // as 700.
    const qsizetype kept = (imageKind & kFirstPacket) ? 0 : database.size();
    if (!Fits(database.size(), kept + packet.size()))
        return Fail(simstatus::kOutOfMemory);
    // On a first packet, left(0) drops the old database entirely.
    database = database.left(kept) + packet;
    return Changed();
}

CSimMarquee::Answer CSimMarquee::ReadTagDatabase() const
{
    // An empty database is a program like any other, answered with zero counts.
    const SimProgram& program = m_state.program;
    // The reply is built from the stored database and the initial values together; when no reply
    // can be built, kIncorrectFormat is answered.
    const std::optional<QByteArray> database = SimTagDatabaseReply(program.tagDatabase, program.tagInitialValues);
    return database ? Ok(*database) : Fail(simstatus::kIncorrectFormat);
}

CSimMarquee::Answer CSimMarquee::SetAddress(const QByteArray& payload)
{
    // Address 0 is refused as a new address.
    if (payload.size() < 2 || BE16At(payload, 0) == 0)
        return Fail(simstatus::kIncorrectFormat);
    m_state.address = BE16At(payload, 0);
    return Changed();
}

CSimMarquee::Answer CSimMarquee::WriteNetworkGroups(const QByteArray& packet)
{
    if (packet.size() != kGroupPacketSize || quint8(packet[0]) == 0)
        return Fail(simstatus::kIncorrectFormat);
    auto& packets = m_state.program.networkGroupPackets;
    const int number = quint8(packet[0]);
    // Bit 0 of byte 1 marks the first packet, which replaces every stored packet; any other packet
    // replaces only the one with its number.
    const bool first = (quint8(packet[1]) & kGroupFirstFlag) != 0;
    qsizetype removed = 0;
    if (first) {
        for (const auto& [key, stored] : packets)
            removed += stored.size();
    } else if (packets.count(number)) {
        removed = packets.at(number).size();
    }
    // The memory check comes before the clear, so a refused first packet leaves the old groups in
    // place.
    if (!Fits(removed, packet.size()))
        return Fail(simstatus::kOutOfMemory);
    if (first)
        packets.clear();
    packets[number] = packet;
    return Changed();
}

CSimMarquee::Answer CSimMarquee::ReadNetworkGroups(const QByteArray& payload) const
{
    if (payload.isEmpty())
        return Fail(simstatus::kIncorrectFormat);
    const auto& packets = m_state.program.networkGroupPackets;
    const auto found = packets.find(quint8(payload[0]));
    return found == packets.end() ? Fail(simstatus::kImageNotFound) : Ok(found->second);
}

CSimMarquee::Answer CSimMarquee::WriteEthernetSetup(const QByteArray& payload)
{
    // The length byte must not exceed the bytes after it, and extra trailing bytes are dropped: a
    // length of 5 with 7 bytes behind it keeps 6 bytes.
    if (payload.isEmpty() || quint8(payload[0]) > payload.size() - 1)
        return Fail(simstatus::kIncorrectFormat);
    m_state.ethernetSetup = payload.left(1 + quint8(payload[0]));
    return Changed();
}

CSimMarquee::Answer CSimMarquee::WriteFilePacket(const QByteArray& packet)
{
    // A packet is always 203 bytes: byte 1 holds the flags, byte 2 the data length (up to 200),
    // and the data starts at byte 3.
    if (packet.size() != kFilePacketSize || quint8(packet[2]) > kFileDataMax)
        return Fail(simstatus::kIncorrectFormat);
    QByteArray& file = m_state.program.file;
    const bool first = (quint8(packet[1]) & kFileFirstFlag) != 0;
    const qsizetype kept = first ? 0 : file.size();
    const QByteArray data = packet.mid(kFileDataOffset, quint8(packet[2]));
    // As for the tag database, the whole old file counts as removed when the new size is checked.
    if (!Fits(file.size(), kept + data.size()))
        return Fail(simstatus::kOutOfMemory);
    file = file.left(kept) + data;
    // The Quorra family takes its firmware this way.
    if ((quint8(packet[1]) & kFileLastFlag) != 0) {
        // The revision is looked for in the whole assembled file once its last packet is in; a
        // file naming none leaves the firmware revision as it was.
        if (const std::optional<SimFirmwareRevision> revision = SimFirmwareRevisionOf(file))
            m_state.firmware = revision;
    }
    return Changed();
}
