/*
 * Maps messages to fixed-position rows of cell texts and back. MessageRowLayout::For assigns every
 * column index from the power-up and addressing settings, Headers names the same columns in the
 * same order, and Row writes a message in that order, so the three must change together. Read
 * picks the layout named by the row's revision cell, then checks type, number, trigger,
 * destination, flags and the text blocks in that order, returning the first reason it meets. Only
 * a row that passes every step yields a message.
 */
#include "messages/messagerowcodec.h"

#include <array>

#include "base/showmessage.h"
#include "messages/textbody.h"
#include "messages/yesno.h"
#include "tags/tagdatabase.h"
#include "tags/valuetypeutilities.h"

namespace {

// Indexed by BlockColumn and written by AppendBlock in the same order, so these names, the enum
// and the row cells must stay aligned.
constexpr std::array<const char*, MessageRowLayout::kBlockColumns> kBlockHeaders{
    "Text",          "Includes Frame Info", "3000 Frame Upper Row", "3000 Frame Lower Row", "Clear Display",
    "Center Message", "Blinks",             "Enable Scrolling",     "Scroll Upwards",       "Scroll Top Line",
    "Scroll Bottom Line", "Scroll Left",    "Scroll Line",          "Scroll Rate",          "Scroll Repeats"};

// Offsets inside a block's columns.
enum BlockColumn {
    BLOCK_TEXT,
    BLOCK_FRAME_INFO,
    BLOCK_UPPER_ROW,
    BLOCK_LOWER_ROW,
    BLOCK_CLEAR_DISPLAY,
    BLOCK_CENTER,
    BLOCK_BLINKS,
    BLOCK_SCROLLING,
    BLOCK_SCROLL_UP,
    BLOCK_TOP_LINE,
    BLOCK_BOTTOM_LINE,
    BLOCK_SCROLL_LEFT,
    BLOCK_SCROLL_LINE,
    BLOCK_SCROLL_RATE,
    BLOCK_SCROLL_REPEATS,
};

// Seven fields per embedded entry; Row writes and ReadBlock reads them in this order, and the
// array's size sets the stride between entries.
constexpr std::array<const char*, 7> kEmbeddedHeaders{"Name",
                                                      "ON text",
                                                      "Off Text",
                                                      "Display Format",
                                                      "Number of Digits",
                                                      "Number of fractional digits",
                                                      "padding (NUM_FILL)"};

// "YES" and "NO" as written come without the general rule's work.
std::optional<bool> ParseFlag(const QString& text)
{
    if (text == QLatin1String("YES"))
        return true;
    if (text == QLatin1String("NO"))
        return false;
    return ParseYesNo(text);
}

QString Cell(const QStringList& cells, int column)
{
    // Out-of-range columns, including the -1 of columns a layout lacks, read as empty text, so a
    // short row fails on its content rather than on its length.
    return column >= 0 && column < cells.size() ? cells[column] : QString();
}

// Types whose limits have no text: their limits stay as they are.
bool HasLimitText(TAG_DATA_TYPE type)
{
    // True only for types up to ASCII_STRING in enum order, minus DISCRETE, ASCII_STRING and
    // NOTHING; Row and ReadTrigger both use it, so writing and reading agree on which limits
    // appear.
    return type != DISCRETE && type != ASCII_STRING && type != NOTHING && type <= ASCII_STRING;
}

void AppendBlockHeaders(QStringList& headers, const char* prefix)
{
    for (const char* name : kBlockHeaders)
        headers.append(QLatin1String(prefix) + QLatin1Char(' ') + QLatin1String(name));
}

void AppendEmbeddedHeaders(QStringList& headers, const char* prefix)
{
    // Entries are numbered from 1 in the header, as in "Active Embedded Tag1 Name", while Row and
    // ReadBlock count them from 0.
    for (int entry = 1; entry <= kMaxEmbeddedData; ++entry)
        for (const char* name : kEmbeddedHeaders)
            headers.append(QStringLiteral("%1 Embedded Tag%2 %3").arg(QLatin1String(prefix)).arg(entry).arg(QLatin1String(name)));
}

QString ColumnNotValid(const QStringList& headers, int column, const QString& text)
{
    return MessageText(IDS_IMPORT_COLUMN_NOT_VALID, headers.value(column), text);
}

}  // namespace

MessageRowLayout MessageRowLayout::For(bool powerUp, bool networkAddressing)
{
    MessageRowLayout layout;
    layout.powerUp = powerUp;
    layout.networkAddressing = networkAddressing;
    // Columns 0 and 1 are the number and revision, the struct's defaults. For an ordinary message
    // without network addressing: tag columns 2 to 5, type 6, log 7, print 8, send 9, slave group
    // 10, unit 11, match 12, allow 13, active block 14 to 28, inactive 29 to 43, embedded 44 to 71
    // and 72 to 99, count 100.
    int next = 2;
    // Columns skipped here keep -1, which Read uses to skip their flags.
    if (!powerUp) {
        layout.tagName = next++;
        layout.condition = next++;
        layout.lowValue = next++;
        layout.highValue = next++;
    }
    layout.type = next++;
    if (!powerUp) {
        layout.log = next++;
        layout.print = next++;
    }
    layout.sendToSlave = next++;
    if (networkAddressing) {
        layout.groupName = next++;
    } else {
        layout.slaveGroup = next++;
        layout.unit = next++;
    }
    if (!powerUp) {
        layout.matchFrameLine = next++;
        layout.allowInactiveText = next++;
    }
    layout.activeBlock = next;
    next += kBlockColumns;
    if (!powerUp) {
        layout.inactiveBlock = next;
        next += kBlockColumns;
    }
    layout.activeEmbedded = next;
    next += kEmbeddedColumns;
    if (!powerUp) {
        layout.inactiveEmbedded = next;
        next += kEmbeddedColumns;
    }
    layout.count = next;
    return layout;
}

QStringList MessageRowLayout::Headers() const
{
    QStringList headers;
    headers.reserve(count);
    // Must list names in exactly the order For assigns columns; reserving count assumes the two
    // agree.
    headers << QStringLiteral("Message Number") << QStringLiteral("Revision Number");
    if (!powerUp)
        headers << QStringLiteral("Monitored Tagname") << QStringLiteral("Display Condition")
                << QStringLiteral("Low Value") << QStringLiteral("High value");
    headers << QStringLiteral("Message Type");
    if (!powerUp)
        headers << QStringLiteral("Log") << QStringLiteral("Print");
    headers << QStringLiteral("Send Message to Slave");
    if (networkAddressing)
        headers << QStringLiteral("Marquee or Marquee Group Name");
    else
        headers << QStringLiteral("Slave group number") << QStringLiteral("Send unit number");
    if (!powerUp)
        headers << QStringLiteral("Match frame/line settings for active/inactive message")
                << QStringLiteral("Allow Inactive Text");
    AppendBlockHeaders(headers, "AM");
    if (!powerUp)
        AppendBlockHeaders(headers, "IAM");
    AppendEmbeddedHeaders(headers, "Active");
    if (!powerUp)
        AppendEmbeddedHeaders(headers, "InActive");
    return headers;
}

// Both layouts and their headers are built once, so a row written under the other addressing
// setting can still be read; m_headers relies on m_layout being declared, and so initialized,
// before it.
CMessageRowCodec::CMessageRowCodec(const CTagDatabase& tags, const QHash<std::uint32_t, QString>& groupNames,
                                   bool networkAddressing, bool powerUp)
    : m_tags(tags),
      m_groupNames(groupNames),
      m_groupIndex(groupNames),
      m_layout(MessageRowLayout::For(powerUp, networkAddressing)),
      m_otherLayout(MessageRowLayout::For(powerUp, !networkAddressing)),
      m_headers(m_layout.Headers()),
      m_otherHeaders(m_otherLayout.Headers())
{
}

void CMessageRowCodec::AppendBlock(QStringList& row, const CBZMsgProp& block, const QString& text)
{
    row << text << YesNoText(block.IncludesFrameInfo())
        << QString::number(block.FrameUpperRow()) << QString::number(block.FrameLowerRow())
        << YesNoText(block.ClearDisplay()) << YesNoText(block.CenterMessage()) << YesNoText(block.Blinks())
        << YesNoText(block.EnableScrolling()) << YesNoText(block.ScrollUpwards())
        << QString::number(block.ScrollTopLine()) << QString::number(block.ScrollBottomLine())
        << YesNoText(block.ScrollLeft()) << QString::number(block.ScrollLine()) << QString::number(block.ScrollRate())
        << YesNoText(block.ScrollRepeats());
}

QStringList CMessageRowCodec::Row(const CBZMsg& message) const
{
    const MessageRowLayout& layout = m_layout;
    QStringList row;
    row.reserve(layout.count);
    // The revision cell records the addressing the row was written under, 1 with network
    // addressing and 0 without; LayoutOf reads it back.
    row << message.NumberText() << QString::number(layout.networkAddressing ? 1 : 0);
    const BodyText active = BodyToText(message.activeText.Text(), m_tags);
    BodyText inactive;
    if (!layout.powerUp) {
        const CTagList* tag = m_tags.FindTagByIndex(message.triggerTag);
        // The condition text follows the trigger's data type: a discrete tag writes its discrete
        // condition, any other the display condition. Limits appear only for types with limit
        // text, and the high one only when the condition uses it.
        const TAG_DATA_TYPE type = MessageRecordContext::For(message, m_tags, layout.networkAddressing).triggerDataType;
        row << (tag ? tag->name : QString());
        row << (type == DISCRETE ? DiscreteConditionText(message.discreteCondition)
                                 : DisplayConditionTextQuiet(message.displayCondition));
        if (HasLimitText(type)) {
            const CValueTypeUtilities values(type);
            row << values.BytesToText(message.lowLimit);
            row << (ConditionUsesHighLimit(message.displayCondition) ? values.BytesToText(message.highLimit) : QString());
        } else {
            row << QString() << QString();
        }
    }
    row << message.TypeText();
    if (!layout.powerUp)
        row << YesNoText(message.log) << YesNoText(message.print);
    row << YesNoText(message.sendToSlave);
    if (layout.networkAddressing)
        row << message.MarqueeGroupText(m_groupNames);
    else
        row << message.SlaveGroupText() << message.UnitText();
    if (!layout.powerUp)
        row << YesNoText(message.matchFrameLine) << YesNoText(message.allowInactiveText);
    AppendBlock(row, message.activeText, active.text);
    if (!layout.powerUp) {
        inactive = BodyToText(message.inactiveText.Text(), m_tags);
        AppendBlock(row, message.inactiveText, inactive.text);
    }
    // A missing embedded entry still writes its seven empty cells, keeping every row at
    // layout.count cells.
    const auto appendEmbedded = [&row](const BodyText& text) {
        for (int entry = 0; entry < kMaxEmbeddedData; ++entry) {
            if (std::size_t(entry) < text.embedded.size()) {
                const EmbeddedData& data = text.embedded[std::size_t(entry)];
                row << data.name << data.onText << data.offText << data.displayFormat << data.digits
                    << data.fractionalDigits << data.padding;
            } else {
                for (std::size_t field = 0; field < kEmbeddedHeaders.size(); ++field)
                    row << QString();
            }
        }
    };
    appendEmbedded(active);
    if (!layout.powerUp)
        appendEmbedded(inactive);
    return row;
}

bool CMessageRowCodec::IsHeaderRow(const QStringList& cells)
{
    // An empty first cell counts as a header; digits and signs alone count as a number, so "-5"
    // goes to Read as a message while "12a" is skipped as a header.
    const QString first = cells.value(0).trimmed();
    if (first.isEmpty())
        return true;
    for (const QChar c : first)
        if (!c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char('+'))
            return true;
    return false;
}

const MessageRowLayout& CMessageRowCodec::LayoutOf(const QStringList& cells) const
{
    // A missing or unreadable revision keeps this codec's own layout. A codec built for network
    // addressing, given a row whose revision is 0, reads it with the slave group and unit columns.
    const std::optional<int> revision = ParseBoundedDecimal(Cell(cells, m_layout.revision), 0, 1);
    if (revision && (*revision == 1) != m_layout.networkAddressing)
        return m_otherLayout;
    return m_layout;
}

CMessageRowCodec::ReadResult CMessageRowCodec::Read(const QStringList& cells) const
{
    const MessageRowLayout& layout = LayoutOf(cells);
    // The headers are chosen by comparing addresses with m_layout, so error texts name the columns
    // of the layout actually used.
    const QStringList& headers = &layout == &m_layout ? m_headers : m_otherHeaders;
    ReadResult result;
    result.numberText = Cell(cells, layout.number).trimmed();
    // Each refusal returns the result with only numberText and reason set; message stays empty.
    const auto refuse = [&result](QString reason) {
        result.reason = std::move(reason);
        return result;
    };

    CBZMsg message;
    // The type is checked before the number, so a power-up type in the wrong file is reported as
    // such even when its number is also bad.
    const std::optional<MessageType> type = ParseMessageTypeName(Cell(cells, layout.type));
    if (!type)
        return refuse(MessageText(IDS_IMPORT_INVALID_MESSAGE_TYPE));
    if (!layout.powerUp && *type == MSG_TYPE_POWER_UP)
        return refuse(MessageText(IDS_IMPORT_POWERUP_TYPE_IN_MESSAGES));
    if (layout.powerUp && *type != MSG_TYPE_POWER_UP)
        return refuse(MessageText(IDS_IMPORT_NOT_POWERUP_TYPE));
    message.type = *type;

    const std::optional<std::uint16_t> number = ParseMessageNumber(result.numberText, layout.powerUp);
    if (!number)
        return refuse(MessageText(IDS_IMPORT_MESSAGE_NUMBER_NOT_VALID, result.numberText));
    message.number = *number;

    if (!layout.powerUp) {
        if (QString reason = ReadTrigger(cells, layout, result.numberText, message); !reason.isEmpty())
            return refuse(std::move(reason));
    }
    if (QString reason = ReadDestination(cells, layout, message); !reason.isEmpty())
        return refuse(std::move(reason));

    struct YesNoColumn {
        int column;
        bool* field;
    };
    // Columns a layout lacks are -1 and skipped, leaving those fields at the CBZMsg defaults.
    // allowInactiveText must be read here, before the inactive block, whose refusal depends on it.
    const YesNoColumn flags[] = {{layout.log, &message.log},
                                 {layout.print, &message.print},
                                 {layout.sendToSlave, &message.sendToSlave},
                                 {layout.matchFrameLine, &message.matchFrameLine},
                                 {layout.allowInactiveText, &message.allowInactiveText}};
    for (const YesNoColumn& flag : flags) {
        if (flag.column < 0)
            continue;
        const std::optional<bool> value = ParseFlag(Cell(cells, flag.column));
        if (!value)
            return refuse(ColumnNotValid(headers, flag.column, Cell(cells, flag.column)));
        *flag.field = *value;
    }

    if (QString reason = ReadBlock(cells, headers, layout.activeBlock, layout.activeEmbedded, result.numberText,
                                   message.activeText);
        !reason.isEmpty())
        return refuse(std::move(reason));
    if (!layout.powerUp) {
        // Read into a copy so that a refused block leaves message.inactiveText at its default.
        CBZMsgProp inactive;
        const QString reason =
            ReadBlock(cells, headers, layout.inactiveBlock, layout.inactiveEmbedded, result.numberText, inactive);
        // A message without inactive text never shows nor sends it: what its
        // columns hold cannot refuse it.
        if (reason.isEmpty())
            message.inactiveText = inactive;
        else if (message.allowInactiveText)
            return refuse(reason);
    }
    result.message = std::move(message);
    return result;
}

QString CMessageRowCodec::ReadTrigger(const QStringList& cells, const MessageRowLayout& layout,
                                      const QString& numberText, CBZMsg& message) const
{
    const auto notValid = [&numberText] { return MessageText(IDS_IMPORT_TAG_DETAILS_NOT_VALID, numberText); };
    QString name = Cell(cells, layout.tagName).trimmed();
    // The exact name is tried first, so a tag whose name really contains '~' is still found.
    const CTagList* tag = m_tags.FindTagByName(name);
    // A comma in a name travels in CSV as '~', as it does in texts.
    if (tag == nullptr && name.contains(QLatin1Char('~')))
        tag = m_tags.FindTagByName(name.replace(QLatin1Char('~'), QLatin1Char(',')));
    // An empty name is refused even if the lookup found a tag.
    if (tag == nullptr || name.isEmpty())
        return notValid() + MessageText(IDS_IMPORT_REASON_TAG_NOT_IN_DATABASE);
    message.triggerTag = tag->index;
    const QString conditionText = Cell(cells, layout.condition);
    // A discrete trigger takes only its condition; its limits are neither read nor changed.
    if (tag->dataType == DISCRETE) {
        const std::optional<std::uint8_t> condition = ParseDiscreteConditionText(conditionText);
        if (!condition)
            return notValid();
        message.discreteCondition = *condition;
        return {};
    }
    const std::optional<std::uint32_t> condition = ParseDisplayConditionText(conditionText);
    if (!condition)
        return notValid();
    message.displayCondition = *condition;
    // Types without limit text keep their limits. Otherwise the low limit is always read and the
    // high one only when the condition uses it, so an unused high cell may hold anything.
    if (!HasLimitText(tag->dataType))
        return {};
    const CValueTypeUtilities values(tag->dataType);
    ValueBytes low{};
    if (!values.TextToBytes(Cell(cells, layout.lowValue).trimmed(), low))
        return notValid();
    message.lowLimit = low;
    if (ConditionUsesHighLimit(*condition)) {
        ValueBytes high{};
        if (!values.TextToBytes(Cell(cells, layout.highValue).trimmed(), high))
            return notValid();
        message.highLimit = high;
    }
    return {};
}

QString CMessageRowCodec::ReadDestination(const QStringList& cells, const MessageRowLayout& layout,
                                          CBZMsg& message) const
{
    if (layout.networkAddressing) {
        QString name = Cell(cells, layout.groupName);
        // A name found in neither form is not refused: the message takes the identifier returned,
        // and 0 is what triggers the '~' retry.
        std::uint32_t identifier = m_groupIndex.IdentifierOf(name);
        if (identifier == 0 && name.contains(QLatin1Char('~')))
            identifier = m_groupIndex.IdentifierOf(name.replace(QLatin1Char('~'), QLatin1Char(',')));
        message.marqueeGroup = identifier;
        return {};
    }
    const QString groupText = Cell(cells, layout.slaveGroup);
    // The group error names its column literally rather than through headers; the unit error
    // quotes the allowed range instead of the cell.
    const std::optional<int> group = ParseBoundedDecimal(groupText, 0, 15);
    if (!group)
        return MessageText(IDS_IMPORT_COLUMN_NOT_VALID, QStringLiteral("Slave group number"), groupText);
    const std::optional<int> unit = ParseBoundedDecimal(Cell(cells, layout.unit), 0, kMaxUnitNumber);
    if (!unit)
        return MessageText(IDS_ERR_MSG_PROP_05_INVALID_UNIT_NUMBER, 0, int(kMaxUnitNumber));
    message.slaveGroup = std::uint16_t(*group);
    message.unit = std::uint16_t(*unit);
    return {};
}

QString CMessageRowCodec::ReadBlock(const QStringList& cells, const QStringList& headers, int blockColumn,
                                    int embeddedColumn, const QString& numberText, CBZMsgProp& block) const
{
    // column turns an offset into an absolute cell index: BLOCK_BLINKS in an active block starting
    // at 14 is column 20.
    const auto column = [blockColumn](BlockColumn offset) { return blockColumn + int(offset); };
    const auto text = [&cells, &column](BlockColumn offset) { return Cell(cells, column(offset)); };

    struct YesNoSetter {
        BlockColumn offset;
        void (CBZMsgProp::*set)(bool);
    };
    const YesNoSetter flags[] = {{BLOCK_FRAME_INFO, &CBZMsgProp::SetIncludesFrameInfo},
                                 {BLOCK_CLEAR_DISPLAY, &CBZMsgProp::SetClearDisplay},
                                 {BLOCK_CENTER, &CBZMsgProp::SetCenterMessage},
                                 {BLOCK_BLINKS, &CBZMsgProp::SetBlinks},
                                 {BLOCK_SCROLLING, &CBZMsgProp::SetEnableScrolling},
                                 {BLOCK_SCROLL_REPEATS, &CBZMsgProp::SetScrollRepeats}};
    // The six plain flags come first because the numeric checks below depend on EnableScrolling
    // and IncludesFrameInfo.
    for (const YesNoSetter& flag : flags) {
        const std::optional<bool> value = ParseFlag(text(flag.offset));
        if (!value)
            return ColumnNotValid(headers, column(flag.offset), text(flag.offset));
        (block.*flag.set)(*value);
    }
    // "Scroll Upwards" says the same as "Scroll Left", the other way round.
    if (const std::optional<bool> left = ParseFlag(text(BLOCK_SCROLL_LEFT)))
        block.SetScrollLeft(*left);
    else if (const std::optional<bool> up = ParseFlag(text(BLOCK_SCROLL_UP)))
        block.SetScrollLeft(!*up);
    else
        return ColumnNotValid(headers, column(BLOCK_SCROLL_LEFT), text(BLOCK_SCROLL_LEFT));

    // A value refused by its setter counts only where the block uses it.
    const bool scrolling = block.EnableScrolling();
    // Scroll Left wins when its cell parses; Scroll Upwards, inverted, is used only when Scroll
    // Left is unreadable, so Left empty and Up "YES" give ScrollLeft false.
    const bool left = block.ScrollLeft();
    const auto failed = [](bool ok, bool used) { return !ok && used; };
    // Every setter runs until a used one fails, since || stops there. A failure counts only where
    // used: the rate whenever scrolling is on, the single line for left scrolling, top and bottom
    // lines otherwise, the frame rows when frame info is on. With scrolling off, a rate of "abc"
    // is no refusal.
    if (failed(block.SetScrollRateFromText(text(BLOCK_SCROLL_RATE)), scrolling) ||
        failed(block.SetScrollLineFromText(text(BLOCK_SCROLL_LINE)), scrolling && left) ||
        failed(block.SetScrollTopLineFromText(text(BLOCK_TOP_LINE)), scrolling && !left) ||
        failed(block.SetScrollBottomLineFromText(text(BLOCK_BOTTOM_LINE)), scrolling && !left) ||
        failed(block.SetFrameRowsFromText(text(BLOCK_UPPER_ROW), text(BLOCK_LOWER_ROW)), block.IncludesFrameInfo()))
        return block.ErrorText() + QLatin1Char('\n');
    // Validate runs after every setter, so it judges the properties together; its error text, like
    // the setters', becomes the reason.
    if (!block.Validate())
        return block.ErrorText() + QLatin1Char('\n');

    std::array<EmbeddedData, kMaxEmbeddedData> embedded;
    for (int entry = 0; entry < kMaxEmbeddedData; ++entry) {
        // Each entry starts seven columns after the one before: with embeddedColumn 44, entry
        // index 2 starts at 58. Only the name is trimmed; the other six cells pass as written.
        const int first = embeddedColumn + entry * int(kEmbeddedHeaders.size());
        EmbeddedData& data = embedded[std::size_t(entry)];
        data.name = Cell(cells, first).trimmed();
        data.onText = Cell(cells, first + 1);
        data.offText = Cell(cells, first + 2);
        data.displayFormat = Cell(cells, first + 3);
        data.digits = Cell(cells, first + 4);
        data.fractionalDigits = Cell(cells, first + 5);
        data.padding = Cell(cells, first + 6);
    }
    // SetText runs only once conversion and the length check succeed, so a refused block never
    // receives new text.
    const TextToBodyResult body = TextToBody(text(BLOCK_TEXT), embedded, m_tags);
    switch (body.error) {
    case TextToBodyError::None:
        break;
    case TextToBodyError::TagNotFound:
        return MessageText(IDS_IMPORT_TAG_DETAILS_NOT_VALID, numberText) +
               MessageText(IDS_IMPORT_REASON_TAG_NOT_IN_DATABASE);
    case TextToBodyError::DataTooLong:
        return MessageText(IDS_IMPORT_EMBEDDED_DATA_TOO_LONG, body.failedName);
    }
    if (QString problem = BodyLengthProblem(body.body); !problem.isEmpty())
        return problem + QLatin1Char('\n');
    block.SetText(body.body);
    return {};
}
