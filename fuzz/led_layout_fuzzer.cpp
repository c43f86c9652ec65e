// Feeds arbitrary bytes as a text body to the preview: sample values of its
// data commands, layout, LEDs and pixels. Besides memory errors it traps when
// a character's cell leaves the block, or when the pixels are not the block's
// size (width × 24 by height × 32).
#include <QByteArray>
#include <QDateTime>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzzapplication.h"
#include "messages/ledfont.h"
#include "messages/ledrenderer.h"
#include "messages/previewsamplevalues.h"
#include "tags/tagdatabase.h"

namespace {

CTagDatabase MakeTags()
{
    const std::pair<std::uint32_t, TAG_DATA_TYPE> rows[] = {
        {1, DISCRETE}, {27, ASCII_STRING}, {126, UNSIGNED_INT_16}, {147, FLOATING_PT_32}, {255, BCD_INT_16}, {300, SIGNED_INT_32}};
    CTagDatabase tags;
    for (const auto& [index, type] : rows) {
        CTagList tag;
        tag.index = index;
        tag.name = QStringLiteral("T%1").arg(index);
        tag.tagType = TAG_TYPE_INTERNAL;
        tag.dataType = type;
        tag.initialValue = {0x12, 0x34, 0x56, 0x78};
        tag.initialString = QStringLiteral("abc");
        tags.Append(tag);
    }
    return tags;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzApplication application;
    static const CTagDatabase tags = MakeTags();
    // Bodies hold at most 200 bytes; a little more finds the same faults faster.
    if (size > 400)
        return 0;
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CPreviewSampleValues samples(tags);
    samples.SetMoment(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    const LedBlockLayout layout = LayOutBody(body, [&samples](const QByteArray& command) { return samples.DataText(command); });
    for (const LedPlacedCharacter& placed : layout.characters) {
        const LedCharacterSize& cell = CLedFont::Size(placed.character.size);
        if (placed.column < 0 || placed.row < 0 || placed.column + cell.unitsWide > layout.width ||
            placed.row + cell.unitsHigh > layout.height)
            std::abort();
    }
    const LedPixels pixels = PaintLeds(RenderLeds(layout), false);
    if (pixels.width != layout.width * 24 || pixels.height != layout.height * 32 ||
        pixels.argb.size() != std::size_t(pixels.width) * std::size_t(pixels.height))
        std::abort();
    return 0;
}
