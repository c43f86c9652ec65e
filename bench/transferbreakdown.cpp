/*
 * Turns the proxy's recorded exchanges into timing tables on stderr. PrintBreakdownByCommand
 * groups exchanges by the request byte at kCodeOffset. For each group it adds up the marquee's
 * time, from request to reply, and the editor's time, from the end of the previous exchange to
 * this request. PrintPhases uses four clock marks to split the write from the read-back. For each
 * part it reports the time spent before the first request and after the last reply.
 */
#include "transferbreakdown.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCodeOffset = 3;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

struct Spent {
    int count = 0;
    double marqueeMs = 0;
    double editorMs = 0;
    double editorMaxMs = 0;
};

}  // namespace

void PrintBreakdownByCommand(const std::vector<RecordedExchange>& exchanges)
{
    std::map<int, Spent> byCode;
    std::optional<Clock::time_point> previous;
    for (const RecordedExchange& exchange : exchanges) {
        // The byte is cast to quint8 so that codes above 127 do not become negative keys; the map
        // also prints the rows in ascending code order. Each request must hold at least
        // kCodeOffset + 1 bytes.
        Spent& spent = byCode[quint8(exchange.request[kCodeOffset])];
        ++spent.count;
        // The first exchange has nothing before it, so its lead time is not charged to any code.
        if (previous) {
            const double gap = Milliseconds(exchange.requestAt - *previous);
            spent.editorMs += gap;
            spent.editorMaxMs = std::max(spent.editorMaxMs, gap);
        }
        if (exchange.answered)
            spent.marqueeMs += Milliseconds(exchange.replyAt - exchange.requestAt);
        // An unanswered exchange ends at its request. For example, a reply at 10.0 ms followed by
        // a request at 10.4 ms charges 0.4 ms to the later request's code.
        previous = exchange.answered ? exchange.replyAt : exchange.requestAt;
    }
    std::fprintf(stderr, "code  count  marquee_ms  editor_ms  editor_us_each  editor_max_ms\n");
    for (const auto& [code, spent] : byCode)
        std::fprintf(stderr, "%4d %6d %11.1f %10.1f %15.1f %14.1f\n", code, spent.count, spent.marqueeMs,
                     spent.editorMs, spent.editorMs * 1e3 / spent.count, spent.editorMaxMs);
}

void PrintPhases(const std::vector<RecordedExchange>& exchanges, const std::array<Clock::time_point, 4>& marks)
{
    for (std::size_t phase = 0; phase < 2; ++phase) {
        const Clock::time_point start = marks[phase * 2];
        const Clock::time_point end = marks[phase * 2 + 1];
        std::optional<Clock::time_point> first;
        Clock::time_point last = start;
        int count = 0;
        for (const RecordedExchange& exchange : exchanges) {
            // An exchange belongs to a phase when its request time falls inside [start, end], with
            // both ends included.
            if (exchange.requestAt < start || exchange.requestAt > end)
                continue;
            ++count;
            if (!first)
                first = exchange.requestAt;
            last = exchange.answered ? exchange.replyAt : exchange.requestAt;
        }
        // In a phase with no exchanges, first falls back to start and last stays at start. The
        // "before" figure is then 0 and the "after" figure is the whole phase.
        std::fprintf(stderr, "%s: %.1f ms, %d exchanges, %.1f ms before the first request, %.1f ms after the last reply\n",
                     phase == 0 ? "write" : "read-back", Milliseconds(end - start), count,
                     Milliseconds(first.value_or(start) - start), Milliseconds(end - last));
    }
}
