#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "tags/taglist.h"

class CTagDatabase;
class CPlcDriverManager;

// Where the entry dialog puts the focus after a refusal.
enum class TagEntryField { None, Name, TagType, DataType, NumberOfCharacters, InitialValue, Address, Expression };

// What the user entered in the tag entry dialog.
struct TagEntryInput {
    QString name;
    std::int32_t tagType = TAG_TYPE_INTERNAL;
    TAG_DATA_TYPE dataType = DISCRETE;
    int numberOfCharacters = 0;
    bool initialValueGroup = false;
    QString initialValueText;
    bool retentive = false;
    // PLC tags: the text of the driver's address controls.
    QString address;
    // Expression tags: what the expression dialog handed back.
    QString expressionText;
    QList<std::uint16_t> operandWords;
    bool noWriteTag = true;
    std::uint32_t writeTagIndex = 0;
};

// The record the entry would make; nullopt, with the message shown and the
// field to focus in fault, when a check refuses it. The checks run in the
// editor's order: name (T03, length, T01), number of characters (T06),
// initial value, PLC address through the driver (T18, T17, T05), expression,
// index limit (T11), room for initial values.
class CTagEntryCheck {
public:
    // drivers may be null (no PLC tags can then be placed).
    CTagEntryCheck(const CTagDatabase& tags, CPlcDriverManager* drivers) : m_tags(tags), m_drivers(drivers) {}

    // editedPosition: the position of the tag being edited, none for a new one.
    std::optional<CTagList> Check(const TagEntryInput& input, std::optional<int> editedPosition,
                                  TagEntryField& fault) const;

    // Whether two records differ in what the navigation page guards.
    static bool Differs(const CTagList& a, const CTagList& b);

private:
    const CTagDatabase& m_tags;
    CPlcDriverManager* m_drivers;
};
