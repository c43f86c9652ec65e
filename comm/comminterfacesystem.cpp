// The marquee's own state: restart, memory, clock, information, attributes,
// addressing, identification and files.
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <limits>
#include <utility>

#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/checksummedimage.h"
#include "comm/comminterface.h"
#include "comm/filepackets.h"
#include "platform/bigendian.h"
#include "platform/textprogressctrl.h"

namespace {

constexpr quint32 kProjectAttributesCapacity = 65535;
constexpr quint32 kClockCapacity = 16;
// The clock reply must hold at least these 7 bytes; any bytes after them are dropped.
constexpr int kClockSize = 7;
constexpr quint32 kMarqueeInfoCapacity = 100;
constexpr quint32 kMemoryTestCapacity = 64;
constexpr quint32 kIdentificationCapacity = 30;
// A reply to command 103 shorter than this counts as a failure.
constexpr int kIdentificationMinimum = 3;
constexpr int kIdentificationCharacters = 20;
constexpr quint32 kSecondIdentificationCapacity = 65535;
// The length of the Ethernet text travels in one byte, so 255 is the longest text that can be
// sent.
constexpr int kMaxEthernetTextLength = 0xFF;
// The clear-memory request is six bytes, each holding the value 1.
constexpr int kClearMemoryBytes = 6;

constexpr quint8 kWarmStart = 4;
constexpr quint8 kReadProjectAttributes = 6;
constexpr quint8 kWriteProjectAttributes = 7;
constexpr quint8 kStartOfWrite = 8;
constexpr quint8 kClearMemory = 11;
constexpr quint8 kReadClock = 12;
constexpr quint8 kSetClock = 13;
constexpr quint8 kReadMarqueeInfo = 18;
constexpr quint8 kTestMemory = 39;
constexpr quint8 kRamToFlash = 60;
constexpr quint8 kFlashToRam = 61;
constexpr quint8 kFirmwareFirstStep = 62;
constexpr quint8 kFirmwareSecondStep = 63;
constexpr quint8 kSetGroupAndUnit = 99;
constexpr quint8 kEthernetText = 102;
constexpr quint8 kIdentification = 103;
constexpr quint8 kFilePacket = 104;
constexpr quint8 kFileCommand = 105;
constexpr quint8 kEthernetOption = 118;
constexpr quint8 kSecondIdentification = 119;

// The length byte is the text size cast to one byte. For example, "abc" becomes 03 'a' 'b' 'c'.
// Callers must keep the text at 255 bytes or less.
QByteArray LengthPrefixedText(const QByteArray& text)
{
    QByteArray bytes;
    bytes.append(char(quint8(text.size())));
    bytes.append(text);
    return bytes;
}

}  // namespace

bool CCommInterface::WriteReplyFile(const QString& path, const QByteArray& bytes) const
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves any existing file at path as it was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool CCommInterface::WriteChecksummedImage(quint8 code, const QByteArray& image, quint32 expected)
{
    // The expected byte count is set before the exchange so the running command knows how many
    // payload bytes it puts on the wire.
    m_expectedBytes = expected;
    return Exchange(code, image);
}

bool CCommInterface::WarmStart()
{
    return Exchange(kWarmStart);
}

bool CCommInterface::ReadProjectAttributes(const QString& path, bool silent)
{
    QByteArray reply;
    // The silent flag is swapped in and restored after the exchange, whether or not it succeeded.
    // When silent, the failure is kept for TakeSilentFailure instead of being shown.
    const bool wasSilent = std::exchange(m_silent, silent);
    // The file is written only when the exchange succeeded.
    const bool read = Exchange(kReadProjectAttributes, {}, kProjectAttributesCapacity, &reply)
                      && WriteReplyFile(path, reply);
    m_silent = wasSilent;
    if (!read && !silent)
        ShowMessage(IDS_ERR_C22_UNABLE_TO_READ_SYSTEM_ATTRIBUTES, MessageBoxType::Ok | MessageBoxType::IconError);
    return read;
}

bool CCommInterface::WriteProjectAttributes(const QByteArray& attributes)
{
    // The record holds its own length and checksum slots.
    const QByteArray image = SealChecksummedImage(attributes);
    if (!image.isEmpty() && WriteChecksummedImage(kWriteProjectAttributes, image, quint32(image.size())))
        return true;
    ShowMessage(IDS_ERR_C10_SENDING_PROJECT_ATTRIBUTES, MessageBoxType::Ok | MessageBoxType::IconError);
    return false;
}

bool CCommInterface::StartOfWrite()
{
    // The request is a single zero byte.
    return Exchange(kStartOfWrite, QByteArray(1, '\0'));
}

bool CCommInterface::ClearMemory()
{
    return Exchange(kClearMemory, QByteArray(kClearMemoryBytes, '\x01'));
}

std::optional<QByteArray> CCommInterface::ReadClock()
{
    QByteArray reply;
    if (!Exchange(kReadClock, {}, kClockCapacity, &reply) || reply.size() < kClockSize)
        return std::nullopt;
    return reply.left(kClockSize);
}

bool CCommInterface::SetClock(const QByteArray& clock)
{
    return Exchange(kSetClock, clock);
}

std::optional<MarqueeInfo> CCommInterface::ReadMarqueeInfo()
{
    QByteArray reply;
    if (!Exchange(kReadMarqueeInfo, {}, kMarqueeInfoCapacity, &reply))
        return std::nullopt;
    // Only information that parses is remembered; ReadPlcAttributes later uses it for the driver
    // IDs. A reply that does not parse returns nothing and leaves the information remembered
    // earlier in place.
    std::optional<MarqueeInfo> info = MarqueeInfo::Parse(reply);
    if (info)
        MarqueeInfo::Remember(*info);
    return info;
}

std::optional<QByteArray> CCommInterface::TestMemory(quint8 kind)
{
    QByteArray reply;
    // The kind goes out as one byte, and the reply comes back unchanged.
    if (!Exchange(kTestMemory, QByteArray(1, char(kind)), kMemoryTestCapacity, &reply))
        return std::nullopt;
    return reply;
}

bool CCommInterface::CopyRamToFlash()
{
    return Exchange(kRamToFlash);
}

bool CCommInterface::CopyFlashToRam()
{
    return Exchange(kFlashToRam);
}

bool CCommInterface::FirmwareStep(quint8 code, const QByteArray& request)
{
    // Codes other than 62 and 63 are refused without sending anything.
    if (code != kFirmwareFirstStep && code != kFirmwareSecondStep)
        return false;
    return Exchange(code, request);
}

bool CCommInterface::SetGroupAndUnit(quint16 groupAndUnit)
{
    // The marquee's address is unknown until it has this one, so every
    // marquee on the line takes it.
    QByteArray request;
    AppendBE16(request, groupAndUnit);
    // The command is sent to address 0 rather than the configured group and unit.
    return ExchangeWith(0, kSetGroupAndUnit, request, 0, nullptr);
}

bool CCommInterface::WriteEthernetText(const QByteArray& text)
{
    // Its length travels in one byte: a longer text would arrive cut and wrong.
    if (text.size() > kMaxEthernetTextLength) {
        ShowMessage(IDS_ETHERNET_TEXT_TOO_LONG, MessageBoxType::Ok | MessageBoxType::IconError, int(text.size()),
                    kMaxEthernetTextLength);
        return false;
    }
    return Exchange(kEthernetText, LengthPrefixedText(text));
}

bool CCommInterface::WriteEthernetOption(quint8 option, const QByteArray& text)
{
    // The request is the option byte followed by the text, with no length byte.
    return Exchange(kEthernetOption, char(option) + text);
}

std::optional<QByteArray> CCommInterface::ReadIdentificationBytes(quint8 code)
{
    // Only codes 103 and 119 are read; any other code returns nothing without sending.
    if (code != kIdentification && code != kSecondIdentification)
        return std::nullopt;
    QByteArray reply;
    // 119 answers with every byte as a character, the Ethernet details among them.
    if (code == kSecondIdentification) {
        // The reply to 119 is returned whole, with no minimum length and no trimming.
        if (!Exchange(code, {}, kSecondIdentificationCapacity, &reply))
            return std::nullopt;
        return reply;
    }
    // A reply to 103 must hold at least 3 bytes and is cut to its first 20.
    if (!Exchange(code, {}, kIdentificationCapacity, &reply) || reply.size() < kIdentificationMinimum)
        return std::nullopt;
    return reply.left(kIdentificationCharacters);
}

std::optional<QString> CCommInterface::ReadIdentification(quint8 code)
{
    std::optional<QByteArray> characters = ReadIdentificationBytes(code);
    if (!characters)
        return std::nullopt;
    // The marquee pads with zeros.
    if (const qsizetype end = characters->indexOf('\0'); end >= 0 && code == kIdentification)
        characters->truncate(end);
    return QString::fromLatin1(*characters);
}

bool CCommInterface::WriteFile(const QByteArray& file)
{
    const BarHold hold(*this);
    if (m_progress) {
        // The bar's range is counted in file bytes and is capped at the largest int.
        m_progress->SetRange(0, int(std::min<qsizetype>(file.size(), std::numeric_limits<int>::max())));
        m_progress->SetPos(0);
    }
    qsizetype sent = 0;
    for (const QByteArray& packet : filepackets::Build(file)) {
        // The first packet that fails ends the write, and no box is shown here.
        if (!Exchange(kFilePacket, packet))
            return false;
        // Byte 2 of each packet is added to the count of bytes sent, and that count moves the bar.
        sent += quint8(packet[2]);
        if (m_progress)
            m_progress->SetPos(int(sent));
    }
    return true;
}

bool CCommInterface::SendFileCommand(quint8 value)
{
    return Exchange(kFileCommand, QByteArray(1, char(value)));
}
