/*
 * Walks one compiled expression in the tag database image a code word at a time and copies it for
 * the editor, each big-endian word rewritten little-endian into editorWords. WordsAfter gives how
 * many operand words follow each code, so the walk steps over them to reach the next code. The
 * walk stops at the 0 code, and Read then records the byte size and whether the last code before
 * the 0 was the store code.
 */
#include "tools/vellix-sim/simcompiledexpression.h"

#include "platform/bigendian.h"
#include "drivers/api/littleendian.h"

namespace {

constexpr quint16 kEnd = 0;
constexpr quint16 kStore = 25;
constexpr quint16 kFirstOneWordValue = 26;
constexpr quint16 kFirstTwoWordValue = 31;
constexpr quint16 kLastTwoWordValue = 35;
constexpr quint16 kIf = 37;
constexpr quint16 kHighestCode = 40;
constexpr int kIfOffsetWords = 3;

// For example, code 28 gives 1, code 33 gives 2, code 37 gives 3, and codes 5 or 38 give 0.
int WordsAfter(quint16 code)
{
    if (code == kIf)
        return kIfOffsetWords;
    if (code >= kFirstTwoWordValue && code <= kLastTwoWordValue)
        return 2;
    return code >= kFirstOneWordValue && code < kFirstTwoWordValue ? 1 : 0;
}

}  // namespace

std::optional<SimCompiledExpression> SimCompiledExpression::Read(const QByteArray& image, qsizetype at)
{
    SimCompiledExpression expression;
    quint16 lastCode = kEnd;
    qsizetype pos = at;
    for (;;) {
        // A negative start or an image that ends inside a code word gives no expression rather
        // than a read out of range.
        if (pos < 0 || image.size() - pos < 2)
            return std::nullopt;
        const quint16 code = BE16At(image, pos);
        pos += 2;
        // The 0 code is copied before the loop breaks, so editorWords ends with its terminator
        // just as the image does.
        AppendU16(expression.editorWords, code);
        if (code == kEnd)
            break;
        if (code > kHighestCode)
            return std::nullopt;
        const int words = WordsAfter(code);
        if (image.size() - pos < 2 * words)
            return std::nullopt;
        // The image holds the high half first, so the word at pos + 2 goes out first: image words
        // 0x0001 0x0002 come out as 0x0002, then 0x0001.
        if (words == 2) {
            AppendU16(expression.editorWords, BE16At(image, pos + 2));
            AppendU16(expression.editorWords, BE16At(image, pos));
        } else {
            for (int i = 0; i < words; ++i)
                AppendU16(expression.editorWords, BE16At(image, pos + 2 * i));
        }
        pos += 2 * words;
        lastCode = code;
    }
    // For example, code 26, its value and the 0 take 6 bytes.
    expression.size = pos - at;
    // The store code is the last operation only when the expression writes a tag.
    expression.storesIntoWriteTag = lastCode == kStore;
    return expression;
}
