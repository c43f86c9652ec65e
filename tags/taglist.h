#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

#include "tags/tagdatatype.h"
#include "tags/valuetypeutilities.h"

// Where a tag's value lives. One byte in files, in this order of numbers.
enum TagType : std::int32_t {
    TAG_TYPE_PLC = 1,
    TAG_TYPE_PLC2 = 2,
    TAG_TYPE_INTERNAL = 3,
    TAG_TYPE_EXPRESSION = 4,
};

// Which way a tag's value may travel between the marquee and its PLC.
enum TagIoType : std::uint8_t {
    IO_READ_WRITE = 0,
    IO_READ_ONLY = 1,
    IO_WRITE_ONLY = 2,
};

inline constexpr std::uint32_t kMaxTagIndex = 30000;
inline constexpr int kMaxTagNameLength = 40;
inline constexpr int kMaxCompiledExpressionBytes = 600;

// "PLC", "PLC2", "INTERNAL", "EXPRESSION"; empty for anything else.
QString TagTypeName(std::int32_t type);
// "R/W", "ROnly", "WOnly"; empty for anything else.
QString IoTypeName(std::uint8_t ioType);

// One tag of the project's database. A value type: copies are whole.
class CTagList {
public:
    virtual ~CTagList() = default;
    CTagList() = default;
    CTagList(const CTagList&) = default;
    CTagList& operator=(const CTagList&) = default;
    CTagList(CTagList&&) = default;
    CTagList& operator=(CTagList&&) = default;
    bool operator==(const CTagList&) const = default;

    bool IsPlcTag() const { return tagType == TAG_TYPE_PLC || tagType == TAG_TYPE_PLC2; }
    // The PLC the tag is on (1 or 2); 0 for internal and expression tags.
    int PlcNumber() const { return tagType == TAG_TYPE_PLC ? 1 : tagType == TAG_TYPE_PLC2 ? 2 : 0; }
    // -1 when the tag has no map data.
    std::int32_t MapDataLength() const { return mapData.isEmpty() ? -1 : std::int32_t(mapData.size()); }
    // Bytes of the tag's value: the number of characters of a string, else
    // the data type's width; 0 for a type outside the enumeration.
    int ValueWidth() const;
    // The bytes an initial value entry of this tag holds.
    QByteArray InitialValueBytes() const;

    std::uint32_t category = 0;
    std::uint32_t useCount = 0;
    std::uint32_t index = 0;
    QString name;
    TAG_DATA_TYPE dataType = DISCRETE;
    std::uint8_t ioType = IO_READ_WRITE;
    QString address;
    std::int32_t numberOfCharacters = 0;
    QByteArray mapData;
    ValueBytes initialValue{};
    QString initialString;
    bool retentive = false;
    bool hasInitialValue = false;
    std::int32_t tagType = TAG_TYPE_PLC;
    bool noWriteTag = true;
    QString expressionText;
    std::uint32_t writeTagIndex = 0;
    // The expression's operand words as the marquee numbers them, kept as stored.
    QList<std::uint16_t> operandWords;
    // The marquee form of the expression, at most kMaxCompiledExpressionBytes.
    QByteArray compiledExpression;
};
