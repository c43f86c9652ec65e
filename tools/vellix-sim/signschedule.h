#pragma once

#include <QtGlobal>
#include <compare>
#include <optional>
#include <vector>

// One text block the sign can show: a message's active or inactive text.
struct SignEntry {
    quint16 identifier = 0;
    bool inactive = false;
    auto operator<=>(const SignEntry&) const = default;
};

// Which block the sign shows, over simulated time. At start the power-up
// messages come up one after the other, then the face stays dark for the
// power-up interval; from then on the priority list cycles while it holds an
// entry, else the normal list, each entry shown for its list's display time.
class CSignSchedule {
public:
    struct Timing {
        qint64 priorityMs = 5000;
        qint64 normalMs = 5000;
        qint64 powerUpMs = 5000;  // each power-up message
        qint64 powerUpGapMs = 1000;
    };
    enum class Phase { PowerUp, Gap, Regular };

    void Start(std::vector<quint16> powerUpIdentifiers, const Timing& timing);

    // Moves on by ms. The lists are the entries that may be shown now, in
    // order, already cut to their list sizes; an entry that left its list
    // goes at once, and a priority entry pushes a normal one aside.
    void Advance(qint64 ms, const std::vector<SignEntry>& priority, const std::vector<SignEntry>& normal);

    Phase CurrentPhase() const { return m_phase; }
    std::optional<SignEntry> Shown() const { return m_shown; }
    // Counts the times a block came up, so that its animation can start over.
    quint64 Showing() const { return m_showing; }
    qint64 ShownForMs() const { return m_shownForMs; }

private:
    void Reconcile(const std::vector<SignEntry>& priority, const std::vector<SignEntry>& normal);
    void Show(std::optional<SignEntry> entry);
    void MoveOn(const std::vector<SignEntry>& list);
    qint64 DisplayMs() const;

    Timing m_timing;
    Phase m_phase = Phase::Regular;
    std::vector<quint16> m_powerUp;
    std::size_t m_powerUpAt = 0;
    bool m_showingPriority = false;
    std::optional<SignEntry> m_shown;
    quint64 m_showing = 0;
    qint64 m_shownForMs = 0;   // since the block came up
    qint64 m_inTurnMs = 0;     // since its display time started
};
