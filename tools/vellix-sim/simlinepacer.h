#pragma once

#include <QtGlobal>
#include <chrono>

// One direction of a UART line at a baud rate, ten bits a byte (start bit,
// eight data bits, stop bit): bytes put on it cross one after another, each
// taking 10 / baud seconds. Unpaced (baud 0), bytes cross at once.
class CSimLinePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit CSimLinePacer(int baud) : m_baud(baud) {}

    bool IsPaced() const { return m_baud > 0; }
    // The time count bytes take on the line.
    Clock::duration TimeFor(qsizetype count) const;
    // How many whole bytes of a burst begun at start have crossed by now.
    qsizetype CrossedBy(Clock::time_point start, Clock::time_point now) const;
    // Puts count bytes on the line at now, behind whatever is still crossing;
    // gives the moment their last byte is through.
    Clock::time_point Put(Clock::time_point now, qsizetype count);
    // When what was put so far is through; a new burst starts no earlier.
    Clock::time_point FreeAt() const { return m_freeAt; }

private:
    int m_baud;
    Clock::time_point m_freeAt{};
};
