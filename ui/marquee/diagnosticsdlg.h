#pragma once

#include <QDialog>
#include <QTimer>
#include <memory>
#include <optional>

#include "comm/memorytest.h"

class CCommInterface;
class CCorvelMarqueeApp;
namespace Ui {
class CDiagnosticsDlg;
}

// "Diagnostics": the memory test. OK asks whether the program may be
// cleared, then hides the buttons, shows the three-minute text with a bar
// that a 100 ms timer steps, runs the test, shows its result and closes.
class CDiagnosticsDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CDiagnosticsDlg(CCorvelMarqueeApp& app, QWidget* parent = nullptr);
    ~CDiagnosticsDlg() override;

    void SetSelection(bool ram, bool flash);
    // The result of the test that ran; none while none has.
    std::optional<memorytest::Result> Result() const { return m_result; }

public slots:
    void accept() override;
    // While the test runs, closing the window aborts it.
    void reject() override;

private:
    CCorvelMarqueeApp& m_app;
    std::unique_ptr<Ui::CDiagnosticsDlg> m_ui;
    std::unique_ptr<CCommInterface> m_comm;
    QTimer m_stepper;
    bool m_running = false;
    std::optional<memorytest::Result> m_result;
};
