#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "tags/taglistcolumn.h"

class CTagAddressValidator;
class CTagDatabase;
class CTagList;

// "Tag Name", "Data Type", ... as the column mapping shows them.
QString TagImportFieldName(TagListColumn field);

// Which column of the file gives each field (-1: none), and how to import.
struct TagImportMapping {
    std::array<int, kTagListColumnCount> columns;
    // Only the addresses of tags already in the database with the same name
    // and data type are taken; no tag is added.
    bool onlyAddresses = false;
    // The first row holds the column titles, not a tag.
    bool firstRowIsHeader = true;

    TagImportMapping() { columns.fill(-1); }
    int Column(TagListColumn field) const { return columns[std::size_t(field)]; }
    void SetColumn(TagListColumn field, int column) { columns[std::size_t(field)] = column; }
    // Columns found by their titles (the exported ones or the field names);
    // a file whose titles name none of them gets the exported order.
    static TagImportMapping FromHeader(const QStringList& header);
};

// The rows of a CSV file or a spreadsheet, the empty ones left out.
struct TagTable {
    struct Row {
        int number = 0;  // line or sheet row, from 1
        QStringList cells;
    };
    std::vector<Row> rows;
    QStringList Header() const { return rows.empty() ? QStringList() : rows.front().cells; }
};

TagTable ParseTagCsv(const QByteArray& bytes);
// A CSV file, or a workbook or OpenDocument sheet by its name; M19 (or the
// spreadsheet's own message) and none when it cannot be read.
std::optional<TagTable> ReadTagTable(const QString& path);

struct TagImportResult {
    int imported = 0;  // tags added, or addresses taken
    int refused = 0;
    QString report;    // one entry per refused row
};

// Adds the rows of a table as tags by the rules of the tag editor: name,
// data type, characters, initial value, the PLC driver's check of the
// address, the expression's check; each refusal names its row and reason.
// Expression rows come last, so they may use any tag of the file.
class CTagListImport final {
public:
    CTagListImport(CTagDatabase& database, CTagAddressValidator& validator)
        : m_database(database), m_validator(validator)
    {
    }

    TagImportResult Import(const TagTable& table, const TagImportMapping& mapping);
    // Reads and imports the file, then shows how many went in ("No tags were
    // imported" when none); the report is the caller's to show.
    std::optional<TagImportResult> ImportFile(const QString& path, const std::optional<TagImportMapping>& mapping);

private:
    QString CheckRow(const QStringList& cells, const TagImportMapping& mapping, CTagList& tag);
    QString TakeAddress(const QStringList& cells, const TagImportMapping& mapping);

    CTagDatabase& m_database;
    CTagAddressValidator& m_validator;
};
