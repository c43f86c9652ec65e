// Arbitrary bytes as the program a virtual sign runs: a message record (48),
// a power-up record, a tag database image (97), a group packet (100) and tag
// values (55), then a few seconds of simulated time. Besides memory errors
// and hangs it traps when the face is not the sign's size.
//
// Input: four LE16 lengths (message, power-up message, image, group packet),
// those parts, then the rest as tag values of 4 bytes each (LE16 tag, LE16 value).
#include <QByteArray>
#include <array>
#include <cstddef>
#include <cstdint>

#include "tools/vellix-sim/simmarquee.h"
#include "tools/vellix-sim/virtualsign.h"

namespace {

constexpr int kParts = 4;
constexpr qint64 kStepMs = 97;
constexpr int kSteps = 40;
constexpr std::size_t kMaxValues = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2 * kParts)
        return 0;
    std::array<QByteArray, kParts> parts;
    std::size_t at = 2 * kParts;
    for (int part = 0; part < kParts; ++part) {
        const std::size_t length = std::min<std::size_t>(data[2 * part] | data[2 * part + 1] << 8, size - at);
        parts[std::size_t(part)] = QByteArray(reinterpret_cast<const char*>(data + at), qsizetype(length));
        at += length;
    }
    SimState state;
    state.program.messages[1] = parts[0];
    state.program.messages[65001] = parts[1];
    state.program.tagDatabase = parts[2];
    state.program.networkGroupPackets[1] = parts[3];
    for (std::size_t value = 0; value < kMaxValues && at + 4 <= size; ++value, at += 4)
        state.tagValues[quint16(data[at] | data[at + 1] << 8)] = QByteArray(reinterpret_cast<const char*>(data + at + 2), 2);

    CSimMarquee marquee(state);
    const LedGeometry geometry{2, 10};
    CVirtualSign sign(marquee, geometry, [](qint64 ms) { return QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addMSecs(ms); });
    for (int step = 0; step < kSteps; ++step) {
        sign.Advance(kStepMs);
        const CLedMatrix& leds = sign.Face().Leds();
        if (leds.Columns() != geometry.columns * 6 || leds.Rows() != geometry.lines * 8)
            __builtin_trap();
    }
    return 0;
}
