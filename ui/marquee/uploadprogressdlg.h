#pragma once

#include <QDialog>
#include <QTimer>
#include <memory>

#include "comm/comminterface.h"
#include "comm/projectwriter.h"

class CCommSelectionDlg;
class CCorvelMarqueeApp;
namespace Ui {
class CUploadProgressDlg;
}

// "Write Program To Marquee": the project and marquee fields, the caution, a
// status line and bar, the connection panel, Start and Cancel/Abort/OK. The
// write runs on this thread; the command layer keeps the window live while it
// waits for the marquee, which is when Abort can be pressed.
class CUploadProgressDlg final : public QDialog {
    Q_OBJECT
public:
    enum class State { Idle, Writing, Done, Failed };

    // secondWait: one of the settling pauses at the end of a Quorra write;
    // a real second by default.
    CUploadProgressDlg(CCorvelMarqueeApp& app, QWidget* parent = nullptr,
                       CProjectWriter::SecondWait secondWait = {});
    ~CUploadProgressDlg() override;

    State CurrentState() const { return m_state; }
    CCommSelectionDlg& Panel() const { return *m_panel; }

    // Start, as its button does; returns when the write has ended.
    void Start();

protected:
    void reject() override;

private:
    void OnCancel();
    void ShowResult(const ProjectWriteResult& result);
    void FollowAbortState();
    void SetBusy(bool busy);

    CCorvelMarqueeApp& m_app;
    std::unique_ptr<Ui::CUploadProgressDlg> m_ui;
    CCommSelectionDlg* m_panel;
    CCommInterface m_comm;
    std::unique_ptr<CProjectWriter> m_writer;
    State m_state = State::Idle;
    // Abort was pressed: the window closes once the write has stopped.
    bool m_closeWhenStopped = false;
    // Follows whether the running step may be cut short, and repeats an abort
    // so that a press between two commands stops the next one.
    QTimer m_watch;
};

// Runs the dialog for the open project.
void RunUploadProgressDlg(CCorvelMarqueeApp& app, QWidget* parent);
