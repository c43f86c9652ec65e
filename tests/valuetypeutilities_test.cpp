/*
 * Checks CValueTypeUtilities, which pairs a tag data type with a display format and a radix, then
 * parses, prints, compares, lays out and formats values of that type. Most tests run a table of
 * rows. Each row builds a utilities object, passing the format as an int variable, because the
 * constructor may overwrite an unsupported request with the type's fallback. FakeChoiceList
 * records entries, selection, typed text and the enabled flag, so FillFormatCombo and
 * ReadDisplayFormat can be checked without a widget. TestApplication collects the message texts
 * shown on error paths, so those tests can assert the exact messages.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <bit>
#include <cstdint>
#include <vector>

#include "tags/valuetypeutilities.h"
#include "testsupport.h"

namespace {

// Decodes the literal as UTF-8, so a multi-byte sequence in a test text becomes the characters it
// encodes rather than separate Latin-1 bytes.
QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

// Gives the raw 32-bit pattern of a float, which is how the utilities carry FLOATING_PT_32 values
// in a uint32, so rows can be written as floats instead of hand-written bit patterns.
std::uint32_t FloatBits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// An in-memory drop-down list, to see what the value-type code fills in and to
// hand it selections.
class FakeChoiceList final : public CChoiceList {
public:
    // Resets all three pieces of state. A list that is filled again starts empty, with no
    // selection and no typed text, which the format-list test relies on when it preloads a stale
    // entry.
    void Clear() override
    {
        m_entries.clear();
        m_selected = -1;
        m_editText.clear();
    }
    void AddEntry(const QString& text, int data) override { m_entries.append({text, data}); }
    int Count() const override { return static_cast<int>(m_entries.size()); }
    int EntryData(int index) const override { return m_entries.at(index).second; }
    void SelectEntry(int index) override { m_selected = index; }
    // Acts like an editable combo box: the selected entry's text wins, and the typed text is
    // returned only while the selection is -1.
    QString CurrentText() const override { return m_selected >= 0 ? m_entries.at(m_selected).first : m_editText; }
    void SetEnabled(bool enabled) override { m_enabled = enabled; }
    bool IsEnabled() const override { return m_enabled; }

    // The selection must be cleared first, because CurrentText prefers a selected entry over the
    // typed text.
    void Type(const QString& text)
    {
        m_selected = -1;
        m_editText = text;
    }
    // Copies the entry texts in insertion order, so a whole fill can be compared with one expected
    // QStringList.
    QStringList Texts() const
    {
        QStringList texts;
        for (const auto& entry : m_entries)
            texts.append(entry.first);
        return texts;
    }
    // -1 means nothing is selected; this is also the state after Clear and Type.
    int Selected() const { return m_selected; }

private:
    // Holds text and data pairs in the order AddEntry received them. EntryData and CurrentText
    // index into this list by position.
    QList<QPair<QString, int>> m_entries;
    int m_selected = -1;
    QString m_editText;
    // Starts enabled; the format-list tests switch it off before filling to see whether the fill
    // turns it back on.
    bool m_enabled = true;
};

// ---------------------------------------------------------------------------
// Construction: the display format asked for is kept only where the type allows it.

struct FormatCase {
    TAG_DATA_TYPE type;
    // Goes into the constructor by reference. expectedFormat is what the constructor is expected
    // to leave in it.
    int requested;
    int expectedFormat;
    ValueRadix expectedRadix;
};

TEST(ValueTypeUtilities, TakesAllowedDisplayFormatsAndFallsBackToTheTypesDefault)
{
    // A requested format is kept only when the type supports it. Otherwise the type's default is
    // used. For example, DISCRETE keeps hex but turns signed decimal into unsigned decimal, and
    // UNSIGNED_INT_32 with the unknown value 99 falls back to unsigned decimal. The radix follows
    // the type, not the format: DISCRETE with hex still gets RADIX_DISCRETE, and FLOATING_PT_32
    // reports RADIX_SIGNED_DECIMAL.
    const FormatCase cases[] = {
        {DISCRETE, DISPLAY_UNSIGNED_DECIMAL, DISPLAY_UNSIGNED_DECIMAL, RADIX_DISCRETE},
        {DISCRETE, DISPLAY_HEX, DISPLAY_HEX, RADIX_DISCRETE},
        {DISCRETE, DISPLAY_SIGNED_DECIMAL, DISPLAY_UNSIGNED_DECIMAL, RADIX_DISCRETE},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, DISPLAY_SIGNED_DECIMAL, RADIX_SIGNED_DECIMAL},
        {SIGNED_INT_16, DISPLAY_HEX, DISPLAY_SIGNED_DECIMAL, RADIX_SIGNED_DECIMAL},
        {SIGNED_INT_8, DISPLAY_FLOATING_POINT, DISPLAY_SIGNED_DECIMAL, RADIX_SIGNED_DECIMAL},
        {UNSIGNED_INT_8, DISPLAY_UNSIGNED_DECIMAL, DISPLAY_UNSIGNED_DECIMAL, RADIX_UNSIGNED_DECIMAL},
        {UNSIGNED_INT_16, DISPLAY_OCTAL, DISPLAY_OCTAL, RADIX_OCTAL},
        {UNSIGNED_INT_32, DISPLAY_HEX, DISPLAY_HEX, RADIX_HEX},
        {UNSIGNED_INT_32, DISPLAY_SIGNED_DECIMAL, DISPLAY_UNSIGNED_DECIMAL, RADIX_UNSIGNED_DECIMAL},
        {UNSIGNED_INT_32, 99, DISPLAY_UNSIGNED_DECIMAL, RADIX_UNSIGNED_DECIMAL},
        {BCD_INT_16, DISPLAY_UNSIGNED_DECIMAL, DISPLAY_UNSIGNED_DECIMAL, RADIX_BCD},
        {BCD_INT_32, DISPLAY_HEX, DISPLAY_UNSIGNED_DECIMAL, RADIX_BCD},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, DISPLAY_FLOATING_POINT, RADIX_SIGNED_DECIMAL},
        {FLOATING_PT_32, DISPLAY_UNSIGNED_DECIMAL, DISPLAY_FLOATING_POINT, RADIX_SIGNED_DECIMAL},
        {NOTHING, DISPLAY_HEX, DISPLAY_UNSIGNED_DECIMAL, RADIX_SIGNED_DECIMAL},
        {ASCII_STRING, DISPLAY_OCTAL, DISPLAY_UNSIGNED_DECIMAL, RADIX_SIGNED_DECIMAL},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " format " << c.requested);
        // A copy is needed because the constructor writes the fallback back through its int
        // parameter. The next check proves that the rewrite reaches the caller.
        int format = c.requested;
        const CValueTypeUtilities utilities(c.type, format);
        EXPECT_EQ(format, c.expectedFormat);
        EXPECT_EQ(utilities.DisplayFormat(), c.expectedFormat);
        EXPECT_EQ(utilities.Radix(), c.expectedRadix);
    }
}

TEST(ValueTypeUtilities, TypeAloneTakesWidthAndDefaults)
{
    struct Row {
        TAG_DATA_TYPE type;
        std::uint32_t width;
        ValueRadix radix;
        int format;
    };
    // With no format given, each type picks its own default. Width is the value's size in bytes;
    // NOTHING reports two bytes even though it has no numeric layout of its own.
    const Row rows[] = {
        {DISCRETE, 1, RADIX_DISCRETE, DISPLAY_UNSIGNED_DECIMAL},
        {SIGNED_INT_32, 4, RADIX_SIGNED_DECIMAL, DISPLAY_SIGNED_DECIMAL},
        {UNSIGNED_INT_16, 2, RADIX_UNSIGNED_DECIMAL, DISPLAY_UNSIGNED_DECIMAL},
        {BCD_INT_8, 1, RADIX_BCD, DISPLAY_UNSIGNED_DECIMAL},
        {FLOATING_PT_32, 4, RADIX_SIGNED_DECIMAL, DISPLAY_FLOATING_POINT},
        {NOTHING, 2, RADIX_SIGNED_DECIMAL, DISPLAY_UNSIGNED_DECIMAL},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.type));
        const CValueTypeUtilities utilities(row.type);
        EXPECT_EQ(utilities.Width(), row.width);
        EXPECT_EQ(utilities.Radix(), row.radix);
        EXPECT_EQ(utilities.DisplayFormat(), row.format);
    }
}

TEST(ValueTypeUtilities, UnknownTypeAskedForItsRadixReportsT08)
{
    // Created before the utilities object, so the message shown during construction is captured.
    TestApplication test;
    int format = DISPLAY_HEX;
    // 13 is outside the data types used elsewhere in this file. The constructor reports T08, falls
    // back to unsigned decimal, and can still parse plain text afterwards.
    const CValueTypeUtilities utilities(static_cast<TAG_DATA_TYPE>(13), format);
    EXPECT_EQ(format, DISPLAY_UNSIGNED_DECIMAL);
    // Comparing the whole list also proves that exactly one message was shown.
    EXPECT_EQ(test.Ui().ShownTexts(), QStringList{Text("Error T08:  Unable to get the datatype.")});
    std::uint32_t value = 7;
    EXPECT_EQ(utilities.TextToValue(Text("1"), value), PARSE_VALID);
}

// ---------------------------------------------------------------------------
// Parsing.

struct ParseCase {
    TAG_DATA_TYPE type;
    int format;
    // Goes through Text, so UTF-8 byte sequences in these literals reach the parser as decoded
    // characters.
    const char* text;
    ParseResult result;
    // Rows whose result is not PARSE_VALID still carry a 0 here, but the helper then expects the
    // output to stay untouched.
    std::uint32_t value;  // checked for PARSE_VALID only
};

// Runs each case through both TextToValue and IsValidText. The two must agree: IsValidText is true
// exactly when TextToValue gives PARSE_VALID.
void CheckParseCases(const std::vector<ParseCase>& cases)
{
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " format " << c.format << " text \"" << c.text
                                        << "\"");
        int format = c.format;
        const CValueTypeUtilities utilities(c.type, format);
        // An ASSERT inside this void helper returns from the helper, so a bad row skips every
        // later row in the same call.
        ASSERT_EQ(format, c.format) << "case uses a format the type does not allow";
        // A non-zero seed, so a failed parse that writes 0 or any partial result into the output
        // is caught by the next check.
        constexpr std::uint32_t kUntouched = 0xA5A5A5A5u;
        std::uint32_t value = kUntouched;
        EXPECT_EQ(utilities.TextToValue(Text(c.text), value), c.result);
        EXPECT_EQ(value, c.result == PARSE_VALID ? c.value : kUntouched);
        EXPECT_EQ(utilities.IsValidText(Text(c.text)), c.result == PARSE_VALID);
    }
}

// The length check comes before the range check. The 30-character BCD text is reported as too
// long, not out of range. A bare minus counts as empty. The accepted 29-character signed text
// shows that the width mask is applied: -1 in one byte gives 0xFF.
TEST(ValueTypeUtilitiesParse, EmptyLoneMinusAndOverlongTexts)
{
    CheckParseCases({
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "", PARSE_EMPTY_OR_TOO_LONG, 0},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "-", PARSE_EMPTY_OR_TOO_LONG, 0},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "-", PARSE_EMPTY_OR_TOO_LONG, 0},
        {UNSIGNED_INT_8, DISPLAY_UNSIGNED_DECIMAL, "000000000000000000000000000001", PARSE_EMPTY_OR_TOO_LONG, 0},
        {UNSIGNED_INT_8, DISPLAY_UNSIGNED_DECIMAL, "00000000000000000000000000001", PARSE_VALID, 1},
        {SIGNED_INT_8, DISPLAY_SIGNED_DECIMAL, "-0000000000000000000000000001", PARSE_VALID, 0xFF},
        {BCD_INT_8, DISPLAY_UNSIGNED_DECIMAL, "999999999999999999999999999999", PARSE_EMPTY_OR_TOO_LONG, 0},
    });
}

TEST(ValueTypeUtilitiesParse, SignedDecimalRangesAndStringLimits)
{
    // SIGNED_INT_8 results are masked to 8 bits (-5 gives 0xFB), but SIGNED_INT_16 results are
    // sign-extended to 32 bits (-5 gives 0xFFFFFFFB). For SIGNED_INT_32, overflow and 11-digit
    // texts with a leading zero are reported as invalid text, not out of range. A 29-digit text on
    // the 16-bit type is only out of range. NOTHING accepts 0 and 1.
    CheckParseCases({
        {SIGNED_INT_8, DISPLAY_SIGNED_DECIMAL, "127", PARSE_VALID, 127},
        {SIGNED_INT_8, DISPLAY_SIGNED_DECIMAL, "128", PARSE_OUT_OF_RANGE, 0},
        {SIGNED_INT_8, DISPLAY_SIGNED_DECIMAL, "-128", PARSE_VALID, 0x80},
        {SIGNED_INT_8, DISPLAY_SIGNED_DECIMAL, "-129", PARSE_OUT_OF_RANGE, 0},
        // One byte wide: kept to 8 bits.
        {SIGNED_INT_8, DISPLAY_SIGNED_DECIMAL, "-5", PARSE_VALID, 0xFB},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "32767", PARSE_VALID, 32767},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "32768", PARSE_OUT_OF_RANGE, 0},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "-32768", PARSE_VALID, 0xFFFF8000u},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "-32769", PARSE_OUT_OF_RANGE, 0},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "-5", PARSE_VALID, 0xFFFFFFFBu},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "-0", PARSE_VALID, 0},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "99999999999999999999999999999", PARSE_OUT_OF_RANGE, 0},
        {SIGNED_INT_32, DISPLAY_SIGNED_DECIMAL, "2147483647", PARSE_VALID, 0x7FFFFFFFu},
        {SIGNED_INT_32, DISPLAY_SIGNED_DECIMAL, "2147483648", PARSE_INVALID_TEXT, 0},
        {SIGNED_INT_32, DISPLAY_SIGNED_DECIMAL, "02147483647", PARSE_INVALID_TEXT, 0},
        {SIGNED_INT_32, DISPLAY_SIGNED_DECIMAL, "-2147483648", PARSE_VALID, 0x80000000u},
        {SIGNED_INT_32, DISPLAY_SIGNED_DECIMAL, "-2147483649", PARSE_INVALID_TEXT, 0},
        {SIGNED_INT_32, DISPLAY_SIGNED_DECIMAL, "-02147483648", PARSE_INVALID_TEXT, 0},
        {SIGNED_INT_32, DISPLAY_SIGNED_DECIMAL, "-999999999", PARSE_VALID, static_cast<std::uint32_t>(-999999999)},
        {NOTHING, DISPLAY_UNSIGNED_DECIMAL, "1", PARSE_VALID, 1},
        {NOTHING, DISPLAY_UNSIGNED_DECIMAL, "2", PARSE_OUT_OF_RANGE, 0},
    });
}

TEST(ValueTypeUtilitiesParse, SignedDecimalCharacters)
{
    // Leading spaces and tabs are skipped. A minus is allowed only right after them and right
    // before the digits. Trailing spaces, plus signs, decimal points, prefixes and a
    // whitespace-only text are all invalid. The last row checks that characters outside ASCII 0 to
    // 9 are not treated as digits.
    CheckParseCases({
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "  42", PARSE_VALID, 42},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "\t-42", PARSE_VALID, static_cast<std::uint32_t>(-42)},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "42 ", PARSE_INVALID_TEXT, 0},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "+42", PARSE_INVALID_TEXT, 0},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "- 42", PARSE_INVALID_TEXT, 0},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "--42", PARSE_INVALID_TEXT, 0},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "4-2", PARSE_INVALID_TEXT, 0},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "0-5", PARSE_INVALID_TEXT, 0},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "abc-5", PARSE_INVALID_TEXT, 0},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "5-", PARSE_INVALID_TEXT, 0},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, " -", PARSE_INVALID_TEXT, 0},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "   ", PARSE_INVALID_TEXT, 0},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "1.5", PARSE_INVALID_TEXT, 0},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "0x10", PARSE_INVALID_TEXT, 0},
        // Other scripts' digits are not digits here.
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "\xd9\xa3", PARSE_INVALID_TEXT, 0},
    });
}

TEST(ValueTypeUtilitiesParse, UnsignedDecimalAndDiscrete)
{
    // Unlike signed decimal, unsigned text accepts no leading whitespace and no minus.
    // UNSIGNED_INT_32 allows at most ten digits, so "0000000001" passes and one more zero fails. A
    // value above 32 bits is invalid text. DISCRETE keeps RADIX_DISCRETE even in hex format, so
    // "A" is rejected and only 0 and 1 pass.
    CheckParseCases({
        {UNSIGNED_INT_8, DISPLAY_UNSIGNED_DECIMAL, "255", PARSE_VALID, 255},
        {UNSIGNED_INT_8, DISPLAY_UNSIGNED_DECIMAL, "256", PARSE_OUT_OF_RANGE, 0},
        {UNSIGNED_INT_8, DISPLAY_UNSIGNED_DECIMAL, " 1", PARSE_INVALID_TEXT, 0},
        {UNSIGNED_INT_8, DISPLAY_UNSIGNED_DECIMAL, "-1", PARSE_INVALID_TEXT, 0},
        {UNSIGNED_INT_16, DISPLAY_UNSIGNED_DECIMAL, "65535", PARSE_VALID, 65535},
        {UNSIGNED_INT_16, DISPLAY_UNSIGNED_DECIMAL, "65536", PARSE_OUT_OF_RANGE, 0},
        {UNSIGNED_INT_32, DISPLAY_UNSIGNED_DECIMAL, "4294967295", PARSE_VALID, 0xFFFFFFFFu},
        {UNSIGNED_INT_32, DISPLAY_UNSIGNED_DECIMAL, "4294967296", PARSE_INVALID_TEXT, 0},
        {UNSIGNED_INT_32, DISPLAY_UNSIGNED_DECIMAL, "0000000001", PARSE_VALID, 1},
        {UNSIGNED_INT_32, DISPLAY_UNSIGNED_DECIMAL, "00000000001", PARSE_INVALID_TEXT, 0},
        {DISCRETE, DISPLAY_UNSIGNED_DECIMAL, "0", PARSE_VALID, 0},
        {DISCRETE, DISPLAY_UNSIGNED_DECIMAL, "1", PARSE_VALID, 1},
        {DISCRETE, DISPLAY_UNSIGNED_DECIMAL, "2", PARSE_OUT_OF_RANGE, 0},
        {DISCRETE, DISPLAY_HEX, "1", PARSE_VALID, 1},
        {DISCRETE, DISPLAY_HEX, "A", PARSE_INVALID_TEXT, 0},
        {DISCRETE, DISPLAY_UNSIGNED_DECIMAL, "yes", PARSE_INVALID_TEXT, 0},
    });
}

TEST(ValueTypeUtilitiesParse, HexAndOctal)
{
    // Hex accepts either letter case and no "0x" or "$" prefix. The 32-bit digit limits are eight
    // for hex and eleven for octal, so "000000001" in hex and "000000000001" in octal are invalid.
    // The 11-digit octal "40000000000" does not fit in 32 bits, so it is invalid text rather than
    // out of range.
    CheckParseCases({
        {UNSIGNED_INT_8, DISPLAY_HEX, "FF", PARSE_VALID, 255},
        {UNSIGNED_INT_8, DISPLAY_HEX, "ff", PARSE_VALID, 255},
        {UNSIGNED_INT_8, DISPLAY_HEX, "100", PARSE_OUT_OF_RANGE, 0},
        {UNSIGNED_INT_8, DISPLAY_HEX, "G", PARSE_INVALID_TEXT, 0},
        {UNSIGNED_INT_16, DISPLAY_HEX, "FFFF", PARSE_VALID, 0xFFFF},
        {UNSIGNED_INT_16, DISPLAY_HEX, "10000", PARSE_OUT_OF_RANGE, 0},
        {UNSIGNED_INT_32, DISPLAY_HEX, "DeadBeef", PARSE_VALID, 0xDEADBEEFu},
        {UNSIGNED_INT_32, DISPLAY_HEX, "FFFFFFFF", PARSE_VALID, 0xFFFFFFFFu},
        {UNSIGNED_INT_32, DISPLAY_HEX, "000000001", PARSE_INVALID_TEXT, 0},
        {UNSIGNED_INT_32, DISPLAY_HEX, "0x1F", PARSE_INVALID_TEXT, 0},
        {UNSIGNED_INT_32, DISPLAY_HEX, "$1F", PARSE_INVALID_TEXT, 0},
        {UNSIGNED_INT_8, DISPLAY_OCTAL, "377", PARSE_VALID, 255},
        {UNSIGNED_INT_8, DISPLAY_OCTAL, "400", PARSE_OUT_OF_RANGE, 0},
        {UNSIGNED_INT_8, DISPLAY_OCTAL, "8", PARSE_INVALID_TEXT, 0},
        {UNSIGNED_INT_16, DISPLAY_OCTAL, "177777", PARSE_VALID, 0xFFFF},
        {UNSIGNED_INT_16, DISPLAY_OCTAL, "200000", PARSE_OUT_OF_RANGE, 0},
        {UNSIGNED_INT_32, DISPLAY_OCTAL, "37777777777", PARSE_VALID, 0xFFFFFFFFu},
        {UNSIGNED_INT_32, DISPLAY_OCTAL, "40000000000", PARSE_INVALID_TEXT, 0},
        {UNSIGNED_INT_32, DISPLAY_OCTAL, "00000000001", PARSE_VALID, 1},
        {UNSIGNED_INT_32, DISPLAY_OCTAL, "000000000001", PARSE_INVALID_TEXT, 0},
    });
}

TEST(ValueTypeUtilitiesParse, Bcd)
{
    // BCD limits are 99, 9999 and 99999999 for one, two and four bytes. A text that is too wide
    // for BCD_INT_32 is invalid, whatever its value. The result is the plain binary number (9999
    // stays 9999); packing into nibbles happens only in the byte image.
    CheckParseCases({
        {BCD_INT_8, DISPLAY_UNSIGNED_DECIMAL, "99", PARSE_VALID, 99},
        {BCD_INT_8, DISPLAY_UNSIGNED_DECIMAL, "100", PARSE_OUT_OF_RANGE, 0},
        {BCD_INT_16, DISPLAY_UNSIGNED_DECIMAL, "9999", PARSE_VALID, 9999},
        {BCD_INT_16, DISPLAY_UNSIGNED_DECIMAL, "10000", PARSE_OUT_OF_RANGE, 0},
        {BCD_INT_32, DISPLAY_UNSIGNED_DECIMAL, "99999999", PARSE_VALID, 99999999},
        {BCD_INT_32, DISPLAY_UNSIGNED_DECIMAL, "100000000", PARSE_INVALID_TEXT, 0},
        {BCD_INT_32, DISPLAY_UNSIGNED_DECIMAL, "000000001", PARSE_INVALID_TEXT, 0},
        {BCD_INT_16, DISPLAY_UNSIGNED_DECIMAL, "12A", PARSE_INVALID_TEXT, 0},
        {BCD_INT_16, DISPLAY_UNSIGNED_DECIMAL, "-1", PARSE_INVALID_TEXT, 0},
    });
}

TEST(ValueTypeUtilitiesParse, FloatingPoint)
{
    // Expected values are raw float bits. A sign, a leading dot and a lowercase e with an optional
    // exponent sign are accepted. Uppercase E, whitespace, commas and "inf" are not. The magnitude
    // limit is 1e10 inclusive, so 1.1e10 is out of range. 1e-99 is valid and gives all-zero bits.
    // -1e10 differs from 1e10 only in the top bit.
    CheckParseCases({
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "1.5", PARSE_VALID, 0x3FC00000u},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "-2.5e3", PARSE_VALID, 0xC51C4000u},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "-2.5e+3", PARSE_VALID, 0xC51C4000u},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, ".5", PARSE_VALID, 0x3F000000u},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "+0.5", PARSE_VALID, 0x3F000000u},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "1e10", PARSE_VALID, 0x501502F9u},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "-1e10", PARSE_VALID, 0xD01502F9u},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "1.1e10", PARSE_OUT_OF_RANGE, 0},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "-1e11", PARSE_OUT_OF_RANGE, 0},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "1e-99", PARSE_VALID, 0},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "1.2.3", PARSE_INVALID_TEXT, 0},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "1e5e", PARSE_INVALID_TEXT, 0},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "1E5", PARSE_INVALID_TEXT, 0},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "+++1", PARSE_INVALID_TEXT, 0},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "---1", PARSE_INVALID_TEXT, 0},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, " 1", PARSE_INVALID_TEXT, 0},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "1,5", PARSE_INVALID_TEXT, 0},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "inf", PARSE_INVALID_TEXT, 0},
        // Allowed characters that still form no number.
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "e5", PARSE_INVALID_TEXT, 0},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, ".", PARSE_INVALID_TEXT, 0},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "1-2", PARSE_INVALID_TEXT, 0},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "+-", PARSE_INVALID_TEXT, 0},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "1e", PARSE_INVALID_TEXT, 0},
    });
}

// ---------------------------------------------------------------------------
// Printing.

struct PrintCase {
    TAG_DATA_TYPE type;
    int format;
    // Given as stored bits; for FLOATING_PT_32 this is the float's bit pattern.
    std::uint32_t value;
    const char* text;
};

TEST(ValueTypeUtilities, ValueToTextPrintsByRadix)
{
    // SIGNED_INT_8 looks only at the low byte, so 0xFB and 0xFFFFFFFB both print -5. SIGNED_INT_16
    // takes its sign from bit 15, so 0x8000 prints -32768. Hex is uppercase with no prefix or
    // padding. Floats print with six decimal places, for example "1.500000".
    const PrintCase cases[] = {
        {SIGNED_INT_8, DISPLAY_SIGNED_DECIMAL, 0xFB, "-5"},
        {SIGNED_INT_8, DISPLAY_SIGNED_DECIMAL, 0xFFFFFFFBu, "-5"},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, 0x8000, "-32768"},
        {SIGNED_INT_32, DISPLAY_SIGNED_DECIMAL, 0x80000000u, "-2147483648"},
        {SIGNED_INT_32, DISPLAY_SIGNED_DECIMAL, 123, "123"},
        {UNSIGNED_INT_32, DISPLAY_UNSIGNED_DECIMAL, 0xFFFFFFFFu, "4294967295"},
        {UNSIGNED_INT_16, DISPLAY_HEX, 0xBEEF, "BEEF"},
        {UNSIGNED_INT_8, DISPLAY_OCTAL, 8, "10"},
        {DISCRETE, DISPLAY_UNSIGNED_DECIMAL, 1, "1"},
        {BCD_INT_16, DISPLAY_UNSIGNED_DECIMAL, 1234, "1234"},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, 0x3FC00000u, "1.500000"},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, 0xC51C4000u, "-2500.000000"},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.text);
        int format = c.format;
        // The temporary still needs a named int, because the constructor takes the format by
        // non-const reference.
        EXPECT_EQ(CValueTypeUtilities(c.type, format).ValueToText(c.value), Text(c.text));
    }
}

TEST(ValueTypeUtilities, MinimumAndMaximumTexts)
{
    struct Row {
        TAG_DATA_TYPE type;
        int format;
        const char* minimum;
        const char* maximum;
    };
    // The limits print in the current radix: the UNSIGNED_INT_16 hex maximum is "FFFF", and the
    // 32-bit octal maximum is eleven digits. Float bounds are ±1e10 with six decimals. NOTHING and
    // ASCII_STRING report 0 and 1, the same range that NOTHING's parsing enforces.
    const Row rows[] = {
        {DISCRETE, DISPLAY_UNSIGNED_DECIMAL, "0", "1"},
        {SIGNED_INT_8, DISPLAY_SIGNED_DECIMAL, "-128", "127"},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, "-32768", "32767"},
        {SIGNED_INT_32, DISPLAY_SIGNED_DECIMAL, "-2147483648", "2147483647"},
        {UNSIGNED_INT_8, DISPLAY_UNSIGNED_DECIMAL, "0", "255"},
        {UNSIGNED_INT_16, DISPLAY_HEX, "0", "FFFF"},
        {UNSIGNED_INT_32, DISPLAY_UNSIGNED_DECIMAL, "0", "4294967295"},
        {UNSIGNED_INT_32, DISPLAY_OCTAL, "0", "37777777777"},
        {BCD_INT_8, DISPLAY_UNSIGNED_DECIMAL, "0", "99"},
        {BCD_INT_16, DISPLAY_UNSIGNED_DECIMAL, "0", "9999"},
        {BCD_INT_32, DISPLAY_UNSIGNED_DECIMAL, "0", "99999999"},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, "-10000000000.000000", "10000000000.000000"},
        {NOTHING, DISPLAY_UNSIGNED_DECIMAL, "0", "1"},
        {ASCII_STRING, DISPLAY_UNSIGNED_DECIMAL, "0", "1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.type));
        int format = row.format;
        const CValueTypeUtilities utilities(row.type, format);
        EXPECT_EQ(utilities.MinValueText(), Text(row.minimum));
        EXPECT_EQ(utilities.MaxValueText(), Text(row.maximum));
    }
}

TEST(ValueTypeUtilities, PrintedValuesParseBackToThemselves)
{
    struct Row {
        TAG_DATA_TYPE type;
        int format;
        std::vector<std::uint32_t> values;
    };
    // Includes each signed type's extremes and a negative written with all 32 bits set, so
    // printing reads the sign at the type's width and parsing rebuilds an equal value.
    const Row rows[] = {
        {SIGNED_INT_8, DISPLAY_SIGNED_DECIMAL, {0, 1, 0x7F, 0x80, 0xFF}},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, {0, 0x7FFF, 0xFFFF8000u, 0xFFFFFFFFu}},
        {SIGNED_INT_32, DISPLAY_SIGNED_DECIMAL, {0, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}},
        {UNSIGNED_INT_32, DISPLAY_HEX, {0, 0xA, 0xFFFFFFFFu}},
        {UNSIGNED_INT_32, DISPLAY_OCTAL, {0, 7, 0xFFFFFFFFu}},
        {UNSIGNED_INT_16, DISPLAY_UNSIGNED_DECIMAL, {0, 65535}},
        {BCD_INT_32, DISPLAY_UNSIGNED_DECIMAL, {0, 99999999}},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, {FloatBits(0.5f), FloatBits(-1234.25f), FloatBits(1e10f)}},
    };
    for (const Row& row : rows) {
        int format = row.format;
        const CValueTypeUtilities utilities(row.type, format);
        for (std::uint32_t value : row.values) {
            const QString text = utilities.ValueToText(value);
            SCOPED_TRACE(text.toStdString());
            std::uint32_t parsed = 0;
            // ASSERT ends the whole test at the first printed text that does not parse, since
            // comparing would then be meaningless.
            ASSERT_EQ(utilities.TextToValue(text, parsed), PARSE_VALID);
            // Uses CompareValues rather than ==, so equality is judged in the type's own width and
            // order, not by how the parser fills the high bits.
            EXPECT_EQ(utilities.CompareValues(parsed, value), 0);
        }
    }
}

// ---------------------------------------------------------------------------
// Comparing.

TEST(ValueTypeUtilities, ComparesByTheTypesOwnOrder)
{
    // Each row is also checked reversed, so CompareValues must return exactly -1, 0 or 1 and be
    // antisymmetric. Signed types read their sign at their own width: 0xFFFFFF80 as SIGNED_INT_8
    // is -128. High bits beyond the width are ignored: 0x10001 as UNSIGNED_INT_16 is 1, which is
    // less than 2. Floats compare by value, so 0.0 and -0.0 are equal despite different bits.
    struct Row {
        TAG_DATA_TYPE type;
        std::uint32_t a;
        std::uint32_t b;
        int expected;
    };
    const Row rows[] = {
        {SIGNED_INT_8, 0xFF, 0x01, -1},  // -1 < 1
        {SIGNED_INT_8, 0xFFFFFF80u, 0x7F, -1},
        {UNSIGNED_INT_8, 0xFF, 0x01, 1},
        {SIGNED_INT_16, 0x8000, 0x7FFF, -1},
        {UNSIGNED_INT_16, 0x8000, 0x7FFF, 1},
        {UNSIGNED_INT_16, 0x10001, 0x2, -1},  // only the type's width counts
        {SIGNED_INT_32, 0x80000000u, 0, -1},
        {UNSIGNED_INT_32, 0x80000000u, 0, 1},
        {BCD_INT_16, 9999, 10, 1},
        {DISCRETE, 1, 1, 0},
        {FLOATING_PT_32, FloatBits(-1.0f), FloatBits(0.5f), -1},
        {FLOATING_PT_32, FloatBits(2.0f), FloatBits(0.5f), 1},
        {FLOATING_PT_32, FloatBits(0.0f), FloatBits(-0.0f), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.type) << ": " << row.a << " vs " << row.b);
        const CValueTypeUtilities utilities(row.type);
        EXPECT_EQ(utilities.CompareValues(row.a, row.b), row.expected);
        EXPECT_EQ(utilities.CompareValues(row.b, row.a), -row.expected);
    }
}

TEST(ValueTypeUtilities, ComparesTextsAsParsedValues)
{
    // Both texts are parsed with the current radix before comparing. In hex, "FF" is 255 and "100"
    // is 256, so the result is -1. "1e2" and "100.0" both parse to 100 and are equal.
    EXPECT_EQ(CValueTypeUtilities(SIGNED_INT_8).CompareTexts(Text("-5"), Text("3")), -1);
    EXPECT_EQ(CValueTypeUtilities(SIGNED_INT_32).CompareTexts(Text("10"), Text("9")), 1);
    EXPECT_EQ(CValueTypeUtilities(FLOATING_PT_32).CompareTexts(Text("1e2"), Text("100.0")), 0);
    int hex = DISPLAY_HEX;
    EXPECT_EQ(CValueTypeUtilities(UNSIGNED_INT_16, hex).CompareTexts(Text("FF"), Text("100")), -1);
}

// ---------------------------------------------------------------------------
// Display digits and format names, and the format list.

TEST(ValueTypeUtilities, MaxDisplayDigitsAndFormatName)
{
    // The digit count is the width of the largest value in the radix: six for 16-bit octal
    // (177777) and eleven for 32-bit octal. Signed counts leave out the minus. Floats allow seven.
    // NOTHING and ASCII_STRING report five. DISCRETE reports two in both formats, but its name
    // follows the format, so hex shows "Hex" even though the radix stays discrete.
    struct Row {
        TAG_DATA_TYPE type;
        int format;
        int digits;
        const char* name;
    };
    const Row rows[] = {
        {DISCRETE, DISPLAY_UNSIGNED_DECIMAL, 2, "Discrete"},
        {DISCRETE, DISPLAY_HEX, 2, "Hex"},
        {SIGNED_INT_8, DISPLAY_SIGNED_DECIMAL, 3, "Signed Decimal"},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, 5, "Signed Decimal"},
        {SIGNED_INT_32, DISPLAY_SIGNED_DECIMAL, 10, "Signed Decimal"},
        {UNSIGNED_INT_8, DISPLAY_HEX, 2, "Hex"},
        {UNSIGNED_INT_8, DISPLAY_OCTAL, 3, "Octal"},
        {UNSIGNED_INT_8, DISPLAY_UNSIGNED_DECIMAL, 3, "Unsigned Decimal"},
        {UNSIGNED_INT_16, DISPLAY_HEX, 4, "Hex"},
        {UNSIGNED_INT_16, DISPLAY_OCTAL, 6, "Octal"},
        {UNSIGNED_INT_16, DISPLAY_UNSIGNED_DECIMAL, 5, "Unsigned Decimal"},
        {UNSIGNED_INT_32, DISPLAY_HEX, 8, "Hex"},
        {UNSIGNED_INT_32, DISPLAY_OCTAL, 11, "Octal"},
        {UNSIGNED_INT_32, DISPLAY_UNSIGNED_DECIMAL, 10, "Unsigned Decimal"},
        {BCD_INT_8, DISPLAY_UNSIGNED_DECIMAL, 2, "BCD"},
        {BCD_INT_16, DISPLAY_UNSIGNED_DECIMAL, 4, "BCD"},
        {BCD_INT_32, DISPLAY_UNSIGNED_DECIMAL, 8, "BCD"},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, 7, "Floating Point"},
        {NOTHING, DISPLAY_UNSIGNED_DECIMAL, 5, "Unsigned Decimal"},
        {ASCII_STRING, DISPLAY_UNSIGNED_DECIMAL, 5, "Unsigned Decimal"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.type) << " format " << row.format);
        int format = row.format;
        const CValueTypeUtilities utilities(row.type, format);
        EXPECT_EQ(utilities.MaxDisplayDigits(), row.digits);
        EXPECT_EQ(utilities.DisplayFormatName(), Text(row.name));
    }
}

TEST(ValueTypeUtilities, FillsTheFormatListForTheType)
{
    struct Row {
        TAG_DATA_TYPE type;
        int format;
        bool noOctal;
        QStringList texts;
        int selected;
        bool enabled;
    };
    // Unsigned types list three formats in a fixed order, and the selected index follows the
    // requested format. With noOctal, the Octal entry is dropped, and a requested octal then
    // selects entry 0. Single-format types list one named entry. ASCII_STRING and NOTHING leave
    // the list empty, with nothing selected and the list disabled.
    const Row rows[] = {
        {DISCRETE, DISPLAY_UNSIGNED_DECIMAL, false, {Text("Discrete")}, 0, true},
        {SIGNED_INT_16, DISPLAY_SIGNED_DECIMAL, false, {Text("Signed Decimal")}, 0, true},
        {UNSIGNED_INT_16, DISPLAY_HEX, false, {Text("Unsigned Decimal"), Text("Octal"), Text("Hex")}, 2, true},
        {UNSIGNED_INT_16, DISPLAY_OCTAL, false, {Text("Unsigned Decimal"), Text("Octal"), Text("Hex")}, 1, true},
        {UNSIGNED_INT_8, DISPLAY_HEX, true, {Text("Unsigned Decimal"), Text("Hex")}, 1, true},
        {UNSIGNED_INT_8, DISPLAY_OCTAL, true, {Text("Unsigned Decimal"), Text("Hex")}, 0, true},
        {BCD_INT_32, DISPLAY_UNSIGNED_DECIMAL, false, {Text("BCD")}, 0, true},
        {FLOATING_PT_32, DISPLAY_FLOATING_POINT, false, {Text("Floating Point")}, 0, true},
        {ASCII_STRING, DISPLAY_UNSIGNED_DECIMAL, false, {}, -1, false},
        {NOTHING, DISPLAY_UNSIGNED_DECIMAL, false, {}, -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.type) << " format " << row.format);
        FakeChoiceList combo;
        // The stale entry and the disabled state check that filling clears the list and re-enables
        // it when the type has formats.
        combo.AddEntry(Text("left over"), 9);
        combo.SetEnabled(false);
        int format = row.format;
        CValueTypeUtilities(row.type, format).FillFormatCombo(combo, row.noOctal);
        EXPECT_EQ(combo.Texts(), row.texts);
        EXPECT_EQ(combo.Selected(), row.selected);
        EXPECT_EQ(combo.IsEnabled(), row.enabled);
    }
}

TEST(ValueTypeUtilities, ReadsTheChosenFormatBack)
{
    struct Row {
        TAG_DATA_TYPE type;
        const char* typed;
        bool enabled;
        int format;
        ValueRadix radix;
    };
    // The typed text is trimmed and matched by format name. Empty text, or a name the type does
    // not allow (Hex on SIGNED_INT_16), gives the type's default. When the list is disabled, the
    // format becomes signed decimal whatever the text, while the radix keeps the type's default;
    // UNSIGNED_INT_8 keeps RADIX_UNSIGNED_DECIMAL.
    const Row rows[] = {
        {UNSIGNED_INT_16, "Hex", true, DISPLAY_HEX, RADIX_HEX},
        {UNSIGNED_INT_16, "  Octal ", true, DISPLAY_OCTAL, RADIX_OCTAL},
        {UNSIGNED_INT_16, "Unsigned Decimal", true, DISPLAY_UNSIGNED_DECIMAL, RADIX_UNSIGNED_DECIMAL},
        {UNSIGNED_INT_16, "", true, DISPLAY_UNSIGNED_DECIMAL, RADIX_UNSIGNED_DECIMAL},
        {SIGNED_INT_8, "Signed Decimal", true, DISPLAY_SIGNED_DECIMAL, RADIX_SIGNED_DECIMAL},
        {SIGNED_INT_8, "", true, DISPLAY_SIGNED_DECIMAL, RADIX_SIGNED_DECIMAL},
        {FLOATING_PT_32, "Floating Point", true, DISPLAY_FLOATING_POINT, RADIX_SIGNED_DECIMAL},
        // "BCD" and "Discrete" count as format 0 but keep their own parsing.
        {BCD_INT_8, "BCD", true, DISPLAY_UNSIGNED_DECIMAL, RADIX_BCD},
        {DISCRETE, "Discrete", true, DISPLAY_UNSIGNED_DECIMAL, RADIX_DISCRETE},
        {SIGNED_INT_16, "Hex", true, DISPLAY_SIGNED_DECIMAL, RADIX_SIGNED_DECIMAL},
        {ASCII_STRING, "", false, DISPLAY_SIGNED_DECIMAL, RADIX_SIGNED_DECIMAL},
        {UNSIGNED_INT_8, "Hex", false, DISPLAY_SIGNED_DECIMAL, RADIX_UNSIGNED_DECIMAL},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.type) << " \"" << row.typed << "\"");
        FakeChoiceList combo;
        // Type leaves no entry selected, so ReadDisplayFormat sees exactly the typed string.
        combo.Type(Text(row.typed));
        combo.SetEnabled(row.enabled);
        CValueTypeUtilities utilities(row.type);
        utilities.ReadDisplayFormat(combo);
        EXPECT_EQ(utilities.DisplayFormat(), row.format);
        EXPECT_EQ(utilities.Radix(), row.radix);
    }
}

TEST(ValueTypeUtilities, BcdChosenInTheListStillRejectsValuesAbove99)
{
    // Filling selects the "BCD" entry and reading it back keeps RADIX_BCD. "150" is therefore out
    // of range against the BCD limit of 99, although it would fit the one-byte unsigned limit of
    // 255.
    FakeChoiceList combo;
    CValueTypeUtilities utilities(BCD_INT_8);
    utilities.FillFormatCombo(combo, false);
    utilities.ReadDisplayFormat(combo);
    std::uint32_t value = 0;
    EXPECT_EQ(utilities.TextToValue(Text("150"), value), PARSE_OUT_OF_RANGE);
}

// ---------------------------------------------------------------------------
// Byte images.

struct ImageCase {
    TAG_DATA_TYPE type;
    std::uint32_t value;
    // Always a four-byte image, even for one- and two-byte types.
    ValueBytes bytes;
};

TEST(ValueTypeUtilitiesBytes, ValuesLayOutLeastSignificantFirstWithPackedBcd)
{
    // Least significant byte first. Bytes beyond the type's width are zeroed, including
    // sign-extended bits: SIGNED_INT_16 0xFFFFFFFE gives FE FF 00 00. BCD values are first packed
    // into decimal nibbles, so 1234 becomes 0x1234 and then 34 12, and 10 becomes a single byte
    // 0x10.
    const ImageCase cases[] = {
        {UNSIGNED_INT_16, 0x1234, {0x34, 0x12, 0x00, 0x00}},
        {UNSIGNED_INT_8, 0xAB, {0xAB, 0x00, 0x00, 0x00}},
        {UNSIGNED_INT_32, 0xDEADBEEFu, {0xEF, 0xBE, 0xAD, 0xDE}},
        {SIGNED_INT_8, 0xFFFFFFFBu, {0xFB, 0x00, 0x00, 0x00}},
        {SIGNED_INT_16, 0xFFFFFFFEu, {0xFE, 0xFF, 0x00, 0x00}},
        {SIGNED_INT_32, 0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF}},
        {DISCRETE, 1, {0x01, 0x00, 0x00, 0x00}},
        {BCD_INT_8, 99, {0x99, 0x00, 0x00, 0x00}},
        {BCD_INT_8, 7, {0x07, 0x00, 0x00, 0x00}},
        {BCD_INT_16, 1234, {0x34, 0x12, 0x00, 0x00}},
        {BCD_INT_16, 10, {0x10, 0x00, 0x00, 0x00}},
        {BCD_INT_32, 12345678, {0x78, 0x56, 0x34, 0x12}},
        {BCD_INT_32, 99999999, {0x99, 0x99, 0x99, 0x99}},
        {BCD_INT_32, 0, {0x00, 0x00, 0x00, 0x00}},
        {FLOATING_PT_32, 0x3FC00000u, {0x00, 0x00, 0xC0, 0x3F}},  // 1.5
        {NOTHING, 1, {0x01, 0x00, 0x00, 0x00}},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << ": " << c.value);
        const CValueTypeUtilities utilities(c.type);
        // Filled with a marker, so every byte the call leaves unwritten would show in the
        // comparison.
        ValueBytes bytes{0xAA, 0xAA, 0xAA, 0xAA};
        ASSERT_TRUE(utilities.ValueToBytes(c.value, bytes));
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST(ValueTypeUtilitiesBytes, BytesReadBackToValuesAndTexts)
{
    struct Row {
        TAG_DATA_TYPE type;
        std::vector<std::uint8_t> bytes;
        std::uint32_t value;
        const char* text;
    };
    // Bytes are read little-endian up to the type's width. Extra bytes (0x77) are ignored, and
    // signed types are sign-extended to 32 bits (FB gives 0xFFFFFFFB). BCD nibbles are weighted by
    // powers of ten without checking them: FF FF on BCD_INT_16 is 15×1000+15×100+15×10+15 = 16665.
    // BytesToText prints the decoded value in the default radix.
    const Row rows[] = {
        {BCD_INT_16, {0x34, 0x12}, 1234, "1234"},
        {BCD_INT_8, {0x99}, 99, "99"},
        {BCD_INT_32, {0x78, 0x56, 0x34, 0x12}, 12345678, "12345678"},
        // A nibble above 9 is not refused; it weighs its value.
        {BCD_INT_8, {0x0F}, 15, "15"},
        {BCD_INT_8, {0xA0}, 100, "100"},
        {BCD_INT_16, {0xFF, 0xFF}, 16665, "16665"},
        {SIGNED_INT_8, {0xFB, 0x77, 0x77, 0x77}, 0xFFFFFFFBu, "-5"},
        {SIGNED_INT_16, {0xFE, 0xFF}, 0xFFFFFFFEu, "-2"},
        {SIGNED_INT_32, {0x00, 0x00, 0x00, 0x80}, 0x80000000u, "-2147483648"},
        {UNSIGNED_INT_16, {0x34, 0x12, 0x77, 0x77}, 0x1234, "4660"},
        // Missing bytes count as zero.
        {UNSIGNED_INT_32, {0x34, 0x12}, 0x1234, "4660"},
        {UNSIGNED_INT_16, {}, 0, "0"},
        {FLOATING_PT_32, {0x00, 0x00, 0xC0, 0x3F}, 0x3FC00000u, "1.500000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const CValueTypeUtilities utilities(row.type);
        EXPECT_EQ(utilities.BytesToValue(row.bytes), row.value);
        EXPECT_EQ(utilities.BytesToText(row.bytes), Text(row.text));
    }
}

TEST(ValueTypeUtilitiesBytes, PackedBcdBothWays)
{
    // Pairs of binary value and packed BCD. They must convert exactly both ways across the whole
    // eight-digit range.
    const std::pair<std::uint32_t, std::uint32_t> rows[] = {
        {0, 0x0}, {9, 0x9}, {10, 0x10}, {99, 0x99}, {1234, 0x1234}, {10000001, 0x10000001}, {99999999, 0x99999999},
    };
    for (const auto& [binary, bcd] : rows) {
        EXPECT_EQ(CValueTypeUtilities::BinaryToBcd(binary), bcd) << binary;
        EXPECT_EQ(CValueTypeUtilities::BcdToBinary(bcd), binary) << binary;
    }
    // Eight nibbles of 15 decode to 15×11111111 = 166666665, so BcdToBinary weights out-of-range
    // nibbles instead of rejecting them.
    EXPECT_EQ(CValueTypeUtilities::BcdToBinary(0xFFFFFFFFu), 166666665u);
}

TEST(ValueTypeUtilitiesBytes, TextToBytes)
{
    ValueBytes bytes{};
    // TextToBytes parses with the type's default radix and then lays the value out as ValueToBytes
    // does.
    ASSERT_TRUE(CValueTypeUtilities(BCD_INT_16).TextToBytes(Text("1234"), bytes));
    EXPECT_EQ(bytes, (ValueBytes{0x34, 0x12, 0x00, 0x00}));
    ASSERT_TRUE(CValueTypeUtilities(SIGNED_INT_16).TextToBytes(Text("-2"), bytes));
    EXPECT_EQ(bytes, (ValueBytes{0xFE, 0xFF, 0x00, 0x00}));
    ASSERT_TRUE(CValueTypeUtilities(FLOATING_PT_32).TextToBytes(Text("-2500"), bytes));
    // The same bits "-2.5e3" parses to in the float table, written least significant byte first.
    EXPECT_EQ(bytes, (ValueBytes{0x00, 0x40, 0x1C, 0xC5}));

    const ValueBytes before{1, 2, 3, 4};
    bytes = before;
    // Both failure kinds, out of range and invalid text, return false without touching the image.
    EXPECT_FALSE(CValueTypeUtilities(BCD_INT_8).TextToBytes(Text("100"), bytes));
    EXPECT_FALSE(CValueTypeUtilities(BCD_INT_8).TextToBytes(Text("x"), bytes));
    EXPECT_EQ(bytes, before);
}

TEST(ValueTypeUtilitiesBytes, StringTypeHasNoValueImage)
{
    // Collects the message shown when ASCII_STRING refuses to produce a value image.
    TestApplication test;
    ValueBytes bytes{1, 2, 3, 4};
    EXPECT_FALSE(CValueTypeUtilities(ASCII_STRING).ValueToBytes(5, bytes));
    EXPECT_EQ(bytes, (ValueBytes{1, 2, 3, 4}));
    EXPECT_EQ(test.Ui().ShownTexts(), QStringList{Text("Unexpected number of bytes.")});
}

TEST(ValueTypeUtilitiesBytes, FileValuesTakeOneTwoOrFourBytes)
{
    // NOTHING and ASCII_STRING move all four bytes in files, even though their Width differs.
    const std::pair<TAG_DATA_TYPE, int> rows[] = {
        {DISCRETE, 1},         {SIGNED_INT_8, 1},    {SIGNED_INT_16, 2},   {SIGNED_INT_32, 4},  {UNSIGNED_INT_8, 1},
        {UNSIGNED_INT_16, 2},  {UNSIGNED_INT_32, 4}, {BCD_INT_8, 1},       {BCD_INT_16, 2},     {BCD_INT_32, 4},
        {FLOATING_PT_32, 4},   {NOTHING, 4},         {ASCII_STRING, 4},
    };
    const ValueBytes image{0x11, 0x22, 0x33, 0x44};
    for (const auto& [type, count] : rows) {
        SCOPED_TRACE(int(type));
        const CValueTypeUtilities utilities(type);
        QBuffer buffer;
        ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
        // WriteValue returns the number of bytes written, and the buffer holds exactly that many
        // bytes from the front of the image.
        EXPECT_EQ(utilities.WriteValue(buffer, image), count);
        EXPECT_EQ(buffer.data(), QByteArray("\x11\x22\x33\x44", count));

        // Writing left the position at the end, so it has to be moved back before the same bytes
        // can be read.
        buffer.seek(0);
        // ReadValue overwrites the whole four-byte image: bytes past the count read as zero, not
        // as the 0xAA markers.
        ValueBytes read{0xAA, 0xAA, 0xAA, 0xAA};
        EXPECT_EQ(utilities.ReadValue(buffer, read), count);
        ValueBytes expected{};
        for (int i = 0; i < count; ++i)
            expected[static_cast<std::size_t>(i)] = image[static_cast<std::size_t>(i)];
        EXPECT_EQ(read, expected);
    }
}

TEST(ValueTypeUtilitiesBytes, ReadingPastTheEndOfTheFileFails)
{
    // Three bytes give one full two-byte read, followed by a one-byte fragment.
    QByteArray data("\x34\x12\x99", 3);
    QBuffer buffer(&data);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const CValueTypeUtilities utilities(UNSIGNED_INT_16);
    ValueBytes bytes{};
    ASSERT_EQ(utilities.ReadValue(buffer, bytes), 2);
    EXPECT_EQ(bytes, (ValueBytes{0x34, 0x12, 0x00, 0x00}));
    // A short read returns -1 but still stores the bytes it got, with the rest zeroed. At end of
    // data, the image comes back all zero.
    EXPECT_EQ(utilities.ReadValue(buffer, bytes), -1);
    EXPECT_EQ(bytes, (ValueBytes{0x99, 0x00, 0x00, 0x00}));
    EXPECT_EQ(utilities.ReadValue(buffer, bytes), -1);
    EXPECT_EQ(bytes, (ValueBytes{}));

    // A second buffer over the same data, opened read-only. Writing fails with -1.
    QBuffer readOnly(&data);
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
    EXPECT_EQ(utilities.WriteValue(readOnly, bytes), -1);
}

// ---------------------------------------------------------------------------
// Fixed-width display in messages.

struct DigitsCase {
    std::uint32_t value;
    // The display format, a value outside the known formats, or 17 in the last row.
    int mode;
    // 0 sizes the field to the number. A positive value pads to, or cuts down to, that many
    // low-order digits.
    int totalDigits;
    // Places counted from the right of the integer digits, before which a point is inserted.
    int decimals;
    int justify;
    const char* text;
};

TEST(ValueTypeUtilitiesFormat, FormatDigits)
{
    // For example, 5 with four digits and two decimals becomes "0005", then "00.05". A width
    // smaller than the number keeps the low digits: 12345 at three gives "345", and 32-bit
    // all-ones octal at three gives "777". Spaces pad to the digits plus one for the point, so "
    // 12.34" is seven characters. Signed decimal reserves a sign column, which is a space for
    // positives, as in " 00042". Float and unknown modes print "0".
    const DigitsCase cases[] = {
        {5, DISPLAY_UNSIGNED_DECIMAL, 4, 2, JUSTIFY_LEADING_ZEROS, "00.05"},
        {1234, DISPLAY_UNSIGNED_DECIMAL, 0, 2, JUSTIFY_LEADING_ZEROS, "12.34"},
        {12345, DISPLAY_UNSIGNED_DECIMAL, 3, 0, JUSTIFY_LEADING_ZEROS, "345"},
        {1, DISPLAY_UNSIGNED_DECIMAL, 4, 1, JUSTIFY_LEADING_ZEROS, "000.1"},
        {0, DISPLAY_UNSIGNED_DECIMAL, 0, 0, JUSTIFY_LEADING_ZEROS, "0"},
        {0, DISPLAY_UNSIGNED_DECIMAL, 3, 2, JUSTIFY_LEADING_ZEROS, "0.00"},
        // No room asked for a leading zero.
        {7, DISPLAY_UNSIGNED_DECIMAL, 0, 2, JUSTIFY_LEADING_ZEROS, ".07"},
        {1234567, DISPLAY_UNSIGNED_DECIMAL, 0, 2, JUSTIFY_LEADING_ZEROS, "12345.67"},
        {4294967295u, DISPLAY_UNSIGNED_DECIMAL, 0, 0, JUSTIFY_LEADING_ZEROS, "4294967295"},
        {42, DISPLAY_UNSIGNED_DECIMAL, 5, 0, JUSTIFY_RIGHT, "   42"},
        {42, DISPLAY_UNSIGNED_DECIMAL, 5, 0, JUSTIFY_LEFT, "42   "},
        {1234, DISPLAY_UNSIGNED_DECIMAL, 6, 2, JUSTIFY_RIGHT, "  12.34"},
        {1234, DISPLAY_UNSIGNED_DECIMAL, 6, 2, JUSTIFY_LEFT, "12.34  "},
        {static_cast<std::uint32_t>(-42), DISPLAY_SIGNED_DECIMAL, 5, 0, JUSTIFY_LEADING_ZEROS, "-00042"},
        {42, DISPLAY_SIGNED_DECIMAL, 5, 0, JUSTIFY_LEADING_ZEROS, " 00042"},
        {42, DISPLAY_SIGNED_DECIMAL, 5, 0, JUSTIFY_RIGHT, "    42"},
        {static_cast<std::uint32_t>(-42), DISPLAY_SIGNED_DECIMAL, 5, 0, JUSTIFY_RIGHT, "   -42"},
        {static_cast<std::uint32_t>(-42), DISPLAY_SIGNED_DECIMAL, 5, 0, JUSTIFY_LEFT, "-42   "},
        {static_cast<std::uint32_t>(-5), DISPLAY_SIGNED_DECIMAL, 3, 1, JUSTIFY_LEADING_ZEROS, "-00.5"},
        {0x80000000u, DISPLAY_SIGNED_DECIMAL, 0, 0, JUSTIFY_LEADING_ZEROS, "-2147483648"},
        {0xBEEF, DISPLAY_HEX, 0, 0, JUSTIFY_LEADING_ZEROS, "BEEF"},
        {0xFF, DISPLAY_HEX, 4, 0, JUSTIFY_LEADING_ZEROS, "00FF"},
        {0xFFFFFFFFu, DISPLAY_HEX, 0, 0, JUSTIFY_LEADING_ZEROS, "FFFFFFFF"},
        {8, DISPLAY_OCTAL, 0, 0, JUSTIFY_LEADING_ZEROS, "10"},
        {0xFFFFFFFFu, DISPLAY_OCTAL, 0, 0, JUSTIFY_LEADING_ZEROS, "37777777777"},
        {0xFFFFFFFFu, DISPLAY_OCTAL, 3, 0, JUSTIFY_LEADING_ZEROS, "777"},
        {123, DISPLAY_FLOATING_POINT, 5, 2, JUSTIFY_LEADING_ZEROS, "0"},
        {123, 17, 5, 2, JUSTIFY_RIGHT, "0"},
    };
    for (const DigitsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " mode " << c.mode << " digits " << c.totalDigits << " decimals "
                                        << c.decimals << " justify " << c.justify);
        // Seeded, so the test proves FormatDigits replaces the output instead of appending to it.
        QString out = Text("stale");
        const int length =
            CValueTypeUtilities::FormatDigits(out, c.value, c.mode, c.totalDigits, c.decimals, c.justify);
        EXPECT_EQ(out, Text(c.text));
        // The returned length must match the characters written.
        EXPECT_EQ(length, out.size());
    }
}

struct FloatCase {
    float value;
    int totalDigits;
    int decimals;
    int justify;
    const char* text;
};

TEST(ValueTypeUtilitiesFormat, FormatTagValueOfFloats)
{
    // The integer places are totalDigits less decimals: five and two allow three, so 999.5 stays
    // fixed and 1000 switches to exponent form. Leading zeros pad to the total width ("01.50"),
    // and right or left justification pads with spaces. An automatic width allows seven places
    // less the decimals, so 99999 fits and 100000 does not. Exponent form keeps the requested
    // decimals as its precision, as in "1.23e+05".
    const FloatCase cases[] = {
        {0.0f, 5, 2, JUSTIFY_LEADING_ZEROS, "00.00"},
        {1.5f, 5, 2, JUSTIFY_LEADING_ZEROS, "01.50"},
        {1.5f, 5, 2, JUSTIFY_RIGHT, " 1.50"},
        {1.5f, 5, 2, JUSTIFY_LEFT, "1.50 "},
        {-1.5f, 5, 2, JUSTIFY_LEADING_ZEROS, "-1.50"},
        {999.5f, 5, 2, JUSTIFY_LEADING_ZEROS, "999.50"},
        // Too big or too small for the field: exponent form, two exponent digits.
        {123456.0f, 5, 2, JUSTIFY_LEADING_ZEROS, "1.23e+05"},
        {1000.0f, 5, 2, JUSTIFY_LEADING_ZEROS, "1.00e+03"},
        {0.001f, 5, 2, JUSTIFY_LEADING_ZEROS, "1.00e-03"},
        {1.5e10f, 0, 2, JUSTIFY_LEADING_ZEROS, "1.50e+10"},
        {123456789.0f, 8, 7, JUSTIFY_LEADING_ZEROS, "1.23457e+08"},
        {2.0f, 3, 0, JUSTIFY_LEADING_ZEROS, "002"},
        {2000.0f, 3, 0, JUSTIFY_LEADING_ZEROS, "2e+03"},
        // Automatic size: seven integer places less the decimals.
        {3.25f, 0, 2, JUSTIFY_LEADING_ZEROS, "3.25"},
        {99999.0f, 0, 2, JUSTIFY_LEADING_ZEROS, "99999.00"},
        {100000.0f, 0, 2, JUSTIFY_LEADING_ZEROS, "1.00e+05"},
        // At most eight digits.
        {1234.5f, 10, 3, JUSTIFY_LEADING_ZEROS, "1234.500"},
        // Fewer digits than decimals: the decimals shrink to the digits.
        {0.5f, 2, 4, JUSTIFY_LEADING_ZEROS, "0.50"},
    };
    const CValueTypeUtilities utilities(FLOATING_PT_32);
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " digits " << c.totalDigits << " decimals " << c.decimals
                                        << " justify " << c.justify);
        const auto bits = FloatBits(c.value);
        // Packs the float bits least significant byte first, the same layout ValueToBytes produces
        // for FLOATING_PT_32.
        const ValueBytes bytes{static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                               static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
        QString out;
        const int length = utilities.FormatTagValue(out, bytes, DISPLAY_FLOATING_POINT, c.totalDigits, c.decimals,
                                                    c.justify);
        EXPECT_EQ(out, Text(c.text));
        EXPECT_EQ(length, out.size());
    }
}

TEST(ValueTypeUtilitiesFormat, FormatTagValueOfIntegerTypes)
{
    struct Row {
        TAG_DATA_TYPE type;
        std::vector<std::uint8_t> bytes;
        int mode;
        int totalDigits;
        int decimals;
        const char* text;
    };
    // The bytes are decoded by the type first, then formatted as FormatDigits would format them.
    // SIGNED_INT_8 0x85 sign-extends to -123, which with one decimal gives "-12.3". BCD 34 12
    // decodes to 1234, which with two decimals gives "12.34". The negative 16-bit case shows the
    // minus taking the sign column directly, as in "-0002".
    const Row rows[] = {
        {SIGNED_INT_16, {0xFE, 0xFF}, DISPLAY_SIGNED_DECIMAL, 4, 0, "-0002"},
        {SIGNED_INT_8, {0x85}, DISPLAY_SIGNED_DECIMAL, 0, 1, "-12.3"},
        {BCD_INT_16, {0x34, 0x12}, DISPLAY_UNSIGNED_DECIMAL, 0, 2, "12.34"},
        {UNSIGNED_INT_8, {0xAB}, DISPLAY_HEX, 0, 0, "AB"},
        {UNSIGNED_INT_32, {0x01, 0x00, 0x00, 0x00}, DISPLAY_UNSIGNED_DECIMAL, 4, 1, "000.1"},
        {DISCRETE, {0x01}, DISPLAY_UNSIGNED_DECIMAL, 1, 0, "1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        QString out;
        const int length = CValueTypeUtilities(row.type).FormatTagValue(out, row.bytes, row.mode, row.totalDigits,
                                                                       row.decimals, JUSTIFY_LEADING_ZEROS);
        EXPECT_EQ(out, Text(row.text));
        EXPECT_EQ(length, out.size());
    }
}

TEST(ValueTypeUtilitiesFormat, FormatTagValueRefusesTypesWithoutANumber)
{
    TestApplication test;
    // Both types are refused on every call: the result is 0, the output is emptied, and a T13
    // message is shown each time, which is why exactly two messages are expected.
    for (TAG_DATA_TYPE type : {NOTHING, ASCII_STRING}) {
        QString out = Text("stale");
        const ValueBytes bytes{1, 0, 0, 0};
        EXPECT_EQ(CValueTypeUtilities(type).FormatTagValue(out, bytes, DISPLAY_UNSIGNED_DECIMAL, 4, 0, 0), 0);
        EXPECT_TRUE(out.isEmpty());
    }
    EXPECT_EQ(test.Ui().ShownTexts(),
              (QStringList{Text("Error T13:  Unexpected DataType!"), Text("Error T13:  Unexpected DataType!")}));
}

}  // namespace
