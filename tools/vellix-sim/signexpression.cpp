/*
 * Decodes an expression tag's little-endian compiled words and runs them as a postfix program on a
 * stack. The constructor walks the words once, stepping over each code's inline value words, to
 * collect the tags read and the tag a store program writes. Evaluate walks them again: it pushes
 * constants, tag reads and the accumulator, folds operators through Unary, Binary and Compare, and
 * follows IF/THEN/ELSE jumps by offsets stored after the IF. Reads and writes go through the
 * caller's callbacks, so nothing is kept between runs.
 */
#include "tools/vellix-sim/signexpression.h"

#include <bit>
#include <cmath>

namespace {

enum Code : std::uint16_t {
    kEnd = 0,
    kRightParenthesis = 2,
    kBitwiseNot = 3,
    kLogicalNot = 4,
    kNegative = 5,
    kPositive = 6,
    kModulus = 7,
    kMultiply = 8,
    kDivide = 9,
    kAdd = 10,
    kSubtract = 11,
    kShiftLeft = 12,
    kShiftRight = 13,
    kLess = 14,
    kLessOrEqual = 15,
    kGreater = 16,
    kGreaterOrEqual = 17,
    kEqual = 18,
    kNotEqual = 19,
    kBitwiseAnd = 20,
    kBitwiseXor = 21,
    kBitwiseOr = 22,
    kLogicalAnd = 23,
    kLogicalOr = 24,
    kStore = 25,
    kTag = 26,
    kSigned16 = 27,
    kFirst16 = 28,
    kLast16 = 30,
    kSigned32 = 31,
    kFirst32 = 32,
    kLast32 = 34,
    kFloat = 35,
    kAccumulator = 36,
    kIf = 37,
    kThen = 38,
    kElse = 39,
    kEndIf = 40,
};

// A stack entry: its value and, for a tag operand, the tag it came from (a
// store writes into the tag below its value).
struct Slot {
    SignValue value;
    std::optional<std::uint16_t> tag;
};

// Counts the inline value words after a code so that a walker can step over them. A tag or 16-bit
// constant has one, a 32-bit or float constant has two (low half first), and an IF has three,
// whose last two are jump offsets counted from the IF.
int ValueWords(std::uint16_t code)
{
    if (code >= kTag && code <= kLast16)
        return 1;
    if (code >= kSigned32 && code <= kFloat)
        return 2;
    if (code == kIf)
        return 3;
    return 0;
}

SignValue Compare(std::uint16_t code, const SignValue& a, const SignValue& b)
{
    // Either side being a float makes the test real, so 2 < 2.5 compares as doubles and is true;
    // the result is always a whole truth value.
    const bool real = a.isFloat || b.isFloat;
    const auto test = [code](auto x, auto y) {
        switch (code) {
        case kLess: return x < y;
        case kLessOrEqual: return x <= y;
        case kGreater: return x > y;
        case kGreaterOrEqual: return x >= y;
        case kEqual: return x == y;
        // kNotEqual, and any other code that reaches here, tests inequality.
        default: return x != y;
        }
    };
    return SignValue::Whole(real ? test(a.AsReal(), b.AsReal()) : test(a.whole, b.whole));
}

// Division by zero gives 0 rather than stopping the sign.
SignValue Binary(std::uint16_t code, const SignValue& a, const SignValue& b)
{
    const bool real = a.isFloat || b.isFloat;
    switch (code) {
    case kMultiply:
        return real ? SignValue::Real(a.AsReal() * b.AsReal()) : SignValue::Whole(a.whole * b.whole);
    case kDivide:
        if (real)
            return b.AsReal() == 0.0 ? SignValue::Real(0.0) : SignValue::Real(a.AsReal() / b.AsReal());
        return b.whole == 0 ? SignValue::Whole(0) : SignValue::Whole(a.whole / b.whole);
    case kModulus:
        if (real)
            return b.AsReal() == 0.0 ? SignValue::Real(0.0) : SignValue::Real(std::fmod(a.AsReal(), b.AsReal()));
        return b.whole == 0 ? SignValue::Whole(0) : SignValue::Whole(a.whole % b.whole);
    case kAdd:
        return real ? SignValue::Real(a.AsReal() + b.AsReal()) : SignValue::Whole(a.whole + b.whole);
    case kSubtract:
        return real ? SignValue::Real(a.AsReal() - b.AsReal()) : SignValue::Whole(a.whole - b.whole);
    case kShiftLeft:
        // Shifts act on the low 32 bits as unsigned and take the count modulo 32, so 1 << 33 gives
        // 2 and -1 >> 28 gives 15.
        return SignValue::Whole(std::int64_t(std::uint32_t(a.AsWhole()) << (b.AsWhole() & 31)));
    case kShiftRight:
        return SignValue::Whole(std::int64_t(std::uint32_t(a.AsWhole()) >> (b.AsWhole() & 31)));
    case kBitwiseAnd:
        return SignValue::Whole(a.AsWhole() & b.AsWhole());
    case kBitwiseXor:
        return SignValue::Whole(a.AsWhole() ^ b.AsWhole());
    case kBitwiseOr:
        return SignValue::Whole(a.AsWhole() | b.AsWhole());
    case kLogicalAnd:
        return SignValue::Whole(a.IsTrue() && b.IsTrue());
    case kLogicalOr:
        return SignValue::Whole(a.IsTrue() || b.IsTrue());
    default:
        return Compare(code, a, b);
    }
}

SignValue Unary(std::uint16_t code, const SignValue& a)
{
    switch (code) {
    case kBitwiseNot:
        // The complement is taken on 32 bits and widened unsigned, so ~0 gives 4294967295 and is
        // never negative.
        return SignValue::Whole(std::int64_t(~std::uint32_t(a.AsWhole())));
    case kLogicalNot:
        return SignValue::Whole(!a.IsTrue());
    case kNegative:
        return a.isFloat ? SignValue::Real(-a.real) : SignValue::Whole(-a.whole);
    default:
        return a;
    }
}

}  // namespace

CSignExpression::CSignExpression(const QByteArray& editorWords)
{
    // Each word is two bytes, low byte first; an odd final byte is dropped.
    for (qsizetype at = 0; at + 1 < editorWords.size(); at += 2)
        m_words.push_back(std::uint16_t(std::uint8_t(editorWords[at]) | std::uint8_t(editorWords[at + 1]) << 8));
    // The compiler puts the write tag first and the store last.
    const bool stores = m_words.size() >= 2 && m_words[m_words.size() - 2] == kStore;
    // Stepping over value words means a constant or tag number equal to kTag is never taken for a
    // code; the walk stops at kEnd.
    for (std::size_t at = 0; at < m_words.size() && m_words[at] != kEnd; at += 1 + std::size_t(ValueWords(m_words[at]))) {
        if (m_words[at] != kTag || at + 1 >= m_words.size())
            continue;
        // Only the leading tag of a store program is the write tag. Every other tag is an operand,
        // with duplicates kept, so a program reading B twice lists B twice.
        if (stores && at == 0)
            m_writeTag = m_words[1];
        else
            m_operands.push_back(m_words[at + 1]);
    }
}

// Any stack underflow, unknown code, unmatched THEN, ELSE or ENDIF, store into a value that did
// not come from a tag, or backward jump gives none rather than a partial result.
std::optional<SignValue> CSignExpression::Evaluate(const ReadTag& read, const WriteTag& write,
                                                   const SignValue& accumulator) const
{
    std::vector<Slot> stack;
    std::vector<std::size_t> openIfs;  // positions of the IF codes being run
    const auto pop = [&stack](Slot& slot) {
        if (stack.empty())
            return false;
        slot = stack.back();
        stack.pop_back();
        return true;
    };
    // Reading past the end gives 0 instead of failing, so a cut-off constant or offset reads as
    // zero.
    const auto wordAt = [this](std::size_t at) { return at < m_words.size() ? m_words[at] : std::uint16_t(0); };
    // Bounded: every step moves forward, and a jump lands past its IF.
    std::size_t at = 0;
    while (at < m_words.size()) {
        const std::uint16_t code = m_words[at];
        if (code == kEnd)
            break;
        std::size_t next = at + 1 + std::size_t(ValueWords(code));
        Slot a;
        Slot b;
        if (code == kTag) {
            const std::uint16_t tag = wordAt(at + 1);
            stack.push_back({read(tag), tag});
        } else if (code == kSigned16) {
            // kSigned16 sign-extends its word, so 0xFFFF gives -1, while kFirst16..kLast16 keep it
            // unsigned, so 0xFFFF gives 65535.
            stack.push_back({SignValue::Whole(std::int16_t(wordAt(at + 1))), std::nullopt});
        } else if (code >= kFirst16 && code <= kLast16) {
            stack.push_back({SignValue::Whole(wordAt(at + 1)), std::nullopt});
        } else if (code >= kSigned32 && code <= kFloat) {
            // kSigned32 reads the joined words as signed, kFloat as the bits of a float, and the
            // other 32-bit codes keep them unsigned.
            const std::uint32_t word = std::uint32_t(wordAt(at + 1)) | std::uint32_t(wordAt(at + 2)) << 16;
            SignValue value = SignValue::Whole(std::int64_t(word));
            if (code == kSigned32)
                value = SignValue::Whole(std::int32_t(word));
            else if (code == kFloat)
                value = SignValue::Real(double(std::bit_cast<float>(word)));
            stack.push_back({value, std::nullopt});
        } else if (code == kAccumulator) {
            stack.push_back({accumulator, std::nullopt});
        } else if (code >= kBitwiseNot && code <= kPositive) {
            if (!pop(a))
                return std::nullopt;
            stack.push_back({Unary(code, a.value), std::nullopt});
        } else if (code >= kModulus && code <= kLogicalOr) {
            // The right operand is popped first, so a is the earlier value: 7, 2, kSubtract gives
            // 5.
            if (!pop(b) || !pop(a))
                return std::nullopt;
            stack.push_back({Binary(code, a.value, b.value), std::nullopt});
        } else if (code == kStore) {
            // The left side must come from a tag read. The stored value is pushed back, so a store
            // can sit inside a larger expression.
            if (!pop(b) || !pop(a) || !a.tag)
                return std::nullopt;
            write(*a.tag, b.value);
            stack.push_back({b.value, std::nullopt});
        } else if (code == kIf) {
            openIfs.push_back(at);
        } else if (code == kThen) {
            if (openIfs.empty() || !pop(a))
                return std::nullopt;
            // A false condition jumps to the IF's position plus its second value word and leaves
            // the IF open.
            if (!a.value.IsTrue())
                next = openIfs.back() + wordAt(openIfs.back() + 2);  // the else part
        } else if (code == kElse) {
            if (openIfs.empty())
                return std::nullopt;
            // Reaching ELSE means the THEN part ran. It jumps by the IF's third value word and
            // closes the IF.
            next = openIfs.back() + wordAt(openIfs.back() + 3);  // past ENDIF
            openIfs.pop_back();
        } else if (code == kEndIf) {
            if (openIfs.empty())
                return std::nullopt;
            openIfs.pop_back();
        } else if (code != kRightParenthesis) {
            return std::nullopt;
        }
        // Each step must move forward, so the loop ends within the word count even when offsets
        // are bad; a zero offset fails here.
        if (next <= at)
            return std::nullopt;
        at = next;
    }
    if (stack.empty())
        return std::nullopt;
    // The result is the top of the stack, and anything left below it is ignored.
    return stack.back().value;
}
