/*
 * Packs messages with their list positions into a compact byte form and back. PutMessage and
 * ReadMessage, with PutText and ReadText for the two texts, write and read the same fields in the
 * same order, so a field added to one side must be added to the other at the same place. Both
 * sides carry a Previous holding the last position and number, so each message depends on the one
 * before it; Decode must read messages in the order Encode wrote them. The constructor deflates
 * the encoded bytes, and Unpack inflates and decodes them.
 */
#include "messages/packedmessages.h"

#include "platform/packedbytes.h"

namespace {

void PutText(CPackedWriter& out, const CBZMsgProp& text)
{
    // The twenty flags go in a fixed order that ReadText's bit numbers mirror: the no-scroll flags
    // come first, AlternateHeader is bit 4, and so on up to IncludesFrameInfo at bit 19.
    out.Number(PackedFlags({text.NoScrollFlag(0), text.NoScrollFlag(1), text.NoScrollFlag(2), text.NoScrollFlag(3),
                         text.AlternateHeader(), text.AlternateClearDisplay(), text.EnableScrolling(), text.ScrollLeft(),
                         text.ScrollRepeats(), text.FirstByteFlagB5(), text.FirstByteFlagB3(), text.FirstByteFlagB2(),
                         text.ClearDisplay(), text.CenterMessage(), text.Blinks(), text.SecondByteFlagB7(),
                         text.SecondByteFlagB3(), text.SecondByteFlagB2(), text.BlockDestinationPresent(),
                         text.IncludesFrameInfo()}));
    // ReadText reads these eight numbers back in this order with Number16.
    for (const std::uint16_t number : {text.ScrollBottomLine(), text.ScrollTopLine(), text.ScrollLine(), text.ScrollRate(),
                                       text.BlockUnitNumber(), text.BlockGroupNumber(), text.FrameUpperRow(),
                                       text.FrameLowerRow()})
        out.Number(number);
    out.Bytes(text.Text());
}

void ReadText(CPackedReader& in, CBZMsgProp& text)
{
    const std::uint32_t bits = in.Number();
    const auto bit = [bits](int at) { return PackedFlag(bits, at); };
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
    text.SetText(in.Bytes());
}

// Places and numbers are written as the step from the message before: a run
// taken from a list mostly climbs by one, which compresses to almost nothing.
struct Previous {
    std::uint32_t position = 0;
    std::uint16_t number = 0;
};

void PutMessage(CPackedWriter& out, const CBZMsgList::PlacedMessage& placed, Previous& previous)
{
    const CBZMsg& message = placed.message;
    // Unsigned subtraction wraps, so a position lower than the one before still round-trips: 5
    // after 7 is written as 2^32 − 2, and adding that to 7 gives 5 modulo 2^32.
    out.Number(std::uint32_t(placed.position) - previous.position);
    out.Number(std::uint16_t(message.number - previous.number));
    previous = {std::uint32_t(placed.position), message.number};
    out.Number(message.triggerTag);
    out.Byte(message.discreteCondition);
    out.Number(message.displayCondition);
    out.Raw(message.lowLimit);
    out.Raw(message.highLimit);
    const CRecordedTrigger& recorded = message.recordedTrigger;
    // Bit 5 says whether a recorded trigger follows. Its tag index and data type are written only
    // then, and ReadMessage reads them only when that bit is set.
    out.Number(PackedFlags({message.log, message.print, message.sendToSlave, message.matchFrameLine,
                         message.allowInactiveText, recorded.Known()}));
    out.Number(message.type);
    out.Number(message.slaveGroup);
    out.Number(message.unit);
    out.Number(message.marqueeGroup);
    if (recorded.Known()) {
        out.Number(recorded.TagIndex());
        out.Byte(recorded.DataType());
    }
    PutText(out, message.activeText);
    PutText(out, message.inactiveText);
}

CBZMsgList::PlacedMessage ReadMessage(CPackedReader& in, Previous& previous)
{
    CBZMsgList::PlacedMessage placed;
    CBZMsg& message = placed.message;
    previous.position += in.Number();
    previous.number = std::uint16_t(previous.number + in.Number16());
    // The top bit is masked off so that the running sum always yields a non-negative int position.
    placed.position = int(previous.position & 0x7FFFFFFF);
    message.number = previous.number;
    message.triggerTag = in.Number();
    message.discreteCondition = in.Byte();
    message.displayCondition = in.Number();
    in.Raw(message.lowLimit);
    in.Raw(message.highLimit);
    const std::uint32_t bits = in.Number();
    const auto bit = [bits](int at) { return PackedFlag(bits, at); };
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
    CPackedWriter bytes;
    bytes.Reserve(qsizetype(placed.size()) * 96);
    Previous previous;
    for (const CBZMsgList::PlacedMessage& one : placed)
        PutMessage(bytes, one, previous);
    return bytes.Take();
}

std::optional<std::vector<CBZMsgList::PlacedMessage>> CPackedMessages::Decode(const QByteArray& bytes, std::size_t count)
{
    CPackedReader in(bytes);
    std::vector<CBZMsgList::PlacedMessage> placed;
    // The count is not trusted for the reservation: each message takes well over 16 bytes.
    placed.reserve(std::min(count, std::size_t(bytes.size()) / 16 + 1));
    Previous previous;
    // Reading stops at the first failure, and a short read then shows as fewer messages than
    // count.
    for (std::size_t read = 0; read < count && !in.Failed(); ++read)
        placed.push_back(ReadMessage(in, previous));
    // Bytes left over after count messages also reject the whole run, so a count that does not fit
    // the data never yields a partial list.
    if (in.Failed() || !in.AtEnd() || placed.size() != count)
        return std::nullopt;
    return placed;
}

CPackedMessages::CPackedMessages(const std::vector<CBZMsgList::PlacedMessage>& placed)
    : m_count(placed.size())
{
    // An empty list stores no bytes, and Unpack returns empty from m_count alone without inflating
    // anything.
    if (!placed.empty())
        m_packed = Deflated(Encode(placed));
}

std::vector<CBZMsgList::PlacedMessage> CPackedMessages::Unpack() const
{
    if (m_count == 0)
        return {};
    // Packed here from whole messages, the bytes always decode.
    return Decode(Inflated(m_packed), m_count).value_or(std::vector<CBZMsgList::PlacedMessage>{});
}
