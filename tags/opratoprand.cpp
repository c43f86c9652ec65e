/*
 * Sorts expression token codes into classes by numeric range, and turns a constant code and value
 * into a node with the text the user sees. The range tests rely on the numbering of
 * ExpressionToken, so a code added inside a range joins that class. MakeConstant takes the node's
 * type from ConstantDataType, the number of value bytes it keeps from ExtraWords, and float text
 * from FloatConstantText.
 */
#include "tags/opratoprand.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>

bool IsUnaryToken(std::uint32_t code) { return code >= TOKEN_BITWISE_NOT && code <= TOKEN_POSITIVE; }

bool IsBinaryToken(std::uint32_t code) { return code >= TOKEN_MODULUS && code <= TOKEN_LOGICAL_OR; }

bool IsOperatorToken(std::uint32_t code) { return IsUnaryToken(code) || IsBinaryToken(code); }

bool IsOperandToken(std::uint32_t code) { return code >= TOKEN_TAG && code <= TOKEN_ACCUMULATOR; }

bool IsConstantToken(std::uint32_t code) { return code >= TOKEN_SIGNED_16 && code <= TOKEN_FLOAT; }

// Codes 26 to 30 (a tag and the 16-bit constants) take one word; codes 31 to 35 (the 32-bit and
// float constants) take two.
int ExtraWords(std::uint32_t code)
{
    if (code >= TOKEN_TAG && code <= TOKEN_OCTAL_16)
        return 1;
    if (code >= TOKEN_SIGNED_32 && code <= TOKEN_FLOAT)
        return 2;
    return 0;
}

int TokenPrecedence(std::uint32_t code)
{
    // Indexed by token code, and a higher number binds tighter: unary operators 12, multiply,
    // divide and modulus 11, add and subtract 10, down to logical OR 2 and store 1.
    static constexpr std::array<int, 26> kPrecedence = {0,  0,  0,  12, 12, 12, 12, 11, 11, 11, 10, 10, 9,
                                                        9,  8,  8,  8,  8,  7,  7,  6,  5,  4,  3,  2,  1};
    return code < kPrecedence.size() ? kPrecedence[code] : 0;
}

QString TokenText(std::uint32_t code)
{
    // Codes 25 to 35, the store and the operands, map to empty text, and any code past 40 gives an
    // empty string.
    static constexpr std::array<const char*, 41> kText = {
        "",   "(",  ")",  "~",  "!",  "-",  "+",  "%",  "*",  "/",  "+",  "-",  "<<", ">>",
        "<",  "<=", ">",  ">=", "=",  "<>", "&",  "^",  "|",  "&&", "||", "",   "",   "",
        "",   "",   "",   "",   "",   "",   "",   "",   "?",  "IF", "THEN", "ELSE", "ENDIF"};
    return code < kText.size() ? QString::fromLatin1(kText[code]) : QString();
}

QString FloatConstantText(std::uint32_t word)
{
    const float value = std::bit_cast<float>(word);
    // NaN and the infinities have no fixed form, so they take the type's usual text.
    if (!std::isfinite(value))
        return CValueTypeUtilities(FLOATING_PT_32).ValueToText(word);
    // The shortest digits that read back as the same float, and never an
    // exponent: the tokenizer takes a float constant only by its point.
    char buffer[64];
    const auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (fixed.ec != std::errc())
        return CValueTypeUtilities(FLOATING_PT_32).ValueToText(word);
    QString text = QString::fromLatin1(buffer, fixed.ptr - buffer);
    // Example: 1.0f comes out of to_chars as "1", and the point check turns it into "1.0".
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

TAG_DATA_TYPE ConstantDataType(std::uint32_t code)
{
    switch (code) {
    case TOKEN_SIGNED_16: return SIGNED_INT_16;
    case TOKEN_UNSIGNED_16:
    case TOKEN_HEX_16:
    case TOKEN_OCTAL_16: return UNSIGNED_INT_16;
    case TOKEN_SIGNED_32: return SIGNED_INT_32;
    case TOKEN_UNSIGNED_32:
    case TOKEN_HEX_32:
    case TOKEN_OCTAL_32: return UNSIGNED_INT_32;
    case TOKEN_FLOAT: return FLOATING_PT_32;
    default: return NOTHING;
    }
}

COpratOprand MakeConstant(std::uint32_t code, std::uint32_t value)
{
    COpratOprand node;
    node.tokenCode = code;
    const TAG_DATA_TYPE type = ConstantDataType(code);
    node.dataType = type;
    // The 16-bit codes drop the high half first, so the stored value, the bytes and the text all
    // see the truncated number.
    if (ExtraWords(code) == 1)
        value &= 0xFFFFu;
    node.value = value;
    const int width = ExtraWords(code) * 2;
    // The value's bytes go in low byte first: 2 bytes for 16-bit codes, 4 for 32-bit ones, and
    // none for codes without extra words.
    for (int i = 0; i < width; ++i)
        node.constantValue[std::size_t(i)] = std::uint8_t(value >> (8 * i));
    switch (code) {
    // The cast reads the bits as signed, so the value 0xFFFF gives "-1".
    case TOKEN_SIGNED_16: node.constantText = QString::number(std::int16_t(value)); break;
    case TOKEN_SIGNED_32: node.constantText = QString::number(std::int32_t(value)); break;
    case TOKEN_UNSIGNED_16:
    case TOKEN_UNSIGNED_32: node.constantText = QString::number(value); break;
    // A 32-bit hex constant keeps at least five digits, so that its text reads
    // back as the same code.
    case TOKEN_HEX_16: node.constantText = QStringLiteral("$") + QString::number(value, 16).toUpper(); break;
    case TOKEN_HEX_32:
        // Example: 0xAB gives "$000AB", where TOKEN_HEX_16 would give "$AB".
        node.constantText = QStringLiteral("$") + QString::number(value, 16).toUpper().rightJustified(5, u'0');
        break;
    case TOKEN_OCTAL_16:
    // Example: 8 gives "#10".
    case TOKEN_OCTAL_32: node.constantText = QStringLiteral("#") + QString::number(value, 8); break;
    case TOKEN_FLOAT: node.constantText = FloatConstantText(value); break;
    default: break;
    }
    return node;
}
