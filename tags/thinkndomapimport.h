#pragma once

#include <QByteArray>
#include <QString>

class CPlcDriverManager;
class CTagAddressValidator;
class CTagDatabase;
class CTextProgressCtrl;

struct ThinkNDoImportResult {
    // False when the file could not be opened or is no map file (nothing changed then).
    bool read = false;
    int added = 0;
    int madeInternal = 0;
    int skipped = 0;
    // One entry a line, parts joined by "  -- ".
    QString report;
};

// The PLC a map file's tags go on: the first whose driver takes a Think and
// Do map, else PLC 1.
int ThinkNDoMapPlc(const CPlcDriverManager& drivers);

// Builds tags from a Think and Do "RTID MAP" file: one tag a line, its PLC
// address checked by the driver of plc; a refused address makes the tag
// internal. The database changes only once the version line and a first map
// line have been read.
class CThinkNDoMapImport final {
public:
    CThinkNDoMapImport(CTagDatabase& database, CTagAddressValidator& validator, int plc,
                       CTextProgressCtrl* progress = nullptr)
        : m_database(database), m_validator(validator), m_plc(plc), m_progress(progress)
    {
    }

    // Shows T10, M26 or T16 when the file is refused as a whole.
    ThinkNDoImportResult ImportFile(const QString& path);
    ThinkNDoImportResult Import(const QByteArray& bytes, const QString& fileName);

private:
    void Say(const QString& text);

    CTagDatabase& m_database;
    CTagAddressValidator& m_validator;
    int m_plc;
    CTextProgressCtrl* m_progress;
};
