#pragma once

#include <QString>
#include <utility>

// A progress bar that can draw a text over itself. The core moves it; the
// editor puts a widget behind it.
class CTextProgressCtrl {
public:
    virtual ~CTextProgressCtrl();

    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetPos(int pos) = 0;
    virtual void SetStep(int step) = 0;
    // Advances by the step; past the upper end the bar starts over at the lower.
    virtual void StepIt() = 0;
    // The window text is drawn on the bar only while this is on.
    virtual void SetShowText(bool show) = 0;
    virtual void SetWindowText(const QString& text) = 0;

    virtual int GetPos() const = 0;
    virtual std::pair<int, int> GetRange() const = 0;
    virtual bool GetShowText() const = 0;
    virtual QString GetWindowText() const = 0;

    // The text a bar shows for a percentage: "42%".
    static QString PercentText(int percent) { return QStringLiteral("%1%").arg(percent); }
    // Lets the window's events run while a transfer goes on, so that its
    // Abort button stays live; only on the thread that owns the application.
    static void LetCallerEventsRun();

protected:
    CTextProgressCtrl() = default;
    CTextProgressCtrl(const CTextProgressCtrl&) = default;
    CTextProgressCtrl& operator=(const CTextProgressCtrl&) = default;
};
