#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/textprogressctrl.h"

// A progress bar without a window: keeps its state like the real one and
// remembers every position and text it was given, for tests and for runs
// without a user interface.
class CRecordingProgress final : public CTextProgressCtrl {
public:
    void SetRange(int lower, int upper) override;
    void SetPos(int pos) override;
    void SetStep(int step) override { m_step = step; }
    void StepIt() override;
    void SetShowText(bool show) override { m_showText = show; }
    void SetWindowText(const QString& text) override;

    int GetPos() const override { return m_pos; }
    std::pair<int, int> GetRange() const override { return {m_lower, m_upper}; }
    bool GetShowText() const override { return m_showText; }
    QString GetWindowText() const override { return m_text; }
    int GetStep() const { return m_step; }

    // Every position the bar took, in order (SetPos and StepIt alike).
    const std::vector<int>& Positions() const { return m_positions; }
    // Every text set, in order.
    const QStringList& Texts() const { return m_texts; }

private:
    void MoveTo(int pos);

    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    int m_step = 10;
    bool m_showText = false;
    QString m_text;
    std::vector<int> m_positions;
    QStringList m_texts;
};
