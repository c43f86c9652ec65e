#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

#include "comm/comminterface.h"

namespace Ui {
class CCommProgDlg;
}

// The small progress window of one on-line operation: a status line and a
// bar. The first tick of its timer shows the status and runs the operation
// with the window's own connection; later ticks step the bar while it waits
// for the marquee; the tick after the end fills the bar and closes the window.
class CCommProgDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTickMilliseconds = 100;
    // The operation may change the status line through the sink it is given.
    using Operation = std::function<bool(CCommInterface& comm, const CCommInterface::StatusSink& status)>;

    CCommProgDlg(QString statusText, Operation operation, QWidget* parent = nullptr);
    ~CCommProgDlg() override;

    // Shows the window until the operation has ended; its result.
    bool Run();
    QString StatusText() const;

protected:
    void reject() override;

private:
    void Tick();

    std::unique_ptr<Ui::CCommProgDlg> m_ui;
    QString m_statusText;
    Operation m_operation;
    CCommInterface m_comm;
    QTimer m_timer;
    bool m_started = false;
    bool m_done = false;
    bool m_result = false;
};

// Runs one operation in its progress window; its result.
bool RunCommOperation(QWidget* parent, const QString& statusText, const CCommProgDlg::Operation& operation);
