#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// An expression tag's compiled form inside the tag database image (97):
// 16-bit words, most significant byte first, ending with the code word 0.
// It carries no length of its own, so it is found by walking it code by code:
// codes 26..30 take one value word, 31..35 two (their halves exchanged, so
// the 32-bit value reads most significant byte first), 37 (IF) three offset
// words; 1..25 and 36..40 stand alone; codes above 40 are unknown.
struct SimCompiledExpression {
    qsizetype size = 0;  // bytes it takes in the image, its final 0 word included
    // The expression ends by storing its result into a write tag.
    bool storesIntoWriteTag = false;
    // The words in the editor's order: LE16 each, a 32-bit value low half first.
    QByteArray editorWords;

    // The expression starting at offset at; none when the image ends inside
    // it or a code is unknown.
    static std::optional<SimCompiledExpression> Read(const QByteArray& image, qsizetype at);
};
