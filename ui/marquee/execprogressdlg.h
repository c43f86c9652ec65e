#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "comm/marqueeinfo.h"

class CCommInterface;
class CCorvelMarqueeApp;
class CFirmwareUpgrade;
namespace Ui {
class CExecProgressDlg;
}

// "Upgrading Firmware": the file, its revision and the marquee's, and
// Continue, which sends the firmware while the status line tells each step.
// Cancel becomes Abort while it runs and OK once the firmware is written.
class CExecProgressDlg final : public QDialog {
    Q_OBJECT
public:
    using SecondWait = std::function<void()>;

    CExecProgressDlg(CCorvelMarqueeApp& app, const QString& file, const std::optional<MarqueeInfo>& info,
                     QWidget* parent = nullptr);
    ~CExecProgressDlg() override;

    // One second of the Quorra family's finalizing; tests pass one that does not wait.
    void SetSecondWait(SecondWait wait) { m_secondWait = std::move(wait); }
    void SetFile(const QString& file);
    QString StatusText() const;
    bool Continue();
    bool Succeeded() const { return m_succeeded; }

public slots:
    void reject() override;

private:
    void SelectDifferentFile();
    void CancelOrAbort();

    CCorvelMarqueeApp& m_app;
    std::unique_ptr<Ui::CExecProgressDlg> m_ui;
    QString m_file;
    QTimer m_stepper;
    SecondWait m_secondWait;
    CFirmwareUpgrade* m_running = nullptr;
    bool m_succeeded = false;
};
