#include "messages/packedmessages.h"

#include <span>

namespace {

// Numbers as 7-bit groups, low first: most fields are small.
void PutNumber(QByteArray& out, std::uint32_t value)
{
    while (value >= 0x80) {
        out.append(char((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.append(char(value));
}

std::uint32_t Bits(std::initializer_list<bool> flags)
{
    std::uint32_t bits = 0;
    int bit = 0;
    for (const bool flag : flags)
        bits |= std::uint32_t(flag) << bit++;
    return bits;
}

class CReader {
public:
    explicit CReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool Failed() const { return m_failed; }
    bool AtEnd() const { return m_at == m_bytes.size(); }

    std::uint32_t Number()
    {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            if (m_at >= m_bytes.size())
                return Fail();
            const std::uint8_t byte = m_bytes[m_at++];
            value |= std::uint32_t(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                return value;
        }
        return Fail();
    }
    std::uint16_t Number16()
    {
        const std::uint32_t value = Number();
        return value > 0xFFFF ? std::uint16_t(Fail()) : std::uint16_t(value);
    }
    std::uint8_t Byte() { return m_at < m_bytes.size() ? m_bytes[m_at++] : std::uint8_t(Fail()); }
    QByteArray Bytes(std::uint32_t length)
    {
        if (length > m_bytes.size() - m_at) {
            Fail();
            return {};
        }
        QByteArray bytes(reinterpret_cast<const char*>(m_bytes.data() + m_at), qsizetype(length));
        m_at += length;
        return bytes;
    }

private:
    std::uint32_t Fail()
    {
        m_failed = true;
        m_at = m_bytes.size();
        return 0;
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
    bool m_failed = false;
};

void PutText(QByteArray& out, const CBZMsgProp& text)
{
    PutNumber(out, Bits({text.NoScrollFlag(0), text.NoScrollFlag(1), text.NoScrollFlag(2), text.NoScrollFlag(3),
                         text.AlternateHeader(), text.AlternateClearDisplay(), text.EnableScrolling(), text.ScrollLeft(),
                         text.ScrollRepeats(), text.FirstByteFlagB5(), text.FirstByteFlagB3(), text.FirstByteFlagB2(),
                         text.ClearDisplay(), text.CenterMessage(), text.Blinks(), text.SecondByteFlagB7(),
                         text.SecondByteFlagB3(), text.SecondByteFlagB2(), text.BlockDestinationPresent(),
                         text.IncludesFrameInfo()}));
    for (const std::uint16_t number : {text.ScrollBottomLine(), text.ScrollTopLine(), text.ScrollLine(), text.ScrollRate(),
                                       text.BlockUnitNumber(), text.BlockGroupNumber(), text.FrameUpperRow(),
                                       text.FrameLowerRow()})
        PutNumber(out, number);
    PutNumber(out, std::uint32_t(text.Text().size()));
    out.append(text.Text());
}

void ReadText(CReader& in, CBZMsgProp& text)
{
    const std::uint32_t bits = in.Number();
    const auto bit = [bits](int at) { return ((bits >> at) & 1U) != 0; };
    for (int flag = 0; flag < CBZMsgProp::kNoScrollFlagCount; ++flag)
        text.SetNoScrollFlag(flag, bit(flag));
    text.SetAlternateHeader(bit(4));
    text.SetAlternateClearDisplay(bit(5));
    text.SetEnableScrolling(bit(6));
    text.SetScrollLeft(bit(7));
    text.SetScrollRepeats(bit(8));
    text.SetFirstByteFlagB5(bit(9));
    text.SetFirstByteFlagB3(bit(10));
    text.SetFirstByteFlagB2(bit(11));
    text.SetClearDisplay(bit(12));
    text.SetCenterMessage(bit(13));
    text.SetBlinks(bit(14));
    text.SetSecondByteFlagB7(bit(15));
    text.SetSecondByteFlagB3(bit(16));
    text.SetSecondByteFlagB2(bit(17));
    text.SetBlockDestinationPresent(bit(18));
    text.SetIncludesFrameInfo(bit(19));
    text.SetScrollBottomLine(in.Number16());
    text.SetScrollTopLine(in.Number16());
    text.SetScrollLine(in.Number16());
    text.SetScrollRate(in.Number16());
    text.SetBlockUnitNumber(in.Number16());
    text.SetBlockGroupNumber(in.Number16());
    text.SetFrameUpperRow(in.Number16());
    text.SetFrameLowerRow(in.Number16());
    text.SetText(in.Bytes(in.Number()));
}

// Places and numbers are written as the step from the message before: a run
// taken from a list mostly climbs by one, which compresses to almost nothing.
struct Previous {
    std::uint32_t position = 0;
    std::uint16_t number = 0;
};

void PutMessage(QByteArray& out, const CBZMsgList::PlacedMessage& placed, Previous& previous)
{
    const CBZMsg& message = placed.message;
    PutNumber(out, std::uint32_t(placed.position) - previous.position);
    PutNumber(out, std::uint16_t(message.number - previous.number));
    previous = {std::uint32_t(placed.position), message.number};
    PutNumber(out, message.triggerTag);
    out.append(char(message.discreteCondition));
    PutNumber(out, message.displayCondition);
    out.append(reinterpret_cast<const char*>(message.lowLimit.data()), qsizetype(message.lowLimit.size()));
    out.append(reinterpret_cast<const char*>(message.highLimit.data()), qsizetype(message.highLimit.size()));
    const CRecordedTrigger& recorded = message.recordedTrigger;
    PutNumber(out, Bits({message.log, message.print, message.sendToSlave, message.matchFrameLine,
                         message.allowInactiveText, recorded.Known()}));
    PutNumber(out, message.type);
    PutNumber(out, message.slaveGroup);
    PutNumber(out, message.unit);
    PutNumber(out, message.marqueeGroup);
    if (recorded.Known()) {
        PutNumber(out, recorded.TagIndex());
        out.append(char(recorded.DataType()));
    }
    PutText(out, message.activeText);
    PutText(out, message.inactiveText);
}

CBZMsgList::PlacedMessage ReadMessage(CReader& in, Previous& previous)
{
    CBZMsgList::PlacedMessage placed;
    CBZMsg& message = placed.message;
    previous.position += in.Number();
    previous.number = std::uint16_t(previous.number + in.Number16());
    placed.position = int(previous.position & 0x7FFFFFFF);
    message.number = previous.number;
    message.triggerTag = in.Number();
    message.discreteCondition = in.Byte();
    message.displayCondition = in.Number();
    for (std::uint8_t& byte : message.lowLimit)
        byte = in.Byte();
    for (std::uint8_t& byte : message.highLimit)
        byte = in.Byte();
    const std::uint32_t bits = in.Number();
    const auto bit = [bits](int at) { return ((bits >> at) & 1U) != 0; };
    message.log = bit(0);
    message.print = bit(1);
    message.sendToSlave = bit(2);
    message.matchFrameLine = bit(3);
    message.allowInactiveText = bit(4);
    message.type = in.Number();
    message.slaveGroup = in.Number16();
    message.unit = in.Number16();
    message.marqueeGroup = in.Number();
    if (bit(5)) {
        const std::uint16_t tagIndex = in.Number16();
        message.recordedTrigger = CRecordedTrigger(tagIndex, TAG_DATA_TYPE(in.Byte()));
    }
    ReadText(in, message.activeText);
    ReadText(in, message.inactiveText);
    return placed;
}

}  // namespace

QByteArray CPackedMessages::Encode(const std::vector<CBZMsgList::PlacedMessage>& placed)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(placed.size()) * 96);
    Previous previous;
    for (const CBZMsgList::PlacedMessage& one : placed)
        PutMessage(bytes, one, previous);
    return bytes;
}

std::optional<std::vector<CBZMsgList::PlacedMessage>> CPackedMessages::Decode(const QByteArray& bytes, std::size_t count)
{
    CReader in({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
    std::vector<CBZMsgList::PlacedMessage> placed;
    // The count is not trusted for the reservation: each message takes well over 16 bytes.
    placed.reserve(std::min(count, std::size_t(bytes.size()) / 16 + 1));
    Previous previous;
    for (std::size_t read = 0; read < count && !in.Failed(); ++read)
        placed.push_back(ReadMessage(in, previous));
    if (in.Failed() || !in.AtEnd() || placed.size() != count)
        return std::nullopt;
    return placed;
}

CPackedMessages::CPackedMessages(const std::vector<CBZMsgList::PlacedMessage>& placed)
    : m_count(placed.size())
{
    if (!placed.empty())
        m_packed = qCompress(Encode(placed), 1);
}

std::vector<CBZMsgList::PlacedMessage> CPackedMessages::Unpack() const
{
    if (m_count == 0)
        return {};
    // Packed here from whole messages, the bytes always decode.
    return Decode(qUncompress(m_packed), m_count).value_or(std::vector<CBZMsgList::PlacedMessage>{});
}
