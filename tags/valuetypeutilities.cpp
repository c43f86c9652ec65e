/*
 * Converts tag values between text, a 32-bit word and the byte image stored for a tag, by the
 * tag's data type and display format. A CValueTypeUtilities fixes width and data type when built
 * and keeps a radix and a display format that ApplyDisplayFormat or ReadDisplayFormat may change;
 * TextToValue chooses the signed, float or unsigned parser from them, and ValueToText,
 * CompareValues and the byte conversions read the same fields. Floats travel as their bit pattern
 * in the word, and BCD types hold a binary value that becomes BCD only in the byte image.
 * FormatTagValue and FormatDigits build fixed-width value text for messages.
 */
#include "tags/valuetypeutilities.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "base/showmessage.h"

namespace {

// Longer texts are rejected before they are looked at.
constexpr qsizetype kMaxTextLength = 29;
// Digits are accumulated up to this, so an over-long text is simply out of range.
constexpr std::uint64_t kSaturation = std::uint64_t{1} << 40;
// Digit counts and widths come from one byte of a message command.
constexpr int kMaxFormatWidth = 255;

// Place weights: entry k is the weight of the digit k places from the right. The hex table stops
// at the eighth digit, the most a 32-bit word holds.
constexpr std::uint32_t kPowersOf10[] = {1u,      10u,      100u,      1000u,      10000u,
                                         100000u, 1000000u, 10000000u, 100000000u, 1000000000u};
constexpr std::uint32_t kPowersOf8[] = {1u,      8u,       64u,       512u,       4096u,      32768u,
                                        262144u, 2097152u, 16777216u, 134217728u, 1073741824u};
constexpr std::uint32_t kPowersOf16[] = {1u, 16u, 256u, 4096u, 65536u, 1048576u, 16777216u, 268435456u};

// Space and the control characters tab through carriage return count as white space.
bool IsSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

// Hex letters of either case are accepted here; AllDigits then refuses any digit at or above the
// base, so "a" fails in base 10.
int DigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// An empty text is not a number, so a lone sign or text of only spaces fails the check.
bool AllDigits(QStringView text, int base)
{
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [base](QChar c) {
        const int digit = DigitValue(c);
        return digit >= 0 && digit < base;
    });
}

// Call only with text that passed AllDigits.
std::uint64_t Accumulate(QStringView digits, int base)
{
    // Each step is capped at 2^40: value times 16 plus a digit stays far below 2^64, and a capped
    // value is above every 32-bit maximum, so 25 nines reads as out of range rather than wrapping
    // round.
    std::uint64_t value = 0;
    for (QChar c : digits)
        value = std::min(value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(DigitValue(c)),
                         kSaturation);
    return value;
}

bool IsSignedType(TAG_DATA_TYPE type)
{
    return type == SIGNED_INT_8 || type == SIGNED_INT_16 || type == SIGNED_INT_32;
}

bool IsUnsignedType(TAG_DATA_TYPE type)
{
    return type == UNSIGNED_INT_8 || type == UNSIGNED_INT_16 || type == UNSIGNED_INT_32;
}

bool IsBcdType(TAG_DATA_TYPE type)
{
    return type == BCD_INT_8 || type == BCD_INT_16 || type == BCD_INT_32;
}

// Reads the low width bytes as a signed number: width 1 and 0xFF give -1, width 2 and 0x8000 give
// -32768; any other width takes the whole word.
std::int32_t SignExtend(std::uint32_t value, std::uint32_t width)
{
    switch (width) {
    case 1:
        return static_cast<std::int8_t>(value & 0xFF);
    case 2:
        return static_cast<std::int16_t>(value & 0xFFFF);
    default:
        return static_cast<std::int32_t>(value);
    }
}

// Keeps the low width bytes, so bits above an 8-bit or 16-bit value do not affect comparisons.
std::uint32_t MaskToWidth(std::uint32_t value, std::uint32_t width)
{
    switch (width) {
    case 1:
        return value & 0xFF;
    case 2:
        return value & 0xFFFF;
    default:
        return value;
    }
}

// Uses only <, so it also works on floats; a NaN compares equal to everything.
template <typename T>
int ThreeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The range a decimal text is checked against; types without one take 0 to 1.
std::pair<std::int64_t, std::int64_t> IntegerLimits(TAG_DATA_TYPE type)
{
    // Minimum and maximum come from the type table row and widen to 64 bits, so negative limits
    // keep their sign.
    const TagDataTypeInfo* row = FindDataType(type);
    if (row == nullptr || type == NOTHING || type == ASCII_STRING || type == FLOATING_PT_32)
        return {0, 1};
    return {static_cast<std::int64_t>(row->minimum), static_cast<std::int64_t>(row->maximum)};
}

// bit_cast keeps every bit, so a float stored in the word and read back by WordToFloat is
// unchanged.
std::uint32_t FloatToWord(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

float WordToFloat(std::uint32_t word)
{
    return std::bit_cast<float>(word);
}

// Floating point shares the signed decimal radix; TextToValue then tells it apart by the display
// format. An unknown format falls back to unsigned decimal.
ValueRadix RadixForDisplayFormat(int displayFormat)
{
    switch (displayFormat) {
    case DISPLAY_UNSIGNED_DECIMAL:
        return RADIX_UNSIGNED_DECIMAL;
    case DISPLAY_SIGNED_DECIMAL:
    case DISPLAY_FLOATING_POINT:
        return RADIX_SIGNED_DECIMAL;
    case DISPLAY_OCTAL:
        return RADIX_OCTAL;
    case DISPLAY_HEX:
        return RADIX_HEX;
    default:
        return RADIX_UNSIGNED_DECIMAL;
    }
}

int ClampFormatWidth(int value)
{
    return std::clamp(value, 0, kMaxFormatWidth);
}

// The pattern is built by FormatFloat and holds a single double conversion.
QString FormatWithPattern(const QString& pattern, double value)
{
    return QString::asprintf(pattern.toLatin1().constData(), value);
}

QString FormatFloat(float value, int totalDigits, int decimals, int justify)
{
    // At most 8 digits in all; when a digit count is given, decimals are cut down to it.
    const int digits = std::min(ClampFormatWidth(totalDigits), 8);
    decimals = ClampFormatWidth(decimals);
    if (digits != 0 && digits < decimals)
        decimals = digits;
    // With no digit count, 7 places are assumed, so decimals 2 allow magnitudes below 10^5 in
    // fixed form.
    const int integerWidth = digits != 0 ? digits - decimals : 7 - decimals;
    const double number = value;
    const double magnitude = std::fabs(number);
    // Fixed form only when the value fits the integer places and does not vanish under the
    // decimals; with digits 6 and decimals 2, 1234.5 is fixed but 0.001 goes to exponent form.
    if (number == 0 || (magnitude < std::pow(10.0, integerWidth) && magnitude >= std::pow(10.0, -decimals))) {
        // %% yields a literal %, so digits 6 and decimals 2 build "%06.2f" (zero fill); right
        // justify uses the space flag and left justify the minus flag.
        const char* pattern = "%%0%d.%df";
        if (justify == JUSTIFY_RIGHT)
            pattern = "%% %d.%df";
        else if (justify == JUSTIFY_LEFT)
            pattern = "%%-%d.%df";
        // Without a digit count the width is decimals alone, so printf widens the field as far as
        // the number needs.
        return FormatWithPattern(QString::asprintf(pattern, digits != 0 ? digits : decimals, decimals), number);
    }
    // Exponent form is always left-justified, its width is one less than the digit count and its
    // precision at most 5.
    QString text = FormatWithPattern(QString::asprintf("%%-%d.%de", digits != 0 ? digits - 1 : decimals,
                                                       std::min(decimals, 5)),
                                     number);
    // Messages have room for a two-digit exponent; a three-digit one loses its
    // leading zero (1.5e+010 becomes 1.5e+10).
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    // Only a 0 followed by two more digits is removed, so "e+05" is left as it is.
    if (e >= 0 && e + 4 < text.size() && text[e + 2] == QLatin1Char('0') && text[e + 3].isDigit() &&
        text[e + 4].isDigit())
        text.remove(e + 2, 1);
    return text;
}

}  // namespace

// An unknown type gets width 0, which ValueToBytes refuses; radix and format start at the type's
// defaults.
CValueTypeUtilities::CValueTypeUtilities(TAG_DATA_TYPE type)
    : m_width(FindDataType(type) ? FindDataType(type)->bytes : 0),
      m_dataType(type),
      m_radix(DefaultRadix(type)),
      m_displayFormat(DefaultDisplayFormat(type))
{
}

// Writes back the format actually in effect, so a format the type does not allow is replaced by
// the type's default.
CValueTypeUtilities::CValueTypeUtilities(TAG_DATA_TYPE type, int& displayFormat)
    : CValueTypeUtilities(type)
{
    displayFormat = ApplyDisplayFormat(displayFormat);
}

// Radix and format are checked separately: a signed 16-bit type asked for DISPLAY_HEX keeps signed
// decimal radix and gets its default format.
int CValueTypeUtilities::ApplyDisplayFormat(int displayFormat)
{
    const ValueRadix requested = RadixForDisplayFormat(displayFormat);
    m_radix = IsRadixAllowed(m_dataType, requested) ? requested : DefaultRadix(m_dataType);
    m_displayFormat = IsDisplayFormatAllowed(m_dataType, displayFormat) ? displayFormat
                                                                          : DefaultDisplayFormat(m_dataType);
    return m_displayFormat;
}

// Floats and any type not listed take signed decimal; a float is parsed as one only when its
// display format is DISPLAY_FLOATING_POINT.
ValueRadix CValueTypeUtilities::DefaultRadix(TAG_DATA_TYPE type)
{
    switch (type) {
    case DISCRETE:
        return RADIX_DISCRETE;
    case UNSIGNED_INT_8:
    case UNSIGNED_INT_16:
    case UNSIGNED_INT_32:
        return RADIX_UNSIGNED_DECIMAL;
    case BCD_INT_8:
    case BCD_INT_16:
    case BCD_INT_32:
        return RADIX_BCD;
    default:
        return RADIX_SIGNED_DECIMAL;
    }
}

ValueDisplayFormat CValueTypeUtilities::DefaultDisplayFormat(TAG_DATA_TYPE type)
{
    const TagDataTypeInfo* row = FindDataType(type);
    return row ? row->defaultDisplayFormat : DISPLAY_UNSIGNED_DECIMAL;
}

// The message after the switch is reached only by a value outside the listed types.
bool CValueTypeUtilities::IsRadixAllowed(TAG_DATA_TYPE type, ValueRadix radix)
{
    switch (type) {
    case DISCRETE:
        return radix == RADIX_DISCRETE;
    case SIGNED_INT_8:
    case SIGNED_INT_16:
    case SIGNED_INT_32:
    case FLOATING_PT_32:
        return radix == RADIX_SIGNED_DECIMAL;
    case UNSIGNED_INT_8:
    case UNSIGNED_INT_16:
    case UNSIGNED_INT_32:
        return radix == RADIX_UNSIGNED_DECIMAL || radix == RADIX_HEX || radix == RADIX_OCTAL;
    case BCD_INT_8:
    case BCD_INT_16:
    case BCD_INT_32:
        return radix == RADIX_BCD;
    case NOTHING:
    case ASCII_STRING:
        return false;
    }
    ShowMessage(IDS_ERR_T08_UNABLE_TO_GET_DATATYPE, MessageBoxType::IconError);
    return false;
}

// Discrete accepts the unsigned formats, but IsRadixAllowed gives it only RADIX_DISCRETE, so a
// discrete tag shown in hex still parses 0 or 1.
bool CValueTypeUtilities::IsDisplayFormatAllowed(TAG_DATA_TYPE type, int displayFormat)
{
    if (type == DISCRETE || IsUnsignedType(type))
        return displayFormat == DISPLAY_UNSIGNED_DECIMAL || displayFormat == DISPLAY_OCTAL ||
               displayFormat == DISPLAY_HEX;
    if (IsSignedType(type))
        return displayFormat == DISPLAY_SIGNED_DECIMAL;
    if (IsBcdType(type))
        return displayFormat == DISPLAY_UNSIGNED_DECIMAL;
    if (type == FLOATING_PT_32)
        return displayFormat == DISPLAY_FLOATING_POINT;
    return false;
}

ParseResult CValueTypeUtilities::TextToValue(const QString& text, std::uint32_t& value) const
{
    // Texts over 29 characters are refused before parsing, and a lone minus counts as empty.
    if (text.isEmpty() || text.size() > kMaxTextLength || text == QLatin1String("-"))
        return PARSE_EMPTY_OR_TOO_LONG;
    // Float tags share the signed decimal radix, so the display format decides between float and
    // integer text.
    if (m_radix == RADIX_SIGNED_DECIMAL)
        return m_displayFormat == DISPLAY_FLOATING_POINT ? ParseFloat(text, value) : ParseSignedDecimal(text, value);
    return ParseUnsigned(text, value);
}

ParseResult CValueTypeUtilities::ParseSignedDecimal(const QString& text, std::uint32_t& value) const
{
    const auto [typeMin, typeMax] = IntegerLimits(m_dataType);
    // Only the first minus is found; any later one fails the digit check.
    const qsizetype minus = text.indexOf(QLatin1Char('-'));
    const bool negative = minus >= 0;
    qsizetype start = 0;
    if (negative) {
        // Only white space may come before the sign; "0-5" is not a number.
        for (qsizetype i = 0; i < minus; ++i)
            if (!IsSpace(text[i]))
                return PARSE_INVALID_TEXT;
        start = minus + 1;
    } else {
        // Leading white space is skipped; spaces between sign and digits, or after the digits,
        // fail AllDigits.
        while (start < text.size() && IsSpace(text[start]))
            ++start;
    }
    const QStringView digits = QStringView(text).mid(start);
    if (!AllDigits(digits, 10))
        return PARSE_INVALID_TEXT;
    // 32-bit texts are compared with the int32 limits as strings, which orders correctly only
    // between equal lengths; "-2147483649" is invalid, not out of range, and so is a text with
    // extra leading zeros.
    if (m_width == 4) {
        if (negative) {
            const QStringView signedText = QStringView(text).mid(minus);
            if (signedText.size() > 11 || (signedText.size() == 11 && signedText.compare(u"-2147483648") > 0))
                return PARSE_INVALID_TEXT;
        } else if (digits.size() > 10 || (digits.size() == 10 && digits.compare(u"2147483647") > 0)) {
            return PARSE_INVALID_TEXT;
        }
    }
    // Saturation keeps any longer text above every limit, so it lands in out of range.
    const auto magnitude = static_cast<std::int64_t>(Accumulate(digits, 10));
    const std::int64_t number = negative ? -magnitude : magnitude;
    // Positive text is checked against 0 to typeMax, negative against typeMin to 0; "-0" passes as
    // 0.
    const std::int64_t low = negative ? typeMin : 0;
    const std::int64_t high = negative ? 0 : typeMax;
    if (number < low || number > high)
        return PARSE_OUT_OF_RANGE;
    value = static_cast<std::uint32_t>(number);
    // An 8-bit negative keeps only its low byte (-1 gives 0xFF); a 16-bit negative keeps its full
    // 32-bit two's complement.
    if (m_width == 1)
        value &= 0xFF;
    return PARSE_VALID;
}

ParseResult CValueTypeUtilities::ParseFloat(const QString& text, std::uint32_t& value) const
{
    // Only digits, ".", lowercase "e" and signs are allowed; two signs of each kind allow forms
    // such as -1e-5.
    int points = 0;
    int exponents = 0;
    int pluses = 0;
    int minuses = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'.')
            ++points;
        else if (u == u'e')
            ++exponents;
        else if (u == u'+')
            ++pluses;
        else if (u == u'-')
            ++minuses;
        else if (u < u'0' || u > u'9')
            return PARSE_INVALID_TEXT;
    }
    if (points > 1 || exponents > 1 || pluses > 2 || minuses > 2)
        return PARSE_INVALID_TEXT;
    // The whole text must be one number: "1-2" or "e5" are not.
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return PARSE_INVALID_TEXT;
    // Out of range rather than invalid, so the user is told what is wrong.
    if (number < -1e10 || number > 1e10)
        return PARSE_OUT_OF_RANGE;
    // The double is narrowed to float here, which is where precision beyond float is lost.
    value = FloatToWord(static_cast<float>(number));
    return PARSE_VALID;
}

ParseResult CValueTypeUtilities::ParseUnsigned(const QString& text, std::uint32_t& value) const
{
    int base = 10;
    std::uint64_t maximum = 0xFFFFFFFFu;
    switch (m_radix) {
    case RADIX_BCD:
        // Nine or more characters are too many for 32-bit BCD or hex; the BCD caps of 99, 9999 and
        // 99999999 keep the digits within the width.
        if (m_width == 4 && text.size() >= 9)
            return PARSE_INVALID_TEXT;
        maximum = m_width == 1 ? 99 : (m_width == 2 ? 9999 : 99999999);
        break;
    case RADIX_HEX:
        if (m_width == 4 && text.size() >= 9)
            return PARSE_INVALID_TEXT;
        base = 16;
        break;
    case RADIX_OCTAL:
        // "37777777777" is the largest 32-bit octal text; longer or larger octal text is invalid.
        if (m_width == 4 && (text.size() >= 12 || (text.size() == 11 && text.compare(u"37777777777") > 0)))
            return PARSE_INVALID_TEXT;
        base = 8;
        break;
    default:
        // Unsigned decimal and discrete both land here; RADIX_DISCRETE caps the value at 1, so
        // only 0 or 1 parse.
        if (m_width == 4 && (text.size() >= 11 || (text.size() == 10 && text.compare(u"4294967295") > 0)))
            return PARSE_INVALID_TEXT;
        if (m_radix == RADIX_DISCRETE)
            maximum = 1;
        break;
    }
    // Width caps apply to every radix but BCD: 255 for one byte, 65535 for two; the discrete cap
    // of 1 stays the smaller one.
    if (m_radix != RADIX_BCD) {
        if (m_width == 1)
            maximum = std::min<std::uint64_t>(maximum, 255);
        else if (m_width == 2)
            maximum = std::min<std::uint64_t>(maximum, 65535);
    }
    // Unsigned text takes no sign or white space.
    if (!AllDigits(text, base))
        return PARSE_INVALID_TEXT;
    const std::uint64_t number = Accumulate(text, base);
    if (number > maximum)
        return PARSE_OUT_OF_RANGE;
    value = static_cast<std::uint32_t>(number);
    if (m_width == 1)
        value &= 0xFF;
    return PARSE_VALID;
}

bool CValueTypeUtilities::IsValidText(const QString& text) const
{
    std::uint32_t value = 0;
    const ParseResult result = TextToValue(text, value);
    return result != PARSE_EMPTY_OR_TOO_LONG && result != PARSE_INVALID_TEXT && result != PARSE_OUT_OF_RANGE;
}

// Signed decimal is sign-extended by width (an 8-bit 0xFF shows -1); hex is uppercase without a
// prefix, octal without a leading 0; BCD and discrete print their binary value in decimal.
QString CValueTypeUtilities::ValueToText(std::uint32_t value) const
{
    switch (m_radix) {
    case RADIX_SIGNED_DECIMAL:
        if (m_displayFormat == DISPLAY_FLOATING_POINT)
            return QString::asprintf("%f", static_cast<double>(WordToFloat(value)));
        return QString::number(SignExtend(value, m_width));
    case RADIX_HEX:
        return QString::number(value, 16).toUpper();
    case RADIX_OCTAL:
        return QString::number(value, 8);
    default:
        return QString::number(value);
    }
}

// Floats show the ±1e10 that ParseFloat accepts; other types use IntegerLimits, so types without a
// range show 0 and 1.
QString CValueTypeUtilities::MaxValueText() const
{
    if (m_dataType == FLOATING_PT_32)
        return ValueToText(FloatToWord(1e10f));
    return ValueToText(static_cast<std::uint32_t>(IntegerLimits(m_dataType).second));
}

QString CValueTypeUtilities::MinValueText() const
{
    if (m_dataType == FLOATING_PT_32)
        return ValueToText(FloatToWord(-1e10f));
    // A negative minimum wraps to its two's-complement word, which ValueToText sign-extends back:
    // -128 becomes 0xFFFFFF80 and shows as -128.
    return ValueToText(static_cast<std::uint32_t>(IntegerLimits(m_dataType).first));
}

// Signed types compare after sign extension, floats as floats, and all other types by their low
// width bytes.
int CValueTypeUtilities::CompareValues(std::uint32_t a, std::uint32_t b) const
{
    if (IsSignedType(m_dataType))
        return ThreeWay(SignExtend(a, m_width), SignExtend(b, m_width));
    if (m_dataType == FLOATING_PT_32)
        return ThreeWay(WordToFloat(a), WordToFloat(b));
    return ThreeWay(MaskToWidth(a, m_width), MaskToWidth(b, m_width));
}

int CValueTypeUtilities::CompareTexts(const QString& a, const QString& b) const
{
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    // Parse results are ignored; a text that fails leaves its value at 0 and so compares as zero.
    TextToValue(a, first);
    TextToValue(b, second);
    return CompareValues(first, second);
}

// Digit counts of the largest value in the current format; a 32-bit unsigned tag shown in octal
// needs 11 digits.
int CValueTypeUtilities::MaxDisplayDigits() const
{
    const bool hex = m_displayFormat == DISPLAY_HEX;
    const bool octal = m_displayFormat == DISPLAY_OCTAL;
    const bool unsignedDecimal = m_displayFormat == DISPLAY_UNSIGNED_DECIMAL;
    switch (m_dataType) {
    case DISCRETE:
        return 2;
    case SIGNED_INT_8:
        return 3;
    case SIGNED_INT_16:
        return 5;
    case SIGNED_INT_32:
        return 10;
    case UNSIGNED_INT_8:
        return hex ? 2 : ((octal || unsignedDecimal) ? 3 : 5);
    case UNSIGNED_INT_16:
        return hex ? 4 : (octal ? 6 : 5);
    case UNSIGNED_INT_32:
        return hex ? 8 : (octal ? 11 : (unsignedDecimal ? 10 : 5));
    case BCD_INT_8:
        return 2;
    case BCD_INT_16:
        return 4;
    case BCD_INT_32:
        return 8;
    case FLOATING_PT_32:
        return 7;
    default:
        return 5;
    }
}

// DISPLAY_UNSIGNED_DECIMAL serves discrete, BCD and unsigned types, so its name depends on the
// type; these names are the ones ReadDisplayFormat matches.
QString CValueTypeUtilities::DisplayFormatName() const
{
    switch (m_displayFormat) {
    case DISPLAY_UNSIGNED_DECIMAL:
        if (m_dataType == DISCRETE)
            return QStringLiteral("Discrete");
        if (IsBcdType(m_dataType))
            return QStringLiteral("BCD");
        return QStringLiteral("Unsigned Decimal");
    case DISPLAY_SIGNED_DECIMAL:
        return QStringLiteral("Signed Decimal");
    case DISPLAY_OCTAL:
        return QStringLiteral("Octal");
    case DISPLAY_HEX:
        return QStringLiteral("Hex");
    case DISPLAY_FLOATING_POINT:
        return QStringLiteral("Floating Point");
    default:
        return QString();
    }
}

void CValueTypeUtilities::FillFormatCombo(CChoiceList& combo, bool noOctal) const
{
    combo.Clear();
    // A combo disabled for an earlier type must come back for a numeric one.
    combo.SetEnabled(true);
    if (m_dataType == DISCRETE) {
        combo.AddEntry(QStringLiteral("Discrete"), DISPLAY_UNSIGNED_DECIMAL);
    } else if (IsSignedType(m_dataType)) {
        combo.AddEntry(QStringLiteral("Signed Decimal"), DISPLAY_SIGNED_DECIMAL);
    } else if (IsUnsignedType(m_dataType)) {
        combo.AddEntry(QStringLiteral("Unsigned Decimal"), DISPLAY_UNSIGNED_DECIMAL);
        if (!noOctal)
            combo.AddEntry(QStringLiteral("Octal"), DISPLAY_OCTAL);
        combo.AddEntry(QStringLiteral("Hex"), DISPLAY_HEX);
        // A format the list lacks (octal when it is left out) shows the default,
        // which is what reading the list back would give.
        int selected = 0;
        // The last matching entry wins; when none matches, entry 0, Unsigned Decimal, is selected.
        for (int i = 0; i < combo.Count(); ++i)
            if (combo.EntryData(i) == m_displayFormat)
                selected = i;
        combo.SelectEntry(selected);
        return;
    } else if (IsBcdType(m_dataType)) {
        combo.AddEntry(QStringLiteral("BCD"), DISPLAY_UNSIGNED_DECIMAL);
    } else if (m_dataType == FLOATING_PT_32) {
        combo.AddEntry(QStringLiteral("Floating Point"), DISPLAY_FLOATING_POINT);
    } else {
        // Types without a display format get an empty, disabled combo, which ReadDisplayFormat
        // reads as signed decimal.
        combo.SetEnabled(false);
        return;
    }
    // Each of these types has exactly one entry, so entry 0 is it.
    combo.SelectEntry(0);
}

void CValueTypeUtilities::ReadDisplayFormat(const CChoiceList& combo)
{
    // A disabled combo sets signed decimal directly, without ApplyDisplayFormat's check of the
    // format.
    if (!combo.IsEnabled()) {
        m_displayFormat = DISPLAY_SIGNED_DECIMAL;
        m_radix = DefaultRadix(m_dataType);
        return;
    }
    const QString text = combo.CurrentText().trimmed();
    // Text that matches no name keeps the type's default format.
    int format = DefaultDisplayFormat(m_dataType);
    if (text == QLatin1String("Unsigned Decimal") || text == QLatin1String("BCD") || text == QLatin1String("Discrete"))
        format = DISPLAY_UNSIGNED_DECIMAL;
    else if (text == QLatin1String("Signed Decimal"))
        format = DISPLAY_SIGNED_DECIMAL;
    else if (text == QLatin1String("Octal"))
        format = DISPLAY_OCTAL;
    else if (text == QLatin1String("Hex"))
        format = DISPLAY_HEX;
    else if (text == QLatin1String("Floating Point"))
        format = DISPLAY_FLOATING_POINT;
    // The same rules as on construction: "BCD" and "Discrete" must keep the
    // BCD and 0-or-1 parsing, or out-of-range values would reach the byte image.
    ApplyDisplayFormat(format);
}

// Decimal digit k goes to nibble k, so 1234 becomes 0x1234, for values up to 99999999.
std::uint32_t CValueTypeUtilities::BinaryToBcd(std::uint32_t value)
{
    std::uint32_t result = 0;
    for (int k = 7; k >= 0; --k) {
        const std::uint32_t digit = value / kPowersOf10[k];
        value -= digit * kPowersOf10[k];
        result += digit * kPowersOf16[k];
    }
    return result;
}

// Each nibble is read as one decimal digit, so 0x1234 gives 1234.
std::uint32_t CValueTypeUtilities::BcdToBinary(std::uint32_t bcd)
{
    std::uint32_t result = 0;
    for (int k = 7; k >= 0; --k)
        result += ((bcd >> (4 * k)) & 0xF) * kPowersOf10[k];
    return result;
}

bool CValueTypeUtilities::ValueToBytes(std::uint32_t value, ValueBytes& bytes) const
{
    // Width 0 from an unknown type, or any width but 1, 2 or 4, is refused with a message.
    if (m_width != 1 && m_width != 2 && m_width != 4) {
        ShowMessage(IDS_UNEXPECTED_NUMBER_OF_BYTES, MessageBoxType::IconError);
        return false;
    }
    // Bytes are written low byte first; the rest of the buffer stays 0.
    const std::uint32_t image = IsBcdType(m_dataType) ? BinaryToBcd(value) : value;
    bytes.fill(0);
    for (std::uint32_t i = 0; i < m_width; ++i)
        bytes[i] = static_cast<std::uint8_t>(image >> (8 * i));
    return true;
}

std::uint32_t CValueTypeUtilities::BytesToValue(std::span<const std::uint8_t> bytes) const
{
    // At most width bytes and at most 4 are read, low byte first, so a shorter span gives a
    // smaller value.
    const std::size_t count = std::min<std::size_t>(m_width <= 4 ? m_width : 4, bytes.size());
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;)
        value = (value << 8) | bytes[i];
    if (IsBcdType(m_dataType))
        return BcdToBinary(value);
    // Signed values come back sign-extended to 32 bits: an 8-bit 0xFF returns 0xFFFFFFFF.
    if (IsSignedType(m_dataType))
        return static_cast<std::uint32_t>(SignExtend(value, m_width));
    return value;
}

QString CValueTypeUtilities::BytesToText(std::span<const std::uint8_t> bytes) const
{
    return ValueToText(BytesToValue(bytes));
}

bool CValueTypeUtilities::TextToBytes(const QString& text, ValueBytes& bytes) const
{
    std::uint32_t value = 0;
    if (TextToValue(text, value) != PARSE_VALID)
        return false;
    return ValueToBytes(value, bytes);
}

int CValueTypeUtilities::FileValueBytes() const
{
    return FileValueBytesOf(m_dataType);
}

// Bytes a value takes in a file: 1 for discrete and 8-bit types, 2 for 16-bit types, 4 for all
// others.
int CValueTypeUtilities::FileValueBytesOf(TAG_DATA_TYPE type)
{
    switch (type) {
    case DISCRETE:
    case SIGNED_INT_8:
    case UNSIGNED_INT_8:
    case BCD_INT_8:
        return 1;
    case SIGNED_INT_16:
    case UNSIGNED_INT_16:
    case BCD_INT_16:
        return 2;
    default:
        return 4;
    }
}

// The buffer is cleared first, so a short read leaves no old bytes; any short read returns -1.
int CValueTypeUtilities::ReadValue(QIODevice& file, ValueBytes& bytes) const
{
    bytes.fill(0);
    const int count = FileValueBytes();
    const qint64 read = file.read(reinterpret_cast<char*>(bytes.data()), count);
    return read == count ? count : -1;
}

int CValueTypeUtilities::WriteValue(QIODevice& file, const ValueBytes& bytes) const
{
    const int count = FileValueBytes();
    return file.write(reinterpret_cast<const char*>(bytes.data()), count) == count ? count : -1;
}

// Writes a value's digits into a field of totalDigits places, with a point before the last
// decimals places, and returns the text's length. Unsigned value 5 with decimals 2, totalDigits 4
// and zero fill gives "00.05".
int CValueTypeUtilities::FormatDigits(QString& out, std::uint32_t value, int mode, int totalDigits, int decimals,
                                      int justify)
{
    out.clear();
    std::span<const std::uint32_t> weights;
    int base = 10;
    switch (mode) {
    case DISPLAY_UNSIGNED_DECIMAL:
    case DISPLAY_SIGNED_DECIMAL:
        weights = kPowersOf10;
        break;
    case DISPLAY_OCTAL:
        weights = kPowersOf8;
        base = 8;
        break;
    case DISPLAY_HEX:
        weights = kPowersOf16;
        base = 16;
        break;
    default:
        // Floating point and unknown modes give "0".
        out = QStringLiteral("0");
        return 1;
    }
    totalDigits = ClampFormatWidth(totalDigits);
    decimals = ClampFormatWidth(decimals);

    QString sign;
    if (mode == DISPLAY_SIGNED_DECIMAL) {
        // The word is read as int32; negating in unsigned arithmetic gives the magnitude even for
        // the most negative value, and a positive value gets a space where the sign would go.
        const auto number = static_cast<std::int32_t>(value);
        sign = number < 0 ? QStringLiteral("-") : QStringLiteral(" ");
        if (number < 0)
            value = 0u - value;
    }

    // Counts the digits the value needs: 1234 in base 10 needs 4 places.
    int places = 1;
    while (places < static_cast<int>(weights.size()) && value >= weights[static_cast<std::size_t>(places)])
        ++places;
    // A value with no more digits than decimals gets a leading 0 before the point when the field
    // has room: value 5, decimals 2, totalDigits 4 give 3 places.
    if (places <= decimals)
        places = decimals < totalDigits ? decimals + 1 : decimals;
    if (totalDigits == 0)
        totalDigits = places;

    // Padding is spaces before the sign for right justify, spaces after the digits for left
    // justify, and zeros after the sign otherwise.
    const int padding = std::max(0, totalDigits - places);
    if (justify == JUSTIFY_RIGHT)
        out = QString(padding, QLatin1Char(' ')) + sign;
    else if (justify == JUSTIFY_LEFT)
        out = sign;
    else
        out = sign + QString(padding, QLatin1Char('0'));

    // Places count down from the most significant; with 4 places and totalDigits 3 the thousands
    // digit is dropped.
    for (int place = places; place >= 1; --place) {
        // Higher places of a value too wide for the field are dropped, and the
        // point with them.
        if (place > totalDigits)
            continue;
        if (place == decimals)
            out += QLatin1Char('.');
        std::uint32_t digit = 0;
        // Places beyond the weight table print 0; a hex field of 10 places shows zeros in places 9
        // and 10.
        if (place <= static_cast<int>(weights.size()))
            digit = value / weights[static_cast<std::size_t>(place - 1)] % static_cast<std::uint32_t>(base);
        out += QLatin1Char("0123456789ABCDEF"[digit]);
    }
    if (justify == JUSTIFY_LEFT)
        out += QString(padding, QLatin1Char(' '));
    return static_cast<int>(out.size());
}

int CValueTypeUtilities::FormatTagValue(QString& out, std::span<const std::uint8_t> bytes, int mode, int totalDigits,
                                        int decimals, int justify) const
{
    // Floats go through FormatFloat's printf rules, whatever mode is passed.
    if (m_dataType == FLOATING_PT_32) {
        out = FormatFloat(WordToFloat(BytesToValue(bytes)), totalDigits, decimals, justify);
        return static_cast<int>(out.size());
    }
    // Integer types go through BytesToValue, so BCD shows its binary value and signed types their
    // sign-extended word.
    if (m_dataType == DISCRETE || IsSignedType(m_dataType) || IsUnsignedType(m_dataType) || IsBcdType(m_dataType))
        return FormatDigits(out, BytesToValue(bytes), mode, totalDigits, decimals, justify);
    // String and other types show a message and give empty text of length 0.
    ShowMessage(IDS_ERR_T13_UNEXPECTED_DATATYPE, MessageBoxType::IconError);
    out.clear();
    return 0;
}
