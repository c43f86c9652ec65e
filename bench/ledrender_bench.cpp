// One frame of a full sign: 8 lines of 80 columns filled with text of mixed
// sizes and colours, laid out, drawn LED by LED and painted as pixels
// (1920 × 256), as the preview does for every blink step. Goal: under 5 ms.
#include <benchmark/benchmark.h>

#include "messages/ledrenderer.h"
#include "messages/textbody.h"

namespace {

// Each line fills 80 columns: size '0' on lines of one unit, and a line of
// size '1' (2 units), size '2' (3 units) and '4' narrow mixed with '0'.
TextBody FullSignBody()
{
    const QByteArray sample("The quick brown fox jumps over the lazy dog 0123456789 !?#%&*+-/<=>@[]{}|~ ABCDEFGHIJKLM");
    TextBody body;
    const char colours[] = {'1', '2', '3'};
    // Lines 1 and 2: 80 characters of size '0' each.
    for (int line = 0; line < 2; ++line)
        body += MakeColourCommand(colours[line % 3]) + MakeSizeCommand('0') + sample.left(80) + char(kLineEnd);
    // Lines 3 and 4: size '1', 40 characters (80 columns).
    body += MakeColourCommand('2') + MakeSizeCommand('1') + sample.mid(3, 40) + char(kLineEnd);
    // Lines 5 to 8: size '4' narrow (2 wide) then size '0', blinking in part.
    body += MakeColourCommand('3') + MakeSizeCommand('4') + sample.mid(10, 20) + MakeSizeCommand('0') +
            MakeBlinkCommand(true) + sample.left(40) + MakeBlinkCommand(false);
    return body;
}

void BM_FullSignFrame(benchmark::State& state)
{
    const TextBody body = FullSignBody();
    const LedDataText noData;
    LedPixels pixels;
    bool blinkShown = true;
    for (auto _ : state) {
        const LedBlockLayout layout = LayOutBody(body, noData);
        PaintLedsInto(RenderLeds(layout), blinkShown, pixels);
        blinkShown = !blinkShown;
        benchmark::DoNotOptimize(pixels.argb.data());
    }
    const LedBlockLayout layout = LayOutBody(body, noData);
    state.counters["width_px"] = layout.width * 24;
    state.counters["height_px"] = layout.height * 32;
}
BENCHMARK(BM_FullSignFrame)->Unit(benchmark::kMillisecond);

// Painting alone: what a blink step costs once the LEDs are known.
void BM_FullSignPaintOnly(benchmark::State& state)
{
    const CLedMatrix leds = RenderLeds(LayOutBody(FullSignBody(), LedDataText()));
    LedPixels pixels;
    bool blinkShown = true;
    for (auto _ : state) {
        PaintLedsInto(leds, blinkShown, pixels);
        blinkShown = !blinkShown;
        benchmark::DoNotOptimize(pixels.argb.data());
    }
}
BENCHMARK(BM_FullSignPaintOnly)->Unit(benchmark::kMillisecond);

}  // namespace
