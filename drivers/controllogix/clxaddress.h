#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// A ControlLogix tag address "id>Name": the station identifier of a PLC in the
// attribute file and a Logix tag name, e.g. "1>Program:Main.Line[2].Count.5".
//
// Canonical form: the user's spelling of every identifier, the program prefix
// written "Program:", numbers in plain decimal (leading zeros are refused, so
// nothing else is rewritten). Identity is case-insensitive, as in Logix.
namespace clx {

enum class ClxAddressError {
    None,
    Syntax,              // missing '>', stray or missing punctuation, characters outside the language
    StationId,           // not 1..255 in plain decimal
    IdentifierStart,     // a name segment that does not start with a letter or '_'
    DoubleUnderscore,
    TrailingUnderscore,
    SegmentTooLong,      // more than 40 characters in one name segment
    IndexNumber,         // array index not plain decimal or above 2147483647
    TooManyDimensions,   // more than 3 array dimensions
    BitNumber,           // bit not 0..31 in plain decimal
    BitNotLast,          // a bit number followed by more of the name
    TooLong,             // does not fit the map data
};

struct ClxParseResult;

class ClxAddress {
public:
    static ClxParseResult Parse(const QString& text);

    std::uint8_t StationId() const { return m_stationId; }
    bool IsProgramScope() const { return m_programScope; }
    bool HasBit() const { return m_hasBit; }
    // "Program:Main.Fill_Level" or "Motor_Speed".
    const QString& Name() const { return m_name; }
    // The name after "Program:" for program scope tags, else the whole name.
    QString ScopedName() const;
    // "id>Name".
    QString Text() const;

private:
    std::uint8_t m_stationId = 0;
    bool m_programScope = false;
    bool m_hasBit = false;
    QString m_name;
};

struct ClxParseResult {
    std::optional<ClxAddress> address;
    ClxAddressError error = ClxAddressError::None;
};

// Segments of a name are at most this long, as Logix allows.
inline constexpr int kMaxSegmentLength = 40;

}  // namespace clx
