#pragma once

#include <chrono>
#include <thread>

// Waits for done() by yielding the processor for at most bound, before the
// caller goes to sleep on its condition. A transfer on the loopback or a fast
// link ends within tens of microseconds, less than a sleeping thread takes to
// be woken; the yield leaves the processor to whoever has work meanwhile.
template <typename Done>
bool SpinBriefly(Done done, std::chrono::microseconds bound)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::yield();
    }
    return true;
}
