#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

#include "tags/tagdatatype.h"

class CTagAddressValidator;
class CTagDatabase;
class CTextProgressCtrl;

// One line of a Logix tag export, by the header's columns.
struct CControlLogixCSVFileEntry {
    QString type;
    QString name;  // with "program:SCOPE." in front for a program's tag
    QString dataType;
    QString specifier;

    bool operator==(const CControlLogixCSVFileEntry&) const = default;
};

// An alias tag and the tag it stands for (the entry's Specifier).
struct CControlLogixTagAlias {
    QString name;
    QString aliasOf;
};

// A tag whose data type is an array of up to three dimensions.
struct CControlLogixTagArray {
    CControlLogixCSVFileEntry base;
    QString elementType;
    int dimensions = 0;
    std::array<int, 3> sizes{};
};

struct ControlLogixCsvContents {
    bool headerFound = false;
    std::vector<CControlLogixCSVFileEntry> entries;
};

// Reads the tag entries of a Logix CSV export (UTF-8 with or without a byte
// order mark, or UTF-16): remark and version lines before the first header are
// passed over; a header repeated for a program's tags is read again; a block
// under another header (rung comments) is not read as tags. Fields are real
// CSV: quotes may hold commas, doubled quotes and '$' escapes.
ControlLogixCsvContents ReadControlLogixCsv(const QByteArray& bytes);

// A tag formed from the entries, before it is checked and added.
struct ControlLogixFormedTag {
    QString name;  // as read, e.g. "program:Main.T1.PRE"
    TAG_DATA_TYPE dataType = DISCRETE;
    int numberOfCharacters = 0;

    bool operator==(const ControlLogixFormedTag&) const = default;
};

// Expands the supported entries into single tags: structures into members,
// arrays into elements, then aliases of what was formed. Unsupported types are
// passed over. No more than limit tags are formed (the database holds no more).
std::vector<ControlLogixFormedTag> FormControlLogixTags(const std::vector<CControlLogixCSVFileEntry>& entries,
                                                        int limit);

// The suffix a name cut to 37 characters tries on attempt k (1 to 702):
// "-A" to "-Z", then "-AA" to "-ZZ".
QString ControlLogixNameSuffix(int attempt);

struct ControlLogixImportResult {
    bool headerFound = false;
    int imported = 0;
    // The failures, each ended by an empty line; empty when all went in.
    QString report;
};

// The import of a Logix tag export into a tag database: every tag gets the
// address "ID>NAME" on PLC 1 and is added only when the driver takes it.
class CControlLogixTagImport final {
public:
    CControlLogixTagImport(CTagDatabase& database, CTagAddressValidator& validator, CTextProgressCtrl* progress)
        : m_database(database), m_validator(validator), m_progress(progress)
    {
    }

    ControlLogixImportResult Import(const QByteArray& bytes, int plcId);
    // Reads the file and imports it, then shows the outcome ("Could not import
    // any tags!" or the count); the report is the caller's to show.
    ControlLogixImportResult ImportFile(const QString& path, int plcId);

private:
    void Say(const QString& text);

    CTagDatabase& m_database;
    CTagAddressValidator& m_validator;
    CTextProgressCtrl* m_progress;
};
