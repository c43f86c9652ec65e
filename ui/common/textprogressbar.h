#pragma once

#include <QProgressBar>

#include "platform/textprogressctrl.h"

// The progress bar the core moves, drawn as a Qt progress bar with its text on it.
class CTextProgressBar final : public QProgressBar, public CTextProgressCtrl {
    Q_OBJECT
public:
    explicit CTextProgressBar(QWidget* parent = nullptr);

    void SetRange(int lower, int upper) override;
    void SetPos(int pos) override;
    void SetStep(int step) override;
    void StepIt() override;
    void SetShowText(bool show) override;
    void SetWindowText(const QString& text) override;

    int GetPos() const override { return value(); }
    std::pair<int, int> GetRange() const override { return {minimum(), maximum()}; }
    bool GetShowText() const override { return isTextVisible(); }
    QString GetWindowText() const override { return m_text; }

    QString text() const override;

private:
    int m_step = 10;
    QString m_text;
};
