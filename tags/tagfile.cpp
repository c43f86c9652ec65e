#include "tags/tagfile.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

#include "base/showmessage.h"
#include "tags/expressioncompiler.h"
#include "tags/expressiontokenizer.h"
#include "drivers/api/littleendian.h"
#include "tags/plcdriverhost.h"

namespace {

// A stored word list that opens with "write tag, store" keeps the expression's
// write tag, which the record has no field of its own for. The tokenizer never
// produces the store code, so no typed expression starts this way.
constexpr std::size_t kWriteTagPrefixWords = 3;
// The offsets an IF carries in the compiled form.
constexpr int kIfOffsetWords = 3;

ExpressionWords WriteTagPrefix(const CTagList& tag)
{
    if (tag.noWriteTag || tag.writeTagIndex == 0 || tag.writeTagIndex > 0xFFFF)
        return {};
    return {std::uint16_t(TOKEN_TAG), std::uint16_t(tag.writeTagIndex), std::uint16_t(TOKEN_STORE)};
}

// Takes the write tag off the front of words into the tag.
void TakeWriteTagPrefix(std::span<const std::uint16_t> words, CTagList& tag)
{
    if (words.size() >= kWriteTagPrefixWords && words[0] == TOKEN_TAG && words[2] == TOKEN_STORE) {
        tag.writeTagIndex = words[1];
        tag.noWriteTag = false;
        words = words.subspan(kWriteTagPrefixWords);
    }
    tag.operandWords = QList<std::uint16_t>(words.begin(), words.end());
    // The list ends with its 0 word; the tag keeps the words before it.
    if (!tag.operandWords.isEmpty() && tag.operandWords.last() == TOKEN_END)
        tag.operandWords.removeLast();
}

void AppendText(QByteArray& out, const QString& text)
{
    out.append(text.toLatin1());
    out.append('\0');
}

// The size byte of a record: the value's width, with the PLC's own size for
// discrete PLC tags and none for NOTHING.
std::uint8_t SizeByteOf(const CTagList& tag, CPlcDriverHost& drivers)
{
    switch (tag.dataType) {
    case ASCII_STRING:
        return std::uint8_t(tag.numberOfCharacters);
    case NOTHING:
        return 0;
    case DISCRETE:
        return tag.IsPlcTag() ? drivers.DiscreteSize(tag.PlcNumber()) : 1;
    default:
        return std::uint8_t(tag.ValueWidth());
    }
}

void AppendRecord(QByteArray& out, const CTagList& tag, CPlcDriverHost& drivers)
{
    AppendU16(out, tag.category);
    AppendU32(out, tag.useCount);
    AppendU8(out, unsigned(tag.tagType));
    AppendU16(out, tag.index);
    AppendU8(out, tag.ioType);
    AppendU8(out, tag.dataType);
    AppendU8(out, SizeByteOf(tag, drivers));
    if (tag.IsPlcTag())
        out.append(CTagFile::FittedMapData(tag, drivers));
    if (tag.tagType == TAG_TYPE_EXPRESSION) {
        AppendU8(out, tag.noWriteTag ? 1 : 0);
        AppendText(out, tag.expressionText);
        for (const std::uint16_t word : WriteTagPrefix(tag))
            AppendU16(out, word);
        for (const std::uint16_t word : tag.operandWords)
            AppendU16(out, word);
        AppendU16(out, 0);
    }
    AppendText(out, tag.name);
    AppendU8(out, tag.hasInitialValue ? 1 : 0);
    if (tag.hasInitialValue) {
        AppendU8(out, tag.retentive ? 1 : 0);
        out.append(tag.InitialValueBytes());
    }
}

// Whether the record's size byte can say how many bytes its value takes.
bool HasWritableType(const CTagList& tag)
{
    if (tag.dataType == ASCII_STRING)
        return tag.numberOfCharacters >= 0 && tag.numberOfCharacters <= 0xFF;
    return IsKnownDataType(tag.dataType);
}

// The whole file for tags already in file order.
std::optional<QByteArray> EncodeTagFile(const CTagFile::TagGroups& groups, std::uint32_t highestIndex,
                                        CPlcDriverHost& drivers)
{
    for (const auto& group : groups) {
        for (const CTagList& tag : group) {
            if (!HasWritableType(tag)) {
                ShowMessage(IDS_ERR_T08_UNABLE_TO_GET_DATATYPE, MessageBoxType::IconError);
                return std::nullopt;
            }
        }
    }

    const bool twoPlcs = drivers.HasSecondPlc();
    const PlcIdentifier plc1 = drivers.Identifier(1);
    const PlcIdentifier plc2 = twoPlcs ? drivers.Identifier(2) : PlcIdentifier{0, 0};

    QByteArray out;
    AppendU8(out, plc1[0]);
    AppendU8(out, plc1[1]);
    AppendU8(out, CTagFile::kCurrentVersion);
    AppendU8(out, plc2[0]);
    AppendU8(out, plc2[1]);
    AppendU16(out, highestIndex);
    AppendU16(out, unsigned(groups[0].size()));
    AppendU16(out, unsigned(groups[1].size()));
    AppendU8(out, unsigned(CTagFile::MapBytesOf(1, drivers)));
    AppendU16(out, unsigned(groups[2].size()));
    AppendU8(out, unsigned(CTagFile::MapBytesOf(2, drivers)));
    AppendU16(out, unsigned(groups[3].size()));
    for (const auto& group : groups)
        for (const CTagList& tag : group)
            AppendRecord(out, tag, drivers);
    return out;
}

// Asks each PLC's driver to rebuild its configuration from the tags that
// will be written; the driver writes the PLC's attribute file at the end.
bool FormConfigAttributes(const CTagFile::TagGroups& groups, CPlcDriverHost& drivers)
{
    const int plcCount = drivers.HasSecondPlc() ? 2 : 1;
    for (int plc = 1; plc <= plcCount; ++plc) {
        drivers.ResetConfigAttributes(plc);
        for (const CTagList& tag : groups[std::size_t(plc)]) {
            const bool formed =
                drivers.IsDataTypeAllowed(plc, tag.dataType, tag.mapData, tag.ValueWidth()) &&
                drivers.FormConfigAttributes(plc, tag.address, tag.dataType, tag.mapData, tag.ValueWidth());
            if (!formed) {
                ShowMessage(IDS_ERROR_FORMING_RTA_ATTRIBUTES_FOR_TAG, MessageBoxType::IconError, tag.name, tag.address);
                return false;
            }
        }
        // The attribute file is the driver's; it reports its own trouble.
        (void)drivers.CreateAtrFileWithDefaultAttributes(plc);
    }
    return true;
}

// Why a read stopped; each has its own message.
enum class ReadFault { None, Truncated, DataType, Token, MapData };

// What became of one record: read, passed over whole (the others still load),
// or lost the reader its place in the file.
enum class RecordRead { Read, Refused, Failed };

// Reads a byte array front to back; every read checks what is left first.
class CByteCursor {
public:
    explicit CByteCursor(const QByteArray& bytes) : m_bytes(bytes) {}

    qsizetype Remaining() const { return m_bytes.size() - m_position; }

    bool U8(std::uint8_t& value)
    {
        if (Remaining() < 1)
            return false;
        value = std::uint8_t(m_bytes[m_position++]);
        return true;
    }
    bool U16(std::uint16_t& value)
    {
        std::uint8_t low = 0;
        std::uint8_t high = 0;
        if (Remaining() < 2 || !U8(low) || !U8(high))
            return false;
        value = std::uint16_t(low | (high << 8));
        return true;
    }
    bool U32(std::uint32_t& value)
    {
        std::uint16_t low = 0;
        std::uint16_t high = 0;
        if (Remaining() < 4 || !U16(low) || !U16(high))
            return false;
        value = std::uint32_t(low) | (std::uint32_t(high) << 16);
        return true;
    }
    bool Bytes(qsizetype count, QByteArray& out)
    {
        if (count < 0 || Remaining() < count)
            return false;
        out = m_bytes.mid(m_position, count);
        m_position += count;
        return true;
    }
    bool Skip(qsizetype count)
    {
        if (count < 0 || Remaining() < count)
            return false;
        m_position += count;
        return true;
    }
    // The bytes up to the next 0 byte, which is passed over; false when the
    // data ends first.
    bool Text(QString& out)
    {
        const qsizetype end = m_bytes.indexOf('\0', m_position);
        if (end < 0)
            return false;
        out = QString::fromLatin1(m_bytes.constData() + m_position, end - m_position);
        m_position = end + 1;
        return true;
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_position = 0;
};

// The layout a reader expects; it follows from the version and from whether
// the bytes come from the marquee.
struct RecordLayout {
    bool hasCategoryAndUseCount = true;
    bool hasTagType = true;
    bool hasIgnoredBytes = false;
    bool hasInitialValue = true;
    // The marquee keeps an expression as its compiled words, without the text.
    bool hasCompiledExpressions = false;
};

// An expression read back from the marquee has no text of its own: it is
// written out from its words, with the names of the tags just read.
void WriteMissingExpressionTexts(CTagDatabase& database)
{
    for (int position = 0; position < database.Size(); ++position) {
        const CTagList& tag = database.Tags()[std::size_t(position)];
        if (tag.tagType != TAG_TYPE_EXPRESSION || !tag.expressionText.isEmpty())
            continue;
        OpratOprandList nodes;
        const ExpressionWords words(tag.operandWords.begin(), tag.operandWords.end());
        if (!FromWords(words, nodes))
            continue;
        for (COpratOprand& node : nodes) {
            if (node.tokenCode != TOKEN_TAG)
                continue;
            const CTagList* operand = database.FindTagByIndex(node.value);
            node.tagName = operand ? operand->name : QString();
        }
        CTagList written = tag;
        written.expressionText = RunsText(RenderExpression(nodes));
        database.Replace(position, std::move(written));
    }
}

constexpr qsizetype kIgnoredRecordBytes = 4;
constexpr qsizetype kIgnoredVersion0HeaderBytes = 22;

class CTagFileReader {
public:
    CTagFileReader(const QByteArray& bytes, CPlcDriverHost& drivers) : m_cursor(bytes), m_drivers(drivers) {}

    ReadFault Fault() const { return m_fault; }
    // Fills out only when every record was read.
    bool Read(bool fromMarquee, CTagDatabase& out);

private:
    bool Fail(ReadFault fault)
    {
        m_fault = fault;
        return false;
    }
    RecordRead ReadRecord(std::int32_t tagType, int mapBytes, const RecordLayout& layout, CTagList& tag);
    // False when the data ends; refused is set for words that are no expression.
    bool ReadExpression(CTagList& tag, bool compiledWords, bool& refused);
    // unknownTypeWidth: the value's bytes when the record's data type is not
    // known (then only passed over), else negative.
    bool ReadInitialValue(CTagList& tag, int unknownTypeWidth);

    CByteCursor m_cursor;
    CPlcDriverHost& m_drivers;
    ReadFault m_fault = ReadFault::None;
};

bool CTagFileReader::Read(bool fromMarquee, CTagDatabase& out)
{
    std::uint8_t version = CTagFile::kCurrentVersion;
    if (!fromMarquee) {
        std::uint8_t identifierByte = 0;
        if (!m_cursor.U8(identifierByte) || !m_cursor.U8(identifierByte) || !m_cursor.U8(version))
            return Fail(ReadFault::Truncated);
        if (version > CTagFile::kCurrentVersion)
            return Fail(ReadFault::Truncated);
        if (version > 0 && !m_cursor.Skip(2))  // the PLC 2 identifier
            return Fail(ReadFault::Truncated);
    }

    // Counts by group in file order: INTERNAL, PLC 1, PLC 2, EXPRESSION.
    std::array<std::uint16_t, 4> counts{};
    std::array<std::uint8_t, 3> mapBytes{};  // by PLC number
    std::uint16_t highestIndex = 0;
    if (!m_cursor.U16(highestIndex) || !m_cursor.U16(counts[0]) || !m_cursor.U16(counts[1]) ||
        !m_cursor.U8(mapBytes[1]))
        return Fail(ReadFault::Truncated);
    if (version == 0) {
        if (!m_cursor.Skip(kIgnoredVersion0HeaderBytes))
            return Fail(ReadFault::Truncated);
    } else {
        if (!m_cursor.U16(counts[2]) || !m_cursor.U8(mapBytes[2]))
            return Fail(ReadFault::Truncated);
        if (version == 2 && !m_cursor.U16(counts[3]))
            return Fail(ReadFault::Truncated);
    }

    for (int plc = 1; plc <= 2; ++plc)
        if (counts[std::size_t(plc)] > 0 && mapBytes[std::size_t(plc)] != m_drivers.MapBytesPerTag(plc))
            return Fail(ReadFault::MapData);

    RecordLayout layout;
    layout.hasCategoryAndUseCount = !fromMarquee;
    layout.hasTagType = !fromMarquee && version > 0;
    layout.hasIgnoredBytes = !fromMarquee && version < 2;
    layout.hasInitialValue = fromMarquee || version > 0;
    layout.hasCompiledExpressions = fromMarquee;

    CTagDatabase database;
    // Every record takes at least a few bytes, so a count the data cannot hold
    // reserves no more than the data allows.
    qsizetype announced = 0;
    for (const auto count : counts)
        announced += count;
    database.Reserve(int(std::min<qsizetype>(announced, m_cursor.Remaining() / 4)));
    for (std::size_t group = 0; group < counts.size(); ++group) {
        const std::int32_t tagType = CTagFile::kGroupTypes[group];
        const int plcBytes = group == 1 || group == 2 ? mapBytes[group] : 0;
        for (int i = 0; i < counts[group]; ++i) {
            CTagList tag;
            const RecordRead record = ReadRecord(tagType, plcBytes, layout, tag);
            if (record == RecordRead::Failed)
                return false;
            if (record == RecordRead::Refused) {
                ShowMessage(IDS_ERR_T20_TAG_RECORD_SKIPPED, MessageBoxType::IconError, tag.name);
                continue;
            }
            // A tag whose words do not compile is kept, so that it can be
            // mended; a write refuses it until then.
            if (tagType == TAG_TYPE_EXPRESSION && !Compile(tag))
                ShowMessage(IDS_ERR_E10_EXPRESSION_NOT_COMPILED, MessageBoxType::IconError, tag.name);
            database.Append(std::move(tag));
        }
    }
    if (fromMarquee)
        WriteMissingExpressionTexts(database);
    out = std::move(database);
    return true;
}

RecordRead CTagFileReader::ReadRecord(std::int32_t tagType, int mapBytes, const RecordLayout& layout, CTagList& tag)
{
    const auto truncated = [this] {
        Fail(ReadFault::Truncated);
        return RecordRead::Failed;
    };
    tag.tagType = tagType;
    if (layout.hasCategoryAndUseCount) {
        std::uint16_t category = 0;
        if (!m_cursor.U16(category) || !m_cursor.U32(tag.useCount))
            return truncated();
        tag.category = category;
    }
    // The group decides the type; the record's own byte is only a copy.
    if (layout.hasTagType && !m_cursor.Skip(1))
        return truncated();

    std::uint16_t index = 0;
    std::uint8_t dataType = 0;
    std::uint8_t size = 0;
    if (!m_cursor.U16(index) || !m_cursor.U8(tag.ioType) || !m_cursor.U8(dataType) || !m_cursor.U8(size))
        return truncated();
    // A record of a data type this program does not know is still passed over
    // whole: its size byte tells the width of its value.
    const bool unknownType = !IsKnownDataType(dataType);
    bool refused = unknownType;
    tag.index = index;
    tag.dataType = refused ? NOTHING : TAG_DATA_TYPE(dataType);
    if (tag.dataType == ASCII_STRING)
        tag.numberOfCharacters = size;
    if (layout.hasIgnoredBytes && !m_cursor.Skip(kIgnoredRecordBytes))
        return truncated();

    if (tag.IsPlcTag()) {
        if (!m_cursor.Bytes(mapBytes, tag.mapData))
            return truncated();
        if (!refused)
            tag.address = m_drivers.ReBuildAddress(tag.PlcNumber(), tag.mapData).value_or(QString());
    }
    bool expressionRefused = false;
    if (tagType == TAG_TYPE_EXPRESSION && !ReadExpression(tag, layout.hasCompiledExpressions, expressionRefused))
        return RecordRead::Failed;
    refused = refused || expressionRefused;
    if (!m_cursor.Text(tag.name))
        return truncated();
    if (layout.hasInitialValue && !ReadInitialValue(tag, unknownType ? size : -1))
        return RecordRead::Failed;
    return refused ? RecordRead::Refused : RecordRead::Read;
}

bool CTagFileReader::ReadExpression(CTagList& tag, bool compiledWords, bool& refused)
{
    std::uint8_t noWriteTag = 0;
    if (!m_cursor.U8(noWriteTag) || !m_cursor.Text(tag.expressionText))
        return Fail(ReadFault::Truncated);
    tag.noWriteTag = noWriteTag != 0;
    // Walked code by code: a tag index, a constant's value or an IF offset may
    // be 0 or above 40 without ending the list or being a token.
    ExpressionWords words;
    for (;;) {
        std::uint16_t code = 0;
        if (!m_cursor.U16(code))
            return Fail(ReadFault::Truncated);
        words.push_back(code);
        if (code == TOKEN_END)
            break;
        if (code > kHighestTokenCode) {
            // How many value words an unknown code has is not known; the list
            // is passed over up to its 0 word.
            refused = true;
            do {
                if (!m_cursor.U16(code))
                    return Fail(ReadFault::Truncated);
            } while (code != TOKEN_END);
            return true;
        }
        const int extra = compiledWords && code == TOKEN_IF ? kIfOffsetWords : ExtraWords(code);
        for (int i = 0; i < extra; ++i) {
            std::uint16_t word = 0;
            if (!m_cursor.U16(word))
                return Fail(ReadFault::Truncated);
            words.push_back(word);
        }
    }
    // The marquee keeps only the compiled (postfix) words; they are turned back
    // into the infix words a file keeps, its write tag in front.
    if (compiledWords) {
        ExpressionWords infix;
        if (!PostfixToInfix(words, infix)) {
            refused = true;
            return true;
        }
        words = std::move(infix);
    }
    TakeWriteTagPrefix(words, tag);
    return true;
}

bool CTagFileReader::ReadInitialValue(CTagList& tag, int unknownTypeWidth)
{
    std::uint8_t hasInitialValue = 0;
    if (!m_cursor.U8(hasInitialValue))
        return Fail(ReadFault::Truncated);
    tag.hasInitialValue = hasInitialValue != 0;
    if (!tag.hasInitialValue)
        return true;
    std::uint8_t retentive = 0;
    if (!m_cursor.U8(retentive))
        return Fail(ReadFault::Truncated);
    tag.retentive = retentive != 0;

    QByteArray value;
    if (tag.dataType == ASCII_STRING) {
        if (!m_cursor.Bytes(tag.numberOfCharacters, value))
            return Fail(ReadFault::Truncated);
        const qsizetype end = value.indexOf('\0');
        tag.initialString = QString::fromLatin1(end < 0 ? value : value.left(end));
        return true;
    }
    if (unknownTypeWidth >= 0)
        return m_cursor.Skip(unknownTypeWidth) || Fail(ReadFault::Truncated);
    const qsizetype valueWidth = std::min<qsizetype>(FindDataType(tag.dataType)->bytes, tag.initialValue.size());
    if (!m_cursor.Bytes(valueWidth, value))
        return Fail(ReadFault::Truncated);
    std::copy(value.cbegin(), value.cend(), tag.initialValue.begin());
    return true;
}

void ShowReadFault(ReadFault fault, const QString& sourceName)
{
    switch (fault) {
    case ReadFault::DataType:
        ShowMessage(IDS_ERR_T08_UNABLE_TO_GET_DATATYPE, MessageBoxType::IconError);
        break;
    case ReadFault::Token:
        ShowMessage(IDS_ERR_E03_UNKNOWN_TOKEN, MessageBoxType::IconError);
        break;
    case ReadFault::MapData:
        ShowMessage(IDS_ERR_T16_NO_MAP_DATA, MessageBoxType::IconError, sourceName);
        break;
    case ReadFault::Truncated:
    case ReadFault::None:
        ShowMessage(IDS_ERR_T10_UNABLE_TO_OPEN_TAG_DATABASE, MessageBoxType::IconError);
        break;
    }
}

}  // namespace

CTagFile::TagGroups CTagFile::GroupsInFileOrder(const CTagDatabase& database, CPlcDriverHost& drivers)
{
    TagGroups groups;
    for (const int position : database.SortedOrder(TagSortKey::TagAddress, true, &drivers)) {
        const CTagList& tag = database.Tags()[std::size_t(position)];
        const auto group = std::find(kGroupTypes.cbegin(), kGroupTypes.cend(), tag.tagType);
        if (group != kGroupTypes.cend())
            groups[std::size_t(group - kGroupTypes.cbegin())].push_back(tag);
    }
    return groups;
}

int CTagFile::MapBytesOf(int plc, CPlcDriverHost& drivers)
{
    if (plc == 2 && !drivers.HasSecondPlc())
        return 0;
    return std::clamp(drivers.MapBytesPerTag(plc), 0, 255);
}

QByteArray CTagFile::FittedMapData(const CTagList& tag, CPlcDriverHost& drivers)
{
    const int size = MapBytesOf(tag.PlcNumber(), drivers);
    QByteArray map = tag.mapData.left(size);
    map.append(QByteArray(size - map.size(), '\0'));
    return map;
}

std::optional<QByteArray> CTagFile::TagFileBytes(const CTagDatabase& database, CPlcDriverHost& drivers)
{
    return EncodeTagFile(GroupsInFileOrder(database, drivers), database.HighestTagIndex(), drivers);
}

bool CTagFile::WriteTagFile(const CTagDatabase& database, const QString& path, CPlcDriverHost& drivers)
{
    const TagGroups groups = GroupsInFileOrder(database, drivers);
    const std::optional<QByteArray> bytes = EncodeTagFile(groups, database.HighestTagIndex(), drivers);
    if (!bytes)
        return false;
    if (!FormConfigAttributes(groups, drivers))
        return false;

    // Written aside and renamed over the old file, which survives any failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        ShowMessage(IDS_ERR_T10_UNABLE_TO_OPEN_TAG_DATABASE, MessageBoxType::IconError);
        return false;
    }
    return true;
}

bool CTagFile::ReadTagFile(CTagDatabase& database, const QString& path, bool fromMarquee, CPlcDriverHost& drivers)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(IDS_ERR_T10_UNABLE_TO_OPEN_TAG_DATABASE, MessageBoxType::IconError);
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ShowMessage(IDS_ERR_T10_UNABLE_TO_OPEN_TAG_DATABASE, MessageBoxType::IconError);
        return false;
    }
    return ReadTagBytes(database, bytes, fromMarquee, drivers, path);
}

bool CTagFile::ReadTagBytes(CTagDatabase& database, const QByteArray& bytes, bool fromMarquee,
                            CPlcDriverHost& drivers, const QString& sourceName)
{
    // The marquee's image carries no identifiers of its own; the drivers the
    // read was set up with stand for the marquee's PLCs.
    const PlcIdentifier plc2 = drivers.HasSecondPlc() ? drivers.Identifier(2) : PlcIdentifier{0, 0};
    if (fromMarquee && !drivers.MatchesInstalledDrivers(drivers.Identifier(1), plc2))
        return false;

    CTagFileReader reader(bytes, drivers);
    CTagDatabase read;
    if (!reader.Read(fromMarquee, read)) {
        ShowReadFault(reader.Fault(), sourceName);
        return false;
    }
    database = std::move(read);
    return true;
}
