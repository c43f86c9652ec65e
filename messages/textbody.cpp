/*
 * Converts message bodies, which are byte strings of characters and escape-led commands, to and
 * from an editable text form, and builds the command bytes themselves. In the text form, commands
 * appear as tokens such as ^S1, <EOL> or ^<tag name>. SplitBody is the one parser: every reader of
 * a whole body walks its items, each starting where the previous one ends. Going to text, data
 * commands are described as EmbeddedData entries alongside the text. Coming back, TextToBody
 * replaces tokens in three ordered passes over segments (formatting tokens, then embedded data,
 * then single characters), and a command once placed is never searched again. Token tables are
 * built once, in function statics.
 */
#include "messages/textbody.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "base/showmessage.h"
#include "tags/tagdatabase.h"
#include "tags/valuetypeutilities.h"

namespace {

// Indexed by byte minus one: the entry for byte b sits at b - 1, which BodyToTextForm relies on
// when it writes a token for a character below 32.
constexpr std::array<NonPrintableCharacter, 31> kNonPrintables{{
    {1, "<0x01>", "SOH - Start of heading"},
    {2, "<0x02>", "STX - Start of text"},
    {3, "<0x03>", "ETX - End of text"},
    {4, "<0x04>", "EOT - End of transmission"},
    {5, "<0x05>", "ENQ - Inquire"},
    {6, "<0x06>", "ACK - Acknowledge"},
    {7, "<0x07>", "Bell"},
    {8, "<0x08>", "BS - Backspace"},
    {9, "<0x09>", "HT - Horizontal tab"},
    {10, "<0x0A>", "LF - Line feed"},
    {11, "<0x0B>", "VT - Vertical tab"},
    {12, "<0x0C>", "FF - Form feed"},
    {13, "<0x0D>", "CR - Carriage return"},
    {14, "<0x0E>", "SO - shift out"},
    {15, "<0x0F>", "SI - Shift in"},
    {16, "<0x10>", "DLE - Data link escape"},
    {17, "<0x11>", "DC1 - Device control 1, X-on"},
    {18, "<0x12>", "DC2 - Device control 2"},
    {19, "<0x13>", "DC3 - Device control 3"},
    {20, "<0x14>", "DC4 - Device control 4"},
    {21, "<0x15>", "NAK - Negative acknowledgment"},
    {22, "<0x16>", "SYN - Synchronous idle"},
    {23, "<0x17>", "ETB - End of transmission block"},
    {24, "<0x18>", "CAN - Cancel"},
    {25, "<0x19>", "EM - End of medium"},
    {26, "<0x1A>", "SUB - Substitute; End of file"},
    {27, "<0x1B>", "ESC - Escape"},
    {28, "<0x1C>", "FS - File separator"},
    {29, "<0x1D>", "GS - Group separator"},
    {30, "<0x1E>", "RS - Record separator"},
    {31, "<0x1F>", "US - Unit separator"},
}};

// Indexed by the format byte of a time or date command; MakeTimeCommand(f) and the token at
// position f must agree in both directions, so the order must stay fixed.
constexpr std::array<const char*, 4> kTimeTokens{"<HH:MM:SS_24>", "<HH:MM_24>", "<HH:MM:SS_12>", "<HH:MM_12>"};
constexpr std::array<const char*, 4> kDateTokens{"<DD:MMM:YY>", "<DD:MM:YY>", "<MM:DD:YY>", "<YY:MM:DD>"};
// Position is the padding byte, both when describing (DescribeDataCommand) and when reading back
// (PaddingFromText).
constexpr std::array<const char*, 3> kPaddingNames{"LEADING ZEROS", "LEADING SPACES", "TRAILING SPACES"};
constexpr std::array<const char*, 5> kSizeNames{"2\" H", "4\" H", "6\" H", "8\" H", "8\" N"};
// Position is the display format byte; DisplayFormatFromText returns the position of the name it
// matches.
constexpr std::array<const char*, 5> kDisplayFormatNames{"Unsigned Decimal", "Signed Decimal", "Octal", "Hex",
                                                         "Floating Point"};

// Tokens whose command holds a zero byte are replaced at their first four
// places only; the stored texts of existing projects were made that way.
constexpr int kZeroByteTokenLimit = 4;
// Limit value meaning every place of a token is replaced.
constexpr int kAll = -1;

// Reads beyond the end give 0, so short or truncated commands can be inspected without a bounds
// check at each caller; every test on a missing byte then sees 0.
std::uint8_t At(const QByteArray& bytes, qsizetype i)
{
    return i < bytes.size() ? std::uint8_t(bytes[i]) : 0;
}

// Unlike At, this also rejects negative positions; it is used where the last byte of a
// fixed-length command must be present.
bool Has(const QByteArray& bytes, qsizetype i) { return i >= 0 && i < bytes.size(); }

QString TimeOrDateToken(std::uint8_t code, std::uint8_t format)
{
    // A format of 4 or more has no token and yields an empty string, which DataCommandName turns
    // into no name.
    if (format >= 4)
        return {};
    return QString::fromLatin1(code == CODE_TIME ? kTimeTokens[format] : kDateTokens[format]);
}

// The bytes of a command's payload up to (not including) the next 0 byte,
// from start; next is set past that 0 byte.
QByteArray ZeroEndedText(const QByteArray& command, qsizetype start, qsizetype& next)
{
    // For a discrete command escape, n, code, lo, hi, 'O', 'N', 0, 'F', 0 with start 5, end stops
    // at 7 and next becomes 8; reading again from 8 gives "F" and next 10. With no 0 byte, end is
    // the size and next lies past it.
    qsizetype end = start;
    while (end < command.size() && command[end] != '\0')
        ++end;
    next = end + 1;
    // A start at or past the end yields an empty field.
    return start < command.size() ? command.mid(start, end - start) : QByteArray();
}

QString ExportField(const QByteArray& bytes)
{
    // Commas become '~', the same mapping the text form uses for typed commas; ImportField undoes
    // it.
    return QString::fromLatin1(bytes).replace(QLatin1Char(','), QLatin1Char('~'));
}

QByteArray ImportField(const QString& text)
{
    QByteArray bytes = text.toLatin1();
    bytes.replace('~', ',');
    // A zero byte would end the field early when ZeroEndedText reads the command back, so it is
    // dropped.
    bytes.removeIf([](char c) { return c == '\0'; });
    return bytes;
}

// The index is little-endian in bytes 3 and 4: bytes 0x34, 0x12 give 0x1234. Missing bytes read as
// 0.
std::uint16_t TagIndexOf(const QByteArray& command) { return std::uint16_t(At(command, 3) | (At(command, 4) << 8)); }

QString DisplayFormatText(const CTagList* tag, std::uint8_t format)
{
    // Numeric tag types name their formats through CValueTypeUtilities, which takes the format by
    // reference. Discrete, string or unknown tags fall back to the fixed table, where an
    // out-of-range byte shows the first name.
    if (tag != nullptr && tag->dataType != DISCRETE && tag->dataType != ASCII_STRING) {
        int requested = format;
        return CValueTypeUtilities(tag->dataType, requested).DisplayFormatName();
    }
    return format < kDisplayFormatNames.size() ? QString::fromLatin1(kDisplayFormatNames[format])
                                               : QString::fromLatin1(kDisplayFormatNames[0]);
}

// The name field and the entry of one data command; false for a command the
// text form cannot describe.
// The name field of a data command, or none for a command the text form cannot describe.
std::optional<QString> DataCommandName(const QByteArray& command, const CTagDatabase& tags)
{
    // The code byte sits at position 2.
    if (command.size() < 3)
        return std::nullopt;
    const std::uint8_t code = At(command, 2);
    switch (code) {
    case CODE_TIME:
    case CODE_DATE: {
        // Time and date also need their format byte.
        if (command.size() < 4)
            return std::nullopt;
        QString name = TimeOrDateToken(code, At(command, 3));
        return name.isEmpty() ? std::nullopt : std::optional<QString>(std::move(name));
    }
    case CODE_PRINTER_STRING:
        return QString::fromLatin1(kPrinterStringName);
    case CODE_SLAVE_STRING:
        return QString::fromLatin1(kSlaveStringName);
    case CODE_DISCRETE_TAG:
    case CODE_NUMERIC_TAG:
    case CODE_STRING_TAG:
        break;
    default:
        return std::nullopt;
    }
    // Tag commands need both index bytes; every other code has returned above.
    if (command.size() < 5)
        return std::nullopt;
    // A tag that has gone from the database keeps an empty name, so that the
    // import refuses it instead of picking another tag.
    const CTagList* tag = tags.FindTagByIndex(TagIndexOf(command));
    QString name;
    // Room for the name plus its two brackets.
    name.reserve((tag != nullptr ? tag->name.size() : 0) + 2);
    name += QLatin1Char('<');
    if (tag != nullptr)
        name += tag->name;
    name += QLatin1Char('>');
    return name;
}

bool DescribeDataCommand(const QByteArray& command, const CTagDatabase& tags, EmbeddedData& entry)
{
    std::optional<QString> name = DataCommandName(command, tags);
    if (!name)
        return false;
    // Clears any fields the entry already held, so only the fields set below describe this
    // command.
    entry = {};
    entry.name = std::move(*name);
    const std::uint8_t code = At(command, 2);
    // A string payload starts right after the code byte; tag commands start after the two index
    // bytes.
    if (code == CODE_PRINTER_STRING || code == CODE_SLAVE_STRING) {
        qsizetype next = 0;
        entry.onText = ExportField(ZeroEndedText(command, 3, next));
    } else if (code == CODE_DISCRETE_TAG) {
        qsizetype next = 0;
        entry.onText = ExportField(ZeroEndedText(command, 5, next));
        // The off text starts where the on text's terminator ended.
        entry.offText = ExportField(ZeroEndedText(command, next, next));
    } else if (code == CODE_NUMERIC_TAG) {
        const CTagList* tag = tags.FindTagByIndex(TagIndexOf(command));
        const std::uint8_t format = At(command, 5);
        const std::uint8_t digits = At(command, 6);
        const std::uint8_t fractional = At(command, 7);
        const std::uint8_t padding = At(command, 8);
        entry.displayFormat = DisplayFormatText(tag, format);
        // Digit bytes of 0 and 0 mean auto size, and BuildDataCommand writes 0 and 0 back when it
        // reads kAutoSizeDigits. A digits byte of 0 with fractional digits set shows as "0".
        entry.digits = digits == 0 && fractional == 0 ? QString::fromLatin1(kAutoSizeDigits) : QString::number(digits);
        entry.fractionalDigits = QString::number(fractional);
        // Padding bytes outside the table show as the first name.
        entry.padding = QString::fromLatin1(kPaddingNames[padding < kPaddingNames.size() ? padding : 0]);
    }
    return true;
}

// A piece of text on its way to a body: either text still to be searched for
// tokens, or finished command bytes that later tokens must not touch.
struct Segment {
    QByteArray bytes;
    // True once bytes are a finished command; ReplaceToken passes such segments through untouched.
    bool command = false;
};

// Replaces the first limit places of token (every place for kAll) by the
// command that make gives for the place's number; returns the places replaced.
int ReplaceToken(std::vector<Segment>& segments, const QByteArray& token,
                 const std::function<QByteArray(int)>& make, int limit)
{
    // Most tokens are absent from a text: finding that out builds nothing.
    const bool present = !token.isEmpty() && std::any_of(segments.begin(), segments.end(), [&token](const Segment& s) {
        return !s.command && s.bytes.contains(token);
    });
    if (!present)
        return 0;
    // Counts places across all segments, so the limit and the numbers passed to make run over the
    // whole text, not per segment.
    int done = 0;
    std::vector<Segment> result;
    result.reserve(segments.size() + 2);
    for (Segment& segment : segments) {
        if (segment.command || token.isEmpty()) {
            result.push_back(std::move(segment));
            continue;
        }
        qsizetype from = 0;
        qsizetype found = 0;
        // With token "^S1" in "ab^S1cd^S1", the pieces become "ab", command, "cd", command, with
        // nothing trailing. With a limit of 1 the loop stops after the first place, and "cd^S1"
        // stays text.
        while ((limit == kAll || done < limit) && (found = segment.bytes.indexOf(token, from)) >= 0) {
            if (found > from)
                result.push_back({segment.bytes.mid(from, found - from), false});
            // make receives the running place number, which is 0 for the first place in the whole
            // text.
            result.push_back({make(done), true});
            ++done;
            from = found + token.size();
        }
        // Whatever follows the last replaced place stays searchable text; once the limit is
        // reached, that is the whole rest of the segment.
        if (from < segment.bytes.size())
            result.push_back({segment.bytes.mid(from), false});
    }
    segments = std::move(result);
    return done;
}

int ReplaceToken(std::vector<Segment>& segments, const QByteArray& token, const QByteArray& command, int limit)
{
    // The same command serves every place.
    return ReplaceToken(segments, token, [&command](int) { return command; }, limit);
}

std::optional<int> DisplayFormatFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (std::size_t i = 0; i < kDisplayFormatNames.size(); ++i)
        if (trimmed.compare(QLatin1String(kDisplayFormatNames[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    // These two names have no table entry and map to unsigned decimal.
    if (trimmed.compare(QLatin1String("BCD"), Qt::CaseInsensitive) == 0 ||
        trimmed.compare(QLatin1String("Discrete"), Qt::CaseInsensitive) == 0)
        return DISPLAY_UNSIGNED_DECIMAL;
    // No match lets the caller use the tag type's default.
    return std::nullopt;
}

std::uint8_t ByteFromText(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Text that cannot be parsed, or a value outside 0..255, gives 0.
    return ok && value >= 0 && value <= 255 ? std::uint8_t(value) : 0;
}

std::uint8_t PaddingFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Unlike display formats, padding names match exactly, case included; anything else gives the
    // first padding.
    for (std::size_t i = 0; i < kPaddingNames.size(); ++i)
        if (trimmed == QLatin1String(kPaddingNames[i]))
            return std::uint8_t(i);
    return 0;
}

bool IsTimeOrDateToken(const QString& name)
{
    // Time and date names are handled by FormattingTokens, so the embedded-data pass skips them.
    const auto matches = [&name](const char* token) { return name == QLatin1String(token); };
    return std::any_of(kTimeTokens.begin(), kTimeTokens.end(), matches) ||
           std::any_of(kDateTokens.begin(), kDateTokens.end(), matches);
}

// The command one entry describes, or an error.
TextToBodyError BuildDataCommand(const EmbeddedData& entry, const CTagDatabase& tags, QByteArray& command)
{
    // Printer and slave strings are named by fixed names, not brackets. TextCommand limits their
    // length, and an empty command signals that the text is too long.
    if (entry.name == QLatin1String(kPrinterStringName) || entry.name == QLatin1String(kSlaveStringName)) {
        const QByteArray text = ImportField(entry.onText);
        command = entry.name == QLatin1String(kPrinterStringName) ? MakePrinterStringCommand(text)
                                                                  : MakeSlaveStringCommand(text);
        return command.isEmpty() ? TextToBodyError::DataTooLong : TextToBodyError::None;
    }
    const bool bracketed = entry.name.size() >= 2 && entry.name.startsWith(QLatin1Char('<')) &&
                           entry.name.endsWith(QLatin1Char('>'));
    // Only a name in angle brackets is looked up, by the text between the brackets.
    const CTagList* tag = bracketed ? tags.FindTagByName(entry.name.mid(1, entry.name.size() - 2)) : nullptr;
    // The command stores the index in two bytes, so larger indices cannot be encoded.
    if (tag == nullptr || tag->index > 0xFFFF)
        return TextToBodyError::TagNotFound;
    const auto index = std::uint16_t(tag->index);
    // The command built follows the tag's current type, not the fields the entry was exported
    // with.
    if (tag->dataType == DISCRETE) {
        command = MakeDiscreteTagCommand(index, ImportField(entry.onText), ImportField(entry.offText));
        return command.isEmpty() ? TextToBodyError::DataTooLong : TextToBodyError::None;
    }
    // String tag commands carry only the index; the entry's other fields are ignored.
    if (tag->dataType == ASCII_STRING) {
        command = MakeStringTagCommand(index);
        return TextToBodyError::None;
    }
    // A format text that cannot be read falls back to the type's default.
    int format = DisplayFormatFromText(entry.displayFormat)
                     .value_or(CValueTypeUtilities::DefaultDisplayFormat(tag->dataType));
    // Takes the type's default when the format does not suit the type.
    (void)CValueTypeUtilities(tag->dataType, format);
    // kAutoSizeDigits matches case-insensitively and writes 0 digits and 0 fractional digits, the
    // pair DescribeDataCommand reads as auto size.
    const bool autoSize = entry.digits.trimmed().compare(QLatin1String(kAutoSizeDigits), Qt::CaseInsensitive) == 0;
    const std::uint8_t digits = autoSize ? 0 : ByteFromText(entry.digits);
    const std::uint8_t fractional = autoSize ? 0 : ByteFromText(entry.fractionalDigits);
    command = MakeNumericTagCommand(index, std::uint8_t(format), digits, fractional, PaddingFromText(entry.padding));
    return TextToBodyError::None;
}

QByteArray TextCommand(std::uint8_t code, const QByteArray& text)
{
    // The count byte holds the text length plus three, so texts over 252 bytes cannot be stored:
    // 252 gives 255, while 253 would give 256. An empty result means too long.
    if (text.size() + 3 > 255)
        return {};
    QByteArray command;
    // The layout is escape, count, code, text and a terminating zero; the count equals the command
    // length minus one, as SplitBody expects.
    command.append(char(kEscape)).append(char(text.size() + 3)).append(char(code)).append(text).append('\0');
    return command;
}

QByteArray Command(std::initializer_list<std::uint8_t> bytes)
{
    QByteArray command;
    for (const std::uint8_t b : bytes)
        command.append(char(b));
    return command;
}

}  // namespace

std::vector<BodyItem> SplitBody(const TextBody& body)
{
    std::vector<BodyItem> items;
    items.reserve(std::size_t(body.size()));  // one piece per byte at the most
    qsizetype i = 0;
    const qsizetype size = body.size();
    while (i < size) {
        const std::uint8_t byte = At(body, i);
        BodyItem item;
        item.position = i;
        item.value = byte;
        // Single bytes (line end, reserved position, plain character) are one-byte items whose
        // value is the byte.
        if (byte == kLineEnd) {
            item.kind = BodyItem::LineEnd;
        } else if (byte == kReservedPosition) {
            item.kind = BodyItem::ReservedPosition;
        } else if (byte != kEscape) {
            item.kind = BodyItem::Character;
        } else if (Has(body, i + 5) && At(body, i + 3) == kEscape && At(body, i + 4) == 'C' && At(body, i + 5) >= '1' &&
                   At(body, i + 5) <= '3') {
            // A colour command is six bytes: escape, two bytes not checked here, escape, 'C', and
            // '1' to '3'. Its value keeps the colour character.
            item = {BodyItem::Colour, i, 6, At(body, i + 5), false};
        } else if (Has(body, i + 4) && At(body, i + 3) == kEscape && At(body, i + 4) >= '0' && At(body, i + 4) <= '4') {
            // A size command is five bytes, ending in escape and '0' to '4'; its value is that
            // character.
            item = {BodyItem::Size, i, 5, At(body, i + 4), false};
        } else if (Has(body, i + 3) && At(body, i + 2) == CODE_BLINK) {
            // Blink is known by its code byte and is four bytes long; its value is the on/off
            // byte.
            item = {BodyItem::Blink, i, 4, At(body, i + 3), false};
        } else {
            // Any other escape is a data command whose length is its count byte plus one, at least
            // 2. A length running past the end is cut to what remains and marked truncated. For
            // example, count byte 8 gives 9 bytes, the length of a numeric tag command.
            const qsizetype wanted = std::max<qsizetype>(2, qsizetype(At(body, i + 1)) + 1);
            item.kind = BodyItem::Data;
            item.length = std::min(wanted, size - i);
            item.truncated = wanted > size - i;
            item.value = 0;
        }
        items.push_back(item);
        // Every item is at least one byte long, so the loop ends.
        i += item.length;
    }
    return items;
}

int CountDataCommands(const TextBody& body)
{
    const auto items = SplitBody(body);
    // Counts every data item, including truncated ones and those whose code the text form cannot
    // name.
    return int(std::count_if(items.begin(), items.end(),
                             [](const BodyItem& item) { return item.kind == BodyItem::Data; }));
}

// Each maker writes the count byte as the command length minus one, matching SplitBody: 4 for the
// five-byte size command, 3 for the four-byte blink, time and date commands.
QByteArray MakeSizeCommand(char size) { return Command({kEscape, 4, 11, kEscape, std::uint8_t(size)}); }
QByteArray MakeColourCommand(char colour) { return Command({kEscape, 5, 11, kEscape, 'C', std::uint8_t(colour)}); }
QByteArray MakeBlinkCommand(bool on) { return Command({kEscape, 3, CODE_BLINK, std::uint8_t(on ? 1 : 0)}); }
QByteArray MakeTimeCommand(int format) { return Command({kEscape, 3, CODE_TIME, std::uint8_t(format)}); }
QByteArray MakeDateCommand(int format) { return Command({kEscape, 3, CODE_DATE, std::uint8_t(format)}); }

QByteArray MakeDiscreteTagCommand(std::uint16_t index, const QByteArray& onText, const QByteArray& offText)
{
    // The command is escape, count, code, two index bytes, on text, zero, off text and zero, which
    // is count plus one bytes. Over 255 returns empty, which callers report as too long.
    const qsizetype count = 6 + onText.size() + offText.size();
    if (count > 255)
        return {};
    // The index is stored low byte first, as TagIndexOf reads it.
    QByteArray command = Command({kEscape, std::uint8_t(count), CODE_DISCRETE_TAG, std::uint8_t(index & 0xFF),
                                  std::uint8_t(index >> 8)});
    command.append(onText).append('\0').append(offText).append('\0');
    return command;
}

QByteArray MakeNumericTagCommand(std::uint16_t index, std::uint8_t displayFormat, std::uint8_t digits,
                                 std::uint8_t fractionalDigits, std::uint8_t padding)
{
    return Command({kEscape, 8, CODE_NUMERIC_TAG, std::uint8_t(index & 0xFF), std::uint8_t(index >> 8), displayFormat,
                    digits, fractionalDigits, padding});
}

QByteArray MakeStringTagCommand(std::uint16_t index)
{
    return Command({kEscape, 4, CODE_STRING_TAG, std::uint8_t(index & 0xFF), std::uint8_t(index >> 8)});
}

QByteArray MakePrinterStringCommand(const QByteArray& text) { return TextCommand(CODE_PRINTER_STRING, text); }
QByteArray MakeSlaveStringCommand(const QByteArray& text) { return TextCommand(CODE_SLAVE_STRING, text); }

namespace {
// The text form, with the embedded data entries only when entries is given.
QString BodyToTextForm(const TextBody& body, const CTagDatabase& tags, std::vector<EmbeddedData>* entries)
{
    QString text;
    // Tag names make the text longer than the body; one allocation serves most
    // bodies, and 65000 messages are sorted by this text.
    text.reserve(2 * body.size() + 32);
    for (const BodyItem& item : SplitBody(body)) {
        switch (item.kind) {
        case BodyItem::Colour:
            // Colour and size tokens carry the command's character directly: value '2' writes ^C2.
            text += QStringLiteral("^C") + QLatin1Char(char(item.value));
            break;
        case BodyItem::Size:
            text += QStringLiteral("^S") + QLatin1Char(char(item.value));
            break;
        case BodyItem::Blink:
            // Blink writes its byte as a number, giving ^X1 or ^X0 for the values MakeBlinkCommand
            // produces.
            text += QStringLiteral("^X") + QString::number(item.value);
            break;
        case BodyItem::LineEnd:
            // A line end in the body's last byte writes no token.
            if (item.position + 1 < body.size())
                text += QStringLiteral("<EOL>");
            break;
        case BodyItem::ReservedPosition:
            text += QStringLiteral("<OL>");
            break;
        case BodyItem::Data: {
            const QByteArray command = body.mid(item.position, item.length);
            // Once kMaxEmbeddedData entries exist, later data commands still write their names but
            // add no entry.
            if (entries != nullptr && entries->size() < std::size_t(kMaxEmbeddedData)) {
                EmbeddedData entry;
                // A command with no text form is left out of the text entirely, in both branches.
                if (!DescribeDataCommand(command, tags, entry))
                    break;
                text += QLatin1Char('^');
                text += entry.name;
                entries->push_back(std::move(entry));
            } else if (const std::optional<QString> name = DataCommandName(command, tags)) {
                text += QLatin1Char('^');
                text += *name;
            }
            break;
        }
        case BodyItem::Character:
            if (item.value == 0)
                break;  // not a character of the marquee; a body from a file may hold one
            // Bytes 1 to 31 use the table token, found at the byte minus one; a comma becomes '~',
            // as in exported fields.
            if (item.value < 32)
                text += QLatin1String(kNonPrintables[item.value - 1].token);
            else
                text += item.value == ',' ? QLatin1Char('~') : QLatin1Char(char(item.value));
            break;
        }
    }
    return text;
}
}  // namespace

BodyText BodyToText(const TextBody& body, const CTagDatabase& tags)
{
    BodyText result;
    // The text and its entries come from one walk, so the entries follow the order of the data
    // names in the text.
    result.text = BodyToTextForm(body, tags, &result.embedded);
    return result;
}

QString BodyToTokenText(const TextBody& body, const CTagDatabase& tags)
{
    // The same walk, without entries or their fields.
    return BodyToTextForm(body, tags, nullptr);
}

namespace {

struct TokenReplacement {
    QByteArray token;
    QByteArray command;
    // kAll, or kZeroByteTokenLimit for commands that hold a zero byte.
    int limit;
};

// The tokens replaced before the embedded tags, in their order; made once, as
// 65000 imported messages would otherwise build them for every text.
const std::vector<TokenReplacement>& FormattingTokens()
{
    // A function-local static, built on first use; by C++ rules it is built once, even when the
    // first calls come concurrently.
    static const std::vector<TokenReplacement> tokens = [] {
        std::vector<TokenReplacement> list;
        // Time and date tokens look like tag tokens, a ^ before a bracketed name; replacing them
        // in this pass lets the embedded-data pass skip their names.
        for (int format = 0; format < 4; ++format)
            list.push_back({QByteArray("^") + kTimeTokens[std::size_t(format)], MakeTimeCommand(format),
                            format == 0 ? kZeroByteTokenLimit : kAll});
        for (int format = 0; format < 4; ++format)
            list.push_back({QByteArray("^") + kDateTokens[std::size_t(format)], MakeDateCommand(format),
                            format == 0 ? kZeroByteTokenLimit : kAll});
        for (char size = '0'; size <= '4'; ++size)
            list.push_back({QByteArray("^S") + size, MakeSizeCommand(size), kAll});
        for (char colour = '1'; colour <= '3'; ++colour)
            list.push_back({QByteArray("^C") + colour, MakeColourCommand(colour), kAll});
        list.push_back({"^X1", MakeBlinkCommand(true), kAll});
        // Blink off holds a zero byte, so it gets the same limit of four places.
        list.push_back({"^X0", MakeBlinkCommand(false), kZeroByteTokenLimit});
        list.push_back({"<EOL>", QByteArray(1, char(kLineEnd)), kAll});
        return list;
    }();
    return tokens;
}

// The tokens replaced after the embedded tags, in their order.
const std::vector<TokenReplacement>& CharacterTokens()
{
    static const std::vector<TokenReplacement> tokens = [] {
        std::vector<TokenReplacement> list;
        // Escape is left out, so its token stays plain text; TextToBody also strips typed escape
        // bytes.
        for (const NonPrintableCharacter& character : kNonPrintables)
            if (IsStorableNonPrintable(character.byte))
                list.push_back({character.token, QByteArray(1, char(character.byte)), kAll});
        list.push_back({"<OL>", QByteArray(1, char(kReservedPosition)), kAll});
        list.push_back({"~", QByteArray(1, ','), kAll});
        return list;
    }();
    return tokens;
}

}  // namespace

TextToBodyResult TextToBody(const QString& text, std::span<const EmbeddedData> embedded, const CTagDatabase& tags)
{
    TextToBodyResult result;
    QByteArray literal = text.toLatin1();
    // An ESC typed into the text would turn the bytes after it into a command.
    literal.removeIf([](char c) { return c == '\0' || std::uint8_t(c) == kEscape; });
    // Starts as one text segment; each pass splits segments around the commands it places.
    std::vector<Segment> segments{{literal, false}};

    for (const TokenReplacement& replacement : FormattingTokens())
        ReplaceToken(segments, replacement.token, replacement.command, replacement.limit);

    // Entries that share a name field describe successive places of that
    // token, so a tag shown twice in two formats comes back in both.
    const auto used = embedded.first(std::min<std::size_t>(embedded.size(), kMaxEmbeddedData));
    std::vector<bool> done(used.size(), false);
    for (std::size_t i = 0; i < used.size(); ++i) {
        // Skips entries already used with an earlier entry of the same name, as well as empty
        // names and time or date names.
        if (done[i] || used[i].name.isEmpty() || IsTimeOrDateToken(used[i].name))
            continue;
        std::vector<QByteArray> commands;
        // Collects, in order, the commands of every entry with this name, and the k-th one serves
        // the k-th place of the token. For example, entries for <T> in Hex and then Floating Point
        // make the first ^<T> hex and the second floating point.
        for (std::size_t j = i; j < used.size(); ++j) {
            if (used[j].name != used[i].name)
                continue;
            done[j] = true;
            QByteArray command;
            const TextToBodyError error = BuildDataCommand(used[j], tags, command);
            // The first entry that cannot be built stops the whole conversion; the body stays
            // empty and failedName tells which name failed.
            if (error != TextToBodyError::None) {
                result.error = error;
                result.failedName = used[j].name;
                return result;
            }
            commands.push_back(command);
        }
        // Places past the last entry reuse the last command. At most four places are replaced,
        // since tag commands may hold zero bytes.
        ReplaceToken(
            segments, QByteArray("^") + used[i].name.toLatin1(),
            [&commands](int place) { return commands[std::min<std::size_t>(std::size_t(place), commands.size() - 1)]; },
            kZeroByteTokenLimit);
    }

    // Character tokens come after the tag pass, so a tag name holding '~' or a control token still
    // matches its ^<name> token before the characters in it are converted.
    for (const TokenReplacement& replacement : CharacterTokens())
        ReplaceToken(segments, replacement.token, replacement.command, replacement.limit);

    // Joins text and commands; any token left unmatched stays in the body as plain characters.
    for (const Segment& segment : segments)
        result.body += segment.bytes;
    return result;
}

QByteArray ExpandReservedPositions(const TextBody& body)
{
    // A body with no reserved-position byte is returned as it is, without splitting.
    if (!body.contains(char(kReservedPosition)))
        return body;
    QByteArray out;
    out.reserve(body.size() + 8);
    const auto items = SplitBody(body);
    for (std::size_t i = 0; i < items.size();) {
        if (items[i].kind != BodyItem::ReservedPosition) {
            out += body.mid(items[i].position, items[i].length);
            ++i;
            continue;
        }
        std::size_t run = 0;
        // The count byte holds at most 253 positions; longer runs take several commands.
        while (i + run < items.size() && items[i + run].kind == BodyItem::ReservedPosition && run < 253)
            ++run;
        // Each run becomes a slave string command of run zero bytes. Its count of run + 2 makes
        // SplitBody read it back as run + 3 bytes; for example, three positions give escape, 5,
        // code, 0, 0, 0.
        out += Command({kEscape, std::uint8_t(run + 2), CODE_SLAVE_STRING});
        out += QByteArray(qsizetype(run), '\0');
        i += run;
    }
    return out;
}

TextBody CollapseReservedPositions(const QByteArray& bytes)
{
    // Most bodies hold no ESC with code 11 at all: they stay as they are, unsplit.
    bool mayHoldPositions = false;
    // Stops at the first escape whose code byte matches; the body is then split and walked in
    // full.
    for (qsizetype at = bytes.indexOf(char(kEscape)); at >= 0 && !mayHoldPositions;
         at = bytes.indexOf(char(kEscape), at + 1))
        mayHoldPositions = At(bytes, at + 2) == CODE_SLAVE_STRING;
    if (!mayHoldPositions)
        return bytes;
    TextBody out;
    out.reserve(bytes.size());
    for (const BodyItem& item : SplitBody(bytes)) {
        // A slave string command whose payload begins with a zero byte is read as reserved
        // positions, one per byte after the first three, which inverts ExpandReservedPositions:
        // six bytes give three positions.
        if (item.kind == BodyItem::Data && item.length >= 4 && At(bytes, item.position + 2) == CODE_SLAVE_STRING &&
            At(bytes, item.position + 3) == 0) {
            out += QByteArray(item.length - 3, char(kReservedPosition));
            continue;
        }
        if (item.kind == BodyItem::Data && !item.truncated && item.length == 3 &&
            At(bytes, item.position + 2) == CODE_SLAVE_STRING)
            continue;  // no reserved positions at all
        // Everything else is copied byte for byte.
        out += bytes.mid(item.position, item.length);
    }
    return out;
}

QString EmbeddedDataLabel(const QByteArray& command)
{
    const std::uint8_t code = At(command, 2);
    // Numeric commands need all nine bytes; the others need only their code.
    const bool complete = command.size() >= 3 && (code != CODE_NUMERIC_TAG || command.size() >= 9);
    // Only codes from CODE_DISCRETE_TAG to CODE_SLAVE_STRING are accepted; anything else reports a
    // format error and gives an empty label.
    if (!complete || code < CODE_DISCRETE_TAG || code > CODE_SLAVE_STRING) {
        ShowMessage(IDS_ERR_M34_INCORRECT_EMBEDDED_DATA_FORMAT, MessageBoxType::IconError);
        return {};
    }
    QString label;
    switch (code) {
    case CODE_DISCRETE_TAG: label = QStringLiteral("DISCRETE"); break;
    case CODE_STRING_TAG: label = QStringLiteral("STRING"); break;
    case CODE_TIME: label = QStringLiteral("TIME"); break;
    case CODE_DATE: label = QStringLiteral("DATE"); break;
    case CODE_PRINTER_STRING: label = QStringLiteral("PRINT"); break;
    case CODE_SLAVE_STRING: label = QStringLiteral("SLAVE"); break;
    default: {
        const std::uint8_t format = At(command, 5);
        const std::uint8_t digits = At(command, 6);
        // Zero digits means auto size, whatever the fractional digits hold.
        if (digits == 0) {
            label = QStringLiteral("AutoSize");
            break;
        }
        // A sample of the value 1; floating point formats need a float's bytes.
        const bool floating = format == DISPLAY_FLOATING_POINT;
        const CValueTypeUtilities utilities(floating ? FLOATING_PT_32 : UNSIGNED_INT_32);
        ValueBytes one{1, 0, 0, 0};
        if (floating)
            one = {0x00, 0x00, 0x80, 0x3F};
        // Digits, fractional digits and padding shape the sample, and the replacements below hide
        // the sample's own digits: if formatting gave "0.01", the label would be "<#_##>".
        utilities.FormatTagValue(label, one, format, digits, At(command, 7), At(command, 8));
        label.replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('.'), QLatin1Char('_'));
        label.replace(QLatin1Char('0'), QLatin1Char('#')).replace(QLatin1Char('1'), QLatin1Char('#'));
        break;
    }
    }
    return QLatin1Char('<') + label.trimmed() + QLatin1Char('>');
}

bool CheckBodyLength(const TextBody& body)
{
    // A longer body shows an error with its actual length and fails.
    if (body.size() <= kMaxBodyBytes)
        return true;
    ShowMessage(IDS_MESSAGE_LENGTH_EXCEEDS_200, MessageBoxType::IconError, int(body.size()));
    return false;
}

bool CheckPrinterSlaveStringLength(const QByteArray& text)
{
    // A longer text shows an error with its actual length and fails.
    if (text.size() <= kMaxPrinterSlaveCharacters)
        return true;
    ShowMessage(IDS_PRINTER_SLAVE_STRING_EXCEEDS_40, MessageBoxType::IconError, int(text.size()));
    return false;
}

// Views of the fixed tables; their sizes are part of the return types, so a change in a table's
// size stops callers from compiling.
std::span<const NonPrintableCharacter, 31> NonPrintableCharacters() { return kNonPrintables; }
// Escape is excluded, because a stored escape byte starts a command.
bool IsStorableNonPrintable(std::uint8_t byte) { return byte >= 1 && byte <= 31 && byte != kEscape; }
std::span<const char* const, 4> TimeFormatTokens() { return kTimeTokens; }
std::span<const char* const, 4> DateFormatTokens() { return kDateTokens; }
std::span<const char* const, 3> PaddingNames() { return kPaddingNames; }
std::span<const char* const, 5> SizeNames() { return kSizeNames; }
