#pragma once

#include <QtGlobal>
#include <optional>

// How many reply bytes a link may still send before it is dropped on purpose.
class CSimReplyBudget {
public:
    explicit CSimReplyBudget(std::optional<qint64> limit) : m_remaining(limit) {}

    // How many bytes of a frame of frameSize bytes may go out; takes them
    // from the budget.
    qint64 Take(qint64 frameSize);
    bool Exhausted() const { return m_remaining && *m_remaining == 0; }

private:
    std::optional<qint64> m_remaining;  // none: unlimited
};
