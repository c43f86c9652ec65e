#pragma once

#include <functional>
#include <optional>

#include "base/userinteraction.h"

// The command-line tool's answer to message boxes: the text goes to stderr and
// questions are answered from the flags (--yes, --no), never from the keyboard.
class CConsoleUserInteraction final : public CUserInteraction {
public:
    // answer: the button every question gets; none answers with Cancel (or No where there is no Cancel).
    explicit CConsoleUserInteraction(std::optional<int> answer) : m_answer(answer) {}
    int ShowMessageBox(const QString& text, unsigned type) override;
    // Called before a box is printed, so that a progress line can make room.
    void SetBeforeShowing(std::function<void()> hook) { m_beforeShowing = std::move(hook); }

private:
    std::optional<int> m_answer;
    std::function<void()> m_beforeShowing;
};
