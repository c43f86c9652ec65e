/*
 * Converts a message to and from the byte record kept in message files and sent to marquees, and
 * answers the editor's text and cross-reference questions about it. BuildRecord appends fields in
 * one fixed order, wraps each text block with TextUnit and seals the record with FinishRecord's
 * length and checksum. ParseRecord walks the same order through CRecordReader, starting after the
 * length field. The trigger tag's data type, taken from MessageRecordContext, picks which
 * condition is written and how many limit bytes follow, and revision 1 appends a big-endian
 * marquee group. Both directions work on a local buffer or a copy, so a failure leaves nothing
 * half written.
 */
#include "messages/bzmsg.h"

#include "base/showmessage.h"
#include "messages/textbody.h"
#include "messages/yesno.h"
#include "drivers/api/littleendian.h"
#include "platform/panel.h"
#include "tags/tagdatabase.h"
#include "tags/valuetypeutilities.h"

namespace {

// The record's length takes three bytes, least significant first; BuildRecord reserves them as
// zeros and FinishRecord fills them in last.
constexpr int kLengthFieldBytes = 3;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kTextUnitCommand = 11;
// ESC, count, command and block length precede each text block; the reader takes all four before
// it sizes the block from the last one.
constexpr int kTextUnitPrefixBytes = 4;
// The display condition is stored shifted past the two discrete values.
constexpr int kConditionOffset = 2;

// Packs a four-bit slave group above a twelve-bit unit, dropping any higher bits of either. Group
// 3 and unit 100 give 0x3064, which ParseRecord splits back by shifting 12 and masking 0x0FFF.
std::uint16_t GroupAndUnitWord(std::uint16_t group, std::uint16_t unit)
{
    return std::uint16_t(((group & 0x0Fu) << 12) | (unit & 0x0FFFu));
}

// For the marquee, reserved positions are expanded before the block is built; for the file the
// text stays as held. CRecordReader::TextUnit collapses them whenever it reads a block.
QByteArray TextBlock(const CBZMsgProp& text, bool forMarquee)
{
    return text.BuildTextBlock(forMarquee ? ExpandReservedPositions(text.Text()) : text.Text());
}

// Both the block size and 3 + header length must fit the single byte that carries them, so at most
// 255; a 256-byte block or a 253-byte header fails.
bool FitsTextUnit(const CBZMsgProp& text, const QByteArray& block)
{
    return block.size() <= CBZMsg::kMaxTextBlockBytes && 3 + text.HeaderLength() <= CBZMsg::kMaxTextBlockBytes;
}

// ESC, count, 11, block length, block. None when the block outgrows its length byte.
std::optional<QByteArray> TextUnit(const CBZMsgProp& text, bool forMarquee)
{
    // The block is built before the prefix because its size goes into the fourth prefix byte.
    const QByteArray block = TextBlock(text, forMarquee);
    if (!FitsTextUnit(text, block))
        return std::nullopt;
    QByteArray unit;
    AppendU8(unit, kEscape);
    AppendU8(unit, unsigned(3 + text.HeaderLength()));
    AppendU8(unit, kTextUnitCommand);
    AppendU8(unit, unsigned(block.size()));
    unit.append(block);
    return unit;
}

// Length in front, checksum behind: all bytes of a record sum to 0.
QByteArray FinishRecord(QByteArray record)
{
    // The stored length counts the three length bytes and the checksum byte still to come: 20
    // bytes before the checksum store 21.
    const std::uint32_t length = std::uint32_t(record.size() + 1);
    record[0] = char(length & 0xFF);
    record[1] = char((length >> 8) & 0xFF);
    record[2] = char((length >> 16) & 0xFF);
    // Sums every byte so far modulo 256, length bytes included; appending the negation makes the
    // whole record sum to zero. A sum of 0x37 appends 0xC9.
    std::uint8_t sum = 0;
    for (const char byte : record)
        sum = std::uint8_t(sum + std::uint8_t(byte));
    AppendU8(record, std::uint8_t(-sum));
    return record;
}

// Reads the record's fields in order and never past its end.
class CRecordReader {
public:
    explicit CRecordReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    // Each read checks the remaining bytes first; callers chain reads with || and abandon the
    // record at the first false, so a partly advanced position never matters.
    bool U8(std::uint8_t& value)
    {
        if (m_position >= m_bytes.size())
            return false;
        value = m_bytes[m_position++];
        return true;
    }
    bool Flag(bool& value)
    {
        std::uint8_t byte = 0;
        if (!U8(byte))
            return false;
        value = byte != 0;
        return true;
    }
    bool U16(std::uint16_t& value)
    {
        std::uint8_t low = 0;
        std::uint8_t high = 0;
        if (!U8(low) || !U8(high))
            return false;
        value = std::uint16_t(low | (high << 8));
        return true;
    }
    // Only the marquee group is read high byte first; the other 16-bit fields go through U16, low
    // byte first.
    bool U16BigEndian(std::uint16_t& value)
    {
        std::uint8_t high = 0;
        std::uint8_t low = 0;
        if (!U8(high) || !U8(low))
            return false;
        value = std::uint16_t(low | (high << 8));
        return true;
    }
    bool Bytes(std::size_t count, std::span<const std::uint8_t>& out)
    {
        // Compared as remaining < count so that a large count cannot overflow m_position + count.
        if (m_bytes.size() - m_position < count)
            return false;
        out = m_bytes.subspan(m_position, count);
        m_position += count;
        return true;
    }
    bool Skip(std::size_t count)
    {
        std::span<const std::uint8_t> skipped;
        return Bytes(count, skipped);
    }
    // ESC, count, 11, length, then a block of that length.
    bool TextUnit(CBZMsgProp& text, bool includesFrameInfo)
    {
        std::span<const std::uint8_t> prefix;
        std::span<const std::uint8_t> block;
        // Only the fourth prefix byte, the block length, is used; the ESC, count and command bytes
        // are passed over. The || stops before prefix[3] is read when the prefix itself runs
        // short.
        if (!Bytes(kTextUnitPrefixBytes, prefix) || !Bytes(prefix[3], block))
            return false;
        // Parsed into a copy so that a block that fails to parse leaves the caller's text as it
        // was.
        CBZMsgProp parsed = text;
        if (!parsed.ParseTextBlock(block, includesFrameInfo))
            return false;
        parsed.SetIncludesFrameInfo(includesFrameInfo);
        // A marquee holds reserved positions as commands; the editor as 147 bytes.
        parsed.SetText(CollapseReservedPositions(parsed.Text()));
        text = std::move(parsed);
        return true;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

}  // namespace

// The tag database's type wins; the recorded type is used only while the message still names the
// tag it was read with, and otherwise the type stays at the struct's default, DISCRETE.
MessageRecordContext MessageRecordContext::For(const CBZMsg& message, const CTagDatabase& tags, bool networkAddressing)
{
    MessageRecordContext context;
    context.networkAddressing = networkAddressing;
    if (const CTagList* tag = tags.FindTagByIndex(message.triggerTag))
        context.triggerDataType = tag->dataType;
    else if (const std::optional<TAG_DATA_TYPE> recorded = message.recordedTrigger.DataTypeFor(message.triggerTag))
        context.triggerDataType = *recorded;
    return context;
}

int CBZMsg::LimitWidth(TAG_DATA_TYPE triggerDataType)
{
    // A limit is as wide as the trigger tag's value in files.
    return CValueTypeUtilities::FileValueBytesOf(triggerDataType);
}

bool CBZMsg::SetTypeFromText(const QString& text)
{
    const std::optional<MessageType> parsed = ParseMessageTypeName(text);
    if (!parsed)
        return false;
    type = *parsed;
    return true;
}

QString CBZMsg::ConditionText(TAG_DATA_TYPE triggerDataType) const
{
    return triggerDataType == DISCRETE ? DiscreteConditionText(discreteCondition)
                                       : DisplayConditionText(displayCondition);
}

namespace {
// Text that does not parse leaves the field unchanged and returns false; all four yes/no setters
// below share this.
bool SetFromYesNo(bool& field, const QString& text)
{
    const std::optional<bool> value = ParseYesNo(text);
    if (!value)
        return false;
    field = *value;
    return true;
}
}  // namespace

bool CBZMsg::SetLogFromText(const QString& text)
{
    return SetFromYesNo(log, text);
}

bool CBZMsg::SetPrintFromText(const QString& text)
{
    return SetFromYesNo(print, text);
}

bool CBZMsg::SetMatchFrameLineFromText(const QString& text)
{
    return SetFromYesNo(matchFrameLine, text);
}

bool CBZMsg::SetAllowInactiveTextFromText(const QString& text)
{
    return SetFromYesNo(allowInactiveText, text);
}

// The active block is checked first, so an oversized one fails before any field is appended.
// Power-up records hold only number, revision, type, address, scroll rate, frame flag and active
// text; the others add flags, trigger, condition, data type, limits and the optional inactive
// text.
std::optional<QByteArray> CBZMsg::BuildRecord(bool forMarquee, const MessageRecordContext& context) const
{
    const std::uint8_t revision = context.networkAddressing ? 1 : 0;
    QByteArray record(kLengthFieldBytes, '\0');
    const std::optional<QByteArray> active = TextUnit(activeText, forMarquee);
    if (!active)
        return std::nullopt;

    if (IsPowerUp()) {
        // Power-up numbers travel shifted by kPowerUpNumberOffset: number 5 is written as 65005,
        // and ParseRecord subtracts the offset again.
        AppendU16(record, std::uint16_t(number + kPowerUpNumberOffset));
        AppendU8(record, revision);
        AppendU8(record, MSG_TYPE_POWER_UP);
        AppendU16(record, GroupAndUnitWord(slaveGroup, unit));
        AppendU8(record, activeText.ScrollRate());
        AppendU8(record, activeText.IncludesFrameInfo() ? 1 : 0);
        record.append(*active);
    } else {
        // The limit width follows the trigger's data type, and that type byte is written just
        // before the limits so ParseRecord can work out the width again.
        const int width = LimitWidth(context.triggerDataType);
        AppendU16(record, number);
        AppendU8(record, revision);
        AppendU8(record, type);
        AppendU8(record, log ? 1 : 0);
        AppendU8(record, print ? 1 : 0);
        AppendU8(record, sendToSlave ? 1 : 0);
        AppendU16(record, GroupAndUnitWord(slaveGroup, unit));
        AppendU8(record, matchFrameLine ? 1 : 0);
        AppendU16(record, triggerTag);
        // A discrete trigger stores its condition as is; any other stores displayCondition + 2, so
        // display condition 3 is written as 5.
        AppendU8(record, context.triggerDataType == DISCRETE ? discreteCondition : displayCondition + kConditionOffset);
        AppendU8(record, context.triggerDataType);
        record.append(reinterpret_cast<const char*>(lowLimit.data()), width);
        record.append(reinterpret_cast<const char*>(highLimit.data()), width);
        AppendU8(record, activeText.ScrollRate());
        AppendU8(record, activeText.IncludesFrameInfo() ? 1 : 0);
        record.append(*active);
        // The flag is written even when false; the inactive unit, with its scroll rate and frame
        // flag, follows only when it is true, just as ParseRecord expects.
        AppendU8(record, allowInactiveText ? 1 : 0);
        if (allowInactiveText) {
            const std::optional<QByteArray> inactive = TextUnit(inactiveText, forMarquee);
            if (!inactive)
                return std::nullopt;
            AppendU8(record, inactiveText.ScrollRate());
            AppendU8(record, inactiveText.IncludesFrameInfo() ? 1 : 0);
            record.append(*inactive);
        }
    }
    // Network addressing, revision 1, appends the low 16 bits of marqueeGroup, high byte first.
    if (revision == 1) {
        AppendU8(record, (marqueeGroup >> 8) & 0xFF);
        AppendU8(record, marqueeGroup & 0xFF);
    }
    return FinishRecord(std::move(record));
}

// Checks the blocks in the same order and with the same test as BuildRecord, so with the same
// forMarquee the block named is the one that made BuildRecord fail.
std::optional<CBZMsg::OversizedTextBlock> CBZMsg::FindOversizedTextBlock(bool forMarquee) const
{
    const QByteArray active = TextBlock(activeText, forMarquee);
    if (!FitsTextUnit(activeText, active))
        return OversizedTextBlock{false, int(active.size())};
    if (IsPowerUp() || !allowInactiveText)
        return std::nullopt;
    const QByteArray inactive = TextBlock(inactiveText, forMarquee);
    if (!FitsTextUnit(inactiveText, inactive))
        return OversizedTextBlock{true, int(inactive.size())};
    return std::nullopt;
}

// Reads into a copy and assigns it only at the end, so any early return leaves this message
// unchanged. The type byte picks the power-up or the full layout, and the revision byte decides
// whether a marquee group follows.
bool CBZMsg::ParseRecord(std::span<const std::uint8_t> bytes)
{
    CRecordReader reader(bytes);
    CBZMsg parsed = *this;
    std::uint16_t storedNumber = 0;
    std::uint8_t revision = 0;
    std::uint8_t storedType = 0;
    std::uint16_t groupAndUnit = 0;
    bool frameInfo = false;
    if (!reader.U16(storedNumber) || !reader.U8(revision) || !reader.U8(storedType))
        return false;
    parsed.type = storedType;

    if (storedType == MSG_TYPE_POWER_UP) {
        parsed.number = std::uint16_t(storedNumber - kPowerUpNumberOffset);
        // The skipped byte is the scroll rate BuildRecord wrote; it is not read back here, and the
        // frame flag after it is handed to TextUnit.
        if (!reader.U16(groupAndUnit) || !reader.Skip(1) || !reader.Flag(frameInfo) ||
            !reader.TextUnit(parsed.activeText, frameInfo))
            return false;
    } else {
        parsed.number = storedNumber;
        std::uint16_t trigger = 0;
        std::uint8_t condition = 0;
        std::uint8_t dataType = 0;
        if (!reader.Flag(parsed.log) || !reader.Flag(parsed.print) || !reader.Flag(parsed.sendToSlave) ||
            !reader.U16(groupAndUnit) || !reader.Flag(parsed.matchFrameLine) || !reader.U16(trigger) ||
            !reader.U8(condition) || !reader.U8(dataType))
            return false;
        parsed.triggerTag = trigger;
        // Keeps the stored trigger and type so that MessageRecordContext::For can reuse the type
        // when the tag is missing from the database.
        parsed.recordedTrigger = CRecordedTrigger(trigger, TAG_DATA_TYPE(dataType));
        // Any nonzero discrete condition becomes 1; otherwise the offset BuildRecord added is
        // removed, so a stored 5 becomes display condition 3.
        if (dataType == DISCRETE)
            parsed.discreteCondition = condition != 0 ? 1 : 0;
        else
            parsed.displayCondition = std::uint32_t(condition - kConditionOffset) & 0xFFu;
        const int width = LimitWidth(TAG_DATA_TYPE(dataType));
        std::span<const std::uint8_t> low;
        std::span<const std::uint8_t> high;
        if (!reader.Bytes(std::size_t(width), low) || !reader.Bytes(std::size_t(width), high))
            return false;
        // Both limits are cleared first, so the bytes beyond the stored width read as zero.
        parsed.lowLimit = {};
        parsed.highLimit = {};
        std::copy(low.begin(), low.end(), parsed.lowLimit.begin());
        std::copy(high.begin(), high.end(), parsed.highLimit.begin());
        if (!reader.Skip(1) || !reader.Flag(frameInfo) || !reader.TextUnit(parsed.activeText, frameInfo) ||
            !reader.Flag(parsed.allowInactiveText))
            return false;
        if (parsed.allowInactiveText &&
            (!reader.Skip(1) || !reader.Flag(frameInfo) || !reader.TextUnit(parsed.inactiveText, frameInfo)))
            return false;
    }
    // Both layouts share the group-and-unit word, so it is split once after the branch.
    parsed.slaveGroup = groupAndUnit >> 12;
    parsed.unit = groupAndUnit & 0x0FFF;
    if (revision == 1) {
        std::uint16_t group = 0;
        if (!reader.U16BigEndian(group))
            return false;
        parsed.marqueeGroup = group;
    }
    *this = std::move(parsed);
    return true;
}

bool UsesNetworkAddressing(const CPanel& panel, std::uint8_t deviceType)
{
    return panel.IsQuorraMarquee(deviceType) || panel.IsOndrelMarquee(deviceType);
}

// Accepts 0 through kMaxUnitNumber; any other value shows the error with that limit and leaves
// unit unchanged.
bool CBZMsg::SetUnitNumber(int unitNumber)
{
    if (unitNumber < 0 || unitNumber > kMaxUnitNumber) {
        ShowMessage(IDS_ERR_MSG_PROP_05_INVALID_UNIT_NUMBER, MessageBoxType::IconError, 0, int(kMaxUnitNumber));
        return false;
    }
    unit = std::uint16_t(unitNumber);
    return true;
}

// Only data items of at least five bytes are considered, so the two index bytes at offsets 3 and 4
// exist. ESC, count, code, 0x34, 0x12 gives index 0x1234, that is 4660.
std::vector<std::uint32_t> CBZMsg::EmbeddedTagIndexes(const CBZMsgProp& text)
{
    // A tag command: ESC, count, code, then the index, least significant byte first.
    constexpr qsizetype kIndexOffset = 3;
    const QByteArray& body = text.Text();
    std::vector<std::uint32_t> indexes;
    for (const BodyItem& item : SplitBody(body)) {
        if (item.kind != BodyItem::Data || item.length < kIndexOffset + 2)
            continue;
        const auto code = std::uint8_t(body[item.position + 2]);
        if (code != CODE_DISCRETE_TAG && code != CODE_NUMERIC_TAG && code != CODE_STRING_TAG)
            continue;
        indexes.push_back(std::uint8_t(body[item.position + kIndexOffset]) |
                          std::uint32_t(std::uint8_t(body[item.position + kIndexOffset + 1])) << 8);
    }
    return indexes;
}

// Adds one line per use, so a tag embedded twice in the active text gives two lines. Power-up
// messages list no trigger and no inactive text.
QStringList CBZMsg::CrossReferenceLines(std::uint32_t tagIndex) const
{
    const QString prefix = MessageText(IsPowerUp() ? IDS_WORD_POWERUP_MESSAGE : IDS_WORD_MESSAGE);
    const auto line = [&](const char* use) { return FormatPrintf("%s %s %34s", prefix, NumberText(), use); };
    QStringList lines;
    if (!IsPowerUp() && triggerTag == tagIndex)
        lines.append(line("(Display Condition)"));
    for (const std::uint32_t index : EmbeddedTagIndexes(activeText))
        if (index == tagIndex)
            lines.append(line("(Active Text)"));
    if (!IsPowerUp() && allowInactiveText)
        for (const std::uint32_t index : EmbeddedTagIndexes(inactiveText))
            if (index == tagIndex)
                lines.append(line("(InActive Text)"));
    return lines;
}
