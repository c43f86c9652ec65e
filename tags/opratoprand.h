#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "tags/tagdatatype.h"
#include "tags/valuetypeutilities.h"

// Token codes of the expression language; the same numbers serve in the node
// list, the stored word list and the compiled form the marquee evaluates.
enum ExpressionToken : std::uint16_t {
    TOKEN_END = 0,
    TOKEN_LEFT_PAREN = 1,
    TOKEN_RIGHT_PAREN = 2,
    TOKEN_BITWISE_NOT = 3,
    TOKEN_LOGICAL_NOT = 4,
    TOKEN_NEGATIVE = 5,
    TOKEN_POSITIVE = 6,
    TOKEN_MODULUS = 7,
    TOKEN_MULTIPLY = 8,
    TOKEN_DIVIDE = 9,
    TOKEN_ADD = 10,
    TOKEN_SUBTRACT = 11,
    TOKEN_SHIFT_LEFT = 12,
    TOKEN_SHIFT_RIGHT = 13,
    TOKEN_LESS = 14,
    TOKEN_LESS_EQUAL = 15,
    TOKEN_GREATER = 16,
    TOKEN_GREATER_EQUAL = 17,
    TOKEN_EQUAL = 18,
    TOKEN_NOT_EQUAL = 19,
    TOKEN_BITWISE_AND = 20,
    TOKEN_BITWISE_XOR = 21,
    TOKEN_BITWISE_OR = 22,
    TOKEN_LOGICAL_AND = 23,
    TOKEN_LOGICAL_OR = 24,
    TOKEN_STORE = 25,
    TOKEN_TAG = 26,
    TOKEN_SIGNED_16 = 27,
    TOKEN_UNSIGNED_16 = 28,
    TOKEN_HEX_16 = 29,
    TOKEN_OCTAL_16 = 30,
    TOKEN_SIGNED_32 = 31,
    TOKEN_UNSIGNED_32 = 32,
    TOKEN_HEX_32 = 33,
    TOKEN_OCTAL_32 = 34,
    TOKEN_FLOAT = 35,
    TOKEN_ACCUMULATOR = 36,
    TOKEN_IF = 37,
    TOKEN_THEN = 38,
    TOKEN_ELSE = 39,
    TOKEN_ENDIF = 40,
};

inline constexpr std::uint32_t kHighestTokenCode = TOKEN_ENDIF;

// One operator or operand of an expression tag.
struct COpratOprand {
    std::uint32_t tokenCode = TOKEN_END;
    // The tag index for a tag operand; the 32-bit value of a constant.
    std::uint32_t value = 0;
    QString tagName;
    std::uint32_t dataType = DISCRETE;
    ValueBytes constantValue{};
    // As the user sees it: hex constants keep their "$", octal ones their "#".
    QString constantText;

    bool operator==(const COpratOprand&) const = default;
};

using OpratOprandList = std::vector<COpratOprand>;

bool IsUnaryToken(std::uint32_t code);
// Codes 7 to 24; the store operator is not among them.
bool IsBinaryToken(std::uint32_t code);
// Unary or binary.
bool IsOperatorToken(std::uint32_t code);
// Codes 26 to 36.
bool IsOperandToken(std::uint32_t code);
bool IsConstantToken(std::uint32_t code);
// Words that follow the code in the stored word list: 1 for tags and 16-bit
// constants, 2 for 32-bit constants, else 0.
int ExtraWords(std::uint32_t code);
// 0 for codes without a precedence.
int TokenPrecedence(std::uint32_t code);
// The operator's text, the keyword, "?" or empty.
QString TokenText(std::uint32_t code);
// The data type a constant code stands for; NOTHING for other codes.
TAG_DATA_TYPE ConstantDataType(std::uint32_t code);
// The text of a FLOATING_PT_32 constant (its value word): the shortest decimal
// with a point that reads back as the same value.
QString FloatConstantText(std::uint32_t word);
// A constant node of code from its value, with the text it is shown with.
COpratOprand MakeConstant(std::uint32_t code, std::uint32_t value);
