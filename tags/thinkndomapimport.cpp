/*
 * Reads a Think and Do map file and turns each line after the version line into a tag appended to
 * the database, reporting each line it refused or made internal. Import matches the first line
 * against known version texts, which also fix how many commas each line must hold, then walks the
 * lines. A wrong comma count, an unknown type id, a refused name or the index limit skips a line.
 * An address the PLC driver refuses only makes the tag internal. Indexes are handed out from one
 * above the database's highest, and the optional progress control is updated through Say.
 */
#include "tags/thinkndomapimport.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "base/showmessage.h"
#include "platform/textprogressctrl.h"
#include "tags/plcdrivermanager.h"
#include "tags/tagaddressvalidator.h"
#include "tags/tagdatabase.h"

namespace {

// Each string tag from a map file gets this many characters, because the file gives no length.
constexpr int kStringCharacters = 40;
// Progress is updated every 256 lines and on the last one, so a large file does not spend its time
// redrawing.
constexpr int kProgressStride = 256;
const QString kJoin = QStringLiteral("  -- ");

// A version's header text and the number of commas each of its lines must hold; a V1.0 line needs
// 4 commas, so 5 fields.
struct MapVersion {
    const char* text;
    int separators;
};

constexpr MapVersion kVersions[] = {{"RTID MAP V1.0", 4}, {"RTID MAP V6.0", 8}, {"RTID MAP V6.1", 8},
                                    {"RTID MAP V6.2", 8}, {"RTID MAP V6.3", 8}};

struct MapTypeId {
    int id;
    TAG_DATA_TYPE dataType;
};

// Type ids read from a line's third field; any id not listed here skips the line, and several ids
// all give DISCRETE.
constexpr MapTypeId kTypeIds[] = {{1, DISCRETE},      {2, DISCRETE},       {4, DISCRETE},     {5, SIGNED_INT_16},
                                  {7, SIGNED_INT_32}, {19, FLOATING_PT_32}, {22, ASCII_STRING}};

// Surrounding white space is ignored; text that is not a number, or a number not in kTypeIds,
// gives none.
std::optional<TAG_DATA_TYPE> DataTypeOfId(const QString& field)
{
    bool ok = false;
    const int id = field.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    for (const MapTypeId& type : kTypeIds)
        if (type.id == id)
            return type.dataType;
    return std::nullopt;
}

// The file's lines without their line ends (CR LF, or a bare LF from an editor).
QStringList Lines(const QByteArray& bytes)
{
    // Latin-1 gives one character for each byte, so no byte makes the decoding fail.
    QStringList lines = QString::fromLatin1(bytes).split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // Only the single empty entry a final line end leaves is dropped, so the T16 check and the
    // progress range count only real lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace

void CThinkNDoMapImport::Say(const QString& text)
{
    // Without a progress control nothing is shown and no events are run.
    if (m_progress == nullptr)
        return;
    m_progress->SetShowText(true);
    m_progress->SetWindowText(text);
    // Lets pending events run so the window can repaint during a long import.
    CTextProgressCtrl::LetCallerEventsRun();
}

ThinkNDoImportResult CThinkNDoMapImport::ImportFile(const QString& path)
{
    QFile file(path);
    // On failure the default result keeps read false, telling the caller that the database was not
    // touched.
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(IDS_ERR_T10_UNABLE_TO_OPEN_TAG_DATABASE, MessageBoxType::IconError);
        return {};
    }
    return Import(file.readAll(), QFileInfo(path).fileName());
}

ThinkNDoImportResult CThinkNDoMapImport::Import(const QByteArray& bytes, const QString& fileName)
{
    ThinkNDoImportResult result;
    const QStringList lines = Lines(bytes);
    const MapVersion* version = nullptr;
    // The header must equal a version text exactly, so trailing spaces make the file invalid; the
    // match chooses the separator count.
    for (const MapVersion& candidate : kVersions)
        if (!lines.isEmpty() && lines.first() == QLatin1String(candidate.text))
            version = &candidate;
    if (version == nullptr) {
        ShowMessage(IDS_ERR_M26_INVALID_THINK_N_DO_FILE, MessageBoxType::IconError);
        return result;
    }
    // A file holding only the version line has no map data and changes nothing.
    if (lines.size() < 2) {
        ShowMessage(IDS_ERR_T16_NO_MAP_DATA, MessageBoxType::IconError, fileName);
        return result;
    }
    // From here on lines may be appended to the database.
    result.read = true;
    Say(QStringLiteral("Building Tag Database from ThinkAndDo map file..."));
    Say(QStringLiteral("Reading ThinkAndDo tag database..."));
    if (m_progress != nullptr)
        m_progress->SetRange(0, int(lines.size()));

    int entries = 0;
    // Each entry is numbered from 1 and ends with CR LF; the second refusal, for example, begins
    // "2 ) ".
    auto report = [&](const QStringList& parts) {
        result.report += QStringLiteral("%1 ) ").arg(++entries) + parts.join(kJoin) + QStringLiteral("\r\n");
    };
    // Only lines that become tags take an index, so skipped lines leave no gaps.
    std::uint32_t nextIndex = m_database.HighestTagIndex() + 1;
    // Asked once for the whole file; with no driver loaded for m_plc every address is refused and
    // each addressed tag becomes internal.
    const bool plcLoaded = m_validator.HasPlc(m_plc);
    // Starts at 1 to pass over the version line; number + 1 is the line number shown to the user.
    for (qsizetype number = 1; number < lines.size(); ++number) {
        const QString& line = lines[number];
        if (m_progress != nullptr && (number % kProgressStride == 0 || number + 1 == lines.size())) {
            m_progress->SetPos(int(number + 1));
            Say(QStringLiteral("Reading Tag # %1").arg(number + 1));
        }
        if (line.isEmpty())
            continue;
        const QString where = QStringLiteral("Line %1 : %2").arg(number + 1).arg(line);
        const QStringList fields = line.split(u',');
        // split gives one field more than there are commas: a V6.x line needs 8 commas and so 9
        // fields, and a comma inside a name also fails this check.
        if (fields.size() - 1 != version->separators) {
            report({MessageText(IDS_TND_UNABLE_TO_READ) + u' ' + where, MessageText(IDS_TND_UNEXPECTED_SEPARATORS)});
            ++result.skipped;
            continue;
        }
        const std::optional<TAG_DATA_TYPE> dataType = DataTypeOfId(fields[2]);
        if (!dataType) {
            report({MessageText(IDS_TND_UNABLE_TO_READ) + u' ' + where, MessageText(IDS_ERR_E06_UNSUPPORTED_TYPE_ID),
                    MessageText(IDS_TND_SUPPORTED_TYPE_IDS)});
            ++result.skipped;
            continue;
        }
        // Name and address are trimmed, so padding around the commas does not reach the tag or the
        // duplicate check.
        const QString name = fields[0].trimmed();
        const QString address = fields[1].trimmed();
        // A name the tag rules refuse would make a database the editor cannot keep.
        int nameFault = 0;
        if (name.isEmpty())
            nameFault = IDS_ERR_T03_TAG_NAME_EMPTY;
        else if (name.size() > kMaxTagNameLength)
            nameFault = IDS_TAG_NAME_TOO_LONG;
        else if (m_database.FindTagByName(name) != nullptr)
            nameFault = IDS_ERR_T01_TAG_NAME_EXISTS;
        if (nameFault != 0) {
            report({MessageText(IDS_TND_UNABLE_TO_READ) + u' ' + where, MessageText(nameFault, kMaxTagNameLength)});
            ++result.skipped;
            continue;
        }
        // The index is checked only after the name, and nextIndex advances only when a tag is
        // built, so once the limit is reached every later line is skipped with T11.
        if (nextIndex > kMaxTagIndex) {
            report({MessageText(IDS_TND_UNABLE_TO_READ) + u' ' + where, MessageText(IDS_ERR_T11_TAG_INDEX_LIMIT)});
            ++result.skipped;
            continue;
        }

        CTagList tag;
        tag.name = name;
        tag.dataType = *dataType;
        // Only string tags carry a character count.
        tag.numberOfCharacters = *dataType == ASCII_STRING ? kStringCharacters : 0;
        tag.index = nextIndex++;
        tag.ioType = IO_READ_WRITE;
        tag.tagType = TAG_TYPE_INTERNAL;
        // An empty address leaves the tag internal without a report entry.
        if (!address.isEmpty()) {
            // The first failure decides the reason: the address itself, then whether the driver
            // allows the data type at its width, then whether its access matches read-write.
            int reason = 0;
            const std::optional<ValidatedAddress> validated =
                plcLoaded ? m_validator.Validate(m_plc, address) : std::nullopt;
            if (!validated)
                reason = IDS_ERR_E04_ADDRESS_NOT_VALID;
            else if (!m_validator.IsDataTypeAllowed(m_plc, tag.dataType, validated->mapData, tag.ValueWidth()))
                reason = IDS_DATATYPE_MISMATCH;
            else if (IoTypeOfAccess(validated->access) != tag.ioType)
                reason = IDS_IO_TYPE_MISMATCH;
            if (reason == 0) {
                // Only plc 2 makes a PLC2 tag; any other value makes a tag of the first PLC.
                tag.tagType = m_plc == 2 ? TAG_TYPE_PLC2 : TAG_TYPE_PLC;
                tag.address = validated->address;
                tag.mapData = validated->mapData;
            } else {
                report({MessageText(IDS_TND_TAG_WITH_TAG_NAME) + u' ' + name + u' ' + MessageText(IDS_TND_AND_ADDRESS) +
                            u' ' + address,
                        MessageText(IDS_ERR_E05_UNABLE_TO_CONVERT_ADDRESS),
                        MessageText(IDS_TND_REASON) + QStringLiteral(" : ") + MessageText(reason),
                        MessageText(IDS_MADE_AS_INTERNAL_TAG)});
                // The tag is still appended below, so it counts in both madeInternal and added.
                ++result.madeInternal;
            }
        }
        m_database.Append(std::move(tag));
        ++result.added;
    }
    Say(QStringLiteral("Building Tag Database from Think-N-Do map file done."));
    return result;
}

// PLC 1 is asked before PLC 2, and PLC 1 is returned even when neither driver takes a map.
int ThinkNDoMapPlc(const CPlcDriverManager& drivers)
{
    for (int plc : {1, 2}) {
        const PLC_DLL_LIST* driver = drivers.Driver(plc);
        if (driver != nullptr && driver->TakesThinkNDoMap())
            return plc;
    }
    return 1;
}
