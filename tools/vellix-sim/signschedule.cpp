/*
 * Decides which text block is up as simulated time goes by, in three phases: power-up messages in
 * order, then a dark gap, then regular cycling. Advance splits the elapsed time into display
 * turns. At the end of each turn MoveOn picks the next entry and Reconcile checks it against the
 * current lists. List changes therefore take effect at the start of each call and after every
 * turn.
 */
#include "tools/vellix-sim/signschedule.h"

#include <algorithm>

namespace {

// The entry after key in the list, going round; none for an empty list.
std::optional<SignEntry> After(const std::vector<SignEntry>& list, const SignEntry& key)
{
    if (list.empty())
        return std::nullopt;
    // Relies on the list being sorted by identifier, then inactive. Past the last entry it wraps
    // to the front, and for a one-entry list holding key it returns key itself.
    const auto later = std::find_if(list.begin(), list.end(), [&key](const SignEntry& entry) { return key < entry; });
    return later == list.end() ? list.front() : *later;
}

bool Holds(const std::vector<SignEntry>& list, const SignEntry& entry)
{
    return std::find(list.begin(), list.end(), entry) != list.end();
}

}  // namespace

void CSignSchedule::Start(std::vector<quint16> powerUpIdentifiers, const Timing& timing)
{
    m_timing = timing;
    for (qint64* ms : {&m_timing.priorityMs, &m_timing.normalMs, &m_timing.powerUpMs, &m_timing.powerUpGapMs})
        *ms = std::max<qint64>(1, *ms);
    m_powerUp = std::move(powerUpIdentifiers);
    m_powerUpAt = 0;
    m_shown.reset();
    m_showing = 0;
    m_shownForMs = 0;
    m_inTurnMs = 0;
    m_showingPriority = false;
    if (m_powerUp.empty()) {
        m_phase = Phase::Regular;
        return;
    }
    m_phase = Phase::PowerUp;
    Show(SignEntry{m_powerUp.front(), false});
}

void CSignSchedule::Show(std::optional<SignEntry> entry)
{
    m_shown = entry;
    ++m_showing;
    m_shownForMs = 0;
    m_inTurnMs = 0;
}

qint64 CSignSchedule::DisplayMs() const
{
    switch (m_phase) {
    case Phase::PowerUp:
        return m_timing.powerUpMs;
    case Phase::Gap:
        return m_timing.powerUpGapMs;
    case Phase::Regular:
        break;
    }
    return std::max<qint64>(1, m_showingPriority ? m_timing.priorityMs : m_timing.normalMs);
}

void CSignSchedule::Reconcile(const std::vector<SignEntry>& priority, const std::vector<SignEntry>& normal)
{
    if (m_phase != Phase::Regular)
        return;
    const bool priorityTurn = !priority.empty();
    const std::vector<SignEntry>& list = priorityTurn ? priority : normal;
    const bool sameList = priorityTurn == m_showingPriority;
    if (m_shown && sameList && Holds(list, *m_shown))
        return;
    m_showingPriority = priorityTurn;
    if (list.empty()) {
        if (m_shown)
            Show(std::nullopt);
        return;
    }
    // An entry that left its list hands over to the one after it; a change of
    // list starts at the head of the other.
    Show(m_shown && sameList ? After(list, *m_shown) : std::optional(list.front()));
}

void CSignSchedule::MoveOn(const std::vector<SignEntry>& list)
{
    switch (m_phase) {
    case Phase::PowerUp:
        if (++m_powerUpAt < m_powerUp.size()) {
            Show(SignEntry{m_powerUp[m_powerUpAt], false});
        } else {
            // After the last power-up message the face goes dark for the gap. After the gap,
            // regular mode starts with nothing shown, and the next Reconcile picks a list's head.
            m_phase = Phase::Gap;
            Show(std::nullopt);
        }
        return;
    case Phase::Gap:
        m_phase = Phase::Regular;
        Show(std::nullopt);
        return;
    case Phase::Regular:
        break;
    }
    const std::optional<SignEntry> next = m_shown ? After(list, *m_shown) : std::nullopt;
    if (next && m_shown && *next == *m_shown) {
        m_inTurnMs = 0;  // alone in its list: it stays up, its animation runs on
        return;
    }
    Show(next);
}

void CSignSchedule::Advance(qint64 ms, const std::vector<SignEntry>& priority, const std::vector<SignEntry>& normal)
{
    Reconcile(priority, normal);
    while (ms >= 0) {
        const qint64 left = DisplayMs() - m_inTurnMs;
        // With nothing to show in regular mode, time only lengthens the dark spell until a list
        // gains an entry.
        if (m_phase == Phase::Regular && !m_shown) {
            m_shownForMs += ms;
            return;
        }
        if (ms < left) {
            m_inTurnMs += ms;
            m_shownForMs += ms;
            return;
        }
        // With normalMs 5000, 4000 ms already in the turn and 1500 ms more to run, 1000 ms
        // finishes the turn. The next entry then comes up and gets the remaining 500 ms.
        ms -= left;
        m_shownForMs += left;
        MoveOn(m_showingPriority ? priority : normal);
        Reconcile(priority, normal);
    }
}
