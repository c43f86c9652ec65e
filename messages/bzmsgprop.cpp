/*
 * Encodes and decodes a message's display attributes and checks the scroll and frame settings a
 * dialog enters as text. The attribute header is either one alternate byte or a first byte, then
 * an optional second byte, a scroll byte with an optional rate byte, a no-scroll flag byte and a
 * 16-bit destination. A text block is that header, an optional six-byte ESC 'F' frame command, the
 * body and a closing zero. Parsing fills a working copy and assigns it to the object only when
 * every byte the header announces is present. Each range test that fails leaves its message in
 * m_errorText through Fail.
 */
#include "messages/bzmsgprop.h"

#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include "base/messageids.h"
#include "base/showmessage.h"
#include "drivers/api/littleendian.h"

namespace {

// First byte.
constexpr std::uint8_t kFirstAlternate = 0x80;  // the one-byte alternate form
// Set when the display is not cleared, so a default first byte of zero means "clear".
constexpr std::uint8_t kFirstNoClear = 0x40;
// B3 and B2 are written and read back only while B5 is set.
constexpr std::uint8_t kFirstB5 = 0x20;
constexpr std::uint8_t kFirstCenter = 0x10;
constexpr std::uint8_t kFirstB3 = 0x08;
constexpr std::uint8_t kFirstB2 = 0x04;
constexpr std::uint8_t kFirstSecondFollows = 0x01;
// Alternate form: 0x80 alone clears the display, 0xC0 does not.
constexpr std::uint8_t kAlternateNoClear = 0x40;

// Second byte.
constexpr std::uint8_t kSecondB7 = 0x80;
constexpr std::uint8_t kSecondScrolling = 0x40;
constexpr std::uint8_t kSecondDestination = 0x20;
constexpr std::uint8_t kSecondBlinks = 0x10;
constexpr std::uint8_t kSecondB3 = 0x08;
constexpr std::uint8_t kSecondB2 = 0x04;
// Announces the flag byte, which is only sent while scrolling is off and at least one flag is set.
constexpr std::uint8_t kSecondNoScrollFollows = 0x02;

// Scroll byte.
constexpr std::uint8_t kScrollRateFollows = 0x80;
constexpr std::uint8_t kScrollRepeats = 0x40;
constexpr std::uint8_t kScrollLeftBit = 0x02;
constexpr std::uint8_t kScrollUpBit = 0x01;
// Only lines 1 to 4 have a bit: line n is 0x02 << n.
constexpr int kLinesWithBit = 4;

constexpr std::uint8_t LineBit(int line)
{
    return (line >= 1 && line <= kLinesWithBit) ? std::uint8_t(0x02u << line) : std::uint8_t(0);
}

// The lowest and highest line whose bit is set, or none.
std::optional<std::pair<int, int>> LineSpan(std::uint8_t scroll)
{
    std::optional<std::pair<int, int>> span;
    for (int line = 1; line <= kLinesWithBit; ++line) {
        if ((scroll & LineBit(line)) == 0)
            continue;
        if (!span)
            span = std::pair{line, line};
        span->second = line;
    }
    return span;
}

constexpr std::uint8_t kEsc = 27;
constexpr char kFrameMark = 'F';
// A row the frame command can carry and read back: '0' + row is one byte and at least '1'.
constexpr int kMinFrameRow = 1;
// 207, so '0' + 207 is 255 and still fits in one byte.
constexpr int kMaxFrameRow = 255 - '0';

// A decimal number, or a value that fails every range test.
int ParseDecimal(const QString& text)
{
    bool ok = false;
    // Surrounding spaces are allowed, so " 12 " reads as 12; the minimum int stands for any text
    // that is not a decimal number.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : std::numeric_limits<int>::min();
}

}  // namespace

bool CBZMsgProp::operator==(const CBZMsgProp& other) const
{
    // The layout vectors and m_errorText are not compared, so two properties with different
    // layouts can be equal.
    const auto stored = [](const CBZMsgProp& p) {
        return std::tie(p.m_noScrollFlags, p.m_alternateHeader, p.m_alternateClearDisplay, p.m_enableScrolling,
                        p.m_scrollLeft, p.m_scrollBottomLine, p.m_scrollTopLine, p.m_scrollLine, p.m_scrollRepeats,
                        p.m_scrollRate, p.m_firstByteB5, p.m_firstByteB3, p.m_firstByteB2, p.m_clearDisplay,
                        p.m_centerMessage, p.m_blinks, p.m_secondByteB7, p.m_secondByteB3, p.m_secondByteB2,
                        p.m_blockDestinationPresent, p.m_blockUnitNumber, p.m_blockGroupNumber,
                        p.m_includesFrameInfo, p.m_frameUpperRow, p.m_frameLowerRow, p.m_text);
    };
    return stored(*this) == stored(other);
}

bool CBZMsgProp::NoScrollFlag(int index) const
{
    // An index outside the flags reads as false, and the setter below ignores it.
    return index >= 0 && index < kNoScrollFlagCount && m_noScrollFlags[std::size_t(index)];
}

void CBZMsgProp::SetNoScrollFlag(int index, bool on)
{
    if (index >= 0 && index < kNoScrollFlagCount)
        m_noScrollFlags[std::size_t(index)] = on;
}

CBZMsgProp::ScrollMode CBZMsgProp::Mode() const
{
    if (!m_enableScrolling)
        return ScrollMode::NO_SCROLL;
    // The direction is kept while scrolling is off, so switching scrolling back on restores it.
    return m_scrollLeft ? ScrollMode::SCROLL_LEFT : ScrollMode::SCROLL_UP;
}

void CBZMsgProp::SetMode(ScrollMode mode)
{
    m_enableScrolling = mode != ScrollMode::NO_SCROLL;
    if (mode != ScrollMode::NO_SCROLL)
        m_scrollLeft = mode == ScrollMode::SCROLL_LEFT;
}

// ---------------------------------------------------------------------------
// Range tests

bool CBZMsgProp::Fail(const QString& text)
{
    // Returns false so each range test can end with "return Fail(...)".
    m_errorText = text;
    return false;
}

bool CBZMsgProp::IsValidBottomLine(int line)
{
    if (line >= kMinLine && line <= kMaxLine)
        return true;
    return Fail(MessageText(IDS_ERR_MSG_PROP_01_INVALID_BOTTOM_LINE, kMinLine, kMaxLine));
}

bool CBZMsgProp::IsValidTopLine(int line)
{
    if (line >= kMinLine && line <= kMaxLine)
        return true;
    return Fail(MessageText(IDS_ERR_MSG_PROP_02_INVALID_TOP_LINE, kMinLine, kMaxLine));
}

bool CBZMsgProp::IsValidScrollLine(int line)
{
    if (line >= kMinLine && line <= kMaxLine)
        return true;
    return Fail(MessageText(IDS_ERR_MSG_PROP_03_INVALID_SCROLL_LINE, kMinLine, kMaxLine));
}

bool CBZMsgProp::IsValidScrollRate(int rate)
{
    if (rate >= kMinScrollRate && rate <= kMaxScrollRate)
        return true;
    return Fail(MessageText(IDS_ERR_MSG_PROP_04_INVALID_SCROLL_RATE, kMinScrollRate, kMaxScrollRate));
}

bool CBZMsgProp::IsValidLineOrder(int topLine, int bottomLine)
{
    // Equal top and bottom lines are accepted.
    if (bottomLine >= topLine)
        return true;
    return Fail(MessageText(IDS_ERR_MSG_10_BOTTOM_LINE_BELOW_TOP_LINE));
}

bool CBZMsgProp::IsValidFrameRows(int upperRow, int lowerRow)
{
    if (upperRow <= lowerRow)
        return true;
    return Fail(MessageText(IDS_ERR_MSG_11_UPPER_ROW_BELOW_LOWER_ROW));
}

bool CBZMsgProp::Validate()
{
    // Only what the chosen mode uses is checked: the rate and lines while scrolling, the rows only
    // when the frame is included. The first failing test stops the check and its message is the
    // one kept.
    if (m_enableScrolling) {
        if (!IsValidScrollRate(m_scrollRate))
            return false;
        if (m_scrollLeft) {
            if (!IsValidScrollLine(m_scrollLine))
                return false;
        } else if (!IsValidBottomLine(m_scrollBottomLine) || !IsValidTopLine(m_scrollTopLine) ||
                   !IsValidLineOrder(m_scrollTopLine, m_scrollBottomLine)) {
            return false;
        }
    }
    return !m_includesFrameInfo || IsValidFrameRows(m_frameUpperRow, m_frameLowerRow);
}

// ---------------------------------------------------------------------------
// Setters from text

bool CBZMsgProp::SetScrollBottomLineFromText(const QString& text)
{
    const int line = ParseDecimal(text);
    // On failure the field keeps its old value and m_errorText holds the reason.
    if (!IsValidBottomLine(line))
        return false;
    m_scrollBottomLine = std::uint16_t(line);
    return true;
}

bool CBZMsgProp::SetScrollTopLineFromText(const QString& text)
{
    const int line = ParseDecimal(text);
    if (!IsValidTopLine(line))
        return false;
    m_scrollTopLine = std::uint16_t(line);
    return true;
}

bool CBZMsgProp::SetScrollLineFromText(const QString& text)
{
    const int line = ParseDecimal(text);
    if (!IsValidScrollLine(line))
        return false;
    m_scrollLine = std::uint16_t(line);
    return true;
}

bool CBZMsgProp::SetScrollRateFromText(const QString& text)
{
    const int rate = ParseDecimal(text);
    if (!IsValidScrollRate(rate))
        return false;
    m_scrollRate = std::uint16_t(rate);
    return true;
}

bool CBZMsgProp::SetFrameRowsFromText(const QString& upperText, const QString& lowerText)
{
    const int upper = ParseDecimal(upperText);
    const int lower = ParseDecimal(lowerText);
    // ERR_MSG_11 is the only frame message, so it also answers rows the frame command cannot carry.
    const auto carried = [](int row) { return row >= kMinFrameRow && row <= kMaxFrameRow; };
    // The byte-range test comes first, so an upper row of 0 with a lower row of 5 is refused even
    // though the order is right.
    if (!carried(upper) || !carried(lower))
        return Fail(MessageText(IDS_ERR_MSG_11_UPPER_ROW_BELOW_LOWER_ROW));
    if (!IsValidFrameRows(upper, lower))
        return false;
    m_frameUpperRow = std::uint16_t(upper);
    m_frameLowerRow = std::uint16_t(lower);
    return true;
}

// ---------------------------------------------------------------------------
// Attribute header

QByteArray CBZMsgProp::BuildAttributeHeader() const
{
    QByteArray header;
    if (m_alternateHeader) {
        // 0x80 when the display is cleared, 0xC0 when not; no other setting is written in this
        // form.
        AppendU8(header, m_alternateClearDisplay ? kFirstAlternate : kFirstAlternate | kAlternateNoClear);
        return header;
    }

    // Without blinking, scrolling or a destination the first byte stands alone, so the second-byte
    // bits and the no-scroll flags are not written.
    const bool secondFollows = m_blinks || m_enableScrolling || m_blockDestinationPresent;
    std::uint8_t first = 0;
    if (!m_clearDisplay)
        first |= kFirstNoClear;
    if (m_firstByteB5) {
        first |= kFirstB5;
        if (m_firstByteB3)
            first |= kFirstB3;
        if (m_firstByteB2)
            first |= kFirstB2;
    }
    if (m_centerMessage)
        first |= kFirstCenter;
    if (secondFollows)
        first |= kFirstSecondFollows;
    AppendU8(header, first);
    if (!secondFollows)
        return header;

    bool anyNoScrollFlag = false;
    for (const bool flag : m_noScrollFlags)
        anyNoScrollFlag = anyNoScrollFlag || flag;
    const bool noScrollFollows = !m_enableScrolling && anyNoScrollFlag;
    std::uint8_t second = 0;
    if (m_secondByteB7)
        second |= kSecondB7;
    if (m_enableScrolling)
        second |= kSecondScrolling;
    if (m_blockDestinationPresent)
        second |= kSecondDestination;
    if (m_blinks)
        second |= kSecondBlinks;
    if (m_secondByteB3)
        second |= kSecondB3;
    if (m_secondByteB2)
        second |= kSecondB2;
    if (noScrollFollows)
        second |= kSecondNoScrollFollows;
    AppendU8(header, second);

    if (m_enableScrolling) {
        std::uint8_t scroll = 0;
        // A rate of zero writes no rate byte, and the parser reads a missing rate byte as zero.
        if (m_scrollRate != 0)
            scroll |= kScrollRateFollows;
        if (m_scrollRepeats)
            scroll |= kScrollRepeats;
        if (m_scrollLeft) {
            // A left scroll marks only its own line.
            scroll |= kScrollLeftBit | LineBit(m_scrollLine);
        } else {
            scroll |= kScrollUpBit;
            // Top 2 and bottom 3 give 0x01 | 0x08 | 0x10 = 0x19, plus 0x80 when a rate follows;
            // lines above 4 are capped away.
            for (int line = m_scrollTopLine; line <= m_scrollBottomLine && line <= kLinesWithBit; ++line)
                scroll |= LineBit(line);
        }
        AppendU8(header, scroll);
        if (m_scrollRate != 0)
            AppendU8(header, m_scrollRate);
    }
    if (noScrollFollows) {
        std::uint8_t flags = 0;
        for (int i = 0; i < kNoScrollFlagCount; ++i) {
            // Flag i becomes bit i of the flag byte.
            if (m_noScrollFlags[std::size_t(i)])
                flags |= std::uint8_t(1u << i);
        }
        AppendU8(header, flags);
    }
    if (m_blockDestinationPresent)
        AppendU16(header, ((m_blockGroupNumber & 0x0Fu) << 12) | (m_blockUnitNumber & 0x0FFFu));
    return header;
}

QByteArray CBZMsgProp::BuildFrameCommand() const
{
    QByteArray command;
    // Rows 1 and 4 give ESC 'F' '0' '1' '0' '4'.
    AppendU8(command, kEsc);
    AppendU8(command, kFrameMark);
    AppendU8(command, '0');
    AppendU8(command, '0' + m_frameUpperRow);
    AppendU8(command, '0');
    AppendU8(command, '0' + m_frameLowerRow);
    return command;
}

int CBZMsgProp::HeaderLength() const
{
    // Builds the header to measure it; the body and the closing zero are not counted.
    return int(BuildAttributeHeader().size()) + (m_includesFrameInfo ? kFrameCommandLength : 0);
}

QByteArray CBZMsgProp::BuildTextBlock(const QByteArray& body) const
{
    QByteArray block = BuildAttributeHeader();
    if (m_includesFrameInfo)
        block += BuildFrameCommand();
    block += body;
    // The closing zero that ParseTextBlock strips again.
    AppendU8(block, 0);
    return block;
}

void CBZMsgProp::ResetHeaderFields()
{
    // Text, frame settings and layouts are left alone; only what the attribute header carries
    // returns to the defaults.
    const CBZMsgProp defaults;
    m_noScrollFlags = defaults.m_noScrollFlags;
    m_alternateHeader = defaults.m_alternateHeader;
    m_alternateClearDisplay = defaults.m_alternateClearDisplay;
    m_enableScrolling = defaults.m_enableScrolling;
    m_scrollLeft = defaults.m_scrollLeft;
    m_scrollBottomLine = defaults.m_scrollBottomLine;
    m_scrollTopLine = defaults.m_scrollTopLine;
    m_scrollLine = defaults.m_scrollLine;
    m_scrollRepeats = defaults.m_scrollRepeats;
    m_scrollRate = defaults.m_scrollRate;
    m_firstByteB5 = defaults.m_firstByteB5;
    m_firstByteB3 = defaults.m_firstByteB3;
    m_firstByteB2 = defaults.m_firstByteB2;
    m_clearDisplay = defaults.m_clearDisplay;
    m_centerMessage = defaults.m_centerMessage;
    m_blinks = defaults.m_blinks;
    m_secondByteB7 = defaults.m_secondByteB7;
    m_secondByteB3 = defaults.m_secondByteB3;
    m_secondByteB2 = defaults.m_secondByteB2;
    m_blockDestinationPresent = defaults.m_blockDestinationPresent;
    m_blockUnitNumber = defaults.m_blockUnitNumber;
    m_blockGroupNumber = defaults.m_blockGroupNumber;
}

bool CBZMsgProp::ParseAttributeHeader(std::span<const std::uint8_t> bytes, qsizetype& used)
{
    std::size_t at = 0;
    const auto next = [&](std::uint8_t& byte) {
        if (at >= bytes.size())
            return false;
        byte = bytes[at++];
        return true;
    };

    // Working on a reset copy means fields the bytes do not mention take default values, and *this
    // stays as it was if the bytes run out.
    CBZMsgProp read = *this;
    read.ResetHeaderFields();
    std::uint8_t first = 0;
    if (!next(first))
        return false;
    if ((first & kFirstAlternate) != 0) {
        read.m_alternateHeader = true;
        // In this form bit 0x40 clear means the display is cleared.
        read.m_alternateClearDisplay = (first & kAlternateNoClear) == 0;
    } else {
        read.m_clearDisplay = (first & kFirstNoClear) == 0;
        read.m_firstByteB5 = (first & kFirstB5) != 0;
        // Mirrors the builder: B3 and B2 count only under B5.
        read.m_firstByteB3 = read.m_firstByteB5 && (first & kFirstB3) != 0;
        read.m_firstByteB2 = read.m_firstByteB5 && (first & kFirstB2) != 0;
        read.m_centerMessage = (first & kFirstCenter) != 0;
    }

    // The alternate form never has a second byte, even when bit 0x01 is set.
    if (!read.m_alternateHeader && (first & kFirstSecondFollows) != 0) {
        std::uint8_t second = 0;
        if (!next(second))
            return false;
        read.m_secondByteB7 = (second & kSecondB7) != 0;
        read.m_enableScrolling = (second & kSecondScrolling) != 0;
        read.m_blockDestinationPresent = (second & kSecondDestination) != 0;
        read.m_blinks = (second & kSecondBlinks) != 0;
        read.m_secondByteB3 = (second & kSecondB3) != 0;
        read.m_secondByteB2 = (second & kSecondB2) != 0;

        if (read.m_enableScrolling) {
            std::uint8_t scroll = 0;
            if (!next(scroll))
                return false;
            read.m_scrollRepeats = (scroll & kScrollRepeats) != 0;
            const auto lines = LineSpan(scroll);
            // The left bit wins over the up bit, and the highest marked line is used, or 1 when no
            // line bit is set. With neither direction bit the direction and lines keep their
            // defaults.
            if ((scroll & kScrollLeftBit) != 0) {
                read.m_scrollLeft = true;
                read.m_scrollLine = std::uint16_t(lines ? lines->second : 1);
            } else if ((scroll & kScrollUpBit) != 0) {
                read.m_scrollLeft = false;
                read.m_scrollTopLine = std::uint16_t(lines ? lines->first : 1);
                read.m_scrollBottomLine = std::uint16_t(lines ? lines->second : 1);
            }
            std::uint8_t rate = 0;
            if ((scroll & kScrollRateFollows) != 0 && !next(rate))
                return false;
            read.m_scrollRate = rate;
        }
        // Read whenever the bit is set, also while scrolling, though the builder never writes it
        // then.
        if ((second & kSecondNoScrollFollows) != 0) {
            std::uint8_t flags = 0;
            if (!next(flags))
                return false;
            for (int i = 0; i < kNoScrollFlagCount; ++i)
                read.m_noScrollFlags[std::size_t(i)] = (flags & (1u << i)) != 0;
        }
        if (read.m_blockDestinationPresent) {
            std::uint8_t low = 0;
            std::uint8_t high = 0;
            if (!next(low) || !next(high))
                return false;
            // Low byte first, then the top 4 bits become the group and the low 12 bits the unit.
            const unsigned destination = low | (unsigned(high) << 8);
            read.m_blockGroupNumber = std::uint16_t(destination >> 12);
            read.m_blockUnitNumber = std::uint16_t(destination & 0x0FFFu);
        }
    }

    *this = std::move(read);
    // The header's length, so the caller knows where the frame command or body begins.
    used = qsizetype(at);
    return true;
}

bool CBZMsgProp::ParseFrameCommand(std::span<const std::uint8_t> bytes)
{
    // Needs at least six bytes starting with ESC 'F'; the '0' bytes at 2 and 4 are not checked.
    if (bytes.size() < std::size_t(kFrameCommandLength) || bytes[0] != kEsc || bytes[1] != kFrameMark)
        return false;
    // A row below 1 would put the frame above the sign.
    const auto row = [](std::uint8_t byte) { return std::uint16_t(byte > '0' ? byte - '0' : kMinFrameRow); };
    // '4' gives row 4; a byte of '0' or lower gives row 1.
    m_frameUpperRow = row(bytes[3]);
    m_frameLowerRow = row(bytes[5]);
    return true;
}

bool CBZMsgProp::ParseTextBlock(std::span<const std::uint8_t> block, bool includesFrameInfo)
{
    CBZMsgProp read = *this;
    // Whether a frame command is present comes from the caller, not from the bytes.
    read.m_includesFrameInfo = includesFrameInfo;
    qsizetype used = 0;
    if (!read.ParseAttributeHeader(block, used))
        return false;
    auto rest = block.subspan(std::size_t(used));
    // Only a block that says it has a frame command is searched for one: a
    // body may well begin with ESC and a count of 70 ('F').
    if (includesFrameInfo && read.ParseFrameCommand(rest))
        rest = rest.subspan(kFrameCommandLength);
    // Only one closing zero is removed; any other zero bytes stay in the text.
    if (!rest.empty() && rest.back() == 0)
        rest = rest.first(rest.size() - 1);
    read.m_text = QByteArray(reinterpret_cast<const char*>(rest.data()), qsizetype(rest.size()));
    *this = std::move(read);
    return true;
}

void CBZMsgProp::SetLayout(std::vector<LINE_PROP> lines, std::vector<CHAR_PROP> chars,
                           std::vector<LINE1_PROP> scroll)
{
    // The three layouts are replaced whole by the moved-in vectors.
    m_lineLayout = std::move(lines);
    m_charLayout = std::move(chars);
    m_scrollLayout = std::move(scroll);
}
