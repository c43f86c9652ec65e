#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "tools/vellix-sim/signvalue.h"

// Runs an expression tag's compiled words (postfix, as the tag database image
// carries them) on a stack, as the sign does. Words are given LE16, a 32-bit
// constant low half first (SimCompiledExpression::editorWords).
class CSignExpression {
public:
    using ReadTag = std::function<SignValue(std::uint16_t tag)>;
    using WriteTag = std::function<void(std::uint16_t tag, const SignValue& value)>;

    explicit CSignExpression(const QByteArray& editorWords);

    // Tags the expression reads (the write tag of a store is not read).
    const std::vector<std::uint16_t>& Operands() const { return m_operands; }
    // The tag a store writes into, when the expression has one.
    std::optional<std::uint16_t> WriteTagIndex() const { return m_writeTag; }

    // The result, after any store has gone through write. accumulator is what
    // "?" reads. None when the words do not run to a result.
    std::optional<SignValue> Evaluate(const ReadTag& read, const WriteTag& write, const SignValue& accumulator) const;

private:
    std::vector<std::uint16_t> m_words;
    std::vector<std::uint16_t> m_operands;
    std::optional<std::uint16_t> m_writeTag;
};
