// The virtual sign's window at 30 frames a second on an 8 × 80 sign: each
// frame moves the simulated time on by 33 ms (conditions, schedule, scrolling,
// blinking, a clock that changes the text every second) and paints the face
// (1920 × 256 pixels). Goal: under 20 % of one core, that is CPU time per
// frame × 30 under 0.2 s; the counter core_share says it directly.
#include <benchmark/benchmark.h>

#include "messages/bzmsg.h"
#include "messages/textbody.h"
#include "project/projectattributes.h"
#include "tools/vellix-sim/simmarquee.h"
#include "tools/vellix-sim/virtualsign.h"

namespace {

constexpr qint64 kFrameMs = 33;
constexpr double kFramesPerSecond = 30.0;

QByteArray Record(quint16 number, const TextBody& body, CBZMsgProp::ScrollMode mode, bool blinks)
{
    CBZMsg message;
    message.number = number;
    message.displayCondition = COND_EQUAL;  // tag 0 reads 0: always shown
    message.activeText.SetText(body);
    message.activeText.SetMode(mode);
    message.activeText.SetScrollRepeats(true);
    message.activeText.SetBlinks(blinks);
    return message.BuildRecord(true, {false, UNSIGNED_INT_16}).value_or(QByteArray());
}

SimState FullSign()
{
    SimState state;
    CProjectAttributes attributes;
    attributes.SetDefaults(false);
    state.program.projectAttributes = attributes.BuildRecord(false);
    const QByteArray sample("The quick brown fox jumps over the lazy dog 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    TextBody scrolling = MakeSizeCommand('3') + MakeColourCommand('3') + sample + MakeTimeCommand(0);
    TextBody still;
    for (int line = 0; line < 8; ++line)
        still += MakeColourCommand(char('1' + line % 3)) + MakeBlinkCommand(line % 2 == 1) + sample.left(72) +
                 MakeTimeCommand(0) + char(kLineEnd);
    state.program.messages[1] = Record(1, scrolling, CBZMsgProp::ScrollMode::SCROLL_LEFT, false);
    state.program.messages[2] = Record(2, still, CBZMsgProp::ScrollMode::NO_SCROLL, true);
    return state;
}

void BM_SignFaceFrame(benchmark::State& state)
{
    CSimMarquee marquee(FullSign());
    CVirtualSign sign(marquee, {8, 80});
    LedPixels pixels;
    for (auto _ : state) {
        sign.Advance(kFrameMs);
        sign.Face().Paint(pixels);
        benchmark::DoNotOptimize(pixels.argb.data());
    }
    // CPU seconds a frame, times 30 frames: the share of one core the window takes.
    state.counters["core_share"] =
        benchmark::Counter(1.0 / kFramesPerSecond, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SignFaceFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
