/*
 * Imports a controller's CSV tag export into the tag database. ReadControlLogixCsv decodes the
 * text, picks the separator and collects the rows found under a tag header. FormControlLogixTags
 * passes those rows through TagFormer, which expands structures into members and arrays into
 * elements, then resolves aliases in rounds, stopping at the room left in the database. Import
 * validates each formed name as the address "plcId>NAME", makes the upper-case name fit and
 * unique, and appends it with the next free index. ImportFile adds opening the file and the
 * messages shown to the user.
 */
#include "tags/controllogixtagimport.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <optional>

#include "base/showmessage.h"
#include "platform/csvrecordreader.h"
#include "platform/textprogressctrl.h"
#include "tags/tagaddressvalidator.h"
#include "tags/tagdatabase.h"

namespace {

// A name longer than the database allows is cut to this many characters, and then a suffix of at
// most three characters ("-A" up to "-ZZ") is tried.
constexpr int kShortenedNameLength = 37;
// 26 one-letter suffixes plus 26 × 26 two-letter ones, which is the whole range
// ControlLogixNameSuffix answers.
constexpr int kMaxSuffixAttempts = 702;
// The character count given to every STRING tag that is formed.
constexpr int kStringCharacters = 40;
// The progress position and text change only on every 512th tag and on the last one, so events are
// let through a bounded number of times.
constexpr int kProgressStride = 512;

// The columns a tag header names, by their place in the line.
struct HeaderColumns {
    // -1 means the title was not found; TagHeader returns columns only when all five are set.
    qsizetype type = -1;
    qsizetype name = -1;
    qsizetype dataType = -1;
    qsizetype specifier = -1;
    qsizetype scope = -1;
};

// Each title may stand anywhere in the line and matches case-insensitively, ignoring surrounding
// spaces. When a title occurs twice, its first column wins. If any of the five is missing, the
// line is not a tag header.
std::optional<HeaderColumns> TagHeader(const QStringList& fields)
{
    HeaderColumns columns;
    const std::pair<const char*, qsizetype*> wanted[] = {{"Type", &columns.type},
                                                         {"Name", &columns.name},
                                                         {"DataType", &columns.dataType},
                                                         {"Specifier", &columns.specifier},
                                                         {"Scope", &columns.scope}};
    for (const auto& [title, position] : wanted) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (fields[i].trimmed().compare(QLatin1String(title), Qt::CaseInsensitive) == 0) {
                *position = i;
                break;
            }
        }
        if (*position < 0)
            return std::nullopt;
    }
    return columns;
}

// Any header line starts with the title of its first column, "TYPE"; a line
// of data never has that type.
bool IsHeaderLine(const QStringList& fields)
{
    return !fields.isEmpty() && fields.first().trimmed().compare(QLatin1String("Type"), Qt::CaseInsensitive) == 0;
}

// The "Unicode" export some versions write separates with tabs.
QChar SeparatorOf(const QString& text)
{
    // The first line that contains "specifier" anywhere is taken as the header. If it holds more
    // tabs than commas, the file is tab-separated. With no such word, commas are assumed.
    const qsizetype at = text.indexOf(QLatin1String("specifier"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return u',';
    // lastIndexOf gives -1 when no newline comes before, so the line then starts at 0.
    const qsizetype start = text.lastIndexOf(u'\n', at) + 1;
    qsizetype end = text.indexOf(u'\n', at);
    if (end < 0)
        end = text.size();
    const QStringView line = QStringView(text).mid(start, end - start);
    return line.count(u'\t') > line.count(u',') ? QChar(u'\t') : QChar(u',');
}

struct SupportedType {
    const char* name;
    TAG_DATA_TYPE dataType;
    bool structure;
};

// COUNTER and TIMER are marked as structures: Form expands them into members, and their own
// dataType is never used for a tag.
constexpr SupportedType kSupportedTypes[] = {
    {"BOOL", DISCRETE, false},  {"INT", SIGNED_INT_16, false},    {"DINT", SIGNED_INT_32, false},
    {"REAL", FLOATING_PT_32, false}, {"STRING", ASCII_STRING, false}, {"COUNTER", DISCRETE, true},
    {"TIMER", DISCRETE, true},
};

struct Member {
    const char* name;
    const char* type;
};

// Every member type must be a name in kSupportedTypes, because Form dereferences
// FindSupportedType's result without a check.
constexpr Member kCounterMembers[] = {{"PRE", "DINT"}, {"ACC", "DINT"}, {"CU", "BOOL"}, {"CD", "BOOL"},
                                      {"DN", "BOOL"},  {"OV", "BOOL"},  {"UN", "BOOL"}};
constexpr Member kTimerMembers[] = {{"PRE", "DINT"}, {"ACC", "DINT"}, {"EN", "BOOL"}, {"DN", "BOOL"}, {"TT", "BOOL"}};

const SupportedType* FindSupportedType(QStringView name)
{
    for (const SupportedType& type : kSupportedTypes)
        if (name.compare(QLatin1String(type.name), Qt::CaseInsensitive) == 0)
            return &type;
    return nullptr;
}

std::span<const Member> MembersOf(const SupportedType& type)
{
    // Any structure other than COUNTER gets the timer members; in kSupportedTypes that is only
    // TIMER.
    if (QLatin1String(type.name) == QLatin1String("COUNTER"))
        return kCounterMembers;
    return kTimerMembers;
}

// "DINT[2,3]": the element type and the sizes; none when it is no array.
std::optional<CControlLogixTagArray> ArrayOf(const CControlLogixCSVFileEntry& entry)
{
    const QString& dataType = entry.dataType;
    const qsizetype open = dataType.indexOf(u'[');
    // There must be at least one character between the brackets. For example, "DINT[5]" gives 7 −
    // 1 − 4 = 2 and passes, while "DINT[]" gives 1 and fails.
    if (open < 0 || !dataType.endsWith(u']') || dataType.size() - 1 - open < 2)
        return std::nullopt;
    CControlLogixTagArray array;
    array.base = entry;
    array.elementType = dataType.left(open).trimmed();
    const QStringList sizes = dataType.mid(open + 1, dataType.size() - open - 2).split(u',');
    // With more than three sizes the entry is not taken as an array. Its whole data type then
    // matches no supported type, so FormControlLogixTags passes it over.
    if (sizes.size() > 3)
        return std::nullopt;
    array.dimensions = int(sizes.size());
    for (int i = 0; i < array.dimensions; ++i) {
        bool ok = false;
        const int size = sizes[i].trimmed().toInt(&ok);
        // A size that is not a number, or is zero or below, likewise makes the entry neither an
        // array nor a supported type.
        if (!ok || size <= 0)
            return std::nullopt;
        array.sizes[std::size_t(i)] = size;
    }
    return array;
}

// What a name stands for: the tags formed under it, each as the part of its
// name after this one.
struct FormedPart {
    // Empty for the name's own tag. For T1 of type TIMER, the name "T1" holds ".PRE", ".ACC" and
    // so on.
    QString suffix;
    TAG_DATA_TYPE dataType;
    int numberOfCharacters;
};

// Collects the formed tags in order, never more than the limit. It also keeps m_parts, keyed by
// upper-case name, so that an alias can copy everything formed under the name it stands for.
class TagFormer {
public:
    explicit TagFormer(int limit) : m_limit(limit) {}

    bool Full() const { return int(m_tags.size()) >= m_limit; }

    // A tag of the supported type under name, expanded into members; every
    // name on the way knows the tags formed under it.
    void Form(const QString& name, const SupportedType& type, QStringList& owners)
    {
        // The limit can stop a structure partway, leaving only its first members formed.
        if (Full())
            return;
        if (type.structure) {
            // While members are formed, the structure's name stays on owners, so each member also
            // registers under every enclosing name. Member types are not structures, so the
            // recursion goes only one level deep.
            owners.append(name);
            for (const Member& member : MembersOf(type))
                Form(name + u'.' + QLatin1String(member.name), *FindSupportedType(QString::fromLatin1(member.type)), owners);
            owners.removeLast();
            return;
        }
        const int characters = type.dataType == ASCII_STRING ? kStringCharacters : 0;
        m_tags.push_back({name, type.dataType, characters});
        // For "T1.PRE", this registers "T1.PRE" with an empty suffix, and the loop below registers
        // "T1" with ".PRE".
        Register(name, {QString(), type.dataType, characters});
        for (const QString& owner : owners)
            Register(owner, {name.mid(owner.size()), type.dataType, characters});
    }

    void FormArray(const CControlLogixTagArray& array, const SupportedType& type)
    {
        // Missing dimensions count as size 1, so the same three loops cover arrays of one, two and
        // three dimensions.
        const std::array<int, 3>& sizes = array.sizes;
        const int d1 = sizes[0];
        const int d2 = array.dimensions >= 2 ? sizes[1] : 1;
        const int d3 = array.dimensions >= 3 ? sizes[2] : 1;
        // The array's own name owns every element. An array "A" of DINT[2] therefore registers "A"
        // with "[0]" and "[1]", and an alias of "A" receives both elements.
        QStringList owners{array.base.name};
        for (int i = 0; i < d1 && !Full(); ++i) {
            for (int j = 0; j < d2 && !Full(); ++j) {
                for (int k = 0; k < d3 && !Full(); ++k) {
                    // Indices start at 0 and the last one varies fastest: [0,0], [0,1], [1,0] and
                    // so on.
                    QString element;
                    if (array.dimensions == 1)
                        element = QStringLiteral("%1[%2]").arg(array.base.name).arg(i);
                    else if (array.dimensions == 2)
                        element = QStringLiteral("%1[%2,%3]").arg(array.base.name).arg(i).arg(j);
                    else
                        element = QStringLiteral("%1[%2,%3,%4]").arg(array.base.name).arg(i).arg(j).arg(k);
                    Form(element, type, owners);
                }
            }
        }
    }

    // The alias takes the tags of what it stands for; false while that is not formed (yet).
    bool FormAlias(const CControlLogixTagAlias& alias)
    {
        // When the target was formed, the alias copies every part registered under it.
        const std::vector<FormedPart>* parts = PartsOf(alias);
        std::vector<FormedPart> bit;
        if (parts == nullptr) {
            // A bit of an integer, "Status.5".
            const qsizetype dot = alias.aliasOf.lastIndexOf(u'.');
            bool number = false;
            const int bitNumber = dot > 0 ? alias.aliasOf.mid(dot + 1).toInt(&number) : -1;
            if (!number || bitNumber < 0 || bitNumber > 31)
                return false;
            // Passing the alias's name keeps the program-scope lookup of PartsOf for the word.
            const std::vector<FormedPart>* word = PartsOf({alias.name, alias.aliasOf.left(dot)});
            if (word == nullptr || word->size() != 1 || !word->front().suffix.isEmpty() ||
                (word->front().dataType != SIGNED_INT_16 && word->front().dataType != SIGNED_INT_32))
                return false;
            // A bit alias becomes one DISCRETE tag under the alias's own name.
            bit.push_back({QString(), DISCRETE, 0});
            parts = &bit;
        }
        // Register below adds to m_parts, which could invalidate the pointer, so the loop walks a
        // copy.
        const std::vector<FormedPart> copy = *parts;
        for (const FormedPart& part : copy) {
            if (Full())
                break;
            const QString name = alias.name + part.suffix;
            m_tags.push_back({name, part.dataType, part.numberOfCharacters});
            Register(name, {QString(), part.dataType, part.numberOfCharacters});
            // The alias also records each suffixed part under its own name, so that a later alias
            // of this alias copies them too. The empty-suffix part was already registered just
            // above.
            if (!part.suffix.isEmpty())
                Register(alias.name, part);
        }
        // True even when the limit stopped the copy partway, so the alias is never retried.
        return true;
    }

    std::vector<ControlLogixFormedTag> Take() { return std::move(m_tags); }

private:
    // Keys are upper-cased, so lookups ignore case. A name formed twice gets its parts appended,
    // not replaced.
    void Register(const QString& name, FormedPart part) { m_parts[name.toUpper()].push_back(std::move(part)); }

    // A program's alias may stand for a tag of its own program or of the controller.
    const std::vector<FormedPart>* PartsOf(const CControlLogixTagAlias& alias) const
    {
        // The alias "program:Main.A" with aliasOf "B" first looks up "PROGRAM:MAIN.B", then "B".
        static const QLatin1String programPrefix("program:");
        const QString target = alias.aliasOf.toUpper();
        if (alias.name.startsWith(programPrefix, Qt::CaseInsensitive)) {
            const qsizetype dot = alias.name.indexOf(u'.');
            const auto own = m_parts.constFind(alias.name.left(dot + 1).toUpper() + target);
            if (own != m_parts.cend())
                return &own.value();
        }
        const auto global = m_parts.constFind(target);
        return global != m_parts.cend() ? &global.value() : nullptr;
    }

    int m_limit;
    std::vector<ControlLogixFormedTag> m_tags;
    QHash<QString, std::vector<FormedPart>> m_parts;
};

// Given the tag that already holds the name, the message also carries that tag's data type and
// address.
QString FailureReport(int id, int number, const QString& name, TAG_DATA_TYPE dataType, const QString& address,
                      const CTagList* existing = nullptr)
{
    if (existing != nullptr)
        return MessageText(id, number, name, DataTypeKey(dataType), address, DataTypeKey(existing->dataType),
                           existing->address);
    return MessageText(id, number, name, DataTypeKey(dataType), address);
}

}  // namespace

ControlLogixCsvContents ReadControlLogixCsv(const QByteArray& bytes)
{
    ControlLogixCsvContents contents;
    const QString text = DecodeTextFile(bytes);
    const QChar separator = SeparatorOf(text);
    CCsvRecordReader reader(text, {separator, true});
    std::optional<HeaderColumns> columns;
    bool inTagBlock = false;
    QStringList fields;
    while (reader.Next(fields)) {
        if (IsBlankRecord(fields))
            continue;
        // Until a tag header is seen, every line is tried as a header, which drops the lines
        // before it. After that, only lines whose first field is "Type" are tried, so a data row
        // is never taken for a header.
        if (!columns || IsHeaderLine(fields)) {
            if (const std::optional<HeaderColumns> header = TagHeader(fields)) {
                columns = header;
                inTagBlock = true;
                contents.headerFound = true;
            } else if (columns) {
                // A header without the five titles ends the tag block, and its rows are skipped
                // until the next tag header.
                inTagBlock = false;
            }
            continue;
        }
        if (!inTagBlock)
            continue;
        CControlLogixCSVFileEntry entry;
        // QStringList::value gives an empty string past the end, so a short row yields empty
        // fields.
        entry.type = fields.value(columns->type).trimmed();
        entry.name = fields.value(columns->name).trimmed();
        entry.dataType = fields.value(columns->dataType).trimmed();
        entry.specifier = fields.value(columns->specifier).trimmed();
        const QString scope = fields.value(columns->scope).trimmed();
        // Scope "Main" with name "T1" gives "program:Main.T1", the form PartsOf looks for.
        if (!scope.isEmpty())
            entry.name = QStringLiteral("program:") + scope + u'.' + entry.name;
        contents.entries.push_back(std::move(entry));
    }
    return contents;
}

std::vector<ControlLogixFormedTag> FormControlLogixTags(const std::vector<CControlLogixCSVFileEntry>& entries,
                                                        int limit)
{
    TagFormer former(limit);
    std::vector<CControlLogixTagAlias> aliases;
    for (const CControlLogixCSVFileEntry& entry : entries) {
        // Reading stops as soon as the limit is reached.
        if (former.Full())
            break;
        if (entry.name.isEmpty())
            continue;
        if (entry.type.compare(QLatin1String("ALIAS"), Qt::CaseInsensitive) == 0) {
            // Aliases wait until all tags are formed, because they may name tags that appear
            // later. An alias with an empty specifier is dropped.
            if (!entry.specifier.isEmpty())
                aliases.push_back({entry.name, entry.specifier});
            continue;
        }
        if (entry.type.compare(QLatin1String("TAG"), Qt::CaseInsensitive) != 0)
            continue;
        // An array of an unsupported element type forms nothing.
        if (const std::optional<CControlLogixTagArray> array = ArrayOf(entry)) {
            if (const SupportedType* type = FindSupportedType(array->elementType))
                former.FormArray(*array, *type);
            continue;
        }
        if (const SupportedType* type = FindSupportedType(entry.dataType)) {
            QStringList owners;
            former.Form(entry.name, *type, owners);
        }
    }
    // An alias may stand for another alias: each round resolves what it can.
    for (bool progress = true; progress && !aliases.empty();) {
        // This ends when a round resolves nothing, so aliases of missing tags, or aliases that
        // form a loop, are dropped without a report. With A→B and B→C, where C is a tag, round one
        // resolves B and round two resolves A.
        progress = false;
        std::vector<CControlLogixTagAlias> unresolved;
        for (const CControlLogixTagAlias& alias : aliases) {
            if (former.FormAlias(alias))
                progress = true;
            else
                unresolved.push_back(alias);
        }
        aliases = std::move(unresolved);
    }
    return former.Take();
}

QString ControlLogixNameSuffix(int attempt)
{
    // Outside 1 to 702 the answer is empty.
    if (attempt < 1 || attempt > kMaxSuffixAttempts)
        return {};
    if (attempt < 27)
        return QStringLiteral("-%1").arg(QChar(u'A' + (attempt - 1)));
    // For 27: (26 / 26 − 1) = 0 gives 'A' and 26 % 26 = 0 gives 'A', so "-AA". For 702: 701 / 26 −
    // 1 = 25 and 701 % 26 = 25, so "-ZZ".
    return QStringLiteral("-%1%2").arg(QChar(u'A' + ((attempt - 1) / 26 - 1))).arg(QChar(u'A' + (attempt - 1) % 26));
}

void CControlLogixTagImport::Say(const QString& text)
{
    // Without a progress control, nothing is shown.
    if (m_progress == nullptr)
        return;
    m_progress->SetShowText(true);
    m_progress->SetWindowText(text);
    CTextProgressCtrl::LetCallerEventsRun();
}

ControlLogixImportResult CControlLogixTagImport::Import(const QByteArray& bytes, int plcId)
{
    ControlLogixImportResult result;
    Say(QStringLiteral("Reading Tags from File..."));
    const ControlLogixCsvContents contents = ReadControlLogixCsv(bytes);
    result.headerFound = contents.headerFound;
    const std::uint32_t highest = m_database.HighestTagIndex();
    // Room is the count of indexes left above the highest one in use, and 0 when that already
    // reaches kMaxTagIndex. This caps how many tags are formed.
    const int room = highest >= kMaxTagIndex ? 0 : int(kMaxTagIndex - highest);
    Say(QStringLiteral("Forming tags from file entries..."));
    const std::vector<ControlLogixFormedTag> formed = FormControlLogixTags(contents.entries, room);

    Say(QStringLiteral("Adding tags to tag database..."));
    // The range is kept at least 1 wide even when nothing was formed.
    if (m_progress != nullptr)
        m_progress->SetRange(0, std::max<int>(1, int(formed.size())));
    std::uint32_t nextIndex = highest + 1;
    int failures = 0;
    // With plcId 7, "program:Main.T1" gets the address "7>program:Main.T1".
    const QString prefix = QString::number(plcId) + u'>';
    for (std::size_t i = 0; i < formed.size(); ++i) {
        const ControlLogixFormedTag& candidate = formed[i];
        if (m_progress != nullptr && (i % kProgressStride == 0 || i + 1 == formed.size())) {
            m_progress->SetPos(int(i + 1));
            Say(QStringLiteral("Importing tag %1 of %2...").arg(i + 1).arg(formed.size()));
        }
        const QString address = prefix + candidate.name;
        const std::optional<ValidatedAddress> validated = m_validator.Validate(1, address);
        // A name the validator rejects is skipped without a line in the report.
        if (!validated)
            continue;
        // Names are stored and looked up in upper case.
        QString name = candidate.name.toUpper();
        if (name.size() <= kMaxTagNameLength) {
            // A name that fits but already exists is reported and not renamed.
            if (const CTagList* existing = m_database.FindTagByName(name)) {
                result.report += FailureReport(IDS_CLX_TAG_NAME_EXISTS, ++failures, name, candidate.dataType, address,
                                               existing);
                continue;
            }
        } else {
            // The first suffix whose shortened name is free is used. Tags appended earlier in this
            // import count as taken too, because they are already in the database.
            const QString stem = name.left(kShortenedNameLength);
            name.clear();
            for (int attempt = 1; attempt <= kMaxSuffixAttempts; ++attempt) {
                const QString tried = stem + ControlLogixNameSuffix(attempt);
                if (m_database.FindTagByName(tried) == nullptr) {
                    name = tried;
                    break;
                }
            }
            // When every one of the 702 suffixes is taken, the tag is reported as too long.
            if (name.isEmpty()) {
                result.report += FailureReport(IDS_CLX_TAG_NAME_TOO_LONG, ++failures, candidate.name.toUpper(),
                                               candidate.dataType, address);
                continue;
            }
        }
        // Stops adding at the index limit and notes this once in the report.
        if (nextIndex > kMaxTagIndex) {
            result.report += MessageText(IDS_ERR_T11_TAG_INDEX_LIMIT) + QStringLiteral("\r\r\n");
            break;
        }
        CTagList tag;
        tag.name = name;
        tag.index = nextIndex++;
        tag.tagType = TAG_TYPE_PLC;
        tag.dataType = candidate.dataType;
        tag.numberOfCharacters = candidate.numberOfCharacters;
        tag.address = validated->address;
        tag.mapData = validated->mapData;
        // The I/O type follows the access the validator reports for the address.
        tag.ioType = IoTypeOfAccess(validated->access);
        m_database.Append(std::move(tag));
        ++result.imported;
    }
    return result;
}

ControlLogixImportResult CControlLogixTagImport::ImportFile(const QString& path, int plcId)
{
    QFile file(path);
    // An unopenable file shows an error and returns an empty result, with nothing imported and no
    // report.
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(IDS_ERR_M19_UNABLE_TO_OPEN_FILE, MessageBoxType::IconError, path);
        return {};
    }
    const ControlLogixImportResult result = Import(file.readAll(), plcId);
    // An outcome message is shown in either case; the failure report is left to the caller.
    if (result.imported == 0)
        ShowMessage(IDS_CLX_NO_TAGS_IMPORTED, MessageBoxType::IconError);
    else
        ShowMessage(IDS_IMPORT_SUCCESS_FROM_FILE, MessageBoxType::IconInformation, result.imported,
                    MessageText(IDS_WORD_TAG_LOWER), QFileInfo(path).fileName());
    return result;
}
