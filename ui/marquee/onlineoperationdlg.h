#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

class CCommInterface;
class CTextProgressCtrl;
namespace Ui {
class COnlineOperationDlg;
}

// The small modal window of one on-line operation: a status text, a bar and
// Abort. A 100 ms timer runs the operation on its first tick (the command
// layer keeps the window live while it waits), steps the bar on the later
// ones, and closes the window on the tick after the operation is done.
class COnlineOperationDlg final : public QDialog {
    Q_OBJECT
public:
    // The operation gets the dialog's connection and bar; true when done.
    using Operation = std::function<bool(CCommInterface& comm, CTextProgressCtrl& progress)>;

    COnlineOperationDlg(QString statusText, Operation operation, QWidget* parent = nullptr);
    ~COnlineOperationDlg() override;

    // Runs the window and the operation; the operation's result.
    bool Run();
    bool Result() const { return m_result; }
    void SetStatus(const QString& text);
    QString StatusText() const;

public slots:
    // While the operation runs, Escape and the frame's close button abort it.
    void reject() override;

private:
    void Tick();

    std::unique_ptr<Ui::COnlineOperationDlg> m_ui;
    std::unique_ptr<CCommInterface> m_comm;
    QString m_statusText;
    Operation m_operation;
    QTimer m_timer;
    bool m_started = false;
    bool m_done = false;
    bool m_result = false;
};
