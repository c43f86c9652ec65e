// Where a recorded write and read-back spent their time, from the proxy's
// timestamps: printed on request (TRANSFER_BREAKDOWN set) to find the
// editor's own share.
#pragma once

#include <array>
#include <chrono>
#include <vector>

#include "transferproxy.h"

// By command: the marquee's time (request in to reply out at the proxy) and
// the editor's (previous reply out to this request in).
void PrintBreakdownByCommand(const std::vector<RecordedExchange>& exchanges);

// The write's and the read-back's time outside their exchanges, before the
// first request and after the last reply; marks: write start and end, read start and end.
void PrintPhases(const std::vector<RecordedExchange>& exchanges,
                 const std::array<std::chrono::steady_clock::time_point, 4>& marks);
