#pragma once

#include <QIODevice>
#include <QString>
#include <array>
#include <cstdint>
#include <span>

#include "tags/choicelist.h"
#include "tags/tagdatatype.h"

// How a text is scanned and a value printed; follows from type and display format.
enum ValueRadix : int {
    RADIX_SIGNED_DECIMAL = 0,  // or float, when the display format is floating point
    RADIX_UNSIGNED_DECIMAL = 1,
    RADIX_BCD = 2,
    RADIX_HEX = 3,
    RADIX_OCTAL = 4,
    RADIX_DISCRETE = 6,
};

enum ParseResult : int {
    PARSE_EMPTY_OR_TOO_LONG = 0,
    PARSE_INVALID_TEXT = 1,
    PARSE_OUT_OF_RANGE = 2,
    PARSE_VALID = 3,
};

// Padding of a fixed-width value in a message.
enum DigitsJustify : int {
    JUSTIFY_LEADING_ZEROS = 0,
    JUSTIFY_RIGHT = 1,  // leading spaces
    JUSTIFY_LEFT = 2,   // trailing spaces
};

// A value's byte image: least significant byte first, BCD types packed, unused
// bytes zero.
using ValueBytes = std::array<std::uint8_t, 4>;

// Parses, prints, compares and lays out values of one data type. A value in
// memory is one 32-bit word: integers sign- or zero-extended, floats as their
// bit pattern, BCD types as the binary number.
class CValueTypeUtilities {
public:
    // Radix and display format are the type's defaults.
    explicit CValueTypeUtilities(TAG_DATA_TYPE type);
    // Takes the requested display format when the type allows it, otherwise the
    // type's default, which is written back to displayFormat.
    CValueTypeUtilities(TAG_DATA_TYPE type, int& displayFormat);
    CValueTypeUtilities(const CValueTypeUtilities&) = default;
    CValueTypeUtilities& operator=(const CValueTypeUtilities&) = default;
    virtual ~CValueTypeUtilities() = default;

    std::uint32_t Width() const { return m_width; }
    TAG_DATA_TYPE DataType() const { return m_dataType; }
    ValueRadix Radix() const { return m_radix; }
    int DisplayFormat() const { return m_displayFormat; }

    // value is written only for PARSE_VALID.
    ParseResult TextToValue(const QString& text, std::uint32_t& value) const;
    bool IsValidText(const QString& text) const;
    QString ValueToText(std::uint32_t value) const;
    QString MaxValueText() const;
    QString MinValueText() const;

    // -1, 0 or 1.
    int CompareValues(std::uint32_t a, std::uint32_t b) const;
    // A text that does not parse counts as the value 0.
    int CompareTexts(const QString& a, const QString& b) const;

    int MaxDisplayDigits() const;
    QString DisplayFormatName() const;
    void FillFormatCombo(CChoiceList& combo, bool noOctal) const;
    void ReadDisplayFormat(const CChoiceList& combo);

    // False, with a message, for a type whose width is not 1, 2 or 4.
    bool ValueToBytes(std::uint32_t value, ValueBytes& bytes) const;
    // Bytes missing from the end count as zero.
    std::uint32_t BytesToValue(std::span<const std::uint8_t> bytes) const;
    QString BytesToText(std::span<const std::uint8_t> bytes) const;
    // False when the text is not valid for the type.
    bool TextToBytes(const QString& text, ValueBytes& bytes) const;

    // Number of bytes a value takes in a file: 1, 2 or 4.
    int FileValueBytes() const;
    // 1 for the 8-bit types and DISCRETE, 2 for the 16-bit types, 4 for all others.
    static int FileValueBytesOf(TAG_DATA_TYPE type);
    // Both return FileValueBytes(), or -1 when the device ends or fails. A read
    // leaves the unused bytes zero.
    int ReadValue(QIODevice& file, ValueBytes& bytes) const;
    int WriteValue(QIODevice& file, const ValueBytes& bytes) const;

    // Fixed-width display of a value inside a message. mode is a display format
    // 0 to 3 (any other writes "0"); totalDigits 0 means as wide as needed.
    // Returns the length of out.
    static int FormatDigits(QString& out, std::uint32_t value, int mode, int totalDigits, int decimals, int justify);
    // As FormatDigits for the integer types, with its own rules for floats;
    // other types show "Error T13" and give an empty text.
    int FormatTagValue(QString& out, std::span<const std::uint8_t> bytes, int mode, int totalDigits, int decimals,
                       int justify) const;

    // Packed BCD of up to 8 digits.
    static std::uint32_t BinaryToBcd(std::uint32_t value);
    static std::uint32_t BcdToBinary(std::uint32_t bcd);

    static ValueRadix DefaultRadix(TAG_DATA_TYPE type);
    // Shows "Error T08" and gives false for a type outside the enumeration.
    static bool IsRadixAllowed(TAG_DATA_TYPE type, ValueRadix radix);
    static bool IsDisplayFormatAllowed(TAG_DATA_TYPE type, int displayFormat);
    static ValueDisplayFormat DefaultDisplayFormat(TAG_DATA_TYPE type);

private:
    // Sets radix and display format from a requested format; returns the format taken.
    int ApplyDisplayFormat(int displayFormat);
    ParseResult ParseSignedDecimal(const QString& text, std::uint32_t& value) const;
    ParseResult ParseFloat(const QString& text, std::uint32_t& value) const;
    ParseResult ParseUnsigned(const QString& text, std::uint32_t& value) const;

    std::uint32_t m_width = 0;
    TAG_DATA_TYPE m_dataType = DISCRETE;
    ValueRadix m_radix = RADIX_SIGNED_DECIMAL;
    int m_displayFormat = DISPLAY_UNSIGNED_DECIMAL;
};
