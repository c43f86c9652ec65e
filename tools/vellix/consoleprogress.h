#pragma once

#include <QString>
#include <cstdio>

#include "platform/textprogressctrl.h"

// The command-line tool's progress: on a terminal one line, redrawn in place,
// shows the bar and its percentage under the step texts; anywhere else (a
// pipe, a log) only the step texts are written.
class CConsoleProgress final : public CTextProgressCtrl {
public:
    CConsoleProgress(std::FILE* out, bool terminal) : m_out(out), m_terminal(terminal) {}
    // Stderr, drawn when it is a terminal.
    CConsoleProgress();
    ~CConsoleProgress() override;
    CConsoleProgress(const CConsoleProgress&) = delete;
    CConsoleProgress& operator=(const CConsoleProgress&) = delete;

    // A step text on a line of its own, above the bar.
    void Say(const QString& text);
    // Takes the bar off the line, for other output; the next move draws it again.
    void ClearLine();

    void SetRange(int lower, int upper) override;
    void SetPos(int pos) override;
    void SetStep(int step) override { m_step = step; }
    void StepIt() override;
    void SetShowText(bool show) override { m_showText = show; }
    void SetWindowText(const QString& text) override { m_text = text; }

    int GetPos() const override { return m_pos; }
    std::pair<int, int> GetRange() const override { return {m_lower, m_upper}; }
    bool GetShowText() const override { return m_showText; }
    QString GetWindowText() const override { return m_text; }

private:
    void Draw();

    std::FILE* m_out;
    bool m_terminal;
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    int m_step = 10;
    bool m_showText = false;
    QString m_text;
    // What the line shows now; -1 when nothing is drawn.
    int m_drawnPercent = -1;
};
