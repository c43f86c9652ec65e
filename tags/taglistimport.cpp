/*
 * Reads a tag list from CSV or a spreadsheet into numbered rows and maps its columns to fields
 * from the header. Each row then either becomes a new tag or, in address-only mode, sets the
 * address of an existing tag. CheckRow runs the checks a tag entered by hand would pass and gives
 * the next index. Import appends each row that passes at once, so later rows can refer to it.
 * Expression rows wait until every other row is in, then go in rounds so they can use expression
 * tags further down. Refused rows come back as one report sorted by source row.
 */
#include "tags/taglistimport.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "base/showmessage.h"
#include "platform/csvrecordreader.h"
#include "platform/spreadsheetreader.h"
#include "tags/expressioncompiler.h"
#include "tags/expressiontokenizer.h"
#include "tags/tagaddressvalidator.h"
#include "tags/tagdatabase.h"
#include "tags/taglistexport.h"

namespace {

// String tags take an even number of characters from 2 to 40.
constexpr int kMinCharacters = 2;
constexpr int kMaxCharacters = 40;

// A refused row: its number in the source, its name cell and the message text.
struct Refusal {
    int row;
    QString name;
    QString reason;
};

QString Cell(const QStringList& cells, const TagImportMapping& mapping, TagListColumn field)
{
    // A field mapped to no column reads as empty, and so does a column past the end of a short
    // row.
    const int column = mapping.Column(field);
    return column < 0 ? QString() : cells.value(column);
}

std::optional<TAG_DATA_TYPE> DataTypeOfText(const QString& text)
{
    // The key is matched first in upper case, then the display names in any case. A match on
    // NOTHING counts as no type.
    const QString trimmed = text.trimmed();
    std::optional<TAG_DATA_TYPE> type = DataTypeFromKey(trimmed.toUpper());
    if (!type) {
        for (const TagDataTypeInfo& info : TagDataTypeTable())
            if (trimmed.compare(QLatin1String(info.displayName), Qt::CaseInsensitive) == 0)
                type = info.type;
    }
    if (type == NOTHING)
        return std::nullopt;
    return type;
}

std::optional<std::int32_t> TagTypeOfText(const QString& text, bool hasAddress)
{
    const QString key = text.trimmed().toUpper();
    // An empty cell decides by the address cell: with an address the tag goes on PLC 1, without
    // one it is internal.
    if (key.isEmpty())
        return hasAddress ? TAG_TYPE_PLC : TAG_TYPE_INTERNAL;
    // Full names as TagTypeName writes them, compared in upper case, so "plc2" matches PLC2.
    for (const std::int32_t type : {TAG_TYPE_PLC, TAG_TYPE_PLC2, TAG_TYPE_INTERNAL, TAG_TYPE_EXPRESSION})
        if (key == TagTypeName(type))
            return type;
    // The column's title, "PLC /INT/EXP", uses the short forms.
    if (key == QLatin1String("INT"))
        return TAG_TYPE_INTERNAL;
    if (key == QLatin1String("EXP"))
        return TAG_TYPE_EXPRESSION;
    return std::nullopt;
}

// "[[NAME]]" as exported, or the bare name.
QString WriteTagName(const QString& cell)
{
    QString name = cell.trimmed();
    // Brackets are stripped only when both pairs are present: "[[A]]" gives "A", while "[[A" stays
    // as it is.
    if (name.startsWith(QLatin1String("[[")) && name.endsWith(QLatin1String("]]")) && name.size() >= 4)
        name = name.mid(2, name.size() - 4).trimmed();
    return name;
}

}  // namespace

// The titles the import uses for each field. FromHeader accepts these besides the exported titles.
QString TagImportFieldName(TagListColumn field)
{
    switch (field) {
    case TagListColumn::Name: return QStringLiteral("Tag Name");
    case TagListColumn::DataType: return QStringLiteral("Data Type");
    case TagListColumn::AddressOrExpression: return QStringLiteral("Address/Expression");
    case TagListColumn::NumberOfCharacters: return QStringLiteral("No. of characters");
    case TagListColumn::InitialValue: return QStringLiteral("Initial Value");
    case TagListColumn::Retentive: return QStringLiteral("Retentive");
    case TagListColumn::TagType: return QStringLiteral("PLC/Internal/Expression");
    case TagListColumn::WriteTag: return QStringLiteral("Write Tag");
    }
    return {};
}

TagImportMapping TagImportMapping::FromHeader(const QStringList& header)
{
    // Each field takes the first column whose trimmed title equals either of its titles in any
    // case. A header of "Tag Name,TAG DATATYPE" maps Name to 0 and DataType to 1.
    TagImportMapping mapping;
    const QStringList exported = TagListHeader();
    bool any = false;
    for (int field = 0; field < kTagListColumnCount; ++field) {
        const QString titles[] = {exported.value(field), TagImportFieldName(TagListColumn(field))};
        for (int column = 0; column < header.size() && mapping.columns[std::size_t(field)] < 0; ++column) {
            for (const QString& title : titles) {
                if (header[column].trimmed().compare(title, Qt::CaseInsensitive) == 0) {
                    mapping.columns[std::size_t(field)] = column;
                    any = true;
                    break;
                }
            }
        }
    }
    // When no title is recognised, the first row is data and field n reads column n, or no column
    // where the header row is shorter.
    if (!any) {
        for (int field = 0; field < kTagListColumnCount; ++field)
            mapping.columns[std::size_t(field)] = field < header.size() ? field : -1;
        mapping.firstRowIsHeader = false;
    }
    return mapping;
}

TagTable ParseTagCsv(const QByteArray& bytes)
{
    TagTable table;
    // Blank records are dropped, but each kept row keeps the reader's line number for the report.
    CCsvRecordReader reader(DecodeTextFile(bytes));
    QStringList fields;
    while (reader.Next(fields)) {
        if (!IsBlankRecord(fields))
            table.rows.push_back({reader.LineNumber(), fields});
    }
    return table;
}

std::optional<TagTable> ReadTagTable(const QString& path)
{
    if (IsSpreadsheetFileName(path)) {
        TagTable table;
        // Blank spreadsheet rows are dropped too, and kept rows keep the row number the reader
        // passes.
        const SpreadsheetReadStatus status = ReadSpreadsheetRows(path, [&table](int row, const QStringList& cells) {
            if (!IsBlankRecord(cells))
                table.rows.push_back({row, cells});
            return true;
        });
        if (status == SpreadsheetReadStatus::Read)
            return table;
        // Any status other than Read shows one message and returns no table, not even the rows
        // already gathered.
        ShowMessage(IDS_SPREADSHEET_NOT_READABLE, MessageBoxType::IconError, path);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(IDS_ERR_M19_UNABLE_TO_OPEN_FILE, MessageBoxType::IconError, path);
        return std::nullopt;
    }
    // Any file not recognised as a spreadsheet by its name is parsed as CSV text.
    return ParseTagCsv(file.readAll());
}

// The checks of the tag entry dialog, in its order; empty when the tag is taken.
QString CTagListImport::CheckRow(const QStringList& cells, const TagImportMapping& mapping, CTagList& tag)
{
    // tag is reset first, so a refused row leaves no fields from the row before it.
    tag = CTagList();
    tag.name = Cell(cells, mapping, TagListColumn::Name).trimmed();
    if (tag.name.isEmpty())
        return MessageText(IDS_ERR_T03_TAG_NAME_EMPTY);
    if (tag.name.size() > kMaxTagNameLength)
        return MessageText(IDS_TAG_NAME_TOO_LONG, kMaxTagNameLength);
    // The name lookup also sees tags appended earlier in the same import, so a repeated name in
    // the file is refused the second time.
    if (m_database.FindTagByName(tag.name) != nullptr)
        return MessageText(IDS_ERR_T01_TAG_NAME_EXISTS);

    const QString where = Cell(cells, mapping, TagListColumn::AddressOrExpression).trimmed();
    const QString typeText = Cell(cells, mapping, TagListColumn::TagType);
    // The tag type comes before the data type because an empty type cell depends on whether an
    // address was given.
    const std::optional<std::int32_t> tagType = TagTypeOfText(typeText, !where.isEmpty());
    if (!tagType)
        return MessageText(IDS_TAG_IMPORT_UNKNOWN_TAG_TYPE, typeText.trimmed());
    tag.tagType = *tagType;

    const std::optional<TAG_DATA_TYPE> dataType = DataTypeOfText(Cell(cells, mapping, TagListColumn::DataType));
    if (!dataType)
        return MessageText(IDS_ERR_T13_UNEXPECTED_DATATYPE);
    tag.dataType = *dataType;
    if (tag.dataType == ASCII_STRING) {
        bool ok = false;
        tag.numberOfCharacters = Cell(cells, mapping, TagListColumn::NumberOfCharacters).trimmed().toInt(&ok);
        // The count must be a whole even number from 2 to 40. For example 10 passes, while 9, 0
        // and 42 fail.
        if (!ok || tag.numberOfCharacters % 2 != 0 || tag.numberOfCharacters < kMinCharacters ||
            tag.numberOfCharacters > kMaxCharacters)
            return MessageText(IDS_ERR_T06_INVALID_NUMBER_OF_CHARACTERS);
    }

    const QString initial = Cell(cells, mapping, TagListColumn::InitialValue);
    const QString retentive = Cell(cells, mapping, TagListColumn::Retentive).trimmed();
    // Either cell marks the tag as having an initial value, so a retentive cell alone sends an
    // empty initial value cell through the checks below.
    tag.hasInitialValue = !initial.isEmpty() || !retentive.isEmpty();
    if (tag.hasInitialValue) {
        // Retentive accepts YES or NO in any case. An empty cell means not retentive.
        if (retentive.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0)
            tag.retentive = true;
        else if (!retentive.isEmpty() && retentive.compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0)
            return MessageText(IDS_TAG_IMPORT_RETENTIVE_NOT_VALID);
        if (tag.dataType == ASCII_STRING) {
            // The untrimmed text is checked, so its spaces count toward the character count.
            if (initial.size() > tag.numberOfCharacters)
                return MessageText(IDS_INITIAL_STRING_TOO_LONG, tag.numberOfCharacters);
            tag.initialString = initial;
        } else if (!CValueTypeUtilities(tag.dataType).TextToBytes(initial.trimmed(), tag.initialValue)) {
            return MessageText(IDS_INITIAL_VALUE_NOT_VALID);
        }
    }

    if (tag.IsPlcTag()) {
        const int plc = tag.PlcNumber();
        // A PLC2 tag is refused when the project has no second PLC.
        if (plc == 2 && !m_validator.HasPlc(2))
            return MessageText(IDS_TAG_IMPORT_NO_SECOND_PLC);
        const std::optional<ValidatedAddress> validated =
            where.isEmpty() ? std::nullopt : m_validator.Validate(plc, where);
        if (!validated)
            return MessageText(IDS_ERR_E04_ADDRESS_NOT_VALID);
        // The validator's own form of the address, its map data and the IO type derived from its
        // access replace what the row gave.
        if (!m_validator.IsDataTypeAllowed(plc, tag.dataType, validated->mapData, tag.ValueWidth()))
            return MessageText(IDS_DATATYPE_MISMATCH);
        tag.address = validated->address;
        tag.mapData = validated->mapData;
        tag.ioType = IoTypeOfAccess(validated->access);
    } else if (tag.tagType == TAG_TYPE_EXPRESSION) {
        // The expression is parsed against the database as it stands, so its operand tags must
        // already be in it. This is why Import holds expression rows back.
        if (tag.dataType == ASCII_STRING)
            return MessageText(IDS_EXPRESSION_TAG_NO_ASCII);
        ExpressionDialogInput input;
        input.runs = ParseExpressionLine(where, m_database);
        const QString writeTag = WriteTagName(Cell(cells, mapping, TagListColumn::WriteTag));
        input.noWriteTag = writeTag.isEmpty();
        if (!input.noWriteTag) {
            const CTagList* destination = m_database.FindTagByName(writeTag);
            if (destination == nullptr)
                return MessageText(IDS_TAG_IMPORT_WRITE_TAG_NOT_FOUND, writeTag);
            input.writeTagIndex = destination->index;
        }
        OpratOprandList nodes;
        // Returns the message of the first check that fails, and fills nodes when every check
        // passes.
        if (const QString failure = CheckExpressionDialog(input, m_database, nodes); !failure.isEmpty())
            return failure;
        tag.noWriteTag = input.noWriteTag;
        tag.writeTagIndex = input.writeTagIndex;
        tag.expressionText = where;
        const ExpressionWords words = ToWords(nodes);
        // The nodes are kept as operand words, which ExpressionTextOf turns back into text on
        // export. Compile then works from the filled tag.
        tag.operandWords = QList<std::uint16_t>(words.begin(), words.end());
        if (!Compile(tag))
            return MessageText(IDS_ERR_E10_EXPRESSION_NOT_COMPILED);
    }

    // The new tag takes the highest index plus one, so a database already at kMaxTagIndex (30000)
    // takes no more tags.
    if (m_database.HighestTagIndex() >= kMaxTagIndex)
        return MessageText(IDS_ERR_T11_TAG_INDEX_LIMIT);
    // The initial values block must still hold this entry: its width plus 3 bytes for index and
    // retentive flag. A 4-byte value asks for 7.
    if (tag.hasInitialValue && !m_database.InitialValuesFit(tag.ValueWidth() + 3))
        return MessageText(IDS_CANNOT_ACCOMMODATE_INITIAL_VALUES);
    // The index is set only after every check has passed. Nothing is added here, since Import
    // appends the tag.
    tag.index = m_database.HighestTagIndex() + 1;
    return {};
}

// Only the address of a tag already there with the same name and data type.
QString CTagListImport::TakeAddress(const QStringList& cells, const TagImportMapping& mapping)
{
    const QString name = Cell(cells, mapping, TagListColumn::Name).trimmed();
    if (name.isEmpty())
        return MessageText(IDS_ERR_T03_TAG_NAME_EMPTY);
    // The position of the tag with this name, or -1 when there is none.
    const int position = [&] {
        const CTagList* existing = m_database.FindTagByName(name);
        return existing ? m_database.PositionOfIndex(existing->index) : -1;
    }();
    const std::optional<TAG_DATA_TYPE> dataType = DataTypeOfText(Cell(cells, mapping, TagListColumn::DataType));
    // The row's data type must equal the existing tag's. A matching name alone is refused.
    if (position < 0 || !dataType || m_database.Tags()[std::size_t(position)].dataType != *dataType)
        return MessageText(IDS_TAG_IMPORT_NO_SAME_TAG);
    // Works on a copy, so the database changes only at Replace, after every check has passed.
    CTagList tag = m_database.Tags()[std::size_t(position)];
    const QString address = Cell(cells, mapping, TagListColumn::AddressOrExpression).trimmed();
    const QString typeText = Cell(cells, mapping, TagListColumn::TagType).trimmed();
    std::int32_t tagType = tag.tagType;
    // An empty type cell keeps the tag's own type, so an internal or expression tag is then
    // refused below. A given type can move a tag between PLC 1 and PLC 2, or make a tag a PLC tag.
    if (!typeText.isEmpty()) {
        const std::optional<std::int32_t> given = TagTypeOfText(typeText, !address.isEmpty());
        if (!given)
            return MessageText(IDS_TAG_IMPORT_UNKNOWN_TAG_TYPE, typeText);
        tagType = *given;
    }
    if (tagType != TAG_TYPE_PLC && tagType != TAG_TYPE_PLC2)
        return MessageText(IDS_TAG_IMPORT_NOT_PLC_TAG);
    const int plc = tagType == TAG_TYPE_PLC2 ? 2 : 1;
    if (plc == 2 && !m_validator.HasPlc(2))
        return MessageText(IDS_TAG_IMPORT_NO_SECOND_PLC);
    const std::optional<ValidatedAddress> validated = address.isEmpty() ? std::nullopt : m_validator.Validate(plc, address);
    if (!validated)
        return MessageText(IDS_ERR_E04_ADDRESS_NOT_VALID);
    if (!m_validator.IsDataTypeAllowed(plc, tag.dataType, validated->mapData, tag.ValueWidth()))
        return MessageText(IDS_DATATYPE_MISMATCH);
    // Objects that write the tag keep a location they can write.
    const std::uint8_t ioType = IoTypeOfAccess(validated->access);
    // A read/write tag with a use count above zero may not become read-only or write-only. Unused
    // tags, and tags that are not read/write, may change freely.
    if (tag.useCount > 0 && tag.ioType == IO_READ_WRITE && ioType != IO_READ_WRITE)
        return MessageText(IDS_ERR_T04_IO_TYPE_MISMATCH);
    // An expression tag that becomes a PLC tag drops its expression, compiled bytes and write tag.
    if (tag.tagType == TAG_TYPE_EXPRESSION) {
        tag.expressionText.clear();
        tag.operandWords.clear();
        tag.compiledExpression.clear();
        tag.writeTagIndex = 0;
        tag.noWriteTag = true;
    }
    tag.tagType = tagType;
    tag.address = validated->address;
    tag.mapData = validated->mapData;
    tag.ioType = ioType;
    // The tag stays at its position and keeps its index, name and data type.
    m_database.Replace(position, std::move(tag));
    return {};
}

TagImportResult CTagListImport::Import(const TagTable& table, const TagImportMapping& mapping)
{
    TagImportResult result;
    std::vector<Refusal> refusals;
    std::vector<const TagTable::Row*> expressions;
    // The header row is skipped only when the mapping found one.
    const std::size_t first = mapping.firstRowIsHeader ? 1 : 0;
    // One tag object serves every row: CheckRow resets it, and a row that passes is moved into the
    // database.
    CTagList tag;
    for (std::size_t i = first; i < table.rows.size(); ++i) {
        const TagTable::Row& row = table.rows[i];
        const QString name = Cell(row.cells, mapping, TagListColumn::Name).trimmed();
        // In address-only mode every row goes to TakeAddress, and no tag is appended.
        if (mapping.onlyAddresses) {
            if (const QString reason = TakeAddress(row.cells, mapping); !reason.isEmpty())
                refusals.push_back({row.number, name, reason});
            else
                ++result.imported;
            continue;
        }
        // The type is read as if there were no address, so an empty type cell never counts as an
        // expression here.
        const std::optional<std::int32_t> type =
            TagTypeOfText(Cell(row.cells, mapping, TagListColumn::TagType), false);
        if (type == TAG_TYPE_EXPRESSION) {
            expressions.push_back(&row);
            continue;
        }
        if (const QString reason = CheckRow(row.cells, mapping, tag); !reason.isEmpty()) {
            refusals.push_back({row.number, name, reason});
            continue;
        }
        // Appended at once, so later rows see this tag by name, and CheckRow's next index counts
        // it.
        m_database.Append(std::move(tag));
        ++result.imported;
    }
    // An expression may use an expression tag further down: each round takes what it can.
    for (bool progress = true; progress && !expressions.empty();) {
        progress = false;
        std::vector<const TagTable::Row*> waiting;
        std::vector<Refusal> last;
        for (const TagTable::Row* row : expressions) {
            if (const QString reason = CheckRow(row->cells, mapping, tag); !reason.isEmpty()) {
                waiting.push_back(row);
                last.push_back({row->number, Cell(row->cells, mapping, TagListColumn::Name).trimmed(), reason});
                continue;
            }
            m_database.Append(std::move(tag));
            ++result.imported;
            progress = true;
        }
        expressions = std::move(waiting);
        if (!progress)
            refusals.insert(refusals.end(), last.begin(), last.end());
    }
    // Sorting by source row places expression refusals among the others. The stable sort keeps the
    // order of rows with the same number.
    std::stable_sort(refusals.begin(), refusals.end(), [](const Refusal& a, const Refusal& b) { return a.row < b.row; });
    int number = 0;
    // Refusals are numbered 1, 2, 3 and so on in row order, and refused equals the last number.
    for (const Refusal& refusal : refusals)
        result.report += MessageText(IDS_TAG_IMPORT_ROW_REFUSED, ++number, refusal.name, refusal.row, refusal.reason);
    result.refused = number;
    return result;
}

std::optional<TagImportResult> CTagListImport::ImportFile(const QString& path,
                                                          const std::optional<TagImportMapping>& mapping)
{
    const std::optional<TagTable> table = ReadTagTable(path);
    if (!table)
        return std::nullopt;
    // A mapping from the caller wins. Otherwise one is built from the table's header.
    const TagImportMapping chosen = mapping ? *mapping : TagImportMapping::FromHeader(table->Header());
    const TagImportResult result = Import(*table, chosen);
    const QString fileName = QFileInfo(path).fileName();
    // No tag imported shows an error, even for a file with no rows. The result is returned either
    // way.
    if (result.imported == 0)
        ShowMessage(IDS_TAG_IMPORT_NOTHING_IMPORTED, MessageBoxType::IconError, fileName);
    else
        ShowMessage(chosen.onlyAddresses ? IDS_TAG_IMPORT_ADDRESSES_TAKEN : IDS_IMPORT_SUCCESS_FROM_FILE,
                    MessageBoxType::IconInformation, result.imported, MessageText(IDS_WORD_TAG_LOWER), fileName);
    return result;
}
